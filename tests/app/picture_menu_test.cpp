// The picture's context menu and Ctrl+C in the Qt face: the picture goes onto the real clipboard
// (offscreen, the clipboard of this process; under Xvfb, read by a second process as another
// program pastes it), and "另存为…" writes the chosen file.

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cstring>
#include <fstream>
#include <iterator>

#include "app_fixture.h"
#include "picture_box.h"
#include "pixmond/colour.h"
#include "pixmond/qr.h"
#include "secondary_windows.h"
#include "support/module_grid.h"
#include "support/zbar_reader.h"

using namespace apptest;
using pixmond::app::AppSettings;
using pixmond::app::LargeView;
using pixmond::app::MainWindow;
using pixmond::app::PictureBox;
using pixmond::app::SaveAnswer;
using pixmond::app::SaveDialog;

namespace {

testsupport::Picture RgbOf(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    testsupport::Picture picture{rgb.width(), rgb.height(), {}};
    for (int y = 0; y < rgb.height(); ++y) {
        const uchar* line = rgb.constScanLine(y);
        for (int x = 0; x < rgb.width(); ++x) picture.pixels.push_back({line[3 * x], line[3 * x + 1], line[3 * x + 2]});
    }
    return picture;
}

// The clipboard's picture as another program pastes it.
QImage PastedImage() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return QGuiApplication::clipboard()->image();
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("pasted.png"));
    QProcess paste;
    QSignalSpy finished(&paste, &QProcess::finished);
    paste.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--paste"), file});
    // The selection is served by this process's event loop while the other one asks for it.
    if (!finished.wait(20000) || paste.exitCode() != 0) return {};
    return QImage(file);
}

// What the test checks of a pasted picture: its side, its text read by zbar, and every module
// against the library's symbol, dark ones in the ink.
void CheckPasted(const QImage& pasted, int side, const char* text, pixmond::Colour ink) {
    QVERIFY(!pasted.isNull());
    QCOMPARE(pasted.width(), side);
    QCOMPARE(pasted.height(), side);
    const testsupport::Picture picture = RgbOf(pasted);
    QCOMPARE(testsupport::DecodeGrey(testsupport::ToGrey(picture), picture.width, picture.height), std::optional<std::string>(text));
    const pixmond::Symbol symbol = pixmond::Encode(text);
    const auto grid = testsupport::ReadModuleGrid(picture, symbol.size());
    QVERIFY(grid);
    std::vector<std::uint8_t> modules;
    for (int y = 0; y < symbol.size(); ++y) modules.insert(modules.end(), symbol.row(y).begin(), symbol.row(y).end());
    QVERIFY(grid->dark == modules);
    QCOMPARE(grid->ink, (testsupport::Rgb{static_cast<std::uint8_t>(ink), static_cast<std::uint8_t>(ink >> 8),
                                          static_cast<std::uint8_t>(ink >> 16)}));
    QCOMPARE(grid->light, (testsupport::Rgb{255, 255, 255}));
}

// Opens the box's context menu as a user would (a right click, with the modifiers, or the
// keyboard's menu key), and in it runs the item labelled `item`; the labels the menu showed,
// none when it did not open.
QStringList RunMenu(PictureBox* box, QContextMenuEvent::Reason reason, const QString& item,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QStringList labels;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        for (QAction* action : menu->actions()) labels << action->text();
        for (QAction* action : menu->actions())
            if (action->text() == item) action->trigger();
        menu->close();
    });
    const QPoint middle = box->rect().center();
    if (reason == QContextMenuEvent::Mouse) {
        QTest::mouseClick(box, Qt::RightButton, modifiers, middle);
    } else {
        QContextMenuEvent event(reason, middle, box->mapToGlobal(middle), modifiers);
        QCoreApplication::sendEvent(box, &event);
    }
    QCoreApplication::processEvents();
    return labels;
}

// Each with its key, where menus show one.
const QStringList kItems = {QStringLiteral("复制图片\tCtrl+C"), QStringLiteral("另存为…\tCtrl+Shift+S")};

}  // namespace

class PictureMenuTest : public QObject {
    Q_OBJECT
    FakePlatform& platform_ = TestPlatform();

    OwnHome home_;

private slots:
    // A plain right click on the main picture saves to the desktop: this test's own.
    void initTestCase() {
        QVERIFY(home_.Enter());
    }
    void init() { platform_.messages.clear(); }

    // Ctrl+C copies the picture while the picture has the focus, the text while the text box has it.
    void ctrlCCopiesThePictureOrTheText() {
        MainWindow window(platform_, AppSettings{});
        window.show();
        auto* edit = Named<QPlainTextEdit>(window, "编辑框1");
        auto* box = Named<PictureBox>(window, "图片框1");
        Type(edit, QStringLiteral("剪贴板 Pixmond"));
        QVERIFY(GenerateWith(window, kRandomButton));
        window.SetEditText(QStringLiteral("typed later"));
        const pixmond::Colour ink = pixmond::ColourFromSeed(*window.LastColourSeed());

        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        box->setFocus();
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
        CheckPasted(PastedImage(), 200, "剪贴板 Pixmond", ink);

        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("typed later"));
        QVERIFY(platform_.messages.empty());
    }

    // The large view's right click opens the menu; "复制图片" copies the code at the view's size.
    void largeViewMenuCopiesAtItsSize() {
        MainWindow window(platform_, AppSettings{});
        window.show();
        Type(Named<QPlainTextEdit>(window, "编辑框1"), QStringLiteral("large view"));
        QVERIFY(GenerateWith(window, kGenerateButton));
        QTest::mouseClick(Named<PictureBox>(window, "图片框1"), Qt::LeftButton);
        auto* view = window.findChild<LargeView*>();
        QVERIFY(view);
        auto* box = view->findChild<PictureBox*>();
        QVERIFY(box && box->width() > 200);
        QTRY_VERIFY(box->hasFocus());
        QGuiApplication::clipboard()->clear();
        QCOMPARE(RunMenu(box, QContextMenuEvent::Mouse, kItems[0]), kItems);
        CheckPasted(PastedImage(), box->width(), "large view", pixmond::kBlack);
        view->close();
    }

    // In the main window a plain right click still saves, so the menu comes with Shift or from
    // the keyboard; "另存为…" writes the type chosen in the dialog.
    void mainWindowMenuSavesAs() {
        QTemporaryDir folder;
        MainWindow window(platform_, AppSettings{});
        window.show();
        auto* box = Named<PictureBox>(window, "图片框1");
        Type(Named<QPlainTextEdit>(window, "编辑框1"), QStringLiteral("save as"));
        QVERIFY(GenerateWith(window, kGenerateButton));
        QVERIFY(RunMenu(box, QContextMenuEvent::Mouse, kItems[1]).isEmpty());
        QVERIFY(platform_.saveDialogs.empty());
        QCOMPARE(platform_.messages.size(), std::size_t{1});  // saved to the desktop, as before
        QVERIFY(platform_.messages[0].text.startsWith(QStringLiteral("输出图片到")));
        platform_.messages.clear();
        QCOMPARE(RunMenu(box, QContextMenuEvent::Mouse, QString(), Qt::ShiftModifier), kItems);

        const QString path = folder.filePath(QStringLiteral("code"));
        platform_.saveAnswer = SaveAnswer{path.toStdString(), 4};  // BMP, 200 × 200
        QCOMPARE(RunMenu(box, QContextMenuEvent::Keyboard, kItems[1]), kItems);
        QCOMPARE(platform_.saveDialogs.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(platform_.saveDialogs[0].types[4].label), QStringLiteral("BMP 位图，200 × 200 像素"));
        std::ifstream file((path + QStringLiteral(".bmp")).toStdString(), std::ios::binary);
        const std::vector<std::uint8_t> bmp{std::istreambuf_iterator<char>(file), {}};
        QCOMPARE(testsupport::DecodeBmp(bmp), std::optional<std::string>("save as"));
        QCOMPARE(platform_.messages.size(), std::size_t{1});
        QVERIFY(platform_.messages[0].text.startsWith(QStringLiteral("输出图片到")));
        platform_.saveAnswer.reset();
        platform_.saveDialogs.clear();
    }

    // The real save dialog: PNG chosen at the start; a name typed without an ending gets the
    // ending of the type the user picks, and the answer names that type.
    void saveDialogAddsThePickedTypesEnding() {
        QTemporaryDir folder;
        pixmond::app::QtPlatform desktop;
        const SaveDialog request{"另存为…",
                                 {{"PNG 图片，200 × 200 像素", "png"}, {"BMP 位图，200 × 200 像素", "bmp"}},
                                 folder.path().toStdString(),
                                 "2019年7月3日12时5分9秒"};
        QString started, suggested;
        QTimer::singleShot(200, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            started = dialog->selectedNameFilter();
            auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!types || !name) return;
            suggested = name->text();
            types->setCurrentIndex(1);
            emit types->activated(1);
            emit types->textActivated(types->currentText());
            name->setText(QStringLiteral("code"));
            QMetaObject::invokeMethod(dialog, "accept");
        });
        const auto answer = desktop.ChooseSaveFile(request);
        QCOMPARE(started, QStringLiteral("PNG 图片，200 × 200 像素 (*.png)"));
        QCOMPARE(suggested, QStringLiteral("2019年7月3日12时5分9秒.png"));
        QVERIFY(answer);
        QCOMPARE(QString::fromStdString(answer->path), folder.filePath(QStringLiteral("code.bmp")));
        QCOMPARE(answer->type, std::size_t{1});
    }
};

// With --paste FILE the program is the other program: it writes the clipboard's picture to FILE.
int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--paste") == 0) {
        QApplication paster(argc, argv);
        const QImage pasted = QGuiApplication::clipboard()->image();
        return !pasted.isNull() && pasted.save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;
    }
    pixmond::app::Application app(argc, argv, apptest::TestPlatform());
    app.setAttribute(Qt::AA_Use96Dpi, true);
    PictureMenuTest tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "picture_menu_test.moc"
