/*
 * Starts the program: makes the platform and the application, names the program and sets its icon,
 * builds the main window, loads settings from a path found through the environment, and runs the
 * event loop.
 */
#include <QIcon>
#include <QPixmap>

#include <cstdlib>
#include <optional>
#include <string>

#include "core/build_settings.h"
#include "core/logo.h"
#include "core/user_settings.h"
#include "application.h"
#include "main_window.h"
#include "platform.h"

int main(int argc, char* argv[]) {
    // Declared first so it outlives the application and the window, which keep references to it;
    // SetOwner gives it the window as parent for its dialogs.
    pixmond::app::QtPlatform platform;
    pixmond::app::Application application(argc, argv, platform);
    QApplication::setApplicationName(QStringLiteral("Pixmond"));
    QApplication::setDesktopFileName(QStringLiteral("pixmond"));
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(pixmond::app::ImageOf(pixmond::app::LogoBgra()))));

    pixmond::app::MainWindow window(platform, pixmond::app::BuildSettings());
    platform.SetOwner(&window);
    window.UseSettingsFile(pixmond::app::SettingsPath(
        [](const char* name) -> std::optional<std::string> {
            const char* value = std::getenv(name);
            return value ? std::optional<std::string>(value) : std::nullopt;
        },
        false));
    window.show();
    return QApplication::exec();
}
