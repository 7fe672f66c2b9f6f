// The "PRINTER.CFG" reader over one table of files (LF, CR-only and CR LF line ends, a
// UTF-16 mark, sections back to back, unterminated headers), and its value readers:
// numbers and margins in hexadecimal with 32-bit meaning, strings, and fonts (long face
// names cut, short values left for the default).
#include "linkdesk/options/printer_cfg.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "foundation/tests/temp_folder_fixture.h"
#include "platform/text.h"

using namespace platform;

namespace {

// Files are written byte for byte, opened as YTextFile and read by one PrinterCfgSection, whose
// ReadNext loads the next section and returns its name, or an empty name when there are no more.
// The value readers then take their key from the loaded section and fall back to a default.
// ReadNext therefore has to come before any value is read from a file, while the font test fills a
// section directly through ValueOf. CfgText converts results to UTF-8 so that they can be compared
// with plain literals.
std::string CfgText(const YUnicodeString& text) {
    return FromUtf16(static_cast<const char16_t*>(text), CP_UTF8);
}

// The file's bytes in UTF-16LE with its mark.
std::string Utf16File(const std::u16string& text) {
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : text) {
        // The low byte goes first: U+00E4 is written as E4 00.
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

class PrinterCfgTest : public TempFolderTest {
protected:
    // Every section of the file as "name: key=value ..." in the order of `keys`, keys
    // without a value left out.
    std::vector<std::string> Sections(const std::string& bytes,
                                      const std::vector<std::u16string>& keys) {
        WriteBytes("PRINTER.CFG", bytes);
        YTextFile file;
        EXPECT_TRUE(file.Open(Path("PRINTER.CFG"), GENERIC_READ, OPEN_EXISTING));
        // One object reads all the sections, so each ReadNext must drop the previous entries. In
        // the "LF" case, Laser's Orientation=2 must not turn up under Draft.
        PrinterCfgSection section;
        std::vector<std::string> read;
        for (YUnicodeString name = section.ReadNext(file); !name.IsEmpty();
             name = section.ReadNext(file)) {
            std::string line = CfgText(name) + ":";
            for (const std::u16string& key : keys) {
                // Lookup gives an empty string for a missing key, so missing and empty values look
                // the same here and are both left out.
                const YUnicodeString value = section.Lookup(ToYUnicodeString(key));
                if (!value.IsEmpty()) {
                    line += " " + CfgText(ToYUnicodeString(key)) + "=" + CfgText(value);
                }
            }
            read.push_back(line);
        }
        return read;
    }
};

TEST_F(PrinterCfgTest, SectionsAreReadWhateverTheLineEndsAndEncoding) {
    const std::vector<std::u16string> keys{u"Printer Name", u"Orientation", u"Left Margin", u"a"};
    // One blank line ends a section, and the next line must be a header. A second blank line or a
    // key line in that place gives an empty name, which stops the reading even if headers follow.
    // In "back to back" the header that ends Laser must still name the section of the next call.
    // In "raw keys", "a==b=c" is key "a" with value "=b=c", and " Printer Name" with its leading
    // space is a different key.
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> sections;
    } cases[] = {
        {"LF",
         "[Laser]\nPrinter Name=Office\nOrientation=2\n\n[Draft]\nPrinter Name=Spool\n\n",
         {"Laser: Printer Name=Office Orientation=2", "Draft: Printer Name=Spool"}},
        {"CR only",
         "[Laser]\rPrinter Name=Office\rLeft Margin=3E8\r\r[Draft]\rOrientation=1\r",
         {"Laser: Printer Name=Office Left Margin=3E8", "Draft: Orientation=1"}},
        {"CR LF, last line unended",
         "[Laser]\r\nPrinter Name=Office\r\n\r\n[Draft]\r\na=b",
         {"Laser: Printer Name=Office", "Draft: a=b"}},
        {"UTF-16",
         Utf16File(u"[L\u00e4ser]\r\nPrinter Name=B\u00fcro\r\n\r\n"),
         {"L\xc3\xa4ser: Printer Name=B\xc3\xbcro"}},
        // A header ends the section before it and starts its own.
        {"back to back",
         "[Laser]\nPrinter Name=Office\n[Draft]\nPrinter Name=Spool\n",
         {"Laser: Printer Name=Office", "Draft: Printer Name=Spool"}},
        // No trimming, case-sensitive keys, the value after the first '='.
        {"raw keys", "[Laser]\n Printer Name=x\nprinter name=y\na==b=c\n", {"Laser: a==b=c"}},
        {"name to the last bracket",
         "[A [b] c] d\na=1\n\n[Open\na=2\n",
         {"A [b] c: a=1", "Open: a=2"}},
        {"a key line first", "a=1\n[Laser]\na=2\n", {}},
        {"a second separator ends the file's sections",
         "[Laser]\na=1\n\n\n[Draft]\na=2\n",
         {"Laser: a=1"}},
        {"empty", "", {}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(Sections(test.bytes, keys), test.sections);
    }
}

TEST_F(PrinterCfgTest, ValuesOfEachKind) {
    WriteBytes("PRINTER.CFG",
               "[Laser]\nOrientation=\nPaper Size=ffffffff\nPaper Source=-1\nBig=123456789\n"
               "Hex=0x1A\nJunk=zz\nPartly=12zz\n"
               "Left Margin=3E8\nRight Margin=-1F4\nTop Margin=\nHuge Margin=-FFFFFFFFF\n"
               "Printer Name=Office Laser \n");
    YTextFile file;
    ASSERT_TRUE(file.Open(Path("PRINTER.CFG"), GENERIC_READ, OPEN_EXISTING));
    PrinterCfgSection section;
    // This loads the section that all the readers below share.
    ASSERT_EQ(CfgText(section.ReadNext(file)), "Laser");

    // An empty or missing value gives the default 7, but unreadable text gives 0. Digits are
    // hexadecimal and reading stops at the first bad one, so "12zz" is 0x12. "123456789" needs
    // more than 32 bits and is held at 0xFFFFFFFF, while "-1" wraps round to the same value.
    const struct {
        const char16_t* key;
        DWORD value;
    } numbers[] = {
        {u"Orientation", 7},
        {u"Missing", 7},
        {u"Paper Size", 0xFFFFFFFF},
        {u"Paper Source", 0xFFFFFFFF},
        {u"Big", 0xFFFFFFFF},
        {u"Hex", 0x1A},
        {u"Junk", 0},
        {u"Partly", 0x12},
    };
    for (const auto& test : numbers) {
        SCOPED_TRACE(CfgText(YUnicodeString(test.key)));
        PrinterCfgNumber number;
        number.Read(section, YUnicodeString(test.key), 7);
        EXPECT_EQ(number.value, test.value);
    }

    // Margins are stored as signed hexadecimal thousandths of an inch: 3E8 is 1000, or 1.0 inch,
    // and -1F4 is -500, or -0.5. Empty and missing values give 0.5. The huge one is held at the
    // lowest 32-bit value, -2147483648, before the division by 1000.
    const struct {
        const char16_t* key;
        double inches;
    } margins[] = {
        {u"Left Margin", 1.0},   {u"Right Margin", -0.5},        {u"Top Margin", 0.5},
        {u"Bottom Margin", 0.5}, {u"Huge Margin", -2147483.648},
    };
    for (const auto& test : margins) {
        SCOPED_TRACE(CfgText(YUnicodeString(test.key)));
        PrinterCfgMargin margin;
        margin.Read(section, YUnicodeString(test.key));
        EXPECT_DOUBLE_EQ(margin.value, test.inches);
    }

    PrinterCfgString name;
    // The trailing space belongs to the value and must survive. Reading "Orientation" next shows
    // that a key present with an empty value also takes the default, replacing the earlier result.
    name.Read(section, YUnicodeString(u"Printer Name"), YUnicodeString(u"Default"));
    EXPECT_EQ(CfgText(name.value), "Office Laser ");
    name.Read(section, YUnicodeString(u"Orientation"), YUnicodeString(u"Default"));
    EXPECT_EQ(CfgText(name.value), "Default");

    // ValueOf adds a missing key, empty.
    EXPECT_TRUE(section.ValueOf(YUnicodeString(u"Added")).IsEmpty());
    // ValueOf returns a reference into the section, so assigning to it changes what Lookup finds.
    section.ValueOf(YUnicodeString(u"Added")) = YUnicodeString(u"1");
    EXPECT_EQ(CfgText(section.Lookup(YUnicodeString(u"Added"))), "1");
}

TEST(PrinterCfgFontTest, FontsAreTakenWholeOrNotAtAll) {
    // A value has fifteen fields parted by commas: the size, the thirteen numbers of a LOGFONTW in
    // their declared order, and the face name. In the first row 120 is the size, -16 the height,
    // 700 the weight, the 1 after it italic, and 49 the pitch and family. If any field cannot be
    // read, none is used: the row that stops at 700 yields size 100 and weight 400, not 120 and
    // 700.
    const struct {
        const char16_t* text;
        int size;
        LONG height;
        LONG weight;
        BYTE italic;
        BYTE pitch;
        const char16_t* face;
    } cases[] = {
        {u"120,-16,0,0,0,700,1,0,0,0,3,2,1,49,Courier New", 120, -16, 700, 1, 49, u"Courier New"},
        // Characters past 'z' end the face name.
        {u"90,-12,0,0,0,400,0,0,0,0,0,0,0,0,Lucida Sans{Unicode}", 90, -12, 400, 0, 0,
         u"Lucida Sans"},
        {u"90,-12,0,0,0,400,0,0,0,0,0,0,0,0,Ma\u00efandra", 90, -12, 400, 0, 0, u"Ma"},
        // A face longer than a font request holds keeps its first 31 characters.
        {u"100,-13,0,0,0,400,0,0,0,0,0,0,0,0,ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghij", 100, -13, 400,
         0, 0, u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcde"},
        // Short, unreadable or faceless values leave the default font.
        {u"120,-16,0,0,0,700", 100, -13, 400, 0, 0, u"Courier"},
        {u"120,-16,0,0,0,700,1,0,0,0,3,2,1,49,", 100, -13, 400, 0, 0, u"Courier"},
        {u"120;-16,0,0,0,700,1,0,0,0,3,2,1,49,Arial", 100, -13, 400, 0, 0, u"Courier"},
        {u"\u00e9", 100, -13, 400, 0, 0, u"Courier"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(CfgText(YUnicodeString(test.text)));
        PrinterCfgSection section;
        section.ValueOf(YUnicodeString(u"Printer Font")) = YUnicodeString(test.text);
        PrinterCfgFont font;
        font.Read(section, YUnicodeString(u"Printer Font"));
        EXPECT_EQ(font.size, test.size);
        EXPECT_EQ(font.font.lfHeight, test.height);
        EXPECT_EQ(font.font.lfWeight, test.weight);
        EXPECT_EQ(font.font.lfItalic, test.italic);
        EXPECT_EQ(font.font.lfPitchAndFamily, test.pitch);
        EXPECT_EQ(std::u16string(font.font.lfFaceName), test.face);
        // The text is kept as it was read even where the font fell back to the default.
        EXPECT_EQ(std::u16string(font.text.value), test.text);
    }

    // A missing key must give the same default font as an unreadable value.
    PrinterCfgSection empty;
    PrinterCfgFont font;
    font.Read(empty, YUnicodeString(u"Printer Font"));
    EXPECT_EQ(font.size, 100);
    EXPECT_EQ(std::u16string(font.font.lfFaceName), u"Courier");
}

}  // namespace
