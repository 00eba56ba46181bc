#pragma once
// What the window tests share: a platform that records instead of blocking, the program's own
// application object (so its failure guard is under test too), and ways to reach the controls
// by their names and to wait for a generation.

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "application.h"
#include "main_window.h"
#include "platform.h"
#include "support/zbar_reader.h"
#include "secondary_windows.h"

namespace apptest {

using pixmond::app::BoxIcon;

struct ShownMessage {
    QString text;
    QString title;
    BoxIcon icon = BoxIcon::None;
};

// A home folder of the test's own: the desktop folder (where a right click saves) follows HOME,
// and so would the settings, XDG_CONFIG_HOME being unset.
class OwnHome {
public:
    // Makes the folder HOME; false when it could not be made.
    bool Enter() {
        if (!folder_.isValid()) return false;
        qputenv("HOME", QFile::encodeName(folder_.path()));
        qunsetenv("XDG_CONFIG_HOME");
        return true;
    }
    QString path() const { return folder_.path(); }

private:
    QTemporaryDir folder_;
};

// The clipboard and the desktop folder are the real ones (the offscreen clipboard stays inside
// the process; the desktop folder follows HOME). The rest is under the test's control.
class FakePlatform : public pixmond::app::QtPlatform {
public:
    std::vector<ShownMessage> messages;
    std::vector<QString> opened;
    bool openSucceeds = true;
    int screenHeight = 1080;
    QString programFolder;  // empty: unknown, so no batch page is found beside the program
    std::uint32_t tick = 1'000'000;
    pixmond::app::DateTime now{2019, 7, 3, 12, 5, 9};
    // The save dialog's answer, and the dialogs asked for.
    std::optional<pixmond::app::SaveAnswer> saveAnswer;
    std::vector<pixmond::app::SaveDialog> saveDialogs;

    // The questions asked, and the answers given in turn (none left: 否).
    std::vector<ShownMessage> questions;
    std::deque<bool> answers;
    bool Ask(const pixmond::app::Message& question) override {
        questions.push_back({QString::fromStdString(question.text), QString::fromStdString(question.title), question.icon});
        if (answers.empty()) return false;
        const bool yes = answers.front();
        answers.pop_front();
        return yes;
    }
    void ShowMessage(const pixmond::app::Message& message) override {
        messages.push_back({QString::fromStdString(message.text), QString::fromStdString(message.title), message.icon});
    }
    bool OpenAddress(std::string_view encodedAddress) override {
        opened.push_back(QString::fromUtf8(encodedAddress.data(), static_cast<qsizetype>(encodedAddress.size())));
        return openSucceeds;
    }
    int ScreenHeight() override { return screenHeight; }
    std::string ProgramFolder() override { return programFolder.toStdString(); }
    std::uint32_t TickMilliseconds() override { return tick; }
    pixmond::app::DateTime Now() override { return now; }
    // The open dialog's answer for a logo's file; unset: Qt's own dialog.
    std::optional<std::string> logoFile;
    std::string ChooseLogoFile() override { return logoFile ? *logoFile : QtPlatform::ChooseLogoFile(); }
    std::optional<pixmond::app::SaveAnswer> ChooseSaveFile(const pixmond::app::SaveDialog& dialog) override {
        saveDialogs.push_back(dialog);
        return saveAnswer;
    }
};

// The one platform of a test program: the application object shows its failures there too.
inline FakePlatform& TestPlatform() {
    static FakePlatform platform;
    return platform;
}

// The code zbar reads in a picture (a picture box's, a grab of a window), or nullopt.
inline std::optional<std::string> DecodeImage(const QImage& image) {
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < grey.height(); ++y) pixels.insert(pixels.end(), grey.constScanLine(y), grey.constScanLine(y) + grey.width());
    return testsupport::DecodeGrey(pixels, grey.width(), grey.height());
}

template <class W>
W* Named(const QObject& parent, const char* name) {
    return parent.findChild<W*>(QString::fromUtf8(name));
}

// The result window of a code read, open over window; nullptr when none is.
inline pixmond::app::FormWindow* OpenResult(const QWidget& window) {
    for (auto* result : window.findChildren<pixmond::app::FormWindow*>())
        if (&result->Layout() == &pixmond::app::kResultWindow && result->isVisible()) return result;
    return nullptr;
}

// Presses 放入文本框 in the result window open over window; false when none is open.
inline bool PutResultInEditBox(const QWidget& window) {
    auto* result = OpenResult(window);
    if (!result) return false;
    QTest::mouseClick(Named<QPushButton>(*result, "按钮1"), Qt::LeftButton);
    return !result->isVisible();
}

// Types a text: ASCII through key presses, anything else as an input method commits it.
inline void Type(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(widget, c.toLatin1());
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            QCoreApplication::sendEvent(widget, &commit);
        }
    }
}

// Presses a button and waits until the worker's picture is in place.
inline bool GenerateWith(pixmond::app::MainWindow& window, const char* button) {
    QSignalSpy finished(&window, &pixmond::app::MainWindow::GenerationFinished);
    QTest::mouseClick(Named<QPushButton>(window, button), Qt::LeftButton);
    return finished.wait(20000);
}

inline const char* const kGenerateButton = "按钮3";
inline const char* const kRandomButton = "按钮2";

}  // namespace apptest

// QTEST_MAIN with the program's application object in place of a plain QApplication.
#define PIXMOND_WINDOW_TEST_MAIN(TestObject)                                          \
    int main(int argc, char** argv) {                                                 \
        pixmond::app::Application app(argc, argv, apptest::TestPlatform());         \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                      \
        TestObject tc;                                                                \
        QTEST_SET_MAIN_SOURCE_PATH                                                    \
        return QTest::qExec(&tc, argc, argv);                                         \
    }
