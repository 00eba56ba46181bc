#pragma once
// "识别二维码": reads the QR codes in a picture (the clipboard's, a chosen file, a dropped file)
// off the window's thread and hands the text of the one the user wants to the window. What to do
// with the codes found is the core's.

#include <QImage>
#include <QObject>
#include <QString>

#include <functional>
#include <future>
#include <vector>

#include "core/code_reading.h"

class QWidget;

namespace pixmond::app {

class Platform;

// The codes in a picture file, read with Qt's image readers. Safe on any thread.
ReadOutcome ReadPictureFile(const QString& path);
// The codes in a picture, transparent parts laid on white. Safe on any thread.
ReadOutcome ReadPicture(const QImage& picture, const std::string& where);

class CodeReading : public QObject {
    Q_OBJECT
public:
    // platform must outlive the reader.
    explicit CodeReading(Platform& platform, QObject* parent = nullptr);
    // Waits for a picture still being read.
    ~CodeReading() override;

    bool IsReading() const noexcept { return reading_; }
    // Lets image files (and pictures) dropped on the widget be read; other drops go on as before.
    void AcceptDropsOn(QWidget* widget);

public slots:
    // The clipboard's picture when it holds one, otherwise a file the user chooses.
    void ReadClipboardOrFile();
    void ReadFile(const QString& path);
    void ReadImage(const QImage& picture, const std::string& where);

signals:
    void ReadingStarted();
    // The text of the code found, or of the one the user picked among several.
    void TextFound(const QString& text);
    // After any message about the picture has been shown.
    void ReadingFinished();
    // Emitted by the worker alone, when its outcome is in the future: connected once, queued, to
    // Finish.
    void ReadingHandedOver();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Start(std::function<ReadOutcome()> work);
    void Finish();

    Platform& platform_;
    std::future<ReadOutcome> worker_;
    bool reading_ = false;
};

}  // namespace pixmond::app
