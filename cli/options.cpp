/*
 * Turns the command-line words into Options, or into one line of error. ParseArguments walks the
 * words once: plain words become the text (the first) or extra words. Each option is looked up in
 * kOptionRules, takes its value inline or from the next word, and goes to Apply, which checks the
 * value and records it in a Raw. Resolve then applies the rules between options and settles where
 * the picture goes and in what format; it is skipped when help or version was asked for. The first
 * error found ends the parsing. ParseColour, ParseSize and FormatFromFileName parse single values
 * and are also usable on their own; HelpText is the usage text.
 */
#include "cli/options.h"

#include <array>
#include <charconv>
#include <filesystem>

#include "cli/io.h"
#include "cli/output_target.h"
#include "cli/platform.h"
#include "pixmond/picture.h"
#include "pixmond/qr.h"

namespace pixmond::cli {
namespace {

// The largest thread count -j accepts; Apply refuses 0 as well.
constexpr unsigned kMaxJobs = 1024;

// Only plain decimal digits are accepted. The first character must be a digit, so "-1", "+1" and "
// 1" are refused even for a signed T, and from_chars must use up the whole string, so "12a" is
// refused. A value too large for T makes from_chars report an error, which gives nullopt rather
// than a wrapped number.
template <class T>
std::optional<T> ParseDecimal(std::string_view s) {
    if (s.empty() || s.front() < '0' || s.front() > '9') return std::nullopt;
    T value{};
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// The action an option stands for; two long names may share one Id, as the two spellings of the
// random-colour option do.
enum class Id { Output, Type, Level, Size, Fg, Bg, Json, Random, Eci, Logo, LogoSize, Batch, Dir, Jobs, Decode, Help, Version };

struct OptionRule {
    Id id;
    char shortName;  // 0: none
    std::string_view longName;
    bool takesValue;
};

// Searched by exact long name and by short letter. Both spellings of the random-colour option lead
// to Id::Random, and the long name of the rule that matched is the one shown in messages.
constexpr std::array<OptionRule, 18> kOptionRules = {{
    {Id::Output, 'o', "output", true},
    {Id::Type, 't', "type", true},
    {Id::Level, 'l', "level", true},
    {Id::Size, 's', "size", true},
    {Id::Fg, 0, "fg", true},
    {Id::Bg, 0, "bg", true},
    {Id::Json, 0, "json", false},
    {Id::Random, 0, "random-colour", false},
    {Id::Random, 0, "random-color", false},
    {Id::Eci, 0, "eci", false},
    {Id::Logo, 0, "logo", true},
    {Id::LogoSize, 0, "logo-size", true},
    {Id::Batch, 0, "batch", true},
    {Id::Dir, 'd', "dir", true},
    {Id::Jobs, 'j', "jobs", true},
    {Id::Decode, 0, "decode", false},
    {Id::Help, 'h', "help", false},
    {Id::Version, 'V', "version", false},
}};

// Only an exact name matches, so an abbreviation such as --out is an unknown option.
const OptionRule* FindLong(std::string_view name) {
    for (const OptionRule& s : kOptionRules)
        if (s.longName == name) return &s;
    return nullptr;
}

const OptionRule* FindShort(char c) {
    for (const OptionRule& s : kOptionRules)
        if (s.shortName == c) return &s;
    return nullptr;
}

// A device, FIFO or socket, or standard output or error by another name (/dev/stdout): written
// straight, as "-o -" is, so a name without an extension gets what "-o -" gets. What cannot be
// examined is left for the writing to report.
bool IsStream(const std::string& path) {
    // A thrown OutputError counts as a plain file, so a name without a known extension then fails
    // with Resolve's format message.
    try {
        return FindOutputTarget(path).kind != TargetKind::File;
    } catch (const OutputError&) {
        return false;
    }
}

// What the command line said, before the rules that tie options together are applied.
struct Raw {
    Options options;
    // Left empty when not given, so Resolve can tell an absent -o or -t from any default it picks.
    std::optional<std::string> output;
    std::optional<render::PictureFormat> type;
    // Set by --fg only, so --bg may still be combined with --random-colour.
    bool colourGiven = false;
    bool jobsGiven = false;
    bool dirGiven = false;
    // Words after the first that are not options: more pictures for --decode, a mistake else.
    std::vector<std::string> moreWords;
    // The first option given that only makes pictures, as typed in its long form.
    std::optional<std::string> makingOption;
};

// Checks one option's value and records it in raw, returning the message for a bad value, else
// nullopt. A later use of the same option overwrites an earlier one: "-s 100 -s 200" leaves 200.
std::optional<std::string> Apply(Raw& raw, const OptionRule& rule, std::string_view value) {
    Options& o = raw.options;
    const std::string shown = "--" + std::string(rule.longName);
    // Every option that only matters when making a picture counts here. The first of them, under
    // its long name, is the one --decode's refusal names, so "-s 300 --decode x.png" names --size.
    const bool makes = rule.id != Id::Json && rule.id != Id::Decode && rule.id != Id::Help && rule.id != Id::Version;
    if (makes && !raw.makingOption) raw.makingOption = shown;
    switch (rule.id) {
        case Id::Output:
            // An empty value can only come inline ("--output=") or as an empty word.
            if (value.empty()) return "-o needs a file name, or - for standard output";
            raw.output = std::string(value);
            break;
        case Id::Type:
            raw.type = render::FormatNamed(value);
            if (!raw.type) return "unknown type '" + std::string(value) + "' (bmp, png, svg, utf8 or ascii)";
            break;
        case Id::Level:
            if (!LevelFromName(value)) return "unknown level '" + std::string(value) + "' (L, M, Q or H)";
            // The name is kept as given once LevelFromName accepts it, and Resolve looks it up
            // again.
            o.picture.level = std::string(value);
            break;
        case Id::Size: {
            const auto size = ParseSize(value);
            if (!size)
                return "size must be N or WxH with whole numbers from 1 to " + std::to_string(kMaxDrawnPictureSide) +
                       ", not '" + std::string(value) + "'";
            o.picture.size = *size;
            break;
        }
        case Id::Fg:
        case Id::Bg: {
            const auto colour = ParseColour(value);
            if (!colour) return shown + " takes a colour as RRGGBB, not '" + std::string(value) + "'";
            (rule.id == Id::Fg ? o.picture.foreground : o.picture.background) = *colour;
            if (rule.id == Id::Fg) raw.colourGiven = true;
            break;
        }
        case Id::Json:
            o.json = true;
            break;
        case Id::Random:
            o.randomColour = true;
            break;
        case Id::Eci:
            o.picture.encoding.utf8Eci = true;
            break;
        case Id::Logo:
            if (value.empty()) return "--logo needs a picture file (PNG, JPEG or WebP)";
            o.picture.logoFile = std::string(value);
            break;
        case Id::LogoSize: {
            // ParseDecimal refuses signs and trailing characters, so "50%" is refused as well as 0
            // and 101.
            const auto percent = ParseDecimal<std::int32_t>(value);
            if (!percent || *percent < 1 || *percent > 100)
                return "--logo-size takes a percentage of the code's side from 1 to 100, not '" + std::string(value) + "'";
            o.picture.logoPercent = *percent;
            break;
        }
        case Id::Batch:
            if (value.empty()) return "--batch needs a file name";
            o.batchFile = std::string(value);
            break;
        case Id::Dir:
            if (value.empty()) return "-d needs a folder name";
            o.batchDir = std::string(value);
            raw.dirGiven = true;
            break;
        case Id::Jobs: {
            const auto jobs = ParseDecimal<unsigned>(value);
            if (!jobs || *jobs < 1 || *jobs > kMaxJobs)
                return "jobs must be a whole number from 1 to " + std::to_string(kMaxJobs) + ", not '" +
                       std::string(value) + "'";
            o.jobs = *jobs;
            raw.jobsGiven = true;
            break;
        }
        case Id::Decode:
            o.decode = true;
            break;
        case Id::Help:
            o.help = true;
            break;
        case Id::Version:
            o.version = true;
            break;
    }
    return std::nullopt;
}

// A logo is drawn into PNG, BMP and SVG pictures only.
std::optional<std::string> LogoFormatRule(const Raw& raw) {
    // There is nothing to refuse when no logo was asked for, when no picture is written (--json
    // alone sets Nowhere), or when the format is not a text style; only a logo with a text-style
    // format gives the error.
    const Options& o = raw.options;
    if (o.picture.logoFile.empty() || o.destination == Destination::Nowhere ||
        !render::FormatInfo(o.picture.format).textStyle)
        return std::nullopt;
    return "--logo draws into PNG, BMP or SVG pictures, not terminal text; write one with -o FILE.png";
}

// The rules between options, and where the picture goes.
std::optional<std::string> Resolve(Raw& raw) {
    // The checks run in this order and only the first that fails is reported: for example, --batch
    // without -d is named before a TEXT given alongside --batch.
    Options& o = raw.options;
    if (o.decode) {
        // --json, --help and --version are not making options, so "--decode --json a.png" passes.
        if (raw.makingOption) return "--decode reads pictures; " + *raw.makingOption + " cannot be used with it";
        if (!o.text) return "--decode needs at least one picture file, or - for standard input";
        // addWord put the first word in text and the rest in moreWords; they are joined in order,
        // so "--decode a.png b.png" gives a.png then b.png. text is cleared, since no code is
        // made.
        o.pictures.push_back(*o.text);
        o.pictures.insert(o.pictures.end(), raw.moreWords.begin(), raw.moreWords.end());
        o.text.reset();
        return std::nullopt;
    }
    // Without --decode a second word means the text was split into several arguments, as in
    // pixmond-cli hello world.
    if (!raw.moreWords.empty()) return "give the text as one argument (put it in quotes)";
    // logoPercent stays 0 unless --logo-size set it, since Apply stores only 1 to 100.
    if (o.picture.logoPercent != 0 && o.picture.logoFile.empty()) return "--logo-size only applies to --logo";
    if (const auto level = LevelFromName(o.picture.level);
        !o.picture.logoFile.empty() && level != Level::Q && level != Level::H)
        return "--logo needs level Q or H (-l Q or -l H): at level " + o.picture.level +
               " the code has too little error correction to give any up to a logo";
    if (o.randomColour && raw.colourGiven) return "--fg and --random-colour cannot be used together";
    // Batch pictures go into -d, so the destination and -o rules below do not apply; the format is
    // -t, else PNG.
    if (o.batchFile) {
        if (!raw.dirGiven) return "--batch needs -d DIR for the pictures";
        if (o.text) return "--batch reads its texts from the file; give no TEXT";
        if (raw.output) return "--batch writes into -d DIR; -o cannot be used with it";
        if (o.json) return "--json describes a single symbol; it cannot be used with --batch";
        o.picture.format = raw.type.value_or(render::PictureFormat::Png);
        return LogoFormatRule(raw);
    }
    if (raw.dirGiven) return "-d only applies to --batch";
    if (raw.jobsGiven) return "-j only applies to --batch";

    // Without -o, --json with no -t prints only the description (Nowhere); otherwise the code goes
    // to standard output, as half blocks unless -t says otherwise.
    if (!raw.output) {
        if (o.json && !raw.type) {
            o.destination = Destination::Nowhere;
            return std::nullopt;
        }
        o.destination = Destination::Stdout;
        o.picture.format = raw.type.value_or(render::PictureFormat::HalfBlocks);
    } else if (*raw.output == "-") {
        o.destination = Destination::Stdout;
        o.picture.format = raw.type.value_or(render::PictureFormat::Png);
    } else {
        o.destination = Destination::File;
        o.outputPath = *raw.output;
        // -t wins over the extension. A name without a known extension, such as /dev/stdout, is
        // taken as PNG only when it is a device, FIFO, socket or standard stream.
        auto byName = FormatFromFileName(*raw.output);
        if (!raw.type && !byName && IsStream(*raw.output)) byName = render::PictureFormat::Png;
        if (!raw.type && !byName)
            return "cannot tell the format of '" + *raw.output + "' from its name; add -t bmp|png|svg|utf8|ascii";
        o.picture.format = raw.type ? *raw.type : *byName;
    }
    // Reached with --json and -t but no -o, or with --json and "-o -": either would mix the JSON
    // line with the picture on standard output.
    if (o.json && o.destination == Destination::Stdout)
        return "--json writes to standard output; send the picture to a file with -o";
    return LogoFormatRule(raw);
}

}  // namespace

std::optional<render::PictureFormat> FormatFromFileName(std::string_view fileName) {
    // extension() keeps the dot, so "code.png" gives ".png" and "png" is looked up. A name with no
    // extension, or one ending in a bare dot, gives fewer than two characters and no format.
    const std::string extension = Utf8Of(Utf8Path(fileName).extension());
    if (extension.size() < 2) return std::nullopt;
    return render::FormatOfExtension(std::string_view(extension).substr(1));
}

std::optional<Colour> ParseColour(std::string_view text) {
    // One leading '#' is allowed, as in #1E3A8A; after it, exactly six hexadecimal digits of
    // either case must remain.
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6) return std::nullopt;
    std::uint32_t rgb = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), rgb, 16);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    // Red goes in the low byte: 1E3A8A gives r 0x1E, g 0x3A, b 0x8A and the value 0x8A3A1E.
    const Colour r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    return r | (g << 8) | (b << 16);
}

std::optional<PictureSize> ParseSize(std::string_view text) {
    // Either 'x' or 'X' splits width from height; without one, the single number serves for both,
    // so "300" is 300 by 300 and "300x200" is 300 wide by 200 high. A missing side ("x200",
    // "300x"), a second separator ("3x4x5") or a 0 fails in ParseDecimal or in the range check.
    const auto x = text.find_first_of("xX");
    const auto w = ParseDecimal<std::int32_t>(text.substr(0, x));
    const auto h = x == std::string_view::npos ? w : ParseDecimal<std::int32_t>(text.substr(x + 1));
    if (!w || !h || *w < 1 || *h < 1 || *w > kMaxDrawnPictureSide || *h > kMaxDrawnPictureSide) return std::nullopt;
    return PictureSize{*w, *h};
}

ParseResult ParseArguments(const std::vector<std::string_view>& args) {
    Raw raw;
    ParseResult result;
    bool optionsEnded = false;
    // The first word that is not an option becomes the text; every later one is kept for Resolve,
    // which uses it as a picture or refuses it.
    auto addWord = [&](std::string_view arg) {
        if (raw.options.text)
            raw.moreWords.emplace_back(arg);
        else
            raw.options.text.emplace(arg);
    };
    // Parsing stops at the first error, and Resolve runs only when there was none.
    for (std::size_t i = 0; i < args.size() && !result.error; ++i) {
        const std::string_view arg = args[i];
        // A word after "--", a lone "-" (standard input), a one-character word or anything not
        // starting with '-' is a word, not an option.
        if (optionsEnded || arg == "-" || arg.size() < 2 || arg[0] != '-') {
            addWord(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        const OptionRule* rule = nullptr;
        std::optional<std::string_view> inlineValue;
        std::string shown;
        // In the long form, "--size=300" is split at its first '=', so the value may itself hold
        // '='; "--size" alone takes the next word.
        if (arg[1] == '-') {
            const std::string_view body = arg.substr(2);
            const auto eq = body.find('=');
            rule = FindLong(body.substr(0, eq));
            shown = "--" + std::string(body.substr(0, eq));
            if (eq != std::string_view::npos) inlineValue = body.substr(eq + 1);
        } else {
            // In the short form, whatever follows the letter is its value, so "-s300" equals "-s
            // 300", while "-hV" fails because -h takes no value.
            rule = FindShort(arg[1]);
            shown = std::string(arg.substr(0, 2));
            if (arg.size() > 2) inlineValue = arg.substr(2);
        }
        if (!rule) {
            result.error = "unknown option '" + shown + "' (see --help)";
            break;
        }
        if (!rule->takesValue) {
            if (inlineValue) {
                result.error = "option '" + shown + "' takes no value";
                break;
            }
            result.error = Apply(raw, *rule, {});
            continue;
        }
        if (!inlineValue) {
            // The next word is taken whatever it looks like, so "-o -" gives "-" and "-o --json"
            // gives a file named --json.
            if (i + 1 == args.size()) {
                result.error = "option '" + shown + "' needs a value";
                break;
            }
            inlineValue = args[++i];
        }
        result.error = Apply(raw, *rule, *inlineValue);
    }
    // Help and version skip the rules between options, so "--help --batch x" still gets help; a
    // bad value is reported anyway, because Apply has already run.
    if (!result.error && !raw.options.help && !raw.options.version) result.error = Resolve(raw);
    // Options are returned even with an error; the caller goes by result.error.
    result.options = std::move(raw.options);
    return result;
}

// The limits and defaults in this text are written out by hand, not taken from kMaxJobs,
// kMaxDrawnPictureSide or kOptionRules, so a change there needs the text changed too.
std::string HelpText() {
    // Shaped for help2man too, which makes the manual page from it: "or:" lines join the
    // synopsis, a line indented under an option or example describes it, and each heading ending
    // in a colon becomes a section.
    return R"(Usage: pixmond-cli [options] [--] [TEXT]
  or:  pixmond-cli [options] --batch FILE -d DIR
  or:  pixmond-cli --decode [--json] FILE...

Makes a QR code of TEXT (UTF-8). Without TEXT, or with TEXT "-", the text is all of
standard input, exactly as it comes (a final line feed is part of the text).
Without -o the code is printed to the terminal with half-block characters.

Options:
  -o, --output FILE   write the picture to FILE; the format follows the extension
                      (.bmp, .png, .svg; .txt for terminal text). "-o -" writes to
                      standard output (PNG unless -t says otherwise). A file is
                      replaced whole; a link is followed and its target replaced;
                      a device, FIFO or socket is written straight.
  -t, --type TYPE     bmp, png, svg, utf8 (half blocks) or ascii; overrides the
                      extension.
  -l, --level X       error-correction level L, M, Q or H (default H).
  -s, --size N|WxH    picture size in pixels, 1 to 16384 (default 200). The code
                      is enlarged by whole pixels and centred; a size below the
                      code and its margin (21 + 4 × version pixels a side) is
                      refused.
      --fg RRGGBB     colour of the dark modules (default 000000).
      --bg RRGGBB     colour of the light modules and margin (default FFFFFF).
      --random-colour
                      dark modules in a random colour, as the window's "随机颜色"
                      button.
      --json          print one line describing the symbol (mode, level, version,
                      dimension, mask, code words, blocks, data bytes). Without -o
                      nothing else is written.
      --eci           mark the text as UTF-8 in the code (an ECI header), for
                      readers that otherwise guess the encoding and show short
                      Chinese texts wrong. Codes of digits or capitals only get
                      no header.
      --logo FILE     a logo in the middle of the code (PNG, JPEG or WebP; its
                      transparency kept), at level Q or H only, in PNG, BMP and
                      SVG pictures. Every picture is read back before it is
                      written, and the logo drawn smaller until it reads.
      --logo-size P   the logo's square as P per cent of the code's side (1 to
                      100; default the largest the level allows).
      --batch FILE    one code per line of FILE, written to DIR as 0001.png,
                      0002.png, ... by line number; empty lines (LF or CRLF) are
                      skipped. FILE is UTF-8 (a byte-order mark is dropped), UTF-16
                      with its byte-order mark, or else GB18030 when it is not
                      UTF-8 throughout. FILE may be - (standard input), a pipe or a
                      FIFO: it is copied to a temporary file first, so the names
                      are those of a file.
  -d, --dir DIR       the folder for --batch (created when missing).
  -j, --jobs N        threads for --batch (default: one per core).
      --decode        read the QR codes in the picture files FILE... (PNG, JPEG,
                      GIF, WebP, BMP; - for standard input) and print the text of
                      each, file by file, top to bottom then left to right. A
                      text is printed as it is, line breaks included, then a line
                      feed.
                      The bytes of a code are read as UTF-8, else as GB18030
                      (GBK), else shown in hexadecimal. With --json, one line a
                      code: {"file":…,"text":…,"encoding":"UTF-8"|"GB18030"|"bytes",
                      "bytes_hex":…,"corners":[[x,y],…]} (the code's own corners
                      from its top left, clockwise, in picture pixels).
  -h, --help          this help.
  -V, --version       the version.
  --                  the end of options: a TEXT that starts with '-' follows.

Examples:
  pixmond-cli "你好，Pixmond" -o hello.bmp
                      a picture file, its format by the extension
  pixmond-cli "你好" -o - > hello.png
                      to standard output
  pixmond-cli "你好" -t ascii
                      in the terminal, ## for dark modules
  pixmond-cli "你好" -o code.out -t svg
                      the format by -t
  pixmond-cli "https://example.com" -l M -s 600 -o site.png
                      level M, 600 × 600 pixels
  pixmond-cli "你好" -s 300x200 -o wide.bmp
                      a wide picture
  pixmond-cli "你好" --fg 1E3A8A --bg FFF8E7 -o blue.svg
                      colours
  pixmond-cli "你好" --random-colour -o colour.png
                      a random colour
  pixmond-cli "你好" --json -o hello.png
                      the picture, and its description on standard output
  pixmond-cli "你好" --eci -o hello.png
                      marked as UTF-8 for every reader
  printf '%s' "你好" | pixmond-cli -o hello.png
                      the text from standard input
  pixmond-cli -- "-5 ℃"
                      a text that starts with -
  pixmond-cli --batch names.txt -d codes
                      codes/0001.png, codes/0002.png, ...
  pixmond-cli --batch names.txt -d codes -t svg -j 2
                      SVG pictures on two threads
  sort -u names.txt | pixmond-cli --batch - -d codes
                      the list from standard input
  pixmond-cli --decode code.png
                      the text of each code in the picture
  pixmond-cli --decode --json shot1.png shot2.jpg
                      one JSON line a code
  pixmond-cli --decode - < photo.jpg
                      the picture from standard input
  pixmond-cli --help
                      this help
  pixmond-cli --version
                      the version

Environment:
  NO_COLOR            when set and not empty, the code in a terminal is printed
                      without colour escapes (so it is when TERM is dumb).

Exit status:
  0    written (with --decode: every file held a code).
  1    the QR module refused the text (its report on standard error); in batch
       mode, at least one line failed; with --decode, some file held no code
       (named on standard error).
  2    a usage or input error (one line): an unknown option, a text not UTF-8,
       a size out of range or too small for the code, a code wider than the
       terminal, a file that cannot be read or written, a batch that cannot
       start a thread.
  3    an internal error (one line): out of memory, or a fault of the
       program's own; never the text's or the options' fault.
  141  standard output's reader closed it before the end (| head -c 2):
       nothing is said.
)";
}

}  // namespace pixmond::cli
