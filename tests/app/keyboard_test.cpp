// The windows from the keyboard, in the Qt face: the focus at the start, Tab round the controls,
// the keys that act, and the forms that keep what was typed. Keys go to the control with the
// focus, as the keyboard's do.

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QtTest>

#include "app_fixture.h"
#include "picture_box.h"
#include "secondary_windows.h"
#include "support/zbar_reader.h"

using namespace apptest;
using pixmond::app::AppSettings;
using pixmond::app::FormWindow;
using pixmond::app::LargeView;
using pixmond::app::MainWindow;
using pixmond::app::PictureBox;
using pixmond::app::WindowLayout;

namespace {

AppSettings FullSettings() {
    return {"https://push.example.com/", "KEY", "https://example.com/batch", "https://example.com/mobile"};
}

// The name of the control with the focus.
QString Focus() {
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QStringLiteral("(none)");
}

// A key as the keyboard gives it: to the control with the focus.
void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    QVERIFY2(focus, "nothing has the focus");
    QTest::keyClick(focus, static_cast<Qt::Key>(key), modifiers);
}

// Shows a window and waits until the user could type into it.
bool Activate(QWidget& window) {
    window.show();
    window.activateWindow();
    return QTest::qWaitFor([&window] { return QApplication::activeWindow() == &window; });
}

// Waits until a window opened takes the keyboard.
bool Active(QWidget* window) {
    return window && QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

// The names the focus goes through from where it is, count Tabs (or Shift+Tabs) on.
QStringList Tabbing(int count, bool back = false) {
    QStringList names;
    for (int i = 0; i < count; ++i) {
        Press(Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
        names << Focus();
    }
    return names;
}

FormWindow* OpenForm(MainWindow& window, const WindowLayout& layout) {
    FormWindow* found = nullptr;
    for (FormWindow* form : window.findChildren<FormWindow*>())
        if (&form->Layout() == &layout && form->isVisible()) {
            if (found) return nullptr;  // two at once
            found = form;
        }
    return found;
}

void TriggerMenu(MainWindow& window, const QString& entry) {
    for (QAction* action : window.menuBar()->actions())
        if (action->text() == entry) action->trigger();
}

// A button of the main window ("按钮5") or a menu entry pressed.
void OpenEntry(MainWindow& window, const QString& entry) {
    if (entry.startsWith(QStringLiteral("按钮")))
        QTest::mouseClick(Named<QPushButton>(window, entry.toUtf8().constData()), Qt::LeftButton);
    else
        TriggerMenu(window, entry);
}

QAction* MenuEntry(MainWindow& window, const QString& entry) {
    for (QAction* action : window.menuBar()->actions())
        if (action->text() == entry) return action;
    return nullptr;
}

}  // namespace

class KeyboardTest : public QObject {
    Q_OBJECT
    FakePlatform& platform_ = TestPlatform();
    OwnHome home_;

private slots:
    // Ctrl+S saves to the desktop: this test's own.
    void initTestCase() {
        QVERIFY(home_.Enter());
    }
    void init() {
        platform_.messages.clear();
        platform_.opened.clear();
        platform_.saveDialogs.clear();
    }

    // The edit box has the focus at the start: the first keys typed are the text.
    void typingStartsInTheEditBox() {
        MainWindow window(platform_, {});
        QVERIFY(Activate(window));
        QCOMPARE(Focus(), QStringLiteral("编辑框1"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("typed"));
        QCOMPARE(window.EditText(), QStringLiteral("typed"));
    }

    // Tab leaves the multi-line box and goes round the controls in reading order, the picture
    // included; Shift+Tab goes back; Ctrl+Tab types a tab.
    void tabGoesRoundTheMainWindow() {
        MainWindow window(platform_, {});
        QVERIFY(Activate(window));
        const QStringList round = {"按钮3", "按钮1", "按钮2", "按钮4", "按钮5", "按钮6", "图片框1", "编辑框1"};
        QCOMPARE(Tabbing(8), round);
        QCOMPARE(Tabbing(2, true), (QStringList{"图片框1", "按钮6"}));
        QCOMPARE(Tabbing(2), (QStringList{"图片框1", "编辑框1"}));
        Press(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(Focus(), QStringLiteral("编辑框1"));
        QCOMPARE(window.EditText(), QStringLiteral("\t"));
    }

    // Every other window opens with its first useful control focused, and Tab goes round it.
    void formsStartAtTheirFirstControl_data() {
        QTest::addColumn<QString>("entry");  // a button of the main window, or a menu entry
        QTest::addColumn<QStringList>("round");
        QTest::newRow("business card") << "按钮5"
                                       << QStringList{"编辑框1", "编辑框2", "编辑框3", "编辑框4", "编辑框5", "编辑框6", "按钮1"};
        QTest::newRow("about") << "关于" << QStringList{"编辑框1", "按钮1"};
    }
    void formsStartAtTheirFirstControl() {
        QFETCH(QString, entry);
        QFETCH(QStringList, round);
        MainWindow window(platform_, FullSettings());
        QVERIFY(Activate(window));
        OpenEntry(window, entry);
        QWidget* form = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : window.findChild<FormWindow*>();
        QVERIFY(form);
        QVERIFY(Active(form));
        QCOMPARE(Focus(), round.first());
        QStringList expected = round.mid(1);
        expected << round.first();
        QCOMPARE(Tabbing(static_cast<int>(round.size())), expected);
        Press(Qt::Key_Escape);
        QTRY_VERIFY(!window.findChild<FormWindow*>() || !window.findChild<FormWindow*>()->isVisible());
    }

    // Ctrl+Enter generates from anywhere in the window; Ctrl+S saves as a right click does;
    // Ctrl+Shift+S asks where, as "另存为…" does.
    void keysActInTheMainWindow() {
        MainWindow window(platform_, {});
        QVERIFY(Activate(window));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("keys"));
        QSignalSpy finished(&window, &MainWindow::GenerationFinished);
        Press(Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(finished.wait(20000));
        QCOMPARE(window.EditText(), QStringLiteral("keys"));  // no line break typed
        const QImage shown = Named<PictureBox>(window, "图片框1")->Image().convertToFormat(QImage::Format_Grayscale8);
        std::vector<std::uint8_t> grey;
        for (int y = 0; y < shown.height(); ++y) grey.insert(grey.end(), shown.constScanLine(y), shown.constScanLine(y) + shown.width());
        QCOMPARE(testsupport::DecodeGrey(grey, shown.width(), shown.height()), std::optional<std::string>("keys"));

        Tabbing(2);  // to a button of the group box: Ctrl+Enter still generates
        QCOMPARE(Focus(), QStringLiteral("按钮1"));
        Press(Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(finished.wait(20000));

        Press(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(platform_.messages.size(), std::size_t{1});
        QVERIFY(platform_.messages[0].text.startsWith(QStringLiteral("输出图片到")));
        Press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(platform_.saveDialogs.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(platform_.saveDialogs[0].title), QStringLiteral("另存为…"));
        QCOMPARE(Named<QPushButton>(window, "按钮3")->toolTip(), QStringLiteral("Ctrl+Enter"));
    }

    // The picture takes the focus by Tab and shows it; Enter opens the large view, which Esc
    // closes, and Ctrl+C copies the picture. After a click the focus is on the picture.
    void thePictureFromTheKeyboard() {
        MainWindow window(platform_, {});
        QVERIFY(Activate(window));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("picture"));
        QSignalSpy finished(&window, &MainWindow::GenerationFinished);
        Press(Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(finished.wait(20000));
        auto* box = Named<PictureBox>(window, "图片框1");
        const QImage unfocused = box->grab().toImage();
        Press(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(Focus(), QStringLiteral("图片框1"));
        QVERIFY(box->grab().toImage() != unfocused);  // the focus mark

        Press(Qt::Key_Return);
        QPointer<LargeView> view = window.findChild<LargeView*>();
        QVERIFY(view);
        QVERIFY(Active(view));
        QCOMPARE(Focus(), QStringLiteral("图片框1"));
        QCOMPARE(QApplication::focusWidget()->window(), view.data());
        Press(Qt::Key_Escape);
        QTRY_VERIFY(view.isNull() || !view->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));

        QGuiApplication::clipboard()->setText(QStringLiteral("left on the clipboard"));
        Press(Qt::Key_C, Qt::ControlModifier);
        QTRY_VERIFY(!QGuiApplication::clipboard()->image().isNull());

        // A click on the picture from the edit box: once the large view is closed, the focus
        // is on the picture.
        Named<QPlainTextEdit>(window, "编辑框1")->setFocus();
        QTest::mouseClick(box, Qt::LeftButton);
        view = window.findChild<LargeView*>();
        QVERIFY(view);
        view->close();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
        QVERIFY(box->toolTip().contains(QStringLiteral("复制图片：Ctrl+C")));
    }

    // Esc closes each secondary window as its close box does.
    void escapeClosesEverySecondaryWindow_data() {
        QTest::addColumn<QString>("entry");
        QTest::newRow("business card") << "按钮5";
        QTest::newRow("about") << "关于";
        QTest::newRow("other versions") << "其他版本";
    }
    void escapeClosesEverySecondaryWindow() {
        QFETCH(QString, entry);
        MainWindow window(platform_, FullSettings());
        QVERIFY(Activate(window));
        OpenEntry(window, entry);
        QPointer<FormWindow> form = window.findChild<FormWindow*>();
        QVERIFY(form);
        QVERIFY(Active(form));
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form.data(), Qt::Key_Escape);
        QTRY_VERIFY(form.isNull() || !form->isVisible());
        QVERIFY(platform_.messages.empty());
    }

    // Enter in a line of the card presses "生成代码"; in the feedback box Enter is a line break
    // and Ctrl+Enter presses "发送给开发者".
    void enterPressesTheFormsButton() {
        MainWindow window(platform_, FullSettings());
        QVERIFY(Activate(window));
        QTest::mouseClick(Named<QPushButton>(window, "按钮5"), Qt::LeftButton);
        QPointer<FormWindow> card = OpenForm(window, pixmond::app::kBusinessCard);
        QVERIFY(card);
        QVERIFY(Active(card));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ABC"));
        Press(Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("123"));
        Press(Qt::Key_Return);
        QTRY_VERIFY(card.isNull() || !card->isVisible());
        QVERIFY(window.EditText().contains(QStringLiteral("\r\nN:ABC\r\nFN:ABC\r\nTEL:123\r\n")));
        QCOMPARE(Named<QPushButton>(window, "按钮5")->toolTip(), QString());

        TriggerMenu(window, QStringLiteral("关于"));
        QPointer<FormWindow> about = OpenForm(window, pixmond::app::kAboutWindow);
        QVERIFY(about);
        QVERIFY(Active(about));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("a"));
        Press(Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("b"));
        QVERIFY(platform_.opened.empty());
        Press(Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(platform_.opened.size(), std::size_t{1});
        QVERIFY(platform_.opened[0].endsWith(QStringLiteral("&desp=a%0D%0Ab")));
        QCOMPARE(Named<QPushButton>(*about, "按钮1")->toolTip(), QStringLiteral("Ctrl+Enter"));
        about->close();
    }

    // The card keeps every field: refused when too long (saying by how much), and filled again
    // when opened again; a second "个人名片" brings the open one forward.
    void theCardKeepsWhatWasTyped() {
        MainWindow window(platform_, {});
        QVERIFY(Activate(window));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("kept"));
        QTest::mouseClick(Named<QPushButton>(window, "按钮5"), Qt::LeftButton);
        QPointer<FormWindow> card = OpenForm(window, pixmond::app::kBusinessCard);
        QVERIFY(card);
        const QString name = QString(300, QChar(0x5F20));  // 300 × 张
        Named<QLineEdit>(*card, "编辑框1")->setText(name);
        Named<QLineEdit>(*card, "编辑框2")->setText(QStringLiteral("13800000000"));
        Named<QLineEdit>(*card, "编辑框4")->setText(QStringLiteral("zhang@example.com"));
        QTest::mouseClick(Named<QPushButton>(*card, "按钮1"), Qt::LeftButton);
        QCOMPARE(platform_.messages.size(), std::size_t{1});
        QVERIFY2(platform_.messages[0].text.contains(QStringLiteral("删减 507 字节")), qPrintable(platform_.messages[0].text));
        QVERIFY(card && card->isVisible());
        QCOMPARE(Named<QLineEdit>(*card, "编辑框1")->text(), name);
        QCOMPARE(window.EditText(), QStringLiteral("kept"));

        QTest::mouseClick(Named<QPushButton>(window, "按钮5"), Qt::LeftButton);
        QCOMPARE(OpenForm(window, pixmond::app::kBusinessCard), card.data());  // the same one, alone

        Named<QLineEdit>(*card, "编辑框1")->setText(QStringLiteral("张三"));
        card->close();
        QTRY_VERIFY(card.isNull());
        QTest::mouseClick(Named<QPushButton>(window, "按钮5"), Qt::LeftButton);
        card = OpenForm(window, pixmond::app::kBusinessCard);
        QVERIFY(card);
        QCOMPARE(Named<QLineEdit>(*card, "编辑框1")->text(), QStringLiteral("张三"));
        QCOMPARE(Named<QLineEdit>(*card, "编辑框2")->text(), QStringLiteral("13800000000"));
        QCOMPARE(Named<QLineEdit>(*card, "编辑框4")->text(), QStringLiteral("zhang@example.com"));
        card->close();
    }

    // Without their addresses 其他版本 and 发送给开发者 are greyed and say why; with them they work.
    void entriesWithoutAddressesAreGreyed() {
        for (const bool set : {false, true}) {
            MainWindow window(platform_, set ? FullSettings() : AppSettings{});
            QVERIFY(Activate(window));
            QAction* other = MenuEntry(window, QStringLiteral("其他版本"));
            QVERIFY(other);
            QCOMPARE(other->isEnabled(), set);
            QCOMPARE(other->toolTip(), set ? QStringLiteral("其他版本") : QStringLiteral("这个版本的程序没有设置手机版的下载地址。"));
            TriggerMenu(window, QStringLiteral("关于"));
            FormWindow* about = OpenForm(window, pixmond::app::kAboutWindow);
            QVERIFY(about);
            auto* send = Named<QPushButton>(*about, "按钮1");
            QCOMPARE(send->isEnabled(), set);
            if (!set)
                QCOMPARE(send->toolTip(), QStringLiteral("这个版本的程序没有设置推送服务的地址和密钥，反馈无法发送。"));
            about->close();
        }
        QVERIFY(platform_.messages.empty());
    }
};

PIXMOND_WINDOW_TEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
