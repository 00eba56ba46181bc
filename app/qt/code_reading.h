#pragma once
// The pictures dropped on the window for "识别二维码": a picture file (read by the core, as every
// file is) or a picture itself. What to do with the codes found is the presenter's.

#include <QImage>
#include <QObject>
#include <QString>

#include <functional>
#include <string>

#include "core/code_reading.h"

class QWidget;

namespace pixmond::app {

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
