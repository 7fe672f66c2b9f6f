// Reading a CUPS printer's paper sizes and sources from lpoptions' listing.
#include <gtest/gtest.h>

#include "platform/printing/cups_paper_options.h"

namespace platform {
namespace {

TEST(LpoptionsParserTest, KnownPaperIsMappedAndTheRestLeftOut) {
    const PaperChoice letter{DMPAPER_LETTER, u"Letter"};
    const PaperChoice a4{DMPAPER_A4, u"A4"};
    const PaperChoice b5{DMPAPER_B5, u"B5 (JIS)"};
    const PaperChoice auto_{DMBIN_AUTO, u"Automatically Select"};
    const PaperChoice upper{DMBIN_UPPER, u"Upper Tray"};
    const PaperChoice lower{DMBIN_LOWER, u"Lower Tray"};
    const PaperChoice manual{DMBIN_MANUAL, u"Manual Feed"};
    const struct {
        const char* name;
        std::string output;
        std::vector<PaperChoice> sizes;
        std::vector<PaperChoice> sources;
    } cases[] = {
        {"empty", "", {}, {}},
        {"garbage", std::string("\0\377PageSize\n::\n/:\n*\n", 19), {}, {}},
        {"typical",
         "PageSize/Media Size: *A4 Letter Custom.WIDTHxHEIGHT\n"
         "InputSlot/Media Source: *Auto Tray1 Tray2 Manual\n",
         {a4, letter},
         {auto_, upper, lower, manual}},
        // Names that mean one value are offered once; unknown ones and other options are
        // left out; CR-LF line ends and blanks of any width are taken.
        {"duplicates and CR-LF",
         "Duplex/2-Sided: *None DuplexNoTumble\r\n"
         "PageSize/Page Size:\tB5  Oversize A4 *B5\r\n"
         "MediaSource/Source: Upper Tray1 Lower Cassette\r\n",
         {b5, a4},
         {upper, lower}},
        {"no line ending", "PageSize/Size: Letter", {letter}, {}},
        // Only the option's own name counts, not a word of its text.
        {"lookalikes", "MediaType/PageSize: A4\nPageSizeX/Size: A4\nInputSlot Auto\n", {}, {}},
        {"nothing known", "PageSize/Media Size: *Custom.8x10in Photo4x6\n", {}, {}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const CupsPaperOptions options = ParseLpoptions(test.output);
        EXPECT_EQ(options.sizes, test.sizes);
        EXPECT_EQ(options.sources, test.sources);
    }
}

}  // namespace
}  // namespace platform
