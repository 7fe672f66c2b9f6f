// Data-file entries of export documents: their text and Base64 forms, reading them back,
// and what a damaged or foreign document does.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "foundation/basic_buffer.h"
#include "foundation/messages.h"
#include "profile/tests/xml_store_test_support.h"
#include "profile/xml_file_entries.h"

using namespace platform;
using namespace xml_store_test;

namespace {

// Entries travel from memory into export.xml through SaveFileEntries and back through
// LoadFileEntries, and the tests look at both the bytes of the document and the entries that
// return. Small builders make binary and text entries, and their counterparts turn loaded buffers
// back into strings for comparison. The fixture keeps the code of the last save and the entries of
// the last load, so each check belongs to the call just before it. Some tests write the document
// by hand instead, to see what the reader or writer makes of it.
YXmlFileKey::FileInfo BinaryEntry(const char16_t* name, const std::string& bytes) {
    YXmlFileKey::FileInfo entry;
    entry.name = name;
    entry.location = u"/opt/ondrel/data.bin";
    entry.data = YUnknownPointer<IBuffer>(
        new YBasicBuffer(bytes.data(), static_cast<DWORD>(bytes.size()), false), true);
    return entry;
}

// The buffer holds UTF-16 without a terminator, so its length in bytes is twice the number of
// characters. The default encoding 2 is the one the document names "utf-8".
YXmlFileKey::FileInfo TextEntry(const char16_t* name, const std::u16string& text,
                                DWORD encoding = 2) {
    YXmlFileKey::FileInfo entry;
    entry.name = name;
    entry.location = u"/opt/ondrel/keys.txt";
    entry.text = true;
    entry.encoding = encoding;
    entry.data = YUnknownPointer<IBuffer>(
        new YBasicBuffer(text.data(), static_cast<DWORD>(text.size() * 2), false), true);
    return entry;
}

std::string EntryBytes(const YXmlFileKey::FileInfo& entry) {
    return std::string(reinterpret_cast<const char*>(entry.data->GetData()),
                       entry.data->GetLength());
}

// Reverses TextEntry: the buffer counts bytes, so u"a\nb\n" comes back from 8 bytes as 4
// characters.
std::u16string EntryText(const YXmlFileKey::FileInfo& entry) {
    return std::u16string(reinterpret_cast<const char16_t*>(entry.data->GetData()),
                          entry.data->GetLength() / 2);
}

class XmlFileEntriesTest : public XmlStoreTest {
protected:
    YUnicodeString DocumentPath() const { return U(Native("export.xml")); }

    bool Save(const YXmlFileKey::FileInfoList& entries) {
        YReportMessageParams report;
        const bool saved =
            SaveFileEntries(entries, u"Ondrel", u"6.0", u"Files", DocumentPath(), report);
        // The report itself ends with this call; only its code outlives it for the test to check.
        report_ = report.GetCode();
        return saved;
    }

    // The entries of those names, read into `loaded_`.
    int Load(std::initializer_list<const char16_t*> names) {
        YStringArray list;
        for (const char16_t* name : names) {
            list.Add(name);
        }
        // Emptied first, so the count returned below is that of this load alone.
        loaded_.RemoveAll();
        YReportMessageParams report;
        // Loading succeeds even when no name matches. What was found shows only in the count,
        // which is why a test can expect 0 from here.
        EXPECT_TRUE(
            LoadFileEntries(list, loaded_, u"Ondrel", u"6.0", u"Files", DocumentPath(), report));
        return loaded_.GetSize();
    }

    // What coreutils' base64 makes of the bytes in lines of 68 characters.
    std::string CoreutilsBase64(const std::string& bytes) {
        WriteBytes("raw.bin", bytes);
        std::string command = "base64 -w 68 '" + Native("raw.bin") + "'";
        std::string out;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[256];
            std::size_t count = 0;
            // The output can be longer than the buffer and hold line breaks, so it is gathered by
            // count until a read gives nothing.
            while ((count = fread(buffer, 1, sizeof(buffer), pipe)) > 0) {
                out.append(buffer, count);
            }
            pclose(pipe);
        }
        return out;
    }

    DWORD report_ = 0;
    YXmlFileKey::FileInfoList loaded_{3, 2, 0};
};

TEST_F(XmlFileEntriesTest, BinaryEntriesAreBase64LinesOf68Characters) {
    // The sizes stand around the line length: 51 bytes make exactly 68 characters, 52 start a
    // second line of 4 with padding, and 200 make 268 characters, three full lines and one of 64.
    // 0 and 3 are the empty entry and one unpadded group.
    for (const std::size_t size :
         {std::size_t{0}, std::size_t{3}, std::size_t{51}, std::size_t{52}, std::size_t{200}}) {
        SCOPED_TRACE(size);
        // Each size starts without a document, so the entry found below cannot come from the pass
        // before.
        std::filesystem::remove(Native("export.xml"));
        std::string bytes;
        for (std::size_t i = 0; i < size; ++i) {
            // The factor 37 is odd, so the 200 bytes of the longest entry all differ. One of them
            // is zero (i = 145: 5376 = 21 * 256), which shows that data does not end at a zero
            // byte.
            bytes += static_cast<char>(i * 37 + 11);
        }
        YXmlFileKey::FileInfoList entries;
        entries.Add(BinaryEntry(u"Data", bytes));
        ASSERT_TRUE(Save(entries));
        const std::string document = ReadBytes("export.xml");
        // base64 prints nothing for empty input, while the document holds a single line break for
        // an empty entry.
        const std::string expected = size == 0 ? "\n" : CoreutilsBase64(bytes);
        EXPECT_NE(document.find("<Data Type=\"binary-file\" Location=\"/opt/ondrel/data.bin\">" +
                                expected + "</Data>"),
                  std::string::npos)
            << document;
        // Saved as "Data" and asked for as "data": case does not matter, and the loaded entry
        // bears the name that was asked for.
        ASSERT_EQ(Load({u"data"}), 1);
        EXPECT_EQ(loaded_[0].name, u"data");
        EXPECT_FALSE(loaded_[0].text);
        EXPECT_EQ(EntryBytes(loaded_[0]), bytes);
    }
}

TEST_F(XmlFileEntriesTest, TextEntriesRoundTripExactly) {
    YXmlFileKey::FileInfoList entries;
    entries.Add(TextEntry(u"Keys", u"a\nb\n"));
    // "]]>" ends a CDATA section, so this text cannot stand in one unchanged. The same name is
    // used twice on purpose: both entries must be kept, in order.
    entries.Add(TextEntry(u"Keys", u"x]]>y]]>", 3));
    entries.Add(TextEntry(u"Other", u""));
    ASSERT_TRUE(Save(entries));
    EXPECT_NE(ReadBytes("export.xml")
                  .find("<Keys Type=\"text-file\" Location=\"/opt/ondrel/keys.txt\" "
                        "Encoding=\"utf-8\"><![CDATA[a\nb\n]]></Keys>"),
              std::string::npos);
    EXPECT_TRUE(WellFormed(Native("export.xml")));

    // Two entries for Keys and one for Other make 3. A name without an element adds nothing and is
    // no error.
    ASSERT_EQ(Load({u"Keys", u"Other", u"Missing"}), 3);
    EXPECT_EQ(EntryText(loaded_[0]), u"a\nb\n");
    EXPECT_EQ(loaded_[0].encoding, 2u);
    EXPECT_EQ(EntryText(loaded_[1]), u"x]]>y]]>");
    EXPECT_EQ(loaded_[1].encoding, 3u);
    EXPECT_EQ(loaded_[2].name, u"Other");
    EXPECT_EQ(EntryText(loaded_[2]), u"");
}

TEST_F(XmlFileEntriesTest, ReadsDamagedEntriesAsTheyCanBe) {
    WriteBytes("export.xml",
               "<Ondrel><Files Type=\"subkey\">"
               "<Keys Type=\"text-file\" Location=\"/a\"/>"
               "<Keys Type=\"text-file\" Location=\"/b\" Encoding=\"latin-1\"><![CDATA[b]]></Keys>"
               "<Keys Type=\"text-file\"><![CDATA[c]]></Keys>"
               "<Keys Type=\"other-file\" Location=\"/d\">ZA==\n</Keys>"
               "<Keys Type=\"binary-file\" Location=\"/e\">Z*A=\n=</Keys>"
               "</Files></Ondrel>");
    // The element without content gives no entry, while an unknown encoding name or a missing one
    // falls back to 1 and a missing location to an empty string.
    ASSERT_EQ(Load({u"Keys"}), 3);
    EXPECT_EQ(loaded_[0].location, u"/b");
    EXPECT_EQ(loaded_[0].encoding, 1u);
    EXPECT_EQ(loaded_[1].location, u"");
    EXPECT_EQ(loaded_[1].encoding, 1u);
    // In Base64 Z is 25 and A is 0, so "ZA==" carries the bits 01100100, which is 0x64 or "d".
    EXPECT_EQ(EntryBytes(loaded_[2]), "d");
}

TEST_F(XmlFileEntriesTest, RefusesWhatItCannotWriteAndSaysWhy) {
    YXmlFileKey::FileInfoList entries;
    entries.Add(TextEntry(u"Escapes", u"\x1b[0m"));
    entries.Add(BinaryEntry(u"Kept", "k"));
    // XML 1.0 has no way to hold U+001B. The entry with it is left out, but the save succeeds and
    // the other entry is written.
    ASSERT_TRUE(Save(entries));
    EXPECT_EQ(Load({u"Escapes"}), 0);
    EXPECT_EQ(Load({u"Kept"}), 1);

    // A document with another root element belongs to something else, so the save fails and must
    // leave its bytes alone.
    WriteBytes("export.xml", "<Foo/>");
    EXPECT_FALSE(Save(entries));
    EXPECT_EQ(report_, YRK_E_XML_PARSE_FAILED);
    EXPECT_EQ(ReadBytes("export.xml"), "<Foo/>");

    std::filesystem::remove(Native("export.xml"));
    // A folder in the place of the file makes the save fail whatever the user's rights are. Only a
    // code other than 0 is asked for, not a certain one.
    std::filesystem::create_directory(Native("export.xml"));
    EXPECT_FALSE(Save(entries));
    EXPECT_NE(report_, 0u);
}

}  // namespace
