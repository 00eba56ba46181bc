#pragma once
// Everything the windows need from the desktop, behind one interface: a test drives the windows
// with a platform that records message boxes and addresses instead of blocking or opening them.

#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

#include "core/messages.h"
#include "core/time_text.h"

namespace pixmond::app {

class Platform {
public:
    virtual ~Platform() = default;

    // A message box with an OK button and no owner, blocking until it is closed.
    virtual void ShowMessage(const QString& text, const QString& title, BoxIcon icon) = 0;
    // The clipboard's plain text; the empty text when it holds none.
    virtual QString ClipboardText() = 0;
    // The clipboard's picture; a null image when it holds none.
    virtual QImage ClipboardImage() = 0;
    // Asks for a picture file in a dialog; the empty text when the user cancels.
    virtual QString ChoosePictureFile() = 0;
    // Asks the user to pick one of a few items (at least one); nullopt when the user cancels.
    virtual std::optional<int> ChooseOne(const QString& title, const QString& prompt, const QStringList& items) = 0;
    // The user's desktop directory, or the empty text when the system cannot tell.
    virtual QString DesktopFolder() = 0;
    // Opens an address (already percent-encoded) with the default handler; false when none took it.
    virtual bool OpenAddress(const QString& encodedAddress) = 0;
    virtual int ScreenHeight() = 0;
    // The folder holding the running program; the empty text when the system cannot tell.
    virtual QString ProgramFolder() = 0;
    virtual std::uint32_t TickMilliseconds() = 0;
    virtual DateTime Now() = 0;
};

// Shows one of the core's messages.
void Show(Platform& platform, const Message& message);

// The real desktop through Qt.
class QtPlatform : public Platform {
public:
    void ShowMessage(const QString& text, const QString& title, BoxIcon icon) override;
    QString ClipboardText() override;
    QImage ClipboardImage() override;
    QString ChoosePictureFile() override;
    std::optional<int> ChooseOne(const QString& title, const QString& prompt, const QStringList& items) override;
    QString DesktopFolder() override;
    bool OpenAddress(const QString& encodedAddress) override;
    int ScreenHeight() override;
    QString ProgramFolder() override;
    std::uint32_t TickMilliseconds() override;
    DateTime Now() override;
};

}  // namespace pixmond::app
