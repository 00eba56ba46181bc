// The windows opened from the main window, and the addresses the program opens.

#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QUrlQuery>
#include <QtTest>

#include "app_fixture.h"
#include "core/logo.h"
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

const QString kKey = QStringLiteral("SCT0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNO");

AppSettings FullSettings() {
    return {"https://push.example.com/", kKey.toStdString(), "https://example.com/batch?from=pixmond",
            "https://example.com/mobile"};
}

void TriggerMenu(MainWindow& window, const QString& entry) {
    for (QAction* action : window.menuBar()->actions())
        if (action->text() == entry) action->trigger();
}

// Left click on the main picture; the large view it opens, if any.
LargeView* OpenLargeView(MainWindow& window) {
    QTest::mouseClick(Named<PictureBox>(window, "图片框1"), Qt::LeftButton);
    return window.findChild<LargeView*>();
}

// The window of that layout the main window has open; nullptr when none is.
FormWindow* OpenForm(MainWindow& window, const WindowLayout& layout) {
    for (FormWindow* form : window.findChildren<FormWindow*>())
        if (&form->Layout() == &layout) return form;
    return nullptr;
}

}  // namespace

class SecondaryWindowsTest : public QObject {
    Q_OBJECT
    FakePlatform& platform_ = TestPlatform();

private slots:
    void init() {
        platform_.messages.clear();
        platform_.opened.clear();
        platform_.openSucceeds = true;
        platform_.programFolder.clear();
    }

    void largeViewFollowsTheScreenHeight_data() {
        QTest::addColumn<int>("screen");
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("picture");
        // The offscreen screen is 800 × 800: a view of 400 fits at half its side; one of 668
        // moves left to end at 800; one of 980 is too large, and shrinks to the screen.
        QTest::newRow("500") << 500 << 400 << 200 << 350;
        QTest::newRow("768") << 768 << 668 << 132 << 618;
        QTest::newRow("1080") << 1080 << 800 << 0 << 750;
    }
    void largeViewFollowsTheScreenHeight() {
        QFETCH(int, screen);
        QFETCH(int, side);
        QFETCH(int, left);
        QFETCH(int, picture);
        platform_.screenHeight = screen;
        MainWindow window(platform_, {});
        window.show();
        window.SetEditText(QStringLiteral("看大图"));
        QCOMPARE(window.screen()->availableGeometry(), QRect(0, 0, 800, 800));
        LargeView* view = OpenLargeView(window);
        QVERIFY(view);
        QVERIFY(view->isModal());
        QCOMPARE(view->windowTitle(), QStringLiteral("查看大图"));
        QCOMPARE(view->size(), QSize(side, side));
        QCOMPARE(view->pos(), QPoint(left, 0));
        QTRY_COMPARE(Named<PictureBox>(*view, "图片框1")->geometry(), QRect(0, 0, picture, picture));
        view->close();
    }

    // The picture takes the smaller side less 50; the enlarged modules stay pure black and
    // white and still read as the text.
    void largeViewEnlargesSharply() {
        MainWindow window(platform_, {});
        window.show();
        window.SetEditText(QStringLiteral("放大"));
        QVERIFY(GenerateWith(window, kGenerateButton));
        LargeView* view = OpenLargeView(window);
        QVERIFY(view);
        auto* picture = Named<PictureBox>(*view, "图片框1");
        view->resize(700, 600);
        QTRY_COMPARE(picture->size(), QSize(550, 550));
        view->resize(500, 900);
        QTRY_COMPARE(picture->size(), QSize(450, 450));

        const QImage shown = picture->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), QSize(450, 450));
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb p = shown.pixel(x, y);
                QVERIFY2(p == qRgb(0, 0, 0) || p == qRgb(255, 255, 255), qPrintable(QStringLiteral("grey at %1,%2").arg(x).arg(y)));
            }
        QCOMPARE(DecodeImage(shown), std::optional<std::string>(QStringLiteral("放大").toStdString()));
        view->close();
    }

    void largeViewNeedsText() {
        MainWindow window(platform_, {});
        window.show();
        QVERIFY(!OpenLargeView(window));
        window.SetEditText(QStringLiteral("x"));
        LargeView* view = OpenLargeView(window);
        QVERIFY(view);
        QCOMPARE(Named<PictureBox>(*view, "图片框1")->Image(), pixmond::app::ImageOf(pixmond::app::LogoBgra()));
        view->close();
    }

    // The card is modeless, labels its boxes, writes what was filled in as a vCard (CRLF-joined
    // lines, none after the last) into the main edit box, and goes away. Texts are pasted, as a
    // user can paste line breaks into a line box.
    void businessCardWritesTheVCard_data() {
        QTest::addColumn<QStringList>("fields");  // 编辑框1 .. 编辑框6
        QTest::addColumn<QString>("card");
        QTest::addColumn<int>("count");  // the counter's bytes, where worked out by hand
        const QString begin = QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\n");
        QTest::newRow("name and number only")
            << QStringList{"ABC", "123", "", "", "", ""}
            << begin + QStringLiteral("N:ABC\r\nFN:ABC\r\nTEL:123\r\nNOTE:Pixmond Share\r\nEND:VCARD") << 79;
        // Neither name nor number: said, and the form stays for them.
        QTest::newRow("no name, no number") << QStringList{"", "", QStringLiteral("备注"), "", "", ""} << QString() << -1;
        QTest::newRow("a line break cannot add a number")
            << QStringList{"Eve\nTEL:999", "123\r\nEND:VCARD", "", "", "", ""}
            << begin + QStringLiteral("N:Eve\\nTEL:999\r\nFN:Eve\\nTEL:999\r\nTEL:123\\nEND:VCARD\r\nNOTE:Pixmond Share\r\nEND:VCARD") << -1;
        QTest::newRow("separators and backslash")
            << QStringList{QStringLiteral("王;小明,先生\\"), "+86 10,1;2", "", "", "", ""}
            << begin + QStringLiteral("N:王\\;小明\\,先生\\\\\r\nFN:王\\;小明\\,先生\\\\\r\nTEL:+86 10\\,1\\;2\r\nNOTE:Pixmond Share\r\nEND:VCARD") << -1;
        QTest::newRow("every box")
            << QStringList{QStringLiteral("李雷"), "13800138000", QStringLiteral("周一见;带资料"), "li@example.com",
                           QStringLiteral("像素科技,研发部"), QStringLiteral("北京市海淀区\r\n中关村1号")}
            << begin + QStringLiteral("N:李雷\r\nFN:李雷\r\nTEL:13800138000\r\nEMAIL:li@example.com\r\nORG:像素科技\\,研发部\r\n"
                                      "ADR:;;北京市海淀区\\n中关村1号;;;;\r\nNOTE:周一见\\;带资料\r\nEND:VCARD") << 169;
        QTest::newRow("one extra box") << QStringList{"A", "1", "", "", QStringLiteral("单位名"), ""}
                                       << begin + QStringLiteral("N:A\r\nFN:A\r\nTEL:1\r\nORG:单位名\r\nNOTE:Pixmond Share\r\nEND:VCARD") << -1;
    }
    void businessCardWritesTheVCard() {
        QFETCH(QStringList, fields);
        QFETCH(QString, card);
        QFETCH(int, count);
        MainWindow window(platform_, {});
        window.show();
        QTest::mouseClick(Named<QPushButton>(window, "按钮5"), Qt::LeftButton);
        QPointer<FormWindow> form = OpenForm(window, pixmond::app::kBusinessCard);
        QVERIFY(form);
        QVERIFY(!form->isModal());
        QCOMPARE(form->size(), QSize(645, 369));
        QStringList labels;
        for (const char* name : {"标签1", "标签2", "标签3", "标签4", "标签5", "标签6"}) labels << Named<QLabel>(*form, name)->text();
        QCOMPARE(labels, (QStringList{QStringLiteral("姓名"), QStringLiteral("手机"), QStringLiteral("备注"),
                                      QStringLiteral("邮箱"), QStringLiteral("单位"), QStringLiteral("地址")}));
        for (int i = 0; i < 6; ++i) {
            auto* box = Named<QLineEdit>(*form, QStringLiteral("编辑框%1").arg(i + 1).toUtf8().constData());
            QVERIFY(box);
            box->insert(fields[i]);
            QCOMPARE(box->text(), fields[i]);
        }
        platform_.messages.clear();
        QTest::mouseClick(Named<QPushButton>(*form, "按钮1"), Qt::LeftButton);
        QCOMPARE(window.EditText(), card);
        if (card.isEmpty()) {
            QCOMPARE(platform_.messages.size(), std::size_t{1});
            QCOMPARE(platform_.messages[0].text, QStringLiteral("姓名和手机都没有填写：请至少填写一项"));
            QVERIFY(form && form->isVisible());
            form->close();
            return;
        }
        QVERIFY(platform_.messages.empty());
        if (count >= 0) QCOMPARE(Named<QLabel>(window, "标签1")->text(), QStringLiteral("输入文本 - %1").arg(count));
        QTRY_VERIFY(form.isNull());
    }

    // Title and feedback are percent-encoded as UTF-8: "&", "=", spaces and line breaks stay
    // inside the one value they belong to.
    void feedbackAddressIsEncoded() {
        MainWindow window(platform_, FullSettings());
        window.show();
        TriggerMenu(window, QStringLiteral("关于"));
        FormWindow* about = OpenForm(window, pixmond::app::kAboutWindow);
        QVERIFY(about);
        QVERIFY(about->isModal());
        QCOMPARE(about->windowTitle(), QStringLiteral("关于"));
        QCOMPARE(about->size(), QSize(446, 381));
        QCOMPARE(Named<QLabel>(*about, "标签1")->text().split(QLatin1Char('\n')).first(), QStringLiteral("程序名：Pixmond"));
        QTest::keyClicks(Named<QPlainTextEdit>(*about, "编辑框1"), QStringLiteral("a & b=c"));
        QTest::keyClick(Named<QPlainTextEdit>(*about, "编辑框1"), Qt::Key_Return);
        Type(Named<QPlainTextEdit>(*about, "编辑框1"), QStringLiteral("中#"));
        QTest::mouseClick(Named<QPushButton>(*about, "按钮1"), Qt::LeftButton);

        QCOMPARE(platform_.opened.size(), std::size_t{1});
        const QString expected = QStringLiteral("https://push.example.com/") + kKey +
                                 QStringLiteral(".send?text=%E6%9D%A5%E8%87%AAPixmond%20Windows%E7%89%88%E6%9C%AC%E7%9A%84%E5%8F%8D%E9%A6%88"
                                                "&desp=a%20%26%20b%3Dc%0D%0A%E4%B8%AD%23");
        QCOMPARE(platform_.opened[0], expected);
        const QUrl url = QUrl::fromEncoded(expected.toLatin1(), QUrl::StrictMode);
        QVERIFY(url.isValid());
        const QUrlQuery query(url);
        QCOMPARE(query.queryItems().size(), 2);
        QCOMPARE(query.queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded), QStringLiteral("来自Pixmond Windows版本的反馈"));
        QCOMPARE(query.queryItemValue(QStringLiteral("desp"), QUrl::FullyDecoded), QStringLiteral("a & b=c\r\n中#"));
        QVERIFY(platform_.messages.empty());
        about->close();
    }

    // Without an address the button says so and opens nothing; an address nobody opens is
    // reported too.
    void addressesThatAreNotSet_data() {
        QTest::addColumn<bool>("set");
        QTest::addColumn<bool>("opens");
        QTest::newRow("not set") << false << true;
        QTest::newRow("set, opened") << true << true;
        QTest::newRow("set, no handler") << true << false;
    }
    void addressesThatAreNotSet() {
        QFETCH(bool, set);
        QFETCH(bool, opens);
        platform_.openSucceeds = opens;
        MainWindow window(platform_, set ? FullSettings() : AppSettings{});
        window.show();
        QTest::mouseClick(Named<QPushButton>(window, "按钮4"), Qt::LeftButton);
        TriggerMenu(window, QStringLiteral("关于"));
        FormWindow* about = OpenForm(window, pixmond::app::kAboutWindow);
        QVERIFY(about);
        QTest::mouseClick(Named<QPushButton>(*about, "按钮1"), Qt::LeftButton);
        about->close();

        // Without them "发送给开发者" and "其他版本" are greyed (see the keyboard's tests): nothing
        // to press, and nothing said.
        if (!set) {
            QVERIFY(platform_.opened.empty());
            QCOMPARE(platform_.messages.size(), std::size_t{1});
            QVERIFY(platform_.messages[0].text.contains(QStringLiteral("批量生成网页")));
            TriggerMenu(window, QStringLiteral("其他版本"));
            QVERIFY(!OpenForm(window, pixmond::app::kOtherVersions));
            QCOMPARE(platform_.messages.size(), std::size_t{1});
            return;
        }
        QCOMPARE(platform_.opened.size(), std::size_t{2});
        QCOMPARE(platform_.opened[0], QStringLiteral("https://example.com/batch?from=pixmond"));
        QVERIFY(platform_.opened[1].endsWith(QStringLiteral("&desp=")));  // an empty feedback still sends
        QCOMPARE(platform_.messages.size(), std::size_t{opens ? 0u : 2u});
        for (const auto& shown : platform_.messages) QVERIFY(shown.text.contains(QStringLiteral("无法打开网址")));
    }

    // Without an address the button opens the page installed with the program, or else the one
    // built beside it, from the disk; the address the build was given still comes first.
    void batchPageBesideTheProgram_data() {
        QTest::addColumn<QStringList>("pages");  // relative to a prefix; the program is in bin/
        QTest::addColumn<bool>("configured");
        QTest::addColumn<QString>("opened");      // relative to the prefix; empty: the box
        const QString installed = QStringLiteral("share/pixmond/web/index.html");
        const QString built = QStringLiteral("web/index.html");
        QTest::newRow("installed") << QStringList{installed} << false << installed;
        QTest::newRow("build folder") << QStringList{built} << false << built;
        QTest::newRow("both: the installed one") << QStringList{installed, built} << false << installed;
        QTest::newRow("address set") << QStringList{installed} << true << QString();
        QTest::newRow("none") << QStringList{} << false << QString();
    }
    void batchPageBesideTheProgram() {
        QFETCH(QStringList, pages);
        QFETCH(bool, configured);
        QFETCH(QString, opened);
        QTemporaryDir temporary;
        QVERIFY(temporary.isValid());
        // A folder name that needs percent-encoding in an address.
        const QDir prefix(temporary.filePath(QStringLiteral("批量 页#")));
        QVERIFY(prefix.mkpath(QStringLiteral("bin")));
        for (const QString& page : pages) {
            QVERIFY(prefix.mkpath(QFileInfo(page).path()));
            QFile file(prefix.filePath(page));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // The build's program sits in build/app, beside build/web: the same depth as bin/.
        platform_.programFolder = prefix.filePath(QStringLiteral("bin"));
        MainWindow window(platform_, configured ? FullSettings() : AppSettings{});
        window.show();
        QTest::mouseClick(Named<QPushButton>(window, "按钮4"), Qt::LeftButton);

        if (configured) {
            QCOMPARE(platform_.opened, std::vector<QString>{QStringLiteral("https://example.com/batch?from=pixmond")});
        } else if (opened.isEmpty()) {
            QVERIFY(platform_.opened.empty());
            QCOMPARE(platform_.messages.size(), std::size_t{1});
            QVERIFY(platform_.messages[0].text.contains(QStringLiteral("批量生成网页")));
        } else {
            QCOMPARE(platform_.opened.size(), std::size_t{1});
            const QString address = platform_.opened[0];
            QVERIFY2(address.startsWith(QStringLiteral("file:///")) && !address.contains(QLatin1Char(' ')) &&
                         !address.contains(QStringLiteral("#")) && address.contains(QStringLiteral("%E6%89%B9")),
                     qPrintable(address));
            const QUrl url = QUrl::fromEncoded(address.toLatin1(), QUrl::StrictMode);
            QCOMPARE(url.toLocalFile(), QFileInfo(prefix.filePath(opened)).canonicalFilePath());
            QVERIFY(platform_.messages.empty());
        }
    }

    // The picture is a real code of the mobile address, made by our module.
    void otherVersionsShowsTheMobileAddress() {
        MainWindow window(platform_, FullSettings());
        window.show();
        TriggerMenu(window, QStringLiteral("其他版本"));
        FormWindow* other = OpenForm(window, pixmond::app::kOtherVersions);
        QVERIFY(other);
        QVERIFY(other->isModal());
        QCOMPARE(other->windowTitle(), QStringLiteral("其他版本"));
        QCOMPARE(Named<QLabel>(*other, "标签1")->text(), QStringLiteral("扫码下载手机版"));
        const auto* picture = Named<PictureBox>(*other, "图片框1");
        QCOMPARE(picture->geometry(), QRect(37, 52, 150, 150));
        QCOMPARE(picture->Image().size(), QSize(200, 200));
        QCOMPARE(DecodeImage(picture->Image()), std::optional<std::string>("https://example.com/mobile"));
        other->close();
    }
};

PIXMOND_WINDOW_TEST_MAIN(SecondaryWindowsTest)
#include "secondary_windows_test.moc"
