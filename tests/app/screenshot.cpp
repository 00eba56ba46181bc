// Draws the main window into a PNG file, for the documentation: after a generation, or with
// --read-code after "识别二维码" has read a code from the clipboard's picture, or with
// --context-menu after a generation with the picture's context menu open (Shift+right click),
// taken from the screen, where the menu is a window of its own.
//   app_screenshot [--read-code | --context-menu] OUTPUT.png
#include <QClipboard>
#include <QMouseEvent>
#include <QMenu>
#include <QScreen>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstring>

#include "application.h"
#include "code_reading.h"
#include "core/logo.h"
#include "main_window.h"
#include "picture_box.h"
#include "pictures.h"
#include "platform.h"

int main(int argc, char* argv[]) {
    pixmond::app::QtPlatform platform;
    pixmond::app::Application application(argc, argv, platform);
    const bool readCode = argc == 3 && std::strcmp(argv[1], "--read-code") == 0;
    const bool contextMenu = argc == 3 && std::strcmp(argv[1], "--context-menu") == 0;
    if (argc != 2 && !readCode && !contextMenu) {
        std::fprintf(stderr, "usage: %s [--read-code | --context-menu] OUTPUT.png\n", argv[0]);
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[argc - 1]);
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(pixmond::app::ImageOf(pixmond::app::LogoBgra()))));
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
    } else if (contextMenu) {
        window.SetEditText(QStringLiteral("你好，Pixmond！扫一扫就能读到这段中文。"));
        QObject::connect(&window, &pixmond::app::MainWindow::GenerationFinished, [&] {
            auto* box = window.findChild<pixmond::app::PictureBox*>(QStringLiteral("图片框1"));
            // Once the menu is up (its own loop runs), the screen under the window and the menu.
            QTimer::singleShot(800, [&] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                const QRect area = menu ? window.frameGeometry().united(menu->frameGeometry()) : window.frameGeometry();
                const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(),
                                                                                  area.height());
                const bool saved = menu && shot.save(output, "PNG");
                if (menu) menu->close();
                QApplication::exit(saved ? 0 : 1);
            });
            const QPoint at(130, 120);
            QMouseEvent release(QEvent::MouseButtonRelease, at, box->mapToGlobal(at), Qt::RightButton, Qt::NoButton,
                                Qt::ShiftModifier);
            QCoreApplication::sendEvent(box, &release);
        });
        QTimer::singleShot(300, window.findChild<QPushButton*>(QStringLiteral("按钮3")), &QPushButton::click);
    } else {
        window.SetEditText(QStringLiteral("你好，Pixmond！扫一扫就能读到这段中文。"));
        QObject::connect(&window, &pixmond::app::MainWindow::GenerationFinished, shoot);
        QTimer::singleShot(300, window.findChild<QPushButton*>(QStringLiteral("按钮3")), &QPushButton::click);
    }
    return QApplication::exec();
}
