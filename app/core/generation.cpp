/*
 * Turns the edit box's text and the settings form's choices into a GenerationRequest, then runs
 * that request to get a BMP picture. AskGeneration converts the text and may pick a random
 * foreground. ApplyChoices lays the form's choices over the request. Generate draws it through the
 * module's own entry or, for a UTF-8 mark or a logo, through GenerateDrawn. Each failure it
 * catches ends as a Message in the result.
 */
#include "core/generation.h"

#include <exception>

#include "core/edit_text.h"
#include "pixmond/gb18030.h"
#include "pixmond/colour.h"
#include "pixmond/failure.h"
#include "pixmond/readback/logo_picture.h"

namespace pixmond::app {

std::variant<GenerationRequest, Message> AskGeneration(std::string_view editText, Ink ink,
                                                       std::uint32_t tickMilliseconds) {
    // A text the conversion cannot hold is refused here, before any request exists.
    auto text = CheckedModuleText(editText);
    if (!text) return LengthRefused();
    GenerationRequest request;
    request.moduleText = std::move(*text);
    // Both forms are kept: the module's entry draws moduleText, while the drawn path and ShownCode
    // use the UTF-8 text.
    request.utf8Text = std::string(editText);
    if (ink == Ink::RandomColour) {
        request.colourSeed = NextColourSeed(tickMilliseconds);
        request.foreground = ColourFromSeed(*request.colourSeed);
    }
    return request;
}

void ApplyChoices(GenerationRequest& request, const PictureChoices& choices) {
    // The level's value, masked to 0..3, indexes "LMQH": 2 gives "Q", and 5 (5 & 3 = 1) gives "M".
    request.level = std::string(1, "LMQH"[static_cast<std::size_t>(choices.level) & 3]);
    request.utf8Eci = choices.utf8Eci;
    // With the logo switched off the file is cleared, and Generate takes an empty file as no logo.
    request.logoFile = choices.logo ? choices.logoFile : std::string();
    request.logoPercent = choices.logoPercent;
    // A request with a random colour keeps that foreground and its default white background.
    if (request.colourSeed) return;
    request.foreground = choices.foreground;
    request.background = choices.background;
}

namespace {

// A request with a UTF-8 mark or a logo, drawn as a saved picture is.
void GenerateDrawn(const GenerationRequest& request, GenerationResult& result) {
    ShownCode& code = result.code;
    // Generate has already filled in the code's text, colours and level, so this only adds the
    // mark and the logo.
    code.utf8Eci = request.utf8Eci;
    code.logoPercent = request.logoPercent;
    if (!request.logoFile.empty()) {
        auto logo = LoadLogoFile(request.logoFile);
        if (auto* refused = std::get_if<std::string>(&logo)) {
            result.failure = Message{std::move(*refused), std::string(kHintTitle), BoxIcon::Error};
            return;
        }
        code.logo = std::get<0>(std::move(logo));
    }
    try {
        result.picture = CodeFile(code, render::PictureFormat::Bmp, request.width);
    } catch (const LogoRefused& refused) {
        result.failure = Message{refused.what(), std::string(kHintTitle), BoxIcon::Error};
    } catch (const readback::UnreadableWithLogo&) {
        result.failure = Message{UnreadableWithLogoText(), std::string(kHintTitle), BoxIcon::Error};
    }
}

}  // namespace

GenerationResult Generate(const GenerationRequest& request, Workspace* workspace) {
    GenerationResult result;
    result.code = ShownCode{request.utf8Text, request.background, request.foreground};
    // A level name that LevelFromName does not know falls back to H.
    result.code.level = LevelFromName(request.level).value_or(Level::H);
    try {
        if (request.utf8Eci || !request.logoFile.empty()) {
            GenerateDrawn(request, result);
        } else {
            QrCode record;
            result.picture = CreateQrCodeInto(record, request.moduleText, request.level, request.width,
                                              request.height, request.background, request.foreground, workspace);
        }
    } catch (const ModuleFailure& failure) {
        result.failure = ModuleRefusal(failure);
    } catch (const std::exception& failure) {
        result.failure = ModuleReport(failure.what());
    }
    // A result with a failure set never also carries a picture.
    if (result.failure) result.picture.clear();
    return result;
}

std::variant<std::vector<std::uint8_t>, Message> OtherVersionsPicture(std::string_view mobileAddress) {
    if (mobileAddress.empty()) return NotSet(kMobileWhat);
    GenerationRequest request;
    request.moduleText = ModuleBytes(mobileAddress);
    // A default request is used: level H, 200 pixels square, black on white, no mark and no logo,
    // so it goes through the module's entry.
    GenerationResult result = Generate(request);
    if (result.failure) return *result.failure;
    return std::move(result.picture);
}

}  // namespace pixmond::app
