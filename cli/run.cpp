#include "cli/run.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "cli/batch.h"
#include "cli/decode.h"
#include "cli/io.h"
#include "cli/options.h"
#include "cli/platform.h"
#include "cli/picture_file.h"
#include "cli/render.h"
#include "pixmond/failure.h"
#include "pixmond/readback/logo_picture.h"
#include "pixmond/colour.h"
#include "pixmond/text.h"

#ifndef PIXMOND_VERSION
#define PIXMOND_VERSION "unknown"
#endif

namespace pixmond::cli {
namespace {

int UsageError(const std::string& message) {
    std::fprintf(stderr, "pixmond-cli: %s\n", message.c_str());
    return kUsageError;
}

bool IsBinary(render::PictureFormat format) {
    return format == render::PictureFormat::Bmp || format == render::PictureFormat::Png;
}

// picture: o.picture with its logo loaded.
int RunSingle(const Options& o, const PictureSettings& picture) {
    const render::PictureFormat format = picture.format;
    if (o.destination == Destination::Stdout && IsBinary(format) && IsTerminal(stdout))
        return UsageError("will not write a " + std::string(render::FormatInfo(format).name) +
                          " picture to a terminal; use -o FILE or redirect standard output");

    std::string utf8;
    try {
        utf8 = o.ReadsStdin() ? ReadAllBounded(stdin, "standard input") : *o.text;
    } catch (const InputError& e) {
        return UsageError(e.what());
    }
    if (const auto fault = FindUtf8Fault(utf8)) return UsageError("the text is not valid UTF-8: " + InvalidUtf8Message(*fault));

    PictureRequest request{utf8, picture, false};
    if (o.randomColour) request.settings.foreground = RandomColour();
    request.ansiColours = WantsAnsiColours(o.destination == Destination::Stdout &&
                                           render::FormatInfo(format).textStyle && TerminalTakesEscapes(stdout));

    PictureWorkspace workspace;
    std::optional<Picture> encoded;
    try {
        encoded = EncodePicture(request, workspace);
    } catch (const ModuleFailure& e) {
        std::fprintf(stderr, "%s\n", RefusalText(e).c_str());
        // The module's own fault, not the text's: the request was checked before.
        return e.kind() == FailureKind::Internal ? kInternalError : kRefused;
    } catch (const InputError& e) {
        return UsageError(e.what());
    }

    // A code wider than its terminal wraps and cannot be read: nothing is printed. A pipe or a
    // file gets the text whatever its width.
    if (const auto style = render::FormatInfo(format).textStyle; o.destination == Destination::Stdout && style) {
        const int columns = IsTerminal(stdout) ? TerminalColumns(stdout) : 0;
        const int needed = render::TerminalColumns(encoded->symbol.size(), *style);
        if (columns > 0 && needed > columns)
            return UsageError("the code is " + std::to_string(needed) + " columns wide and the terminal " +
                              std::to_string(columns) + "; widen the terminal, or write a picture with -o FILE");
    }

    // The picture is drawn straight into its file or stream: nothing to draw for --json alone.
    try {
        if (o.destination == Destination::File) {
            WritePictureFile(*encoded, request, o.outputPath, workspace);
        } else if (o.destination == Destination::Stdout) {
            GatheredWrites out(WriteStdout);
            DrawPicture(*encoded, request, std::ref(out), workspace);
            out.Flush();
        }
        if (o.json) {
            const std::string line = SymbolJson(encoded->symbol) + "\n";
            WriteStdout({reinterpret_cast<const std::uint8_t*>(line.data()), line.size()});
        }
    } catch (const ReaderGone&) {
        return kReaderGone;
    } catch (const OutputError& e) {
        return UsageError(e.what());
    } catch (const readback::UnreadableWithLogo& e) {
        std::fprintf(stderr, "pixmond-cli: %s\n", e.what());
        return kRefused;
    }
    return kWritten;
}

int Run(int argc, char** argv) {
    const std::vector<std::string> utf8Args = Utf8Arguments(argc, argv);
    // Double-clicked in Explorer: a console of its own that would wait, blank, for a text and
    // vanish with whatever was said. The help is shown instead, until a key is pressed.
    if (utf8Args.empty() && StartedInOwnConsole()) {
        std::fputs(HelpText().c_str(), stdout);
        std::fputs("\npixmond-cli is a command-line program: run it in a command prompt or PowerShell.\n"
                   "Press any key to close this window.\n",
                   stdout);
        std::fflush(stdout);
        WaitForKeyPress();
        return kWritten;
    }
    const std::vector<std::string_view> args(utf8Args.begin(), utf8Args.end());
    const ParseResult parsed = ParseArguments(args);
    if (parsed.error) return UsageError(*parsed.error);
    const Options& o = parsed.options;
    if (o.help) {
        std::fputs(HelpText().c_str(), stdout);
        return kWritten;
    }
    if (o.version) {
        std::puts("pixmond-cli " PIXMOND_VERSION);
        return kWritten;
    }
    if (o.decode) return RunDecode(o.pictures, o.json);
    PictureSettings picture = o.picture;
    if (!picture.logoFile.empty()) {
        try {
            picture.logo = std::make_shared<const reading::ColourImage>(LoadLogo(picture.logoFile));
        } catch (const InputError& e) {
            return UsageError(e.what());
        }
    }
    if (o.batchFile) {
        BatchSettings s;
        s.file = *o.batchFile;
        s.dir = o.batchDir;
        s.picture = std::move(picture);
        // One colour for the whole list, so the pictures do not depend on the threads.
        if (o.randomColour) s.picture.foreground = RandomColour();
        s.jobs = o.jobs ? o.jobs : std::max(1u, std::thread::hardware_concurrency());
        s.progressBar = IsTerminal(stderr);
        return RunBatch(s);
    }
    return RunSingle(o, picture);
}

}  // namespace

int Main(int argc, char** argv) {
    PrepareProcess();
    // What the program does not handle itself is its own fault (or no memory), never the
    // module's refusal nor the user's mistake.
    try {
        return Run(argc, argv);
    } catch (const ReaderGone&) {
        return kReaderGone;
    } catch (const std::bad_alloc&) {
        std::fputs("pixmond-cli: out of memory\n", stderr);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pixmond-cli: internal error: %s\n", e.what());
    }
    return kInternalError;
}

}  // namespace pixmond::cli
