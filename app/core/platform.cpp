/*
 * Holds the parts of the desktop layer that do not depend on the desktop. These read a captured or
 * pasted BGRA picture, give default answers for desktops without a colour chooser or a logo
 * dialog, give a steady tick count and the local time, and open a configured address or say why
 * they cannot.
 */
#include "core/platform.h"

#include <chrono>

#include "core/settings.h"

namespace pixmond::app {

ReadOutcome ReadBgraPicture(const BgraPicture& picture, std::string where) {
    // The picture's own failure, and then a size refusal, each end the read with no codes before
    // any conversion.
    if (!picture.failure.empty()) return {std::move(where), {}, picture.failure};
    if (std::string refusal = SizeRefusal(picture.width, picture.height); !refusal.empty())
        return {std::move(where), {}, std::move(refusal)};
    const std::size_t stride = static_cast<std::size_t>(picture.width) * 4;
    // Rows are width × 4 bytes with no padding. GreyOnWhite gives one byte a pixel, so the grey
    // picture's stride is width.
    const auto grey = GreyOnWhite(picture.pixels, picture.width, picture.height, stride, picture.opaque);
    return ReadGreyPicture({grey, picture.width, picture.height, static_cast<std::size_t>(picture.width)},
                           std::move(where));
}

std::optional<Colour> Platform::ChooseColour(Colour, std::string_view) { return std::nullopt; }

std::string Platform::ChooseLogoFile() { return {}; }

std::uint32_t Platform::TickMilliseconds() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    // The cast keeps the low 32 bits, so the count wraps about every 49.7 days.
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

DateTime Platform::Now() { return LocalNow(); }

void OpenAddressOrSay(Platform& platform, std::string_view encodedAddress, std::string_view what) {
    const auto shown = OpenSetAddress(encodedAddress, what,
                                      [&platform](std::string_view address) { return platform.OpenAddress(address); });
    if (shown) platform.ShowMessage(*shown);
}

}  // namespace pixmond::app
