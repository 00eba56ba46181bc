#pragma once
// What the command line asks for, checked before anything is encoded.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/picture_settings.h"
#include "pixmond/colour.h"
#include "pixmond/render/picture_file.h"

namespace pixmond::cli {

// By a file name's extension, in any case (render::FormatOfExtension): .png .svg .bmp, and .txt
// for the half-block text; nullopt for none or any other.
std::optional<render::PictureFormat> FormatFromFileName(std::string_view fileName);
// "RRGGBB" with an optional leading '#', to the module's 0x00BBGGRR.
std::optional<Colour> ParseColour(std::string_view text);
// "N" or "WxH" with decimal numbers from 1 to kMaxDrawnPictureSide (16384); nullopt otherwise.
std::optional<PictureSize> ParseSize(std::string_view text);

// Where the single picture goes.
enum class Destination { File, Stdout, Nowhere };

struct Options {
    bool help = false;
    bool version = false;

    // nullopt or "-": all of standard input.
    std::optional<std::string> text;
    // The picture's format is the half blocks unless -o or -t says otherwise.
    PictureSettings picture = [] {
        PictureSettings settings;
        settings.format = render::PictureFormat::HalfBlocks;
        return settings;
    }();
    bool randomColour = false;  // the foreground drawn at random when the program runs
    bool json = false;

    Destination destination = Destination::Stdout;
    std::string outputPath;  // for Destination::File

    // Reading codes back when decode is set: the picture files in order, "-" for standard input.
    bool decode = false;
    std::vector<std::string> pictures;

    // Batch mode when batchFile is set.
    std::optional<std::string> batchFile;  // a path, or "-" for standard input
    std::string batchDir;
    unsigned jobs = 0;  // 0: one per core

    bool ReadsStdin() const { return !text || *text == "-"; }
};

struct ParseResult {
    Options options;
    std::optional<std::string> error;  // one line, without the program name
};

// args excludes the program name.
ParseResult ParseArguments(const std::vector<std::string_view>& args);

std::string HelpText();

}  // namespace pixmond::cli
