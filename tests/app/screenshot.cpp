// Draws the main window into a PNG file, for the documentation: after a generation, or with
// --read-code after "识别二维码" has read a code from the clipboard's picture.
//   app_screenshot [--read-code] OUTPUT.png
#include <QClipboard>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstring>

#include "application.h"
#include "code_reading.h"
#include "logo.h"
#include "main_window.h"
#include "pictures.h"
#include "platform.h"

int main(int argc, char* argv[]) {
    pixmond::app::QtPlatform platform;
    pixmond::app::Application application(argc, argv, platform);
    const bool readCode = argc == 3 && std::strcmp(argv[1], "--read-code") == 0;
    if (argc != 2 && !readCode) {
        std::fprintf(stderr, "usage: %s [--read-code] OUTPUT.png\n", argv[0]);
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[argc - 1]);
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(pixmond::app::LogoImage())));
    pixmond::app::MainWindow window(platform, {});
    window.show();
    const auto shoot = [&] {
        // A moment for the window system to draw what changed.
        QTimer::singleShot(500, [&] {
            const QPixmap shot = window.grab();
            QApplication::exit(shot.save(output, "PNG") ? 0 : 1);
        });
    };
    if (readCode) {
        // A code as a phone photo might show it: turned a little.
        QGuiApplication::clipboard()->setImage(readingtest::Turned(
            readingtest::Draw(readingtest::SymbolOf("扫码读到的文字：欢迎光临！\nhttps://example.com/pixmond", 'M'), 4),
            8));
        QObject::connect(&window, &pixmond::app::MainWindow::ReadingFinished, shoot);
        QTimer::singleShot(300, window.findChild<QPushButton*>(QStringLiteral("按钮6")), &QPushButton::click);
    } else {
        window.SetEditText(QStringLiteral("你好，Pixmond！扫一扫就能读到这段中文。"));
        QObject::connect(&window, &pixmond::app::MainWindow::GenerationFinished, shoot);
        QTimer::singleShot(300, window.findChild<QPushButton*>(QStringLiteral("按钮3")), &QPushButton::click);
    }
    return QApplication::exec();
}
