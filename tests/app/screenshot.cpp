// Draws the main window into a PNG file, for the documentation: after a generation, or with
// --read-code after "识别二维码" has read a code from the clipboard's picture, or with
// --context-menu after a generation with the picture's context menu open (Shift+right click),
// taken from the screen, where the menu is a window of its own; with --result, the result window
// of a web address read from the clipboard, over the main window; with --capture, the capture of
// "识别屏幕二维码" with a rectangle being dragged around one of two codes on the screen; with
// --focus, after a generation with the focus moved onto the picture by Shift+Tab from the text
// box, its focus mark showing; with --settings, the form "生成设置" as it opens from the menu;
// with --grown, a generation in the window made larger (900 × 720).
//   app_screenshot [--read-code | --context-menu | --result | --capture | --focus | --settings | --grown] OUTPUT.png
#include <QClipboard>
#include <QLabel>
#include <QMouseEvent>
#include <QMenu>
#include <QScreen>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "application.h"
#include "code_reading.h"
#include "core/logo.h"
#include "main_window.h"
#include "picture_box.h"
#include "pictures.h"
#include "secondary_windows.h"
#include "platform.h"

int main(int argc, char* argv[]) {
    pixmond::app::QtPlatform platform;
    pixmond::app::Application application(argc, argv, platform);
    const bool readCode = argc == 3 && std::strcmp(argv[1], "--read-code") == 0;
    const bool contextMenu = argc == 3 && std::strcmp(argv[1], "--context-menu") == 0;
    const bool result = argc == 3 && std::strcmp(argv[1], "--result") == 0;
    const bool capture = argc == 3 && std::strcmp(argv[1], "--capture") == 0;
    const bool focus = argc == 3 && std::strcmp(argv[1], "--focus") == 0;
    const bool settings = argc == 3 && std::strcmp(argv[1], "--settings") == 0;
    const bool grown = argc == 3 && std::strcmp(argv[1], "--grown") == 0;
    if (argc != 2 && !readCode && !contextMenu && !result && !capture && !focus && !settings && !grown) {
        std::fprintf(stderr,
                     "usage: %s [--read-code | --context-menu | --result | --capture | --focus | --settings | --grown] "
                     "OUTPUT.png\n",
                     argv[0]);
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
        QObject::connect(&window, &pixmond::app::MainWindow::ReadingFinished, [&] {
            // 放入文本框 in the result window.
            for (auto* opened : window.findChildren<pixmond::app::FormWindow*>())
                if (&opened->Layout() == &pixmond::app::kResultWindow)
                    opened->findChild<QPushButton*>(QStringLiteral("按钮1"))->click();
            shoot();
        });
        QTimer::singleShot(300, window.findChild<QPushButton*>(QStringLiteral("按钮6")), &QPushButton::click);
    } else if (result) {
        QGuiApplication::clipboard()->setImage(
            readingtest::Draw(readingtest::SymbolOf("https://example.com/活动/报名?from=海报", 'M'), 4));
        QObject::connect(&window, &pixmond::app::MainWindow::ReadingFinished, [&] {
            QTimer::singleShot(800, [&] {
                pixmond::app::FormWindow* opened = nullptr;
                for (auto* form : window.findChildren<pixmond::app::FormWindow*>())
                    if (&form->Layout() == &pixmond::app::kResultWindow) opened = form;
                const QRect area =
                    opened ? window.frameGeometry().united(opened->frameGeometry()) : window.frameGeometry();
                const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(),
                                                                                  area.height());
                QApplication::exit(opened && shot.save(output, "PNG") ? 0 : 1);
            });
        });
        QTimer::singleShot(300, window.findChild<QPushButton*>(QStringLiteral("按钮6")), &QPushButton::click);
    } else if (capture) {
        // Two codes on the screen, as a slide or a web page might show them.
        QWidget codes(nullptr, Qt::Window | Qt::FramelessWindowHint);
        codes.setStyleSheet(QStringLiteral("background: white"));
        const QImage left = readingtest::Draw(readingtest::SymbolOf("https://example.com/会议", 'M'), 5);
        const QImage right = readingtest::Draw(readingtest::SymbolOf("WIFI:T:WPA;S:会议室;P:12345678;;", 'M'), 5);
        auto* leftLabel = new QLabel(&codes);
        leftLabel->setPixmap(QPixmap::fromImage(left));
        leftLabel->setGeometry(40, 40, left.width(), left.height());
        auto* rightLabel = new QLabel(&codes);
        rightLabel->setPixmap(QPixmap::fromImage(right));
        rightLabel->setGeometry(120 + left.width(), 40, right.width(), right.height());
        codes.setGeometry(600, 360, 160 + left.width() + right.width(), 80 + std::max(left.height(), right.height()));
        codes.show();
        QObject::connect(&window, &pixmond::app::MainWindow::CaptureShown, [&] {
            auto* shown = qobject_cast<QWidget*>(QApplication::activeWindow());
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->objectName() == QStringLiteral("屏幕截图")) shown = top;
            const QPoint from(600 + 20, 360 + 20), to(600 + 60 + left.width(), 360 + 60 + left.height());
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(from), QPointF(from), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(shown, &press);
            QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(shown, &move);
            QTimer::singleShot(600, [&] {
                const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
                QApplication::exit(shot.save(output, "PNG") ? 0 : 1);
            });
        });
        QTimer::singleShot(500, [&] { window.Presenter().Press(pixmond::app::Role::ReadScreen); });
        return QApplication::exec();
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
    } else if (focus) {
        window.SetEditText(QStringLiteral("你好，Pixmond！扫一扫就能读到这段中文。"));
        QObject::connect(&window, &pixmond::app::MainWindow::GenerationFinished, [&] {
            window.activateWindow();
            QTimer::singleShot(0, [&] {
                // Keys reach a window only once the window system has made it the active one.
                if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; })) {
                    std::fprintf(stderr, "app_screenshot: the window never became active\n");
                    QApplication::exit(1);
                    return;
                }
                QTest::keyClick(window.findChild<QWidget*>(QStringLiteral("编辑框1")), Qt::Key_Tab,
                                Qt::ShiftModifier);
                auto* box = window.findChild<pixmond::app::PictureBox*>(QStringLiteral("图片框1"));
                if (!box->hasFocus()) {
                    std::fprintf(stderr, "app_screenshot: Shift+Tab did not reach the picture\n");
                    QApplication::exit(1);
                    return;
                }
                shoot();
            });
        });
        QTimer::singleShot(300, window.findChild<QPushButton*>(QStringLiteral("按钮3")), &QPushButton::click);
    } else if (settings) {
        QTimer::singleShot(300, [&] {
            window.Presenter().Press(pixmond::app::Role::Settings);
            QTimer::singleShot(500, [&] {
                pixmond::app::FormWindow* form = nullptr;
                for (auto* opened : window.findChildren<pixmond::app::FormWindow*>())
                    if (opened->isVisible()) form = opened;
                QApplication::exit(form && form->grab().save(output, "PNG") ? 0 : 1);
            });
        });
    } else {
        if (grown) window.resize(900, 720);
        window.SetEditText(QStringLiteral("你好，Pixmond！扫一扫就能读到这段中文。"));
        QObject::connect(&window, &pixmond::app::MainWindow::GenerationFinished, shoot);
        QTimer::singleShot(300, window.findChild<QPushButton*>(QStringLiteral("按钮3")), &QPushButton::click);
    }
    return QApplication::exec();
}
