#include "core/generation.h"

#include <exception>

#include "core/edit_text.h"
#include "pixmond/gb18030.h"
#include "pixmond/colour.h"
#include "pixmond/failure.h"

namespace pixmond::app {

std::variant<GenerationRequest, Message> AskGeneration(std::string_view editText, Ink ink,
                                                       std::uint32_t tickMilliseconds) {
    auto text = CheckedModuleText(editText);
    if (!text) return LengthRefused();
    GenerationRequest request;
    request.moduleText = std::move(*text);
    if (ink == Ink::RandomColour) {
        request.colourSeed = NextColourSeed(tickMilliseconds);
        request.foreground = ColourFromSeed(*request.colourSeed);
    }
    return request;
}

void ApplyChoices(GenerationRequest& request, const PictureChoices& choices) {
    request.level = std::string(1, "LMQH"[static_cast<std::size_t>(choices.level) & 3]);
    if (request.colourSeed) return;
    request.foreground = choices.foreground;
    request.background = choices.background;
}

GenerationResult Generate(const GenerationRequest& request, Workspace* workspace) {
    GenerationResult result;
    try {
        QrCode record;
        result.picture = CreateQrCodeInto(record, request.moduleText, request.level, request.width, request.height,
                                          request.background, request.foreground, workspace);
    } catch (const ModuleFailure& failure) {
        result.failure = ModuleRefusal(failure);
    } catch (const std::exception& failure) {
        result.failure = ModuleReport(failure.what());
    }
    return result;
}

std::variant<std::vector<std::uint8_t>, Message> OtherVersionsPicture(std::string_view mobileAddress) {
    if (mobileAddress.empty()) return NotSet(kMobileWhat);
    GenerationRequest request;
    request.moduleText = ModuleBytes(mobileAddress);
    GenerationResult result = Generate(request);
    if (result.failure) return *result.failure;
    return std::move(result.picture);
}

}  // namespace pixmond::app
