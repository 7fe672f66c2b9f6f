// The settings export and import: a round trip between two configuration folders, the
// file names, the failures that stop an operation, the install-folder check and the data
// files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "profile/tests/transfer_test_support.h"
#include "profile/xml_file_entries.h"

using namespace platform;
using namespace transfer_test;

namespace {

// Carries the values listed here from the live INI folder through an XML document into the other
// folder, and compares both folders value by value. FillLive has to run before the export, and
// ExpectSameValues after the import. The hooks recorded by CatalogueTransfer show the order of an
// operation, and the log test reads the file each operation leaves beside its document. File
// naming, relocation and folder normalizing are plain functions, tested on their own without a
// transfer.
const std::vector<CatalogueValue> kCatalogue = {
    {u"Global", u"Send Chat to All Tabs", YProfileValueDword},
    {u"Global", u"Default Font", YProfileValueString},
    {u"Global", u"Empty Text", YProfileValueString},
    {u"Global", u"Saved Password", YProfileValueString},
    {u"Global", u"Window Placement", YProfileValueBinary},
    {u"Global", u"No Bytes", YProfileValueBinary},
    {u"Global", u"Recent Hosts", YProfileValueMultiString},
    {u"Sessions\\Folder A\\Session 1", u"Hostname", YProfileValueString},
    {u"Sessions\\Folder A\\Session 1", u"Port", YProfileValueDword},
    {u"Sessions\\2nd Session", u"Port", YProfileValueDword},
};

class TransferRoundTripTest : public transfer_test::TransferTest {
protected:
    // Every entry of kCatalogue needs a value here. The transfer hooks ignore a failed CopyValue,
    // so an entry left out would pass through export and import unnoticed and fail only in
    // ExpectSameValues, which asserts that both folders can read it.
    void FillLive() {
        YProfileStore store(&live_);
        YProfileKey global(store.GetRootKey(), u"Global");
        ASSERT_TRUE(global.SetDword(u"Send Chat to All Tabs", 1));
        ASSERT_TRUE(global.SetString(u"Default Font", u"Courier New <10> & \"bold\""));
        ASSERT_TRUE(global.SetString(u"Empty Text", u""));
        // A secret in its sealed stored form travels as it is stored.
        ASSERT_TRUE(global.SetString(u"Saved Password", u"CAPI:AQAAANCMnd8BFdERjHoAwE/Cl+s="));
        BYTE placement[44];
        for (int i = 0; i < 44; ++i) {
            // The cast wraps modulo 256, so the bytes also cover the upper half of the range:
            // index 36 gives 252 and index 37 gives 259, stored as 3.
            placement[i] = static_cast<BYTE>(i * 7);
        }
        ASSERT_TRUE(global.SetBinary(u"Window Placement", placement, sizeof(placement)));
        ASSERT_TRUE(global.SetBinary(u"No Bytes", placement, 0));
        YStringArray hosts;
        hosts.Add(u"host-1");
        // An empty item between two others must keep its place, and must not be taken for the end
        // of the list.
        hosts.Add(u"");
        hosts.Add(u"h\u00f6st 3");
        ASSERT_TRUE(global.SetMultiString(u"Recent Hosts", hosts));
        YProfileKey first(store.GetRootKey(), u"Sessions\\Folder A\\Session 1");
        ASSERT_TRUE(first.SetString(u"Hostname", u"example.org"));
        ASSERT_TRUE(first.SetDword(u"Port", 22));
        YProfileKey second(store.GetRootKey(), u"Sessions\\2nd Session");
        ASSERT_TRUE(second.SetDword(u"Port", 0xFFFFFFFF));
    }

    // Every catalogue value reads the same from both folders.
    void ExpectSameValues() {
        YProfileStore from(&live_);
        YProfileStore to(&other_);
        for (const CatalogueValue& value : kCatalogue) {
            SCOPED_TRACE(CaseName(value));
            YProfileKey a(from.GetRootKey(), ToYUnicodeString(value.keyPath));
            YProfileKey b(to.GetRootKey(), ToYUnicodeString(value.keyPath));
            const YUnicodeString name(value.name.c_str());
            // The two sides start with different contents, so reads that succeed without filling
            // their outputs do not compare as equal.
            DWORD numberA = 1;
            DWORD numberB = 2;
            YUnicodeString textA;
            YUnicodeString textB(u"x");
            YStringArray listA;
            YStringArray listB;
            BYTE bytesA[64] = {};
            BYTE bytesB[64] = {1};
            // The size goes in as the buffer's capacity and comes back as the value's length. The
            // 64 bytes are enough for the 44 of Window Placement; a longer binary value in
            // kCatalogue needs larger buffers.
            DWORD sizeA = sizeof(bytesA);
            DWORD sizeB = sizeof(bytesB);
            switch (value.kind) {
                case YProfileValueDword:
                    ASSERT_TRUE(a.GetDword(name, numberA) && b.GetDword(name, numberB));
                    EXPECT_EQ(numberA, numberB);
                    break;
                case YProfileValueString:
                    ASSERT_TRUE(a.GetString(name, textA) && b.GetString(name, textB));
                    EXPECT_EQ(textA, textB);
                    break;
                case YProfileValueBinary:
                    ASSERT_TRUE(a.GetBinary(name, bytesA, sizeA) &&
                                b.GetBinary(name, bytesB, sizeB));
                    ASSERT_EQ(sizeA, sizeB);
                    EXPECT_EQ(std::string(bytesA, bytesA + sizeA),
                              std::string(bytesB, bytesB + sizeB));
                    break;
                default:
                    ASSERT_TRUE(a.GetMultiString(name, listA) && b.GetMultiString(name, listB));
                    ASSERT_EQ(listA.GetSize(), listB.GetSize());
                    for (int i = 0; i < listA.GetSize(); ++i) {
                        EXPECT_EQ(listA[i], listB[i]);
                    }
            }
        }
    }

    static std::string CaseName(const CatalogueValue& value) {
        return Utf8(ToYUnicodeString(value.keyPath)) + " " + Utf8(ToYUnicodeString(value.name));
    }
};

TEST_F(TransferRoundTripTest, ExportsAndImportsEveryValueIntoAnEmptyFolder) {
    FillLive();
    CatalogueTransfer exporter(&live_, kCatalogue);
    // With this set, BeginTransfer answers true, which is what makes ExportExtra and EndTransfer
    // appear in the calls below.
    exporter.extra = true;
    ASSERT_TRUE(Export(exporter, "out/cfg.txt")) << Utf8(report_.GetText());
    EXPECT_EQ(exporter.calls,
              (std::vector<std::string>{"PrepareLog", "BeginTransfer", "ExportSettings",
                                        "ExportExtra", "EndTransfer"}));
    EXPECT_TRUE(xml_store_test::WellFormed(Native("out/cfg.xml")));
    const std::string document = ReadBytes("out/cfg.xml");
    EXPECT_NE(document.find("<SendChattoAllTabs Type=\"dword\">1</SendChattoAllTabs>"),
              std::string::npos);
    // An XML name cannot start with a digit, so 2nd Session gets a leading underscore besides
    // losing its blank.
    EXPECT_NE(document.find("<_2ndSession Type=\"subkey\">"), std::string::npos);
    // FillLive stores no Main Directory, yet the export still writes the element, with empty text.
    EXPECT_NE(document.find("<Install Type=\"subkey\">\r\n    <MainDirectory Type=\"string\">"
                            "</MainDirectory>"),
              std::string::npos);

    CatalogueTransfer importer(&other_, kCatalogue);
    ASSERT_TRUE(Import(importer, "out/cfg.xml")) << Utf8(report_.GetText());
    // This importer leaves extra false, so BeginTransfer would not be recorded even if called,
    // while the absence of ImportExtra and EndTransfer does show that they were not run.
    EXPECT_EQ(importer.calls,
              (std::vector<std::string>{"PrepareLog", "ImportSettings", "OnSettingsImported"}));
    ExpectSameValues();
}

TEST_F(TransferRoundTripTest, LogsEachOperationUntilItIsComplete) {
    FillLive();
    {
        CatalogueTransfer transfer(&live_, kCatalogue);
        ASSERT_TRUE(Export(transfer, "out/cfg"));
        // The same object runs a second operation, which logs to a file named after its own
        // document, although that document does not exist.
        ASSERT_FALSE(Import(transfer, "out/missing"));
    }
    const std::string log = ReadBytes("out/cfg.log");
    EXPECT_NE(log.find("info,Starting export from Global to "), std::string::npos) << log;
    EXPECT_NE(log.find("info,Export from Global to " + Native("out/cfg.xml") + " complete"),
              std::string::npos)
        << log;
    const std::string failed = ReadBytes("out/missing.log");
    EXPECT_NE(failed.find("err,Invalid filename specified for import: "), std::string::npos);
    // A failed import also closes its log with the complete line. The searched text has 9
    // characters, and the remaining 2 of the 11 are the line end after it.
    EXPECT_EQ(failed.rfind(" complete"), failed.size() - 11) << failed;
    EXPECT_EQ(Published(202), (std::vector<DWORD>{YRK_E_IMPORT_INVALID_FILENAME}));
}

TEST(TransferFileNamesTest, DropTheExtensionAndKeepTheFolder) {
    struct Case {
        std::u16string path;
        std::u16string document;
        std::u16string backup;
        std::u16string log;
    };
    // A bare name gets the current folder in front, and a file in the root keeps its single slash.
    const Case cases[] = {
        {u"/out/cfg", u"/out/cfg.xml", u"/out/cfg.bak", u"/out/cfg.log"},
        {u"/x/settings.txt", u"/x/settings.xml", u"/x/settings.bak", u"/x/settings.log"},
        {u"cfg", u"./cfg.xml", u"./cfg.bak", u"./cfg.log"},
        {u"/cfg.xml", u"/cfg.xml", u"/cfg.bak", u"/cfg.log"},
    };
    for (const Case& c : cases) {
        const YTransferFileNames names = MakeTransferFileNames(ToYUnicodeString(c.path));
        EXPECT_EQ(names.document, c.document.c_str());
        EXPECT_EQ(names.backup, c.backup.c_str());
        EXPECT_EQ(names.log, c.log.c_str());
    }
}

TEST(TransferPathsTest, RelocatesOnlyLocationsBelowTheOldFolder) {
    struct Case {
        const char16_t* location;
        const char16_t* relocated;
    };
    // Letter case is ignored when the old folder is matched, but the match must end at a
    // separator: ondrel2 shares the prefix and is still another folder. The old folder itself is
    // not below itself. Whatever does not match comes back unchanged.
    const Case cases[] = {
        {u"/opt/ondrel/keys/map.txt", u"/srv/new/keys/map.txt"},
        {u"/OPT/Ondrel/map.txt", u"/srv/new/map.txt"},
        {u"/opt/ondrel", u"/opt/ondrel"},
        {u"/opt/ondrel2/map.txt", u"/opt/ondrel2/map.txt"},
        {u"/elsewhere/map.txt", u"/elsewhere/map.txt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RelocatePath(u"/opt/ondrel", u"/srv/new", c.location), c.relocated);
    }
    // An empty old folder would be a prefix of every path, so it must match none.
    EXPECT_EQ(RelocatePath(u"", u"/srv/new", u"/opt/x"), u"/opt/x");
}

class TransferNormalizeTest : public TempFolderTest {};

TEST_F(TransferNormalizeTest, KeepsTheMissingPartBelowTheLongestExistingFolder) {
    std::filesystem::create_directories(Native("a/b"));
    EXPECT_EQ(Utf8(NormalizeFolderPath(Path("a/./b/../b"))), Native("a/b"));
    // Here a/b is the longest part that exists, and missing/deeper is appended to it unresolved.
    EXPECT_EQ(Utf8(NormalizeFolderPath(Path("a/b/missing/deeper"))), Native("a/b/missing/deeper"));
    EXPECT_EQ(NormalizeFolderPath(u""), u"");
    // A relative path with no existing folder in it stays as it is.
    EXPECT_EQ(NormalizeFolderPath(u"relative-missing"), u"relative-missing");
}

}  // namespace
