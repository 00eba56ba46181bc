#include <QIcon>
#include <QPixmap>

#include "core/build_settings.h"
#include "core/logo.h"
#include "application.h"
#include "main_window.h"
#include "platform.h"

int main(int argc, char* argv[]) {
    pixmond::app::QtPlatform platform;
    pixmond::app::Application application(argc, argv, platform);
    QApplication::setApplicationName(QStringLiteral("Pixmond"));
    QApplication::setDesktopFileName(QStringLiteral("pixmond"));
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(pixmond::app::ImageOf(pixmond::app::LogoBgra()))));

    pixmond::app::MainWindow window(platform, pixmond::app::BuildSettings());
    platform.SetOwner(&window);
    window.show();
    return QApplication::exec();
}
