#pragma once
// A generation: what a press of "生成" or "随机颜色" asks the module for, and what comes back.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/messages.h"
#include "core/picture_out.h"
#include "core/user_settings.h"
#include "pixmond/colour.h"
#include "pixmond/workspace.h"

namespace pixmond::app {

// The main picture box's side, and the side of every picture the window asks for.
inline constexpr std::int32_t kPictureSide = 200;

enum class Ink { Black, RandomColour };

struct GenerationRequest {
    std::string moduleText;  // GB18030
    std::string level = "H";
    std::int32_t width = kPictureSide;
    std::int32_t height = kPictureSide;
    Colour background = kWhite;
    Colour foreground = kBlack;
    std::optional<std::uint32_t> colourSeed;  // the seed of a random colour
    // Drawn as the command line draws (picture_out.h) rather than by the module's own entry, for
    // a mark of UTF-8 or a logo: the text in UTF-8, and the logo's file (empty: none) and size.
    std::string utf8Text;
    bool utf8Eci = false;
    std::string logoFile;
    int logoPercent = 100;
};

struct GenerationResult {
    std::vector<std::uint8_t> picture;  // a BMP file; empty when it failed
    std::optional<Message> failure;     // the module's report, or why the logo was refused
    // The code drawn, for saving and copying it anew.
    ShownCode code;
};

// A press of a generate button with the edit box's text: the request, or the message that
// refuses the text. A random colour takes the next colour seed from the tick count. A text
// the module's code page cannot hold fails as ModuleBytes does, before anything is asked.
std::variant<GenerationRequest, Message> AskGeneration(std::string_view editText, Ink ink,
                                                       std::uint32_t tickMilliseconds);

// The choices of "生成设置…" on a request: its level, the UTF-8 mark and the logo, and its colours
// except for a random colour, which keeps its foreground on white. The defaults leave the
// request as it was.
void ApplyChoices(GenerationRequest& request, const PictureChoices& choices);

// Runs a request: through the module's GB18030 entry, or, with a UTF-8 mark or a logo, as
// picture_out.h draws (the logo file read here, the picture read back). Reentrant: each call has its own record, so the picture never depends on
// what another thread asks for at the same time. A module failure comes back as its report.
// workspace: the caller's scratch, kept from one call to the next (one call at a time); nullptr:
// the call makes its own.
GenerationResult Generate(const GenerationRequest& request, Workspace* workspace = nullptr);

// The picture of "其他版本": a code of the mobile address, or why there is none.
std::variant<std::vector<std::uint8_t>, Message> OtherVersionsPicture(std::string_view mobileAddress);

}  // namespace pixmond::app
