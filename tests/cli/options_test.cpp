/*
 * Tests the command line's parser directly, without running the program: ParseArguments takes the
 * arguments after the program's name and returns either options or one error string, while
 * ParseColour and ParseSize each parse a single value. The tests pin the defaults and show how
 * destination and format follow from -o, -t, --json and --batch. They also cover every accepted
 * spelling of a value and the exact text of each usage error. Finally they check that --help and
 * -V are honoured even when other options are incomplete.
 */
#include <gtest/gtest.h>

#include "cli/options.h"

using namespace pixmond;
using namespace pixmond::cli;

namespace {

// Takes the arguments without the program's own name, so the first string is already an option or
// the text.
ParseResult Parse(std::vector<std::string_view> args) { return ParseArguments(args); }

}  // namespace

// With the text given as an argument and no -o, nothing is read from standard input, and the
// picture goes to standard output as half blocks at level H, 200 by 200, black on white.
TEST(ParseArguments, DefaultsAreTheWindowsPictureInTheTerminal) {
    const ParseResult r = Parse({"你好"});
    ASSERT_FALSE(r.error) << *r.error;
    EXPECT_EQ(r.options.text, "你好");
    EXPECT_EQ(r.options.picture.level, "H");
    EXPECT_EQ(r.options.picture.size, (PictureSize{200, 200}));
    EXPECT_EQ(r.options.picture.foreground, kBlack);
    EXPECT_EQ(r.options.picture.background, kWhite);
    EXPECT_EQ(r.options.destination, Destination::Stdout);
    EXPECT_EQ(r.options.picture.format, render::PictureFormat::HalfBlocks);
    EXPECT_FALSE(r.options.ReadsStdin());
}

TEST(ParseArguments, WhereThePictureGoesAndInWhichFormat) {
    struct Case {
        std::vector<std::string_view> args;
        Destination destination;
        render::PictureFormat type;
    };
    // The format comes from -t when it is given, otherwise from the extension of -o matched in
    // either case, so a.PNG is Png. A .txt name gives half blocks, and - alone gives a PNG on
    // standard output. --json alone sends the picture nowhere.
    const Case cases[] = {
        {{"x", "-o", "a.bmp"}, Destination::File, render::PictureFormat::Bmp},
        {{"x", "-o", "a.PNG"}, Destination::File, render::PictureFormat::Png},
        {{"x", "--output=a.svg"}, Destination::File, render::PictureFormat::Svg},
        {{"x", "-oa.txt"}, Destination::File, render::PictureFormat::HalfBlocks},
        {{"x", "-o", "a.png", "-t", "svg"}, Destination::File, render::PictureFormat::Svg},
        {{"x", "-o", "noext", "--type=ascii"}, Destination::File, render::PictureFormat::Ascii},
        {{"x", "-o", "-"}, Destination::Stdout, render::PictureFormat::Png},
        {{"x", "-o", "-", "-t", "bmp"}, Destination::Stdout, render::PictureFormat::Bmp},
        {{"x", "-t", "ascii"}, Destination::Stdout, render::PictureFormat::Ascii},
        {{"x", "--json"}, Destination::Nowhere, render::PictureFormat::HalfBlocks},
        {{"x", "--json", "-o", "a.png"}, Destination::File, render::PictureFormat::Png},
    };
    for (const Case& c : cases) {
        const ParseResult r = Parse(c.args);
        // c.args[1] names the case in messages; every case has at least two arguments.
        ASSERT_FALSE(r.error) << c.args[1] << ": " << *r.error;
        EXPECT_EQ(r.options.destination, c.destination) << c.args[1];
        // With Nowhere no picture is written, so the format in the table is not checked.
        if (c.destination != Destination::Nowhere) {
            EXPECT_EQ(r.options.picture.format, c.type) << c.args[1];
        }
    }
}

TEST(ParseArguments, ValuesSpelledEveryWay) {
    const ParseResult r =
        Parse({"-l", "m", "--size=300x200", "--fg", "#1E3A8A", "--bg=fff8e7", "--", "-5 ℃"});
    ASSERT_FALSE(r.error) << *r.error;
    EXPECT_EQ(r.options.picture.level, "m");  // as given: a level in either case
    EXPECT_EQ(r.options.picture.size, (PictureSize{300, 200}));
    // Colours keep red in the low byte: 1E3A8A becomes 0x8A3A1E.
    EXPECT_EQ(r.options.picture.foreground, 0x8A3A1Eu);
    EXPECT_EQ(r.options.picture.background, 0xE7F8FFu);
    EXPECT_EQ(r.options.text, "-5 ℃");

    // Standard input is read when the text is - or when no text is given at all.
    EXPECT_TRUE(Parse({"-"}).options.ReadsStdin());
    EXPECT_TRUE(Parse({"-o", "a.png"}).options.ReadsStdin());

    const ParseResult batch = Parse({"--batch", "list.txt", "-d", "out", "-j", "3"});
    ASSERT_FALSE(batch.error) << *batch.error;
    EXPECT_EQ(batch.options.batchFile, "list.txt");
    EXPECT_EQ(batch.options.batchDir, "out");
    EXPECT_EQ(batch.options.jobs, 3u);
    // A batch writes PNG by default, unlike a single code's half blocks, and -t still changes it.
    EXPECT_EQ(batch.options.picture.format, render::PictureFormat::Png);
    EXPECT_EQ(Parse({"--batch", "l", "-d", "o", "-t", "svg"}).options.picture.format, render::PictureFormat::Svg);
}

// Each refusal names its own reason, on one line.
TEST(ParseArguments, UsageErrorsAreOneLineNamingTheReason) {
    // Each error must match exactly. Levels are checked as given: m is accepted above, but h1, X,
    // a leading space and an empty value are not. 2147483648 is one past the largest 32-bit int
    // and is refused like any size over 16384.
    const struct {
        std::vector<std::string_view> args;
        std::string error;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus' (see --help)"},
        {{"-x"}, "unknown option '-x' (see --help)"},
        {{"a", "b"}, "give the text as one argument (put it in quotes)"},
        {{"x", "-o"}, "option '-o' needs a value"},
        {{"x", "-o", ""}, "-o needs a file name, or - for standard output"},
        {{"x", "-t", "gif"}, "unknown type 'gif' (bmp, png, svg, utf8 or ascii)"},
        {{"x", "-l", "X"}, "unknown level 'X' (L, M, Q or H)"},
        {{"x", "--level=h1"}, "unknown level 'h1' (L, M, Q or H)"},
        {{"x", "-l", " H"}, "unknown level ' H' (L, M, Q or H)"},
        {{"--batch", "l", "-d", "o", "-l", ""}, "unknown level '' (L, M, Q or H)"},
        {{"x", "-s", "0"}, "size must be N or WxH with whole numbers from 1 to 16384, not '0'"},
        {{"x", "-s", "-5"}, "size must be N or WxH with whole numbers from 1 to 16384, not '-5'"},
        {{"x", "-s", "10x"}, "size must be N or WxH with whole numbers from 1 to 16384, not '10x'"},
        {{"x", "-s", "2147483648"}, "size must be N or WxH with whole numbers from 1 to 16384, not '2147483648'"},
        {{"x", "-s", "16385"}, "size must be N or WxH with whole numbers from 1 to 16384, not '16385'"},
        {{"x", "-s", "200x99999"}, "size must be N or WxH with whole numbers from 1 to 16384, not '200x99999'"},
        {{"x", "--fg", "12345"}, "--fg takes a colour as RRGGBB, not '12345'"},
        {{"x", "--bg", "GGGGGG"}, "--bg takes a colour as RRGGBB, not 'GGGGGG'"},
        {{"x", "--fg", "000000", "--random-colour"}, "--fg and --random-colour cannot be used together"},
        {{"x", "-o", "picture"}, "cannot tell the format of 'picture' from its name; add -t bmp|png|svg|utf8|ascii"},
        {{"x", "-o", "-", "--json"}, "--json writes to standard output; send the picture to a file with -o"},
        {{"x", "--json", "-t", "utf8"}, "--json writes to standard output; send the picture to a file with -o"},
        {{"x", "--json=yes"}, "option '--json' takes no value"},
        {{"x", "-d", "out"}, "-d only applies to --batch"},
        {{"x", "-j", "2"}, "-j only applies to --batch"},
        {{"--batch", "l"}, "--batch needs -d DIR for the pictures"},
        {{"--batch", "l", "-d", "o", "text"}, "--batch reads its texts from the file; give no TEXT"},
        {{"--batch", "l", "-d", "o", "-o", "a.png"}, "--batch writes into -d DIR; -o cannot be used with it"},
        {{"--batch", "l", "-d", "o", "--json"}, "--json describes a single symbol; it cannot be used with --batch"},
        {{"--batch", "l", "-d", "o", "-j", "0"}, "jobs must be a whole number from 1 to 1024, not '0'"},
        {{"--batch", "l", "-d", "o", "-j", "many"}, "jobs must be a whole number from 1 to 1024, not 'many'"},
    };
    for (const auto& c : cases) {
        const ParseResult r = Parse(c.args);
        std::string shown;
        for (auto a : c.args) shown += std::string(a) + " ";
        // ASSERT stops the test at the first case that parses, since *r.error would then have no
        // value.
        ASSERT_TRUE(r.error) << shown;
        EXPECT_EQ(*r.error, c.error) << shown;
    }
}

TEST(ParseArguments, HelpAndVersionWinOverMissingPieces) {
    EXPECT_TRUE(Parse({"--help"}).options.help);
    // Without -h, --batch x alone would be refused for lacking -d; here help is reported with no
    // error instead.
    EXPECT_TRUE(Parse({"-h", "--batch", "x"}).options.help);
    EXPECT_FALSE(Parse({"-h", "--batch", "x"}).error);
    EXPECT_TRUE(Parse({"-V"}).options.version);
}

TEST(ParseColourAndSize, Values) {
    EXPECT_EQ(ParseColour("FF0000"), 0x0000FFu);  // red lands in the low byte
    EXPECT_EQ(ParseColour("00ff00"), 0x00FF00u);
    EXPECT_EQ(ParseColour("#0000FF"), 0xFF0000u);
    // A colour is exactly six hex digits with an optional #. Signs, 0x and spaces are refused, and
    // so are # alone and nothing at all.
    for (const char* bad : {"", "#", "FFF", "FF00000", "+FFFFF", "0xFFFF", "FF 000"})
        EXPECT_FALSE(ParseColour(bad)) << bad;

    // One number gives a square, and the separator may be x or X. Each side runs from 1 to 16384,
    // so 16385 on either side fails, and so does 2147483647.
    EXPECT_EQ(ParseSize("1"), (PictureSize{1, 1}));
    EXPECT_EQ(ParseSize("16384X7"), (PictureSize{16384, 7}));
    EXPECT_EQ(ParseSize("16384"), (PictureSize{16384, 16384}));
    for (const char* bad : {"", "x", "0", "5x0", "x5", "+5", " 5", "5x5x5", "1e3", "16385", "7x16385", "2147483647"})
        EXPECT_FALSE(ParseSize(bad)) << bad;
}
