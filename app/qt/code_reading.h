#pragma once
// Pictures read with Qt for "识别二维码": files through Qt's image readers, and the pictures
// dropped on the window. What to do with the codes found is the presenter's.

#include <QImage>
#include <QObject>
#include <QString>

#include <functional>
#include <string>

#include "core/code_reading.h"

class QWidget;

namespace pixmond::app {

// The codes in a picture file, read with Qt's image readers. Safe on any thread.
ReadOutcome ReadQtPictureFile(const QString& path);

// Lets picture files and pictures dropped on widgets be read; other drops go on as before.
class PictureDrops : public QObject {
    Q_OBJECT
public:
    PictureDrops(std::function<void(const QString& path)> file, std::function<void(const QImage&)> picture,
                 QObject* parent);
    void AcceptDropsOn(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const QString&)> file_;
    std::function<void(const QImage&)> picture_;
};

}  // namespace pixmond::app
