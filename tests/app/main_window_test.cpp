// The main window: its controls, the counter, the length check, generations in black and in a
// random colour, the clipboard, and failures (the module's and any handler's) that the window
// survives.

#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QtTest>

#include <set>

#include "app_fixture.h"
#include "picture_box.h"
#include "pixmond/failure.h"
#include "pixmond/colour.h"
#include "support/bmp.h"
#include "support/zbar_reader.h"

using namespace apptest;
using pixmond::app::MainWindow;
using pixmond::app::PictureBox;

namespace {

// Both generate buttons show this exact text for a refused length, leading space included, under
// the title "提示" with no icon. The module's own failures differ: they carry "程序运行异常提示" and an
// error icon.
const QString kLengthMessage = QStringLiteral(" 文本不能超过800字且不为0");

// The module's file of the picture shown, as saving writes it.
std::optional<testsupport::Picture> ShownPicture(MainWindow& window) {
    // The tests expect no file before any generation and after a failed one. A null pointer
    // becomes nullopt, so callers can QVERIFY the result before they read width, height or pixels.
    const auto* bytes = window.Presenter().PictureFile();
    if (!bytes) return std::nullopt;
    return testsupport::ReadBmp(*bytes);
}

// Each pixel is packed as red in the low byte, green in the middle and blue in the high byte. For
// example, r=0x12, g=0x34, b=0x56 gives 0x563412, black is 0x000000 and white is 0xFFFFFF. The set
// keeps each colour once, so it is the picture's palette.
std::set<std::uint32_t> ColoursOf(const testsupport::Picture& picture) {
    std::set<std::uint32_t> colours;
    for (const auto& p : picture.pixels) colours.insert(p.r | (p.g << 8) | (p.b << 16));
    return colours;
}

}  // namespace

// Each slot builds its own MainWindow, but the fake platform is shared by every slot. Messages
// recorded in one slot remain for the next, which is why the slots that count messages clear them
// first.
class MainWindowTest : public QObject {
    Q_OBJECT
    FakePlatform& platform_ = TestPlatform();

private slots:
    // geometry() is relative to each control's parent, so every rectangle here is in the
    // coordinates of that control's parent widget, not necessarily the window's.
    void controlsSitWhereTheyBelong_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<QString>("caption");
        // The row tag and the name column are the same UTF-8 text, so a failing row is reported
        // under the control's object name.
        const auto row = [](const char* name, QRect place, const char* caption) {
            QTest::newRow(name) << QString::fromUtf8(name) << place << QString::fromUtf8(caption);
        };
        row("图片框1", {92, 16, 200, 200}, "");
        row("标签1", {8, 232, 111, 24}, "输入文本");
        row("标签2", {117, 232, 104, 24}, "Loading...");
        row("编辑框1", {8, 259, 368, 149}, "");
        row("按钮3", {16, 416, 351, 32}, "生成");
        row("分组框1", {384, 7, 149, 441}, "额外的功能");
        row("按钮1", {17, 28, 115, 32}, "取剪切板文本");
        row("按钮2", {17, 71, 115, 32}, "随机颜色");
        row("按钮4", {17, 114, 115, 32}, "批量生成");
        row("按钮5", {17, 157, 115, 32}, "个人名片");
        row("按钮6", {17, 200, 115, 32}, "识别二维码");
    }
    // A control that is none of QLabel, QAbstractButton or QGroupBox is checked on its place
    // alone, and its row's empty caption goes unused. findChild searches recursively, so controls
    // nested inside the group box are found by name too.
    void controlsSitWhereTheyBelong() {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        QFETCH(QString, caption);
        MainWindow window(platform_, {});
        window.show();
        auto* control = window.findChild<QWidget*>(name);
        QVERIFY(control);
        QCOMPARE(control->geometry(), place);
        if (auto* label = qobject_cast<QLabel*>(control)) QCOMPARE(label->text(), caption);
        if (auto* button = qobject_cast<QAbstractButton*>(control)) QCOMPARE(button->text(), caption);
        if (auto* group = qobject_cast<QGroupBox*>(control)) QCOMPARE(group->title(), caption);
    }

    void windowStartsWithTitleMenuAndLogo() {
        MainWindow window(platform_, {});
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("Pixmond"));
        QStringList entries;
        for (const QAction* action : window.menuBar()->actions()) entries << action->text();
        QCOMPARE(entries, (QStringList{QStringLiteral("程序相关"), QStringLiteral("其他版本"), QStringLiteral("关于")}));
        // The "Loading..." label stays hidden while idle; buttonsAreDisabledWhileAGenerationRuns
        // shows it only during a generation.
        QVERIFY(Named<QLabel>(window, "标签2")->isHidden());
        const auto* picture = Named<PictureBox>(window, "图片框1");
        // Before any generation the box holds a 512×512 image, while a generated picture is
        // 200×200. The size therefore tells whether anything has been generated yet.
        QCOMPARE(picture->Image().size(), QSize(512, 512));
        QVERIFY(!window.Presenter().PictureFile());
    }

    // A Chinese character is two bytes, a line break two (carriage return and line feed).
    void counterCountsModuleBytes() {
        MainWindow window(platform_, {});
        window.show();
        auto* edit = Named<QPlainTextEdit>(window, "编辑框1");
        auto* counter = Named<QLabel>(window, "标签1");
        Type(edit, QStringLiteral("ab中文"));
        // "ab中文" is 1+1+2+2 = 6. After Enter, EditText returns "\r\n", so the count becomes 6+2+1
        // = 9 with the "c".
        QCOMPARE(counter->text(), QStringLiteral("输入文本 - 6"));
        QTest::keyClick(edit, Qt::Key_Return);
        Type(edit, QStringLiteral("c"));
        QCOMPARE(window.EditText(), QStringLiteral("ab中文\r\nc"));
        QCOMPARE(counter->text(), QStringLiteral("输入文本 - 9"));
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QCOMPARE(counter->text(), QStringLiteral("输入文本 - 0"));
    }

    // Accepted means more than 0 and fewer than 800 bytes. 799 'a' passes and 800 fails. 399
    // Chinese characters are 798 bytes and pass, while 400 are 800 and fail. 398 Chinese plus
    // "abc" is 796+3 = 799 and passes, and plus "abcd" is 800 and fails.
    void lengthCheck_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("799 bytes") << QString(799, QLatin1Char('a')) << true;
        QTest::newRow("800 bytes") << QString(800, QLatin1Char('a')) << false;
        QTest::newRow("399 Chinese") << QString(399, QChar(0x4E2D)) << true;
        QTest::newRow("400 Chinese") << QString(400, QChar(0x4E2D)) << false;
        QTest::newRow("398 Chinese and 3 bytes") << QString(398, QChar(0x4E2D)) + QStringLiteral("abc") << true;
        QTest::newRow("398 Chinese and 4 bytes") << QString(398, QChar(0x4E2D)) + QStringLiteral("abcd") << false;
    }
    void lengthCheck() {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        platform_.messages.clear();
        MainWindow window(platform_, {});
        // The window is never shown here; the text is set directly, with no typing.
        window.SetEditText(text);
        QSignalSpy started(&window, &MainWindow::GenerationStarted);
        if (accepted) {
            QVERIFY(GenerateWith(window, kGenerateButton));
            QVERIFY(platform_.messages.empty());
            const auto decoded = DecodeImage(Named<PictureBox>(window, "图片框1")->Image());
            QVERIFY(decoded);
            // The decoded bytes are read as UTF-8 and must equal the input, so an accepted text
            // comes back from the picture unchanged.
            QCOMPARE(QString::fromUtf8(decoded->data(), static_cast<qsizetype>(decoded->size())), text);
        } else {
            QTest::mouseClick(Named<QPushButton>(window, kRandomButton), Qt::LeftButton);
            QTest::mouseClick(Named<QPushButton>(window, kGenerateButton), Qt::LeftButton);
            // The two clicks produce one message each and neither emits GenerationStarted.
            QCOMPARE(platform_.messages.size(), std::size_t{2});
            for (const auto& shown : platform_.messages) {
                QCOMPARE(shown.text, kLengthMessage);
                QCOMPARE(shown.title, QStringLiteral("提示"));
                QVERIFY(shown.icon == BoxIcon::None);
            }
            QCOMPARE(started.count(), 0);
            QVERIFY(!window.IsGenerating());
        }
    }

    // The picture zbar reads back from the box is the text, drawn black on white at the picture
// box's size.
    void generationShowsTheTextInBlack() {
        MainWindow window(platform_, {});
        window.show();
        // This text mixes Chinese, full-width punctuation, a CRLF and digits, and all of it must
        // survive encoding and decoding.
        const QString text = QStringLiteral("你好，Pixmond！\r\n第二行 12345");
        window.SetEditText(text);
        QVERIFY(GenerateWith(window, kGenerateButton));
        const auto* box = Named<PictureBox>(window, "图片框1");
        const auto decoded = DecodeImage(box->Image());
        QVERIFY(decoded);
        QCOMPARE(QString::fromUtf8(decoded->data(), static_cast<qsizetype>(decoded->size())), text);
        const auto picture = ShownPicture(window);
        QVERIFY(picture);
        QCOMPARE(picture->width, 200);
        QCOMPARE(picture->height, 200);
        // The palette must be exactly black and white, with no grey from scaling and no colour.
        QCOMPARE(ColoursOf(*picture), (std::set<std::uint32_t>{0x000000, 0xFFFFFF}));
        QCOMPARE(box->Image().size(), QSize(200, 200));
        QVERIFY(Named<QLabel>(window, "标签2")->isHidden());
    }

    // Two presses within one millisecond: the second seed is the first plus (first mod 256)
    // + 100, and each picture is drawn in its seed's colour.
    void randomColoursOfTwoSeedsInOneMillisecond() {
        MainWindow window(platform_, {});
        window.show();
        window.SetEditText(QStringLiteral("随机颜色"));
        // Fixing the fake clock puts both presses in the same millisecond, which is the case where
        // the second seed is derived from the first.
        platform_.tick = 4'242'424;
        std::vector<std::uint32_t> seeds;
        std::vector<std::uint32_t> colours;
        for (int i = 0; i < 2; ++i) {
            QVERIFY(GenerateWith(window, kRandomButton));
            QVERIFY(window.LastColourSeed());
            seeds.push_back(*window.LastColourSeed());
            const auto picture = ShownPicture(window);
            QVERIFY(picture);
            auto found = ColoursOf(*picture);
            // erase returns the number of elements removed, so this fails when white is absent.
            // Exactly one other colour must remain after it.
            QVERIFY(found.erase(0xFFFFFF));
            QCOMPARE(found.size(), std::size_t{1});
            colours.push_back(*found.begin());
        }
        QVERIFY(seeds[0] >= platform_.tick);
        // For example, if the first seed were 1000, then 1000 % 256 = 232 and the second seed is
        // 1000+232+100 = 1332.
        QCOMPARE(seeds[1], seeds[0] + seeds[0] % 256 + 100);
        QVERIFY(colours[0] != colours[1]);
        // The palette colour is compared with ColourFromSeed's value using ColoursOf's byte
        // layout.
        for (std::size_t i = 0; i < 2; ++i) QCOMPARE(colours[i], pixmond::ColourFromSeed(seeds[i]));
    }

    void buttonsAreDisabledWhileAGenerationRuns() {
        MainWindow window(platform_, {});
        window.show();
        window.SetEditText(QString(700, QLatin1Char('x')));
        auto* generate = Named<QPushButton>(window, kGenerateButton);
        auto* random = Named<QPushButton>(window, kRandomButton);
        QSignalSpy started(&window, &MainWindow::GenerationStarted);
        QSignalSpy finished(&window, &MainWindow::GenerationFinished);
        QTest::mouseClick(generate, Qt::LeftButton);
        // These checks run right after the click, before GenerationFinished is awaited, so they
        // observe the generation while it is still running.
        QCOMPARE(started.count(), 1);
        QVERIFY(!generate->isEnabled());
        QVERIFY(!random->isEnabled());
        QVERIFY(Named<QLabel>(window, "标签2")->isVisible());
        // Neither a click nor a direct call starts a second one.
        QTest::mouseClick(random, Qt::LeftButton);
        // Calling Press on the presenter skips the disabled buttons entirely. The started count
        // staying at 1 shows that the presenter itself refuses a second generation.
        window.Presenter().Press(pixmond::app::Role::Generate);
        window.Presenter().Press(pixmond::app::Role::RandomColour);
        QCOMPARE(started.count(), 1);
        QVERIFY(finished.wait(20000));
        QVERIFY(generate->isEnabled());
        QVERIFY(random->isEnabled());
        QVERIFY(Named<QLabel>(window, "标签2")->isHidden());
    }

    // Spaces only pass the window's check; the module refuses them, the report is shown, and
    // the window goes on with the text as it was.
    void moduleFailureIsShownAndTheWindowGoesOn() {
        // Messages are cleared because the fake platform is shared across slots.
        platform_.messages.clear();
        MainWindow window(platform_, {});
        window.show();
        // Three spaces are 3 bytes, inside the window's range, so the refusal here comes from the
        // module rather than the length check.
        window.SetEditText(QStringLiteral("   "));
        QVERIFY(GenerateWith(window, kGenerateButton));
        QCOMPARE(platform_.messages.size(), std::size_t{1});
        QCOMPARE(platform_.messages[0].text,
                 QStringLiteral("没有可编码的内容：文本为空，或只有空格。\r\n\r\n"
                                "异常来源：[二维码模块]\r\n方法名称：编码()()\r\n异常信息：没有编码内容"));
        QCOMPARE(platform_.messages[0].title, QStringLiteral("程序运行异常提示"));
        QVERIFY(platform_.messages[0].icon == BoxIcon::Error);
        QCOMPARE(window.EditText(), QStringLiteral("   "));
        QVERIFY(window.isVisible());
        QVERIFY(!window.Presenter().PictureFile());
        QVERIFY(Named<QPushButton>(window, kGenerateButton)->isEnabled());
        QVERIFY(Named<QLabel>(window, "标签2")->isHidden());

        // Leading and trailing spaces are kept in the decoded text. The message count stays at 1,
        // so this run reports nothing.
        window.SetEditText(QStringLiteral(" ok "));
        QVERIFY(GenerateWith(window, kGenerateButton));
        QCOMPARE(platform_.messages.size(), std::size_t{1});
        QCOMPARE(DecodeImage(Named<PictureBox>(window, "图片框1")->Image()), std::string(" ok "));
    }

    // A text the module's code page cannot hold under this C library (two private-use
    // characters), typed or pasted: the counter says so in place, with no box while typing;
    // "生成" and "随机颜色" each show the module's report in a message box, the window goes on
    // with the text as it was, and the edit box still works once the text is mended.
    void unholdableTextIsReportedAndKept_data() {
        QTest::addColumn<bool>("pasted");
        QTest::newRow("typed") << false;
        QTest::newRow("pasted") << true;
    }
    void unholdableTextIsReportedAndKept() {
        QFETCH(bool, pasted);
        const QString text = QString::fromUtf8("\xEE\x9E\x8D\xEE\x9E\x8E");
        // The report names byte offset 0, so the first character is the one that cannot be held.
        const QString report = QStringLiteral("文本中有 GB18030 无法表示的字符：字节偏移 0。\r\n\r\n"
                                              "异常来源：[文本转换]\r\n方法名称：FromUtf8()\r\n"
                                              "异常信息：文本含有无法用GB18030表示的字符。字节偏移：0");
        platform_.messages.clear();
        MainWindow window(platform_, {});
        window.show();
        auto* edit = Named<QPlainTextEdit>(window, "编辑框1");
        // Pasting goes through "按钮1" and typing goes through key events. Both routes must reach
        // the same counter text and the same report.
        if (pasted) {
            QGuiApplication::clipboard()->setText(text);
            QTest::mouseClick(Named<QPushButton>(window, "按钮1"), Qt::LeftButton);
        } else {
            Type(edit, text);
        }
        QCOMPARE(window.EditText(), text);
        QVERIFY(platform_.messages.empty());
        // While typing, the counter shows this text in place of a byte count and no message box
        // appears.
        QCOMPARE(Named<QLabel>(window, "标签1")->text(), QStringLiteral("输入文本 - 含无法转换的字符"));

        QSignalSpy started(&window, &MainWindow::GenerationStarted);
        QTest::mouseClick(Named<QPushButton>(window, kGenerateButton), Qt::LeftButton);
        QTest::mouseClick(Named<QPushButton>(window, kRandomButton), Qt::LeftButton);
        // Neither button starts a generation; each one shows the report once.
        QCOMPARE(started.count(), 0);
        QCOMPARE(platform_.messages.size(), std::size_t(2));
        for (const auto& shown : platform_.messages) {
            QCOMPARE(shown.text, report);
            QCOMPARE(shown.title, QStringLiteral("程序运行异常提示"));
            QVERIFY(shown.icon == BoxIcon::Error);
        }
        QCOMPARE(window.EditText(), text);
        QVERIFY(window.isVisible());
        QVERIFY(!window.IsGenerating());
        QVERIFY(Named<QPushButton>(window, kGenerateButton)->isEnabled());
        QVERIFY(Named<QLabel>(window, "标签2")->isHidden());

        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        Type(edit, QStringLiteral("好ok"));
        // "好ok" is 2+1+1 = 4 bytes. The message count stays at 2 afterwards, so the earlier
        // failure leaves nothing that blocks the next generation.
        QCOMPARE(Named<QLabel>(window, "标签1")->text(), QStringLiteral("输入文本 - 4"));
        QVERIFY(GenerateWith(window, kGenerateButton));
        QCOMPARE(platform_.messages.size(), std::size_t(2));
        QCOMPARE(DecodeImage(Named<PictureBox>(window, "图片框1")->Image()),
                 std::optional<std::string>("好ok"));
    }

    // Any handler, also one the window knows nothing of, is guarded: what it throws is shown
    // and the program goes on.
    void anyHandlerThatThrowsIsShown_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("shown");
        // Kind 0 goes through pixmond::Fail, kind 1 is a std::runtime_error whose text follows
        // "程序运行出错：", and kind 2 throws an int, which has no message and is shown as "未知的错误".
        QTest::newRow("module failure") << 0
                                        << QStringLiteral("二维码模块内部出错，请把下面的报告告诉开发者。\r\n\r\n"
                                                          "异常来源：[源]\r\n方法名称：方法()\r\n异常信息：消息");
        QTest::newRow("other exception") << 1 << QStringLiteral("程序运行出错：磁盘满了");
        QTest::newRow("not an exception class") << 2 << QStringLiteral("程序运行出错：未知的错误");
    }
    void anyHandlerThatThrowsIsShown() {
        QFETCH(int, kind);
        QFETCH(QString, shown);
        platform_.messages.clear();
        MainWindow window(platform_, {});
        window.show();
        // This button is created by the test and not by the window. Its parent is the window, so
        // it is destroyed with it.
        auto* extra = new QPushButton(QStringLiteral("新功能"), &window);
        extra->setGeometry(0, 0, 60, 20);
        extra->show();
        int calls = 0;
        QObject::connect(extra, &QPushButton::clicked, &window, [&] {
            ++calls;
            // Row 0 expects the module report and not the unknown-error text, so the test relies
            // on Fail throwing; otherwise control would fall through to throw 7.
            if (kind == 0) pixmond::Fail("源", "方法", "消息");
            if (kind == 1) throw std::runtime_error("磁盘满了");
            throw 7;
        });
        // The same handler reached by a click and by a queued call.
        QTest::mouseClick(extra, Qt::LeftButton);
        // The queued call runs from the event loop and not within the mouse click. QTRY_COMPARE
        // keeps processing events until it has run, so the guard must also cover handlers reached
        // this way.
        QMetaObject::invokeMethod(extra, &QPushButton::click, Qt::QueuedConnection);
        QTRY_COMPARE(calls, 2);
        QCOMPARE(platform_.messages.size(), std::size_t{2});
        for (const auto& message : platform_.messages) {
            QCOMPARE(message.text, shown);
            QCOMPARE(message.title, QStringLiteral("程序运行异常提示"));
            QVERIFY(message.icon == BoxIcon::Error);
        }
        window.SetEditText(QStringLiteral("还在"));
        // A successful generation afterwards shows that the window survived both throws.
        QVERIFY(GenerateWith(window, kGenerateButton));
        QCOMPARE(DecodeImage(Named<PictureBox>(window, "图片框1")->Image()),
                 std::optional<std::string>("还在"));
    }

    // The box is replaced only by a different text; an empty clipboard clears it.
    void clipboardTextIsTakenWhenItDiffers() {
        MainWindow window(platform_, {});
        window.show();
        auto* take = Named<QPushButton>(window, "按钮1");
        auto* edit = Named<QPlainTextEdit>(window, "编辑框1");
        QSignalSpy changed(edit, &QPlainTextEdit::textChanged);

        QGuiApplication::clipboard()->setText(QStringLiteral("剪切板\n第二行"));
        QTest::mouseClick(take, Qt::LeftButton);
        // The clipboard's "\n" comes back as "\r\n". Counting gives 剪切板 = 6, CRLF = 2 and 第二行 = 6,
        // for 14 bytes.
        QCOMPARE(window.EditText(), QStringLiteral("剪切板\r\n第二行"));
        QCOMPARE(Named<QLabel>(window, "标签1")->text(), QStringLiteral("输入文本 - 14"));
        const auto changes = changed.count();
        QVERIFY(changes > 0);

        QTest::mouseClick(take, Qt::LeftButton);
        // Taking the same text again emits no textChanged, so the box is left untouched.
        QCOMPARE(changed.count(), changes);

        QGuiApplication::clipboard()->clear();
        // After clear() the clipboard offers no text, and taking it empties the box and resets the
        // counter to 0.
        QTest::mouseClick(take, Qt::LeftButton);
        QCOMPARE(window.EditText(), QString());
        QCOMPARE(Named<QLabel>(window, "标签1")->text(), QStringLiteral("输入文本 - 0"));
    }

    // Taking the clipboard's text is an edit like the user's: Ctrl+Z brings back what was typed,
    // even when an empty clipboard cleared it.
    void takingTheClipboardsTextCanBeUndone() {
        MainWindow window(platform_, {});
        window.show();
        auto* edit = Named<QPlainTextEdit>(window, "编辑框1");
        edit->setFocus();
        Type(edit, QStringLiteral("typed 文字"));
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(Named<QPushButton>(window, "按钮1"), Qt::LeftButton);
        QCOMPARE(window.EditText(), QString());
        // Ctrl+Z restores the typed text, so clearing from an empty clipboard must be recorded on
        // the edit box's undo stack. "typed 文字" is 6+4 = 10 bytes.
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(window.EditText(), QStringLiteral("typed 文字"));
        QCOMPARE(Named<QLabel>(window, "标签1")->text(), QStringLiteral("输入文本 - 10"));

        QGuiApplication::clipboard()->setText(QStringLiteral("新的"));
        QTest::mouseClick(Named<QPushButton>(window, "按钮1"), Qt::LeftButton);
        QCOMPARE(window.EditText(), QStringLiteral("新的"));
        // undo() called directly also undoes a non-empty replacement.
        edit->undo();
        QCOMPARE(window.EditText(), QStringLiteral("typed 文字"));
    }
};

// The .moc include that follows is needed because a Q_OBJECT class is defined in this source file.
PIXMOND_WINDOW_TEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
