#pragma once
// The real desktop through Qt, for the core's presenter; and the pictures and texts that go
// between Qt and the core.

#include <QImage>
#include <QString>

#include "core/platform.h"

class QWidget;

namespace pixmond::app {

// A picture of Qt's as the core takes it, and one of the core's as Qt paints it.
BgraPicture BgraOf(const QImage& picture);
QImage ImageOf(const BgraPicture& picture);

class QtPlatform : public Platform {
public:
    // owner: the window that message boxes and dialogs belong to; may be set later.
    void SetOwner(QWidget* owner) { owner_ = owner; }

    void ShowMessage(const Message& message) override;
    std::string ClipboardText() override;
    std::optional<BgraPicture> ClipboardPicture() override;
    bool SetClipboardPicture(const PictureForClipboard& picture) override;
    bool SetClipboardText(std::string_view utf8) override;
    bool Ask(const Message& question) override;
    std::optional<SaveAnswer> ChooseSaveFile(const SaveDialog& dialog) override;
    std::string ChoosePictureFile() override;
    std::optional<int> ChooseOne(const Choice& choice) override;
    std::optional<Colour> ChooseColour(Colour initial, std::string_view title) override;
    std::string ChooseLogoFile() override;
    std::string DesktopFolder() override;
    bool OpenAddress(std::string_view encodedAddress) override;
    int ScreenHeight() override;
    std::string ProgramFolder() override;

private:
    QWidget* owner_ = nullptr;
};

}  // namespace pixmond::app
