// "识别屏幕二维码" on a real X screen (Xvfb): a window of the test shows two known codes at known
// places; the capture is driven through the X server by xdotool, as a user's keys and mouse
// would: Ctrl+Shift+Q, then Enter (the whole screen: both codes, the chooser), a drag around
// one code (that code alone), and Esc (nothing read, nothing changed).
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTimer>
#include <QtTest>

#include "app_fixture.h"
#include "picture_box.h"
#include "pictures.h"

using namespace apptest;
using pixmond::app::MainWindow;
using pixmond::app::PictureBox;

namespace {

const std::string kLeft = "左边的码 https://example.com/left";
const std::string kRight = "右边的码";

// Records the chooser instead of showing it, and picks the right code, wherever it is listed.
class ScreenPlatform : public FakePlatform {
public:
    QStringList listItems;
    std::optional<int> ChooseOne(const pixmond::app::Choice& choice) override {
        listItems.clear();
        for (const std::string& entry : choice.entries) listItems << QString::fromStdString(entry);
        for (int i = 0; i < listItems.size(); ++i)
            if (listItems[i].endsWith(QString::fromStdString(kRight))) return i;
        return std::nullopt;
    }
};
// Where the codes lie on the screen: the codes' window, and each code's picture inside it.
constexpr QPoint kCodesAt(640, 420);
constexpr int kModule = 6;
constexpr QPoint kLeftAt(30, 30), kRightAt(330, 30);

// Runs xdotool with these arguments; true when it did all.
bool XdoTool(const QStringList& arguments) { return QProcess::execute(QStringLiteral(PIXMOND_XDOTOOL), arguments) == 0; }

}  // namespace

class ScreenReadingTest : public QObject {
    Q_OBJECT
    ScreenPlatform platform_;
    QWidget codes_;
    QSize leftSize_;

    // Ctrl+Shift+Q on the main window, and the capture shown.
    bool StartCapture(MainWindow& window) {
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window)) return false;
        QSignalSpy shown(&window, &MainWindow::CaptureShown);
        if (!XdoTool({QStringLiteral("key"), QStringLiteral("ctrl+shift+q")})) return false;
        if (!shown.wait(5000)) return false;
        QTest::qWait(200);  // mapped, and holding the keyboard
        return true;
    }

    // The text of the result window open over window, which is then closed; empty when none is.
    static QString TakeResult(MainWindow& window) {
        auto* result = OpenResult(window);
        if (!result) return {};
        const QString text = Named<QPlainTextEdit>(*result, "编辑框1")->toPlainText();
        result->close();
        return text;
    }

private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() != QStringLiteral("xcb")) QFAIL("this test needs an X display (Xvfb)");
        codes_.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        codes_.setStyleSheet(QStringLiteral("background: white"));
        auto* left = new QLabel(&codes_);
        const QImage leftCode = readingtest::Draw(readingtest::SymbolOf(kLeft, 'M'), kModule);
        left->setPixmap(QPixmap::fromImage(leftCode));
        left->move(kLeftAt);
        left->adjustSize();
        leftSize_ = leftCode.size();
        auto* right = new QLabel(&codes_);
        right->setPixmap(QPixmap::fromImage(readingtest::Draw(readingtest::SymbolOf(kRight, 'M'), kModule)));
        right->move(kRightAt);
        right->adjustSize();
        codes_.setGeometry(QRect(kCodesAt, QSize(kRightAt.x() + right->width() + 30, 60 + leftCode.height())));
        codes_.show();
        QVERIFY(QTest::qWaitForWindowExposed(&codes_));
    }

    void wholeScreenRegionAndEscape() {
        MainWindow window(platform_, {});
        platform_.SetOwner(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.SetEditText(QStringLiteral("原来的文字"));
        QSignalSpy generated(&window, &MainWindow::GenerationFinished);
        QTest::mouseClick(Named<QPushButton>(window, "按钮3"), Qt::LeftButton);
        QVERIFY(generated.wait(20000));
        const QImage picture = Named<PictureBox>(window, "图片框1")->Image();
        QVERIFY(!picture.isNull());
        QGuiApplication::clipboard()->setText(QStringLiteral("剪贴板原样"));
        const QPoint place = window.pos();

        // Enter: the whole screen, both codes; the user picks the right one.
        QVERIFY(StartCapture(window));
        QVERIFY(!window.isVisible());
        QSignalSpy finished(&window, &MainWindow::ReadingFinished);
        QVERIFY(XdoTool({QStringLiteral("key"), QStringLiteral("Return")}));
        QVERIFY(finished.wait(20000));
        QCOMPARE(platform_.listItems.size(), 2);
        const QString listed = platform_.listItems.join('|');
        QVERIFY2(listed.contains(QString::fromStdString(kRight)) && listed.contains(QStringLiteral("左边的码")),
                 qPrintable(listed));
        QVERIFY(window.isVisible());
        QCOMPARE(window.pos(), place);
        QCOMPARE(TakeResult(window), QString::fromStdString(kRight));

        // A drag around the left code: that code alone, no chooser.
        platform_.listItems.clear();
        QVERIFY(StartCapture(window));
        const QPoint from = kCodesAt + kLeftAt - QPoint(12, 12);
        const QPoint to = kCodesAt + kLeftAt + QPoint(leftSize_.width(), leftSize_.height()) + QPoint(12, 12);
        QSignalSpy finishedRegion(&window, &MainWindow::ReadingFinished);
        QVERIFY(XdoTool({QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
                         QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("mousemove"),
                         QString::number((from.x() + to.x()) / 2), QString::number((from.y() + to.y()) / 2),
                         QStringLiteral("mousemove"), QString::number(to.x()), QString::number(to.y()),
                         QStringLiteral("mouseup"), QStringLiteral("1")}));
        QVERIFY(finishedRegion.wait(20000));
        QVERIFY(platform_.listItems.isEmpty());
        QCOMPARE(TakeResult(window), QString::fromStdString(kLeft));

        // Esc, and a right click: nothing read, and the text, the clipboard and the picture as
        // they were.
        for (const QStringList& leave : {QStringList{QStringLiteral("key"), QStringLiteral("Escape")},
                                         QStringList{QStringLiteral("mousemove"), QStringLiteral("300"),
                                                     QStringLiteral("300"), QStringLiteral("click"), QStringLiteral("3")}}) {
            QVERIFY(StartCapture(window));
            QSignalSpy started(&window, &MainWindow::ReadingStarted);
            QVERIFY(XdoTool(leave));
            QTRY_VERIFY_WITH_TIMEOUT(window.isVisible(), 5000);
            QTest::qWait(300);
            QCOMPARE(started.count(), 0);
            QVERIFY(!window.IsReading());
            QVERIFY(!OpenResult(window));
            QCOMPARE(window.pos(), place);
            QCOMPARE(window.EditText(), QStringLiteral("原来的文字"));
            QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("剪贴板原样"));
            QCOMPARE(Named<PictureBox>(window, "图片框1")->Image(), picture);
        }
        QVERIFY(platform_.messages.empty());
    }
};

PIXMOND_WINDOW_TEST_MAIN(ScreenReadingTest)
#include "screen_reading_test.moc"
