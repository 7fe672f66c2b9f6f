// The XML-file store: the layout of values and sub-keys, name escaping and folding,
// indexed names, opening errors, saving and what it refuses.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <filesystem>

#include "foundation/messages.h"
#include "platform/errors.h"
#include "platform/xml/tests/unloadable_xml_library.h"
#include "profile/profile2.h"
#include "profile/tests/xml_store_test_support.h"

using namespace platform;
using namespace xml_store_test;

namespace {

// Values are written through document and sub-keys, and the outcome is checked twice: as bytes in
// the temporary folder and as values read through a newly opened document. Sub-keys change the
// document they were opened on, and the changes reach the file at Flush or when a writable
// document key is destroyed. Many tests therefore close the first document in an inner block
// before they open the second. Other tests start from hand-written bytes to fix how odd, damaged
// or foreign documents are read. The text below is the full layout, down to its line ends and
// indentation.
constexpr char kExpectedExport[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
    "<Ondrel Version=\"6.0\">\r\n"
    "  <Global Type=\"subkey\">\r\n"
    "    <SendChattoAllTabs Type=\"dword\">1</SendChattoAllTabs>\r\n"
    "    <_3DBorder Type=\"string\">a &amp; b</_3DBorder>\r\n"
    "    <Bytes Type=\"binary\">0a ff 10</Bytes>\r\n"
    "    <Hosts Type=\"array\">\r\n"
    "      <Item Type=\"string\">one</Item>\r\n"
    "      <Item Type=\"string\"></Item>\r\n"
    "    </Hosts>\r\n"
    "    <Empty Type=\"array\"/>\r\n"
    "    <Inner Type=\"subkey\">\r\n"
    "      <Deep Type=\"dword\">4294967295</Deep>\r\n"
    "    </Inner>\r\n"
    "  </Global>\r\n"
    "</Ondrel>\r\n";

class XmlStoreKeyTest : public XmlStoreTest {
protected:
    // Writes the document of kExpectedExport through the key interface.
    void WriteExport() {
        // No Flush follows: the file is written when the document key is destroyed on return. The
        // sub-keys are declared after it and so are destroyed before it.
        auto document = Document("export");
        YXmlFileKey global(*document, u"Global");
        const BYTE bytes[] = {0x0A, 0xFF, 0x10};
        YStringArray hosts;
        hosts.Add(u"one");
        hosts.Add(u"");
        // Spaces are dropped from the element name, giving SendChattoAllTabs. An XML name cannot
        // begin with a digit, so "3D Border" below becomes _3DBorder.
        ASSERT_TRUE(global.SetDword(u"Send Chat to All Tabs", 1));
        ASSERT_TRUE(global.SetString(u"3D Border", u"a & b"));
        ASSERT_TRUE(global.SetBinary(u"Bytes", bytes, 3));
        ASSERT_TRUE(global.SetMultiString(u"Hosts", hosts));
        // An empty list is still a value: it leaves an array element without items, which reads
        // back as an empty list and not as missing.
        ASSERT_TRUE(global.SetMultiString(u"Empty", YStringArray()));
        YXmlFileKey inner(global, u"Inner");
        // The largest DWORD shows that numbers are written unsigned, as 4294967295 and not as -1.
        ASSERT_TRUE(inner.SetDword(u"Deep", 0xFFFFFFFF));
    }
};

TEST_F(XmlStoreKeyTest, WritesTheLayoutIndentedAndReadsItBack) {
    WriteExport();
    EXPECT_EQ(ReadBytes("export.xml"), kExpectedExport);
    EXPECT_TRUE(WellFormed(Native("export.xml")));

    auto document = Document("export", true);
    YXmlFileKey global(*document, u"Global");
    DWORD value = 0;
    // The name goes through the same folding as in writing, and case is ignored, so this finds
    // SendChattoAllTabs.
    ASSERT_TRUE(global.GetDword(u"send chat to all tabs", value));
    EXPECT_EQ(value, 1u);
    YUnicodeString text;
    ASSERT_TRUE(global.GetString(u"3d border", text));
    EXPECT_EQ(text, u"a & b");
    BYTE bytes[3] = {};
    // The size goes in as the room in the buffer and comes out as the length of the value.
    DWORD size = sizeof(bytes);
    ASSERT_TRUE(global.GetBinary(u"Bytes", bytes, size));
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(bytes[1], 0xFF);
    YStringArray list;
    ASSERT_TRUE(global.GetMultiString(u"Hosts", list));
    ASSERT_EQ(list.GetSize(), 2);
    EXPECT_EQ(list[0], u"one");
    EXPECT_EQ(list[1], u"");
    // An item already in the list must be gone after the next read: a read replaces the list and
    // does not add to it.
    list.Add(u"stale");
    ASSERT_TRUE(global.GetMultiString(u"Empty", list));
    EXPECT_EQ(list.GetSize(), 0);
    YXmlFileKey inner(global, u"INNER");
    ASSERT_TRUE(inner.GetDword(u"Deep", value));
    EXPECT_EQ(value, 0xFFFFFFFFu);
    // A value of another kind is not found.
    EXPECT_FALSE(global.GetString(u"Bytes", text));
}

TEST_F(XmlStoreKeyTest, ChangesThroughAnyKeyOfTheDocumentAreSaved) {
    WriteExport();
    {
        auto document = Document("export");
        // Opened in another case: the existing element, not a second one.
        YXmlFileKey global(*document, u"global");
        YXmlFileKey inner(global, u"Inner");
        ASSERT_TRUE(inner.SetDword(u"Deep", 7));
        ASSERT_TRUE(global.DeleteValue(u"Bytes"));
        // The second delete finds nothing and says so, which shows that the first took effect in
        // the open document before any save.
        EXPECT_FALSE(global.DeleteValue(u"Bytes"));
    }
    auto document = Document("export", true);
    YXmlFileKey global(*document, u"Global");
    YXmlFileKey inner(global, u"Inner");
    DWORD value = 0;
    ASSERT_TRUE(inner.GetDword(u"Deep", value));
    EXPECT_EQ(value, 7u);
    DWORD size = 0;
    // A null buffer only asks for the length, so a failure here means that the value is gone, not
    // that the buffer was too small.
    EXPECT_FALSE(global.GetBinary(u"Bytes", nullptr, size));
    EXPECT_EQ(ReadBytes("export.xml").find("<global"), std::string::npos);
}

TEST_F(XmlStoreKeyTest, TextBesideChildElementsSurvivesTheIndentingOfASave) {
    // A value element that also holds elements keeps its text: only white space between
    // elements is indentation that a save may make again.
    WriteBytes("mixed.xml",
               "<Ondrel><Name Type=\"string\">kept&gt;<Port Type=\"dword\">2</Port>"
               "</Name><Port Type=\"dword\">1</Port></Ondrel>");
    {
        auto document = Document("mixed");
        ASSERT_TRUE(document->SetDword(u"Added", 1));
        ASSERT_TRUE(document->Flush());
    }
    auto document = Document("mixed", true);
    YUnicodeString text;
    ASSERT_TRUE(document->GetString(u"Name", text));
    // Only the element's own text counts. The "2" of the Port inside it is not part of the value.
    EXPECT_EQ(text, u"kept>");
    DWORD value = 0;
    ASSERT_TRUE(document->GetDword(u"Added", value));
    EXPECT_EQ(value, 1u);
    EXPECT_TRUE(WellFormed(Native("mixed.xml")));
}

TEST_F(XmlStoreKeyTest, SavesThatRemoveElementsKeepTheFileTheSameSize) {
    // As the command bars save their layout: every save takes elements out (a value, a
    // sub-key, the last element, the items of an array) and writes them again. The
    // indentation before a removed element goes with it, so no save adds a blank line.
    auto save = [&] {
        // The first round finds no file, so the deletes have nothing to remove and their results
        // are not checked.
        auto document = Document("layout");
        YXmlFileKey bars(*document, u"Bars");
        bars.DeleteSubKey(u"Bar");
        bars.DeleteValue(u"Count");
        bars.DeleteValue(u"Last");
        // Opened only after the old sub-key was deleted, so the write below makes a new element.
        YXmlFileKey bar(bars, u"Bar");
        ASSERT_TRUE(bar.SetDword(u"Visible", 1));
        ASSERT_TRUE(bars.SetDword(u"Count", 3));
        YStringArray items;
        items.Add(u"one");
        items.Add(u"two");
        ASSERT_TRUE(bars.SetMultiString(u"Items", items));
        ASSERT_TRUE(bars.SetDword(u"Last", 2));
        ASSERT_TRUE(document->Flush());
    };
    // The first save makes the file and the second is the first to replace existing elements. The
    // bytes after both are the state that further saves must repeat.
    save();
    save();
    const std::string settled = ReadBytes("layout.xml");
    for (int round = 0; round < 40; ++round) {
        save();
    }
    EXPECT_EQ(ReadBytes("layout.xml"), settled);
    // Equal sizes alone would not show a blank line that was there from the start, so empty lines
    // and lines of two spaces are looked for as well.
    EXPECT_EQ(settled.find("\r\n\r\n"), std::string::npos) << settled;
    EXPECT_EQ(settled.find("\n  \r\n"), std::string::npos) << settled;
}

TEST_F(XmlStoreKeyTest, AValueElementHoldingOnlyElementsKeepsItsEmptyText) {
    // The reproducer the fuzz target found: a save of another value must not put
    // indentation into the string value.
    WriteBytes("only.xml", "<Ondrel><Name Type=\"string\"><x/></Name></Ondrel>");
    YUnicodeString text;
    {
        auto document = Document("only");
        ASSERT_TRUE(document->GetString(u"Name", text));
        EXPECT_EQ(text, u"");
        // Changing another value makes the document one that has to be saved. Without a change the
        // file would stay as it is and the test would show nothing.
        ASSERT_TRUE(document->SetDword(u"Other", 1));
        ASSERT_TRUE(document->Flush());
    }
    auto document = Document("only", true);
    ASSERT_TRUE(document->GetString(u"Name", text));
    EXPECT_EQ(text, u"");
    EXPECT_NE(ReadBytes("only.xml").find("<Name Type=\"string\"><x/></Name>"), std::string::npos);
}

TEST_F(XmlStoreKeyTest, ReadingCreatesNothingAndLeavesTheFileAsItWas) {
    const std::string bytes =
        "<?xml version=\"1.0\"?>\n<Ondrel><Global Type=\"subkey\"><A Type=\"dword\">1</A>"
        "</Global></Ondrel>\n";
    WriteBytes("read.xml", bytes);
    {
        auto document = Document("read");
        YXmlFileKey global(*document, u"Global");
        // A key may be opened on an element that is not there. Reads and deletes through it fail,
        // and so do those through a key opened below it, without making either element.
        YXmlFileKey missing(*document, u"Missing");
        YXmlFileKey deeper(missing, u"Deeper");
        DWORD value = 0;
        EXPECT_TRUE(global.GetDword(u"A", value));
        EXPECT_FALSE(missing.GetDword(u"A", value));
        EXPECT_FALSE(deeper.GetDword(u"A", value));
        EXPECT_FALSE(document->SubKeyExists(u"Missing"));
        EXPECT_FALSE(missing.SubKeyExists(u"Deeper"));
        EXPECT_FALSE(missing.DeleteValue(u"A"));
        EXPECT_FALSE(missing.DeleteSubKey(u"Deeper"));
        // Flush succeeds with nothing to save. The source has bare line feeds and no indentation,
        // so any rewriting would show in the comparison below.
        ASSERT_TRUE(document->Flush());
    }
    EXPECT_EQ(ReadBytes("read.xml"), bytes);

    // A value written below missing sub-keys makes them, in order, and the save writes them.
    {
        auto document = Document("read");
        YXmlFileKey missing(*document, u"Missing");
        YXmlFileKey deeper(missing, u"Deeper");
        ASSERT_TRUE(deeper.SetDword(u"B", 2));
        EXPECT_TRUE(document->SubKeyExists(u"Missing"));
    }
    auto document = Document("read", true);
    YXmlFileKey missing(*document, u"Missing");
    YXmlFileKey deeper(missing, u"Deeper");
    DWORD value = 0;
    ASSERT_TRUE(deeper.GetDword(u"B", value));
    EXPECT_EQ(value, 2u);
}

TEST_F(XmlStoreKeyTest, ASaveKeepsTheFilesEncodingAndMode) {
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-16\"?><Ondrel><A Type=\"dword\">1</A></Ondrel>";
    // Makes UTF-16 from ASCII by putting a zero byte beside each character after the byte order
    // mark: "<" becomes 00 3C in big-endian order and 3C 00 in little-endian.
    auto utf16 = [&](bool bigEndian) {
        std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (char c : text) {
            bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
        }
        return bytes;
    };
    // The UTF-16 beginnings contain zero bytes, so they need their length given: 2 bytes of mark
    // and 5 characters of 2 bytes make 12. The UTF-8 cases have no declaration at first, and the
    // save adds one, after the mark if there is one.
    const struct {
        const char* title;
        std::string bytes;
        std::string start;  // how the saved file begins
    } cases[] = {
        {"utf-16le", utf16(false), std::string("\xFF\xFE<\0?\0x\0m\0l\0", 12)},
        {"utf-16be", utf16(true), std::string("\xFE\xFF\0<\0?\0x\0m\0l", 12)},
        {"utf-8 with a mark", "\xEF\xBB\xBF<Ondrel><A Type=\"dword\">1</A></Ondrel>",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>"},
        {"utf-8", "<Ondrel><A Type=\"dword\">1</A></Ondrel>",
         "<?xml version=\"1.0\" encoding=\"utf-8\"?>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        WriteBytes("coded.xml", c.bytes);
        // 0644 differs from the 0600 of a new document, so a save that did not carry the mode over
        // would be noticed.
        ASSERT_EQ(::chmod(Native("coded.xml").c_str(), 0644), 0);
        {
            auto document = Document("coded");
            ASSERT_TRUE(document->SetDword(u"B", 2));
            ASSERT_TRUE(document->Flush());
        }
        const std::string saved = ReadBytes("coded.xml");
        EXPECT_EQ(saved.substr(0, c.start.size()), c.start);
        struct stat status {};
        ASSERT_EQ(::stat(Native("coded.xml").c_str(), &status), 0);
        // The mask drops the file type from st_mode and keeps the permission bits together with
        // set-user-ID, set-group-ID and sticky.
        EXPECT_EQ(status.st_mode & 07777, 0644u);
        EXPECT_TRUE(WellFormed(Native("coded.xml")));
        // Reading the old and the new value back shows that the whole text is in the encoding its
        // beginning announces, not just the first bytes.
        auto document = Document("coded", true);
        DWORD value = 0;
        ASSERT_TRUE(document->GetDword(u"A", value));
        ASSERT_TRUE(document->GetDword(u"B", value));
        EXPECT_EQ(value, 2u);
    }
    // A new document is the user's alone.
    {
        auto document = Document("fresh");
        ASSERT_TRUE(document->SetDword(u"A", 1));
    }
    struct stat status {};
    ASSERT_EQ(::stat(Native("fresh.xml").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
}

TEST_F(XmlStoreKeyTest, IndexedNamesCountElementsOfTheirKind) {
    WriteBytes("ports.xml",
               "<Ondrel><Port Type=\"dword\">10</Port><Port Type=\"string\">s</Port>"
               "<Port Type=\"dword\">11</Port></Ondrel>");
    auto document = Document("ports");
    DWORD value = 0;
    // The index starts at 0 and counts only elements of the type asked for. The string Port
    // between the two numbers is passed over, so [1] is 11.
    ASSERT_TRUE(document->GetDword(u"Port[1]", value));
    EXPECT_EQ(value, 11u);
    // A space before the bracket changes nothing.
    ASSERT_TRUE(document->GetDword(u"Port [0]", value));
    EXPECT_EQ(value, 10u);
    EXPECT_FALSE(document->GetDword(u"Port[5]", value));
    EXPECT_FALSE(document->GetDword(u"Port[-1]", value));
    // Writing past the end adds one element and fills no gap: with two dword Ports there, the new
    // one is found at [2], not at [5].
    ASSERT_TRUE(document->SetDword(u"Port[5]", 12));
    ASSERT_TRUE(document->GetDword(u"Port[2]", value));
    EXPECT_EQ(value, 12u);
    ASSERT_TRUE(document->Flush());
    // The new element goes last under the root, with the usual indentation, although the source
    // had none.
    EXPECT_NE(ReadBytes("ports.xml").find("  <Port Type=\"dword\">12</Port>\r\n</Ondrel>"),
              std::string::npos);
}

TEST_F(XmlStoreKeyTest, RefusesValuesAndTextsItCannotHoldOrRead) {
    WriteBytes("values.xml",
               "<Ondrel><Minus Type=\"dword\">-1</Minus><Big Type=\"dword\">4294967296</Big>"
               "<Tail Type=\"dword\">12a</Tail><Odd Type=\"binary\">0a f</Odd>"
               "<Bad Type=\"binary\">0g</Bad><Spaced Type=\"binary\"> 0A\n FF </Spaced>"
               "<Blank Type=\"binary\"></Blank></Ondrel>");
    auto document = Document("values");
    DWORD value = 0;
    // A dword must be wholly decimal digits within 32 bits. "-1" has a sign, 4294967296 is one
    // above the largest value, and "12a" has a rest after the number.
    for (const char16_t* name : {u"Minus", u"Big", u"Tail"}) {
        EXPECT_FALSE(document->GetDword(name, value));
    }
    DWORD size = 8;
    BYTE bytes[8] = {};
    // Bytes need two hex digits each, so the single "f" spoils the whole value, as does the "g" in
    // the next one.
    EXPECT_FALSE(document->GetBinary(u"Odd", bytes, size));
    EXPECT_FALSE(document->GetBinary(u"Bad", bytes, size));
    // White space around and between bytes is ignored, line breaks included, and upper-case digits
    // are accepted: 0A and FF make 2 bytes.
    ASSERT_TRUE(document->GetBinary(u"Spaced", bytes, size));
    EXPECT_EQ(size, 2u);
    // A buffer too small takes what fits; the size tells the whole length.
    bytes[0] = 0;
    // A marker just past the room of one byte given below; it must still be there after the read.
    bytes[1] = 0x55;
    size = 1;
    ASSERT_TRUE(document->GetBinary(u"Spaced", bytes, size));
    EXPECT_EQ(size, 2u);
    EXPECT_EQ(bytes[0], 0x0A);
    EXPECT_EQ(bytes[1], 0x55);
    ASSERT_TRUE(document->GetBinary(u"Spaced", nullptr, size));
    EXPECT_EQ(size, 2u);

    // An empty binary value exists, so the read succeeds with length 0, unlike that of a missing
    // one.
    ASSERT_TRUE(document->GetBinary(u"Blank", bytes, size));
    EXPECT_EQ(size, 0u);

    // Cleared so that the code checked below can only come from the refused string.
    SetLastError(0);
    EXPECT_FALSE(document->SetString(u"Escape", u"\x1b[0m"));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
    EXPECT_FALSE(document->SetDword(u"Bad(Name", 1));
    EXPECT_FALSE(document->SetDword(u"", 1));
    // A name that no element can have is refused in reading too, as not found.
    EXPECT_FALSE(document->GetDword(u"a\"]|/b", value));
    YStringArray list;
    list.Add(u"fine");
    // One item that XML cannot hold refuses the whole list. The read below shows that not even the
    // item before it was stored.
    list.Add(u"\x07");
    EXPECT_FALSE(document->SetMultiString(u"List", list));
    EXPECT_FALSE(document->GetMultiString(u"List", list));

    // A record option still takes no part of a value longer than the record.
    YProfileKey key(std::move(document));
    // The record has room for 1 byte and the value has 2. The key would hand over the part that
    // fits, so the option has to compare the length and refuse.
    YProfile2<std::array<BYTE, 1>, YProfileBinary> record;
    record.SetName(u"Spaced");
    EXPECT_FALSE(record.Init(&key));
}

TEST_F(XmlStoreKeyTest, ReportsDocumentsThatDoNotOpen) {
    struct Case {
        const char* what;
        std::string bytes;
        // Left empty where the wording is the parser's own; the test then only asks that there is
        // some text.
        std::string detail;
    };
    const Case cases[] = {
        {"wrong root", "<Foo/>", "Incorrect Root Element \"Foo\", expected \"Ondrel\""},
        {"not well-formed", "<Ondrel><a></Ondrel>", ""},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes("bad.xml", c.bytes);
        auto document = Document("bad");
        const YReportMessageParams& report = document->GetLastErrorParams();
        EXPECT_EQ(report.GetCode(), YRK_E_XML_PARSE_FAILED);
        // The report carries two inserts in this order: the path of the document, then what was
        // wrong with it.
        ASSERT_EQ(report.GetInsertCount(), 2);
        EXPECT_EQ(Utf8(report.GetInserts()[0]), Native("bad.xml"));
        const std::string detail = Utf8(report.GetInserts()[1]);
        if (!c.detail.empty()) {
            EXPECT_EQ(detail, c.detail);
        } else {
            EXPECT_FALSE(detail.empty());
        }
        DWORD value = 0;
        // A document that did not open gives no values and takes none, so a later save cannot
        // replace the file with an almost empty one.
        EXPECT_FALSE(document->GetDword(u"x", value));
        EXPECT_FALSE(document->SetDword(u"x", 1));
    }
    // The last case left an empty file. It is still empty after the refused write and the end of
    // its key.
    EXPECT_EQ(ReadBytes("bad.xml"), "");
}

// Run only as a child of the test below, without a loadable libxml2: a document that is
// there and one that is not both report the parser as unavailable, and nothing is written.
TEST_F(XmlStoreKeyTest, DISABLED_ReportsTheParserUnavailableWithoutItsLibrary) {
    // GoogleTest skips a test whose name begins with DISABLED_ unless told to run such tests, so
    // an ordinary run does not fail here.
    WriteBytes("present.xml", "<Ondrel Version=\"6.0\"/>");
    for (const char* name : {"present", "absent"}) {
        SCOPED_TRACE(name);
        auto document = Document(name);
        const YReportMessageParams& report = document->GetLastErrorParams();
        EXPECT_EQ(report.GetCode(), YRK_E_XML_PARSER_UNAVAILABLE);
        ASSERT_EQ(report.GetInsertCount(), 1);
        EXPECT_EQ(Utf8(report.GetInserts()[0]), "3.0");
        EXPECT_FALSE(document->SetDword(u"x", 1));
    }
    EXPECT_FALSE(std::filesystem::exists(folder_ + "/absent.xml"));
    xml_test::MarkChildPassed();
}

TEST_F(XmlStoreKeyTest, ReportsTheParserUnavailableWhenItsLibraryCannotBeLoaded) {
    // The child is picked by this text, so renaming the test above means changing it here as well.
    EXPECT_TRUE(xml_test::ChildPassesWithoutXmlLibrary(
        "XmlStoreKeyTest.DISABLED_ReportsTheParserUnavailableWithoutItsLibrary"));
}

TEST_F(XmlStoreKeyTest, SubKeysInFolderAndElementForm) {
    WriteExport();
    auto root = Root();
    // On the root key a sub-key is a file, here export.xml, while on a document key it is an
    // element.
    EXPECT_TRUE(root->SubKeyExists(u"export"));
    EXPECT_FALSE(root->SubKeyExists(u"missing"));
    // The two forms differ for a missing sub-key: deleting a file that is not there counts as
    // done, but deleting an element that is not there fails.
    EXPECT_TRUE(root->DeleteSubKey(u"missing"));
    auto document = Document("export");
    EXPECT_TRUE(document->SubKeyExists(u"global"));
    EXPECT_FALSE(document->DeleteSubKey(u"Missing"));
    // Iteration and key security are not offered by this key, and both calls say so by returning
    // false.
    EXPECT_FALSE(document->CreateIterator(true));
    EXPECT_FALSE(document->SetKeySecurity(nullptr));
    // The document key is let go before the root removes its file.
    document.reset();
    EXPECT_TRUE(root->DeleteSubKey(u"export"));
    EXPECT_FALSE(std::filesystem::exists(Native("export.xml")));
}

TEST_F(XmlStoreKeyTest, SavesOnlyWhenWritableAndSaysWhenItCannot) {
    {
        auto document = Document("readonly", true);
        // A read-only document accepts the change in memory. Only the save is left out, so the
        // call succeeds and yet no file appears.
        ASSERT_TRUE(document->SetDword(u"x", 1));
        EXPECT_TRUE(document->IsWritable() == false);
    }
    EXPECT_FALSE(std::filesystem::exists(Native("readonly.xml")));
    {
        // Nothing changed: nothing written.
        auto document = Document("untouched");
        DWORD value = 0;
        EXPECT_FALSE(document->GetDword(u"x", value));
    }
    EXPECT_FALSE(std::filesystem::exists(Native("untouched.xml")));

    // A save does not make missing folders. The value is taken, Flush fails, and the reason is
    // left in the report of the document key.
    auto document = Document("missing-folder/doc");
    ASSERT_TRUE(document->SetDword(u"x", 1));
    EXPECT_FALSE(document->Flush());
    EXPECT_NE(document->GetLastErrorParams().GetCode(), 0u);
}

}  // namespace
