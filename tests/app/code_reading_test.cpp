// "识别二维码": the clipboard's picture, a file chosen in the dialog, a dropped file, several
// codes to pick from, none, and files that cannot be read. The text found only fills the box.
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

#include "app_fixture.h"
#include "code_reading.h"
#include "picture_box.h"
#include "pictures.h"

using namespace apptest;
using pixmond::app::MainWindow;
using pixmond::app::PictureBox;

namespace {

// Records the file dialog and the list instead of showing them.
class ReadingPlatform : public FakePlatform {
public:
    // Read on each ChoosePictureFile call; init clears it.
    QString chosenFile;  // what the file dialog gives; empty: cancelled
    int fileDialogs = 0;
    // Unset, as init leaves it, the list is cancelled; 1 picks the second entry.
    std::optional<int> pick;  // what the list gives
    QStringList listItems;
    QString listPrompt;

    // The count lets a test tell a clipboard reading (no dialog) from a file reading.
    std::string ChoosePictureFile() override {
        ++fileDialogs;
        return chosenFile.toStdString();
    }
    // Keeps the prompt and entries as shown, so tests can compare the list's wording and its
    // shortening.
    std::optional<int> ChooseOne(const pixmond::app::Choice& choice) override {
        listPrompt = QString::fromStdString(choice.prompt);
        listItems.clear();
        for (const std::string& entry : choice.entries) listItems << QString::fromStdString(entry);
        return pick;
    }
};

// A symbol of the UTF-8 text, drawn with the given pixels for each module.
QImage Code(const std::string& utf8, int module = 4) { return readingtest::Draw(readingtest::SymbolOf(utf8, 'M'), module); }

// Presses "识别二维码" and waits until the reading is over, messages included; then 放入文本框
// in the result window when one opened.
bool PressAndWait(MainWindow& window) {
    // Waiting on ReadingFinished rather than the click is what lets callers check messages and the
    // box straight after.
    QSignalSpy finished(&window, &MainWindow::ReadingFinished);
    QTest::mouseClick(Named<QPushButton>(window, "按钮6"), Qt::LeftButton);
    if (!finished.wait(20000)) return false;
    // The result is ignored, because no result window opens when nothing was read or the list was
    // cancelled.
    PutResultInEditBox(window);
    return true;
}

}  // namespace

// QtTest runs every slot on this one object, so platform_ and dir_ outlive each test. The windows
// here get platform_, not the shared TestPlatform, so their dialogs, lists and messages land here.
class CodeReadingTest : public QObject {
    Q_OBJECT
    ReadingPlatform platform_;
    // Holds every fixture file; tests save under fixed names and overwrite one another's.
    QTemporaryDir dir_;

    // qFatal ends the whole test program, since no test can go on without its file.
    QString Saved(const QImage& picture, const QString& name) {
        const QString path = dir_.filePath(name);
        if (!picture.save(path)) qFatal("cannot save a fixture");
        return path;
    }

private slots:
    // Without the clipboard clear, a picture left by an earlier test would be read in place of the
    // file the next test chooses.
    void init() {
        platform_.messages.clear();
        platform_.chosenFile.clear();
        platform_.fileDialogs = 0;
        platform_.pick.reset();
        platform_.listItems.clear();
        QGuiApplication::clipboard()->clear();
    }

    // The reading button is enabled on a fresh window, before anything has been generated.
    void buttonIsOffered() {
        MainWindow window(platform_, {});
        QVERIFY(Named<QPushButton>(window, "按钮6")->isEnabled());
    }

    // The counter counts GB18030 bytes: two a Chinese character.
    void clipboardPictureFillsTheBox_data() {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("counter");
        QTest::addColumn<int>("messages");
        // The counter's 26 comes from three Chinese characters at 2 bytes each, plus a space, plus
        // 19 for the address: 6 + 1 + 19.
        QTest::newRow("utf-8") << Code("剪贴板 https://example.com") << QStringLiteral("剪贴板 https://example.com")
                               << QStringLiteral("输入文本 - 26") << 0;
        // An inverted and turned picture must still be read; its two characters count 4.
        QTest::newRow("light on dark, turned")
            << readingtest::Inverted(readingtest::Turned(Code("反色"), 20)) << QStringLiteral("反色")
            << QStringLiteral("输入文本 - 4") << 0;
        // Bytes that are not UTF-8 here come out as the Chinese text, counting 4.
        QTest::newRow("gbk bytes")
            << readingtest::Draw(testsupport::SymbolOfBytes("\xD6\xD0\xCE\xC4", 'M'), 4)  // 中文 in GBK
            << QStringLiteral("中文") << QStringLiteral("输入文本 - 4") << 0;
        // Undecodable bytes reach the box as hex, "00 ff" counting 5, with one message shown.
        QTest::newRow("bytes that are no text")
            << readingtest::Draw(testsupport::SymbolOfBytes(std::string("\x00\xFF", 2), 'M'), 4)
            << QStringLiteral("00 ff") << QStringLiteral("输入文本 - 5") << 1;
    }
    void clipboardPictureFillsTheBox() {
        QFETCH(QImage, picture);
        QFETCH(QString, text);
        QFETCH(QString, counter);
        QFETCH(int, messages);
        MainWindow window(platform_, {});
        window.show();
        // A picture on the clipboard is read directly, so the file dialog count stays 0.
        QGuiApplication::clipboard()->setImage(picture);
        // Set before the press, to show reading starts no generation.
        QSignalSpy started(&window, &MainWindow::GenerationStarted);
        QVERIFY(PressAndWait(window));
        QCOMPARE(window.EditText(), text);
        QCOMPARE(Named<QLabel>(window, "标签1")->text(), counter);
        QCOMPARE(platform_.fileDialogs, 0);
        QCOMPARE(static_cast<int>(platform_.messages.size()), messages);
        // Nothing is generated until the user asks.
        QCOMPARE(started.count(), 0);
        // No picture file is made by a reading, and the button is enabled again once it ends.
        QVERIFY(!window.Presenter().PictureFile());
        QVERIFY(Named<QPushButton>(window, "按钮6")->isEnabled());
    }

    // Text alone on the clipboard is no picture, so the file dialog is asked.
    void withoutAPictureTheDialogAsksForAFile() {
        MainWindow window(platform_, {});
        window.show();
        QGuiApplication::clipboard()->setText(QStringLiteral("只是文字"));
        platform_.chosenFile = Saved(Code("文件里的码"), QStringLiteral("code.png"));
        QVERIFY(PressAndWait(window));
        QCOMPARE(platform_.fileDialogs, 1);
        QCOMPARE(window.EditText(), QStringLiteral("文件里的码"));
        QVERIFY(platform_.messages.empty());

        // Cancelled: nothing is read and the box keeps its text.
        platform_.chosenFile.clear();
        // Checked right after the click with no wait: a cancelled dialog returns before any
        // reading starts.
        QSignalSpy started(&window, &MainWindow::ReadingStarted);
        QTest::mouseClick(Named<QPushButton>(window, "按钮6"), Qt::LeftButton);
        QCOMPARE(platform_.fileDialogs, 2);
        QCOMPARE(started.count(), 0);
        QCOMPARE(window.EditText(), QStringLiteral("文件里的码"));
        QVERIFY(platform_.messages.empty());
    }

    // Three codes drawn together, at module sizes 4, 5 and 3.
    void severalCodesLetTheUserPick() {
        const QImage three = readingtest::Together({{Code("左上", 4), Code("右上\n第二行", 5)}, {Code(std::string(60, 'x'), 3)}}, 40);
        QGuiApplication::clipboard()->setImage(three);
        MainWindow window(platform_, {});
        window.show();
        window.SetEditText(QStringLiteral("原来的文字"));

        QVERIFY(PressAndWait(window));  // the user cancels the list
        // Entries are numbered from 1. A multi-line text shows only its first line and "…", and
        // the 60-character text is cut to 40 characters and "…".
        QCOMPARE(platform_.listItems, (QStringList{QStringLiteral("1. 左上"), QStringLiteral("2. 右上…"),
                                                   QStringLiteral("3. ") + QString(40, QLatin1Char('x')) + QStringLiteral("…")}));
        QVERIFY(platform_.listPrompt.contains(QStringLiteral("3个二维码")));
        QCOMPARE(window.EditText(), QStringLiteral("原来的文字"));

        // The zero-based pick 1 takes the second code. Its newline comes back as CRLF in the box.
        platform_.pick = 1;
        QVERIFY(PressAndWait(window));
        QCOMPARE(window.EditText(), QStringLiteral("右上\r\n第二行"));
        QVERIFY(platform_.messages.empty());
    }

    // Each row names the chosen file, a phrase the message must hold and whether it is an error.
    void picturesWithoutCodesOrUnreadable_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("says");
        QTest::addColumn<bool>("error");
        QTest::newRow("no code") << QStringLiteral("blank.png") << QStringLiteral("中没有找到二维码") << false;
        QTest::newRow("not a picture") << QStringLiteral("notes.png") << QStringLiteral("无法读取") << true;
        QTest::newRow("missing") << QStringLiteral("missing.png") << QStringLiteral("无法读取") << true;
    }
    void picturesWithoutCodesOrUnreadable() {
        QFETCH(QString, file);
        QFETCH(QString, says);
        QFETCH(bool, error);
        // Both fixtures are written for every row. missing.png is never written, so that row
        // chooses a file that does not exist.
        QImage blank(200, 150, QImage::Format_RGB32);
        blank.fill(Qt::white);
        Saved(blank, QStringLiteral("blank.png"));
        QFile notes(dir_.filePath(QStringLiteral("notes.png")));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("not a picture");
        notes.close();

        MainWindow window(platform_, {});
        window.show();
        window.SetEditText(QStringLiteral("原来的文字"));
        platform_.chosenFile = dir_.filePath(file);
        QVERIFY(PressAndWait(window));
        QCOMPARE(platform_.messages.size(), std::size_t{1});
        const ShownMessage& shown = platform_.messages.front();
        // The message must name the chosen path, whichever case it is.
        QVERIFY2(shown.text.contains(platform_.chosenFile), qPrintable(shown.text));
        QVERIFY2(shown.text.contains(says), qPrintable(shown.text));
        // No code found is told plainly; an unreadable or missing file is told as an error. Either
        // way the box keeps its text.
        QCOMPARE(shown.icon, error ? BoxIcon::Error : BoxIcon::None);
        QCOMPARE(shown.title, QStringLiteral("识别二维码"));
        QCOMPARE(window.EditText(), QStringLiteral("原来的文字"));
    }

    // A picture file dropped on the window or on the edit box is read; a dropped text file is
    // left to the edit box.
    void droppedPictureFileIsRead() {
        MainWindow window(platform_, {});
        window.show();
        const QString path = Saved(Code("拖进来的码"), QStringLiteral("dropped.png"));
        auto* edit = Named<QPlainTextEdit>(window, "编辑框1");
        // The edit box takes drags on its viewport, so the drop is sent there rather than to the
        // edit itself.
        for (QWidget* target : {static_cast<QWidget*>(&window), edit->viewport()}) {
            // Emptied on each pass, so the text checked comes from that pass's own drop.
            window.SetEditText(QString());
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(path)});
            QSignalSpy finished(&window, &MainWindow::ReadingFinished);
            // The enter event must be accepted for a target to take the drop that follows.
            QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &enter);
            QVERIFY(enter.isAccepted());
            QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &drop);
            QVERIFY(finished.wait(20000));
            QVERIFY(PutResultInEditBox(window));
            QCOMPARE(window.EditText(), QStringLiteral("拖进来的码"));
        }
        // The text file is never created; only a drop with no reading started is checked.
        QMimeData text;
        text.setUrls({QUrl::fromLocalFile(dir_.filePath(QStringLiteral("notes.txt")))});
        QSignalSpy started(&window, &MainWindow::ReadingStarted);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(edit->viewport(), &drop);
        QCOMPARE(started.count(), 0);
    }

    // The result window shows what the core tells of the code: a web address has its field
    // chosen, 打开链接 shown and 复制此项 enabled; a plain text neither, 复制此项 saying why. The
    // text is read-only, and 放入文本框 is the default button, with the focus.
    void resultWindowShowsTheCode_data() {
        // Each row gives the code's text, the kind label, the list of fields and whether the link
        // button shows.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<bool>("link");
        QTest::newRow("web address") << QStringLiteral("https://example.com/活动") << QStringLiteral("类型：网址")
                                     << QStringList{QStringLiteral("网址：https://example.com/活动")} << true;
        QTest::newRow("plain text") << QStringLiteral("只是\n两行") << QStringLiteral("类型：文本") << QStringList{}
                                    << false;
    }
    // Clicks directly rather than through PressAndWait, so the result window is still open to
    // inspect.
    void resultWindowShowsTheCode() {
        QFETCH(QString, text);
        QFETCH(QString, kind);
        QFETCH(QStringList, fields);
        QFETCH(bool, link);
        MainWindow window(platform_, {});
        window.show();
        QGuiApplication::clipboard()->setImage(Code(text.toStdString()));
        QSignalSpy finished(&window, &MainWindow::ReadingFinished);
        QTest::mouseClick(Named<QPushButton>(window, "按钮6"), Qt::LeftButton);
        QVERIFY(finished.wait(20000));
        // OpenResult matches only a visible window with the result layout.
        QWidget* result = OpenResult(window);
        QVERIFY(result);
        QCOMPARE(result->windowTitle(), QStringLiteral("识别结果"));
        QCOMPARE(Named<QLabel>(*result, "标签1")->text(), kind);
        QCOMPARE(Named<QLabel>(*result, "标签2")->text(), QStringLiteral("各项："));
        auto* box = Named<QPlainTextEdit>(*result, "编辑框1");
        QCOMPARE(box->toPlainText(), text);
        QVERIFY(box->isReadOnly());
        auto* list = Named<QListWidget>(*result, "列表框1");
        QStringList rows;
        for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
        QCOMPARE(rows, fields);
        // With no fields, no row is current (-1); otherwise the first is.
        QCOMPARE(list->currentRow(), fields.isEmpty() ? -1 : 0);
        QCOMPARE(Named<QPushButton>(*result, "按钮3")->isEnabled(), !fields.isEmpty());
        QCOMPARE(Named<QPushButton>(*result, "按钮3")->toolTip(),
                 fields.isEmpty() ? QStringLiteral("这段文字没有可以单独复制的项") : QString());
        // isVisibleTo checks the button relative to the result window, apart from whether that
        // window itself is showing.
        QCOMPARE(Named<QPushButton>(*result, "按钮4")->isVisibleTo(result), link);
        QVERIFY(Named<QPushButton>(*result, "按钮1")->isDefault());
        QVERIFY(!Named<QPushButton>(*result, "按钮2")->isDefault());
        QCOMPARE(QApplication::focusWidget(), Named<QPushButton>(*result, "按钮1"));
        QVERIFY(PutResultInEditBox(window));
        // Putting the result in the box turns each LF into CRLF.
        QCOMPARE(window.EditText(), QString(text).replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
    }

    // The button waits while a picture is read; the window's thread does not.
    void buttonWaitsWhileAPictureIsRead() {
        // The picture is large, turned and noisy, so its reading is still going on when the click
        // returns.
        MainWindow window(platform_, {});
        window.show();
        QGuiApplication::clipboard()->setImage(readingtest::Noisy(readingtest::Turned(Code("大图", 20), 15), 40, 5));
        QSignalSpy finished(&window, &MainWindow::ReadingFinished);
        QTest::mouseClick(Named<QPushButton>(window, "按钮6"), Qt::LeftButton);
        // Checked before waiting: the click has returned while the reading runs and the button is
        // disabled.
        QVERIFY(window.IsReading());
        QVERIFY(!Named<QPushButton>(window, "按钮6")->isEnabled());
        QVERIFY(finished.wait(20000));
        QVERIFY(Named<QPushButton>(window, "按钮6")->isEnabled());
        QVERIFY(PutResultInEditBox(window));
        QCOMPARE(window.EditText(), QStringLiteral("大图"));
    }
};

// Runs these slots under the program's Application, built on TestPlatform().
PIXMOND_WINDOW_TEST_MAIN(CodeReadingTest)
#include "code_reading_test.moc"
