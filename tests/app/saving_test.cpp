// Saving: the time-to-text names and the picture written into the desktop folder of a
// temporary home.

#include <QDir>
#include <QFile>
#include <QtTest>

#include "app_fixture.h"
#include "picture_box.h"
#include "core/time_text.h"

using namespace apptest;
using pixmond::app::MainWindow;
using pixmond::app::PictureBox;

namespace {

std::vector<std::uint8_t> FileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray data = file.readAll();
    return {data.begin(), data.end()};
}

void RightClick(MainWindow& window) { QTest::mouseClick(Named<PictureBox>(window, "图片框1"), Qt::RightButton); }

}  // namespace

class SavingTest : public QObject {
    Q_OBJECT
    FakePlatform& platform_ = TestPlatform();
    OwnHome home_;
    QString folder_;

private slots:
    void initTestCase() {
        QVERIFY(home_.Enter());
        folder_ = home_.path() + QStringLiteral("/Desktop/Pixmond保存的二维码");
    }
    void init() {
        platform_.messages.clear();
        QDir(home_.path() + QStringLiteral("/Desktop")).removeRecursively();
    }

    // Saving writes the module's bytes under the time's name into a folder made on the spot
    // (the desktop folder included); another picture saved in the same second goes beside it.
    void savesTheGeneratedPicture() {
        MainWindow window(platform_, {});
        window.show();
        window.SetEditText(QStringLiteral("保存我"));
        QVERIFY(GenerateWith(window, kGenerateButton));
        RightClick(window);

        const QString path = folder_ + QStringLiteral("/2019年7月3日12时5分9秒.bmp");
        const auto saved = FileBytes(path);
        QCOMPARE(saved, *window.Presenter().PictureFile());
        QCOMPARE(saved.size(), std::size_t{54 + 200 * 200 * 3});
        QCOMPARE(saved[0], std::uint8_t{'B'});
        QCOMPARE(saved[1], std::uint8_t{'M'});
        QCOMPARE(platform_.messages.size(), std::size_t{1});
        QCOMPARE(platform_.messages[0].text, QStringLiteral("输出图片到") + path + QStringLiteral("成功"));
        QCOMPARE(platform_.messages[0].title, QStringLiteral("信息："));
        QVERIFY(platform_.messages[0].icon == BoxIcon::None);

        window.SetEditText(QStringLiteral("再保存一次"));
        QVERIFY(GenerateWith(window, kRandomButton));
        RightClick(window);
        const QString beside = folder_ + QStringLiteral("/2019年7月3日12时5分9秒 (2).bmp");
        QCOMPARE(FileBytes(path), saved);
        QCOMPARE(FileBytes(beside), *window.Presenter().PictureFile());
        QCOMPARE(QDir(folder_).entryList(QDir::Files).size(), 2);
        QCOMPARE(platform_.messages.size(), std::size_t{2});
        QCOMPARE(platform_.messages[1].text, QStringLiteral("输出图片到") + beside + QStringLiteral("成功"));
    }

    // With no text nothing happens; with text but no picture made yet, the logo is not saved.
    void savesNothingButAGeneratedPicture() {
        MainWindow window(platform_, {});
        window.show();
        RightClick(window);
        QVERIFY(platform_.messages.empty());
        window.SetEditText(QStringLiteral("还没生成"));
        RightClick(window);
        QCOMPARE(platform_.messages.size(), std::size_t{1});
        QVERIFY(!platform_.messages[0].text.startsWith(QStringLiteral("输出图片到")));
        QVERIFY(!QDir(folder_).exists());
    }

    // A folder that cannot be made is reported with the path and why, in Chinese.
    void failedSaveIsReported() {
        const QString path = folder_ + QStringLiteral("/2019年7月3日12时5分9秒.bmp");
        QVERIFY(QDir().mkpath(home_.path() + QStringLiteral("/Desktop")));
        QFile blocker(folder_);
        QVERIFY(blocker.open(QIODevice::WriteOnly));

        MainWindow window(platform_, {});
        window.show();
        window.SetEditText(QStringLiteral("存不下"));
        QVERIFY(GenerateWith(window, kGenerateButton));
        RightClick(window);
        QCOMPARE(platform_.messages.size(), std::size_t{1});
        const auto& shown = platform_.messages[0];
        QCOMPARE(shown.text, QStringLiteral("保存图片到") + path + QStringLiteral("失败：无法创建文件夹 ") + folder_ +
                                 QStringLiteral("：已有同名的文件"));
        QVERIFY(shown.icon == BoxIcon::Error);
        QVERIFY(QFileInfo(folder_).isFile());
    }
};

PIXMOND_WINDOW_TEST_MAIN(SavingTest)
#include "saving_test.moc"
