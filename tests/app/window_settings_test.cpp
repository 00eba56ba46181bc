// The window at any size and its settings: the controls follow the window, a generation draws at
// the picture box's side and is saved at it, "生成设置…" from the menu changes the next picture,
// and the window's place is kept in the user's settings file.

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QtTest>

#include <memory>

#include "app_fixture.h"
#include "core/code_reading.h"
#include "core/layout.h"
#include "core/user_settings.h"
#include "core/window_growth.h"
#include "picture_box.h"
#include "secondary_windows.h"
#include "support/bmp.h"
#include "support/module_grid.h"
#include "support/symbol_reader.h"

using namespace apptest;
using pixmond::app::FormWindow;
using pixmond::app::MainWindow;
using pixmond::app::PictureBox;

namespace {

// The codes the reader finds in a picture file, the text of the first.
QString ReadBack(const QString& path) {
    const auto read = pixmond::app::ReadPictureFile(path.toStdString());
    if (!read.failure.empty() || read.codes.empty()) return QStringLiteral("(none: %1)").arg(QString::fromStdString(read.failure));
    return QString::fromStdString(read.codes[0].text.text);
}

// Answers the first dialog of type D to show, which runs its own loop: looks every 50 ms, and
// after 5 s closes whatever modal window is up, so that a test fails rather than hangs.
template <class D, class Answer>
void AnswerWhenShown(QObject* context, bool& answered, Answer answer) {
    auto* timer = new QTimer(context);
    auto looks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, context, [timer, looks, &answered, answer] {
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        if (dialog && dialog->isVisible() && !answered) {
            answered = true;
            answer(*dialog);  // may open a box of its own, which the next looks close
            return;
        }
        if (++*looks < 100) return;
        if (QWidget* modal = QApplication::activeModalWidget()) {
            qWarning("closing a window left open: %s", modal->metaObject()->className());
            modal->close();
            return;
        }
        timer->stop();
        timer->deleteLater();
    });
    timer->start(50);
}

// Resizes a shown window and lets the resize reach its controls.
void ResizeTo(MainWindow& window, int width, int height) {
    window.resize(width, height);
    QTest::qWait(50);
    QCoreApplication::processEvents();
}

QAction* ProgramMenuItem(MainWindow& window, const QString& label) {
    for (QAction* entry : window.menuBar()->actions())
        if (entry->menu())
            for (QAction* item : entry->menu()->actions())
                if (item->text() == label) return item;
    return nullptr;
}

FormWindow* OpenSettings(MainWindow& window) {
    for (FormWindow* form : window.findChildren<FormWindow*>())
        if (&form->Layout() == &pixmond::app::kSettingsForm && form->isVisible()) return form;
    return nullptr;
}

}  // namespace

class WindowSettingsTest : public QObject {
    Q_OBJECT
    FakePlatform& platform_ = TestPlatform();
    OwnHome home_;

private slots:
    void initTestCase() {
        QVERIFY(home_.Enter());
    }
    void init() { platform_.messages.clear(); }

    // Every control sits where the core's rule puts it for the client's size, and no smaller
    // than the first; a picture made in a larger window is as large as its box, and the picture
    // a right click saves has that size and reads back through the reader.
    void theWindowGrowsAndItsPictureWithIt() {
        MainWindow window(platform_, {});
        window.show();
        const QSize first = window.size();
        ResizeTo(window, 200, 200);
        QCOMPARE(window.size(), first);
        QCOMPARE(Named<PictureBox>(window, "图片框1")->geometry(), QRect(92, 16, 200, 200));

        ResizeTo(window, 1000, 900);
        QWidget* client = window.centralWidget();
        QVERIFY(client->width() > 900);
        for (const auto& control : pixmond::app::MainControlsAt(client->width(), client->height())) {
            auto* widget = window.findChild<QWidget*>(QString::fromUtf8(control.name.data(), static_cast<qsizetype>(control.name.size())));
            QVERIFY(widget);
            QCOMPARE(widget->geometry(), QRect(control.x, control.y, control.width, control.height));
        }
        const int side = Named<PictureBox>(window, "图片框1")->width();
        QCOMPARE(side, pixmond::app::PictureSideAt(client->width(), client->height()));
        QVERIFY2(side > 600, qPrintable(QString::number(side)));

        window.SetEditText(QStringLiteral("大窗口里的大二维码"));
        QVERIFY(GenerateWith(window, kGenerateButton));
        QCOMPARE(Named<PictureBox>(window, "图片框1")->Image().size(), QSize(side, side));
        QTest::mouseClick(Named<PictureBox>(window, "图片框1"), Qt::RightButton);
        QCOMPARE(platform_.messages.size(), std::size_t{1});
        const QString saved = home_.path() + QStringLiteral("/Desktop/Pixmond保存的二维码/2019年7月3日12时5分9秒.bmp");
        QVERIFY(platform_.messages[0].text.contains(saved));
        QFile file(saved);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const auto picture = testsupport::ReadBmp({bytes.begin(), bytes.end()});
        QVERIFY(picture);
        QCOMPARE(picture->width, side);
        QCOMPARE(picture->height, side);
        QCOMPARE(ReadBack(saved), QStringLiteral("大窗口里的大二维码"));

        // "另存为…" (Ctrl+Shift+S) offers the size shown first.
        const QString png = home_.path() + QStringLiteral("/另存为");
        platform_.saveAnswer = pixmond::app::SaveAnswer{png.toStdString(), 0};
        QTest::keyClick(Named<QWidget>(window, "编辑框1"), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(platform_.saveDialogs.size(), std::size_t{1});
        QCOMPARE(QImage(png + QStringLiteral(".png")).size(), QSize(side, side));
        QCOMPARE(ReadBack(png + QStringLiteral(".png")), QStringLiteral("大窗口里的大二维码"));
        platform_.saveAnswer.reset();
        platform_.saveDialogs.clear();
    }

    // "生成设置…" in 程序相关 opens the form; the colour chooser is Qt's, and what it and the
    // level's box say reaches the next picture once 确定 is clicked.
    void theFormFromTheMenuChangesTheNextPicture() {
        MainWindow window(platform_, {});
        window.show();
        QAction* item = ProgramMenuItem(window, QStringLiteral("生成设置…"));
        QVERIFY(item);
        item->trigger();
        FormWindow* form = OpenSettings(window);
        QVERIFY(form);
        auto* level = Named<QComboBox>(*form, "选择框5");
        QVERIFY(level);
        QCOMPARE(level->count(), 4);
        QCOMPARE(level->currentIndex(), 3);
        level->setCurrentIndex(2);

        bool chosen = false;
        AnswerWhenShown<QColorDialog>(this, chosen, [](QColorDialog& dialog) {
            dialog.setCurrentColor(QColor(0x1E, 0x3A, 0x8A));
            dialog.accept();
        });
        QTest::mouseClick(Named<QPushButton>(*form, "按钮2"), Qt::LeftButton);
        QVERIFY(chosen);
        QCOMPARE(Named<QLineEdit>(*form, "编辑框1")->text(), QStringLiteral("1E3A8A"));
        QTest::mouseClick(Named<QPushButton>(*form, "按钮1"), Qt::LeftButton);
        QTRY_VERIFY(!OpenSettings(window));
        QCOMPARE(platform_.messages.size(), std::size_t{0});

        window.SetEditText(QStringLiteral("Pixmond"));
        QVERIFY(GenerateWith(window, kGenerateButton));
        const auto picture = testsupport::ReadBmp(*window.Presenter().PictureFile());
        QVERIFY(picture);
        const auto grid = testsupport::ReadModuleGrid(*picture, 21);
        QVERIFY(grid);
        QVERIFY((grid->ink == testsupport::Rgb{0x1E, 0x3A, 0x8A}));
        const auto symbol =
            testsupport::ReadSymbol(21, [&](int x, int y) { return grid->dark[static_cast<std::size_t>(y * 21 + x)] != 0; });
        QCOMPARE(symbol.level, 2);  // Q
        QCOMPARE(DecodeImage(Named<PictureBox>(window, "图片框1")->Image()), std::optional<std::string>("Pixmond"));
    }

    // The file "浏览…" gives goes into the form and its logo into the middle of the next picture,
    // which still reads.
    void theLogoFromTheOpenDialog() {
        MainWindow window(platform_, {});
        window.show();
        ProgramMenuItem(window, QStringLiteral("生成设置…"))->trigger();
        FormWindow* form = OpenSettings(window);
        QVERIFY(form);
        const QString logo = QStringLiteral(PIXMOND_LOGO_FIXTURE);
        platform_.logoFile = logo.toStdString();
        QTest::mouseClick(Named<QPushButton>(*form, "按钮4"), Qt::LeftButton);
        platform_.logoFile.reset();
        QCOMPARE(QFileInfo(Named<QLineEdit>(*form, "编辑框3")->text()), QFileInfo(logo));
        QVERIFY(Named<QCheckBox>(*form, "复选框2")->isChecked());
        QTest::mouseClick(Named<QPushButton>(*form, "按钮1"), Qt::LeftButton);
        QTRY_VERIFY(!OpenSettings(window));
        QCOMPARE(platform_.messages.size(), std::size_t{0});

        const QString text = QStringLiteral("https://example.com/pixmond/标志");
        window.SetEditText(text);
        QVERIFY(GenerateWith(window, kGenerateButton));
        QCOMPARE(platform_.messages.size(), std::size_t{0});
        const QImage shown = Named<PictureBox>(window, "图片框1")->Image();
        QCOMPARE(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(0xC0, 0x30, 0x30));
        QCOMPARE(DecodeImage(shown), std::optional<std::string>(text.toStdString()));
    }

    // The window's place and size are written as it closes and taken as the next one opens.
    void theWindowsPlaceIsKept() {
        const std::filesystem::path file = std::filesystem::path(home_.path().toStdString()) / "conf" / "settings.ini";
        {
            MainWindow window(platform_, {});
            window.UseSettingsFile(file);
            window.show();
            ResizeTo(window, 800, 700);
            window.close();
        }
        const auto kept = pixmond::app::LoadSettings(file);
        QCOMPARE(kept.problem, std::string());
        QVERIFY(kept.settings.window);
        QCOMPARE(kept.settings.window->width, 800);
        QCOMPARE(kept.settings.window->height, 700);
        MainWindow again(platform_, {});
        again.UseSettingsFile(file);
        again.show();
        QCOMPARE(again.size(), QSize(800, 700));
        QCOMPARE(platform_.messages.size(), std::size_t{0});
    }
};

PIXMOND_WINDOW_TEST_MAIN(WindowSettingsTest)
#include "window_settings_test.moc"
