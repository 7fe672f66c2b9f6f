// Data files of the settings export and import: read into the document, written back
// below the target install folder with CR LF line ends, never over an existing file and
// never outside that folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "profile/tests/transfer_test_support.h"

using namespace platform;
using namespace transfer_test;

namespace {

// Sends data files through CatalogueTransfer with an empty catalogue, so no setting values mix
// into the checks. The fixture records install as the live main directory, and a file below it is
// expected at the same relative place below target. One test makes a full round trip, while the
// other two import handwritten documents. A missing or refused file still lets Export and Import
// return true and shows up as a code under topic 201, so the tests check codes and files besides
// the result.
const std::vector<CatalogueValue> kNoValues;

class TransferFilesTest : public transfer_test::TransferTest {
protected:
    void SetUp() override {
        TransferTest::SetUp();
        std::filesystem::create_directories(Native("install/keys"));
        std::filesystem::create_directory(Native("target"));
        YProfileStore store(&live_);
        YProfileKey install(store.GetRootKey(), u"Install");
        // The export puts this path into the document, where the import takes it as the old folder
        // that target replaces.
        ASSERT_TRUE(install.SetString(u"Main Directory", Path("install")));
        YProfileKey global(store.GetRootKey(), u"Global");
        ASSERT_TRUE(global.SetDword(u"Port", 1));
    }

    std::u16string FileEntry(const std::string& name, const std::string& kind,
                             const std::string& file) const {
        const std::string text = name + ";" + kind + ";" + Native(file);
        return platform::ToUtf16(text, platform::CP_UTF8);
    }
};

TEST_F(TransferFilesTest, MovesFilesToTheTargetFolderAndNeverOverwrites) {
    WriteBytes("install/keys/map.txt", "a\r\nb");
    // The explicit length is needed because the data starts with a NUL, where a plain literal
    // would end and leave the file empty.
    WriteBytes("install/data.bin", std::string("\0\x01\xff", 3));
    WriteBytes("install/escapes.txt", "\x1b[0m\n");
    CatalogueTransfer exporter(&live_, kNoValues);
    exporter.exportFiles = {FileEntry("Keymap", "text-file", "install/keys/map.txt"),
                            FileEntry("Data", "binary-file", "install/data.bin"),
                            FileEntry("Escapes", "text-file", "install/escapes.txt"),
                            FileEntry("Missing", "binary-file", "install/missing.bin")};
    ASSERT_TRUE(Export(exporter, "out/cfg")) << Utf8(report_.GetText());
    EXPECT_EQ(Published(201), std::vector<DWORD>{YRK_W_DATA_FILE_READ_FAILED});
    EXPECT_TRUE(xml_store_test::WellFormed(Native("out/cfg.xml")));
    // The document holds bare LF line ends, and the last line gains one it lacked in the file: a
    // CR LF b becomes a LF b LF. The import then turns both into CR LF.
    EXPECT_NE(ReadBytes("out/cfg.xml").find("<![CDATA[a\nb\n]]>"), std::string::npos);

    CatalogueTransfer importer(&other_, kNoValues);
    importer.importNames = {u"Keymap", u"Data", u"Escapes"};
    ASSERT_TRUE(Import(importer, "out/cfg", "target")) << Utf8(report_.GetText());
    EXPECT_EQ(ReadBytes("target/keys/map.txt"), "a\r\nb\r\n");
    EXPECT_EQ(ReadBytes("target/data.bin"), std::string("\0\x01\xff", 3));
    // A text a document cannot hold travelled as its bytes.
    EXPECT_EQ(ReadBytes("target/escapes.txt"), "\x1b[0m\n");
    EXPECT_EQ(std::count_if(importer.calls.begin(), importer.calls.end(),
                            [](const std::string& call) { return call.starts_with("OnFile"); }),
              3);

    WriteBytes("target/data.bin", "changed");
    // Drops the code that the export published above, so that only the second import counts.
    forwarding_.seen.clear();
    CatalogueTransfer again(&other_, kNoValues);
    again.importNames = {u"Data"};
    ASSERT_TRUE(Import(again, "out/cfg", "target"));
    EXPECT_EQ(Published(201), std::vector<DWORD>{YRK_W_DATA_FILE_EXISTS});
    EXPECT_EQ(ReadBytes("target/data.bin"), "changed");
}

TEST_F(TransferFilesTest, RefusesLocationsOutsideTheInstallFolder) {
    const std::string install = Native("install");
    // Only Good is a plain path below install. Up leaves the folder through its parent, Dot would
    // stay inside but is refused for its dot segment, Other lies beside install, and Relative does
    // not start from the install folder. Good must still arrive after these refusals.
    const std::string entries[] = {
        "<Up Type=\"text-file\" Location=\"" + install + "/../escaped.txt\"><![CDATA[x]]></Up>",
        "<Dot Type=\"text-file\" Location=\"" + install + "/./dot.txt\"><![CDATA[x]]></Dot>",
        "<Other Type=\"text-file\" Location=\"" + Native("elsewhere.txt") +
            "\"><![CDATA[x]]></Other>",
        "<Relative Type=\"text-file\" Location=\"relative.txt\"><![CDATA[x]]></Relative>",
        "<Good Type=\"text-file\" Location=\"" + install + "/sub/good.txt\"><![CDATA[x]]></Good>",
    };
    std::string document = "<Ondrel><Install Type=\"subkey\"><MainDirectory Type=\"string\">" +
                           install + "</MainDirectory></Install><Files Type=\"subkey\">";
    for (const std::string& entry : entries) {
        document += entry;
    }
    WriteBytes("out/hostile.xml", document + "</Files></Ondrel>");
    CatalogueTransfer importer(&other_, kNoValues);
    importer.importNames = {u"Up", u"Dot", u"Other", u"Relative", u"Good"};
    ASSERT_TRUE(Import(importer, "out/hostile", "target"));
    // The parentheses matter: they make four copies of the code, whereas braces would make a list
    // of two numbers.
    EXPECT_EQ(Published(201), std::vector<DWORD>(4, YRK_W_DATA_FILE_CREATE_FAILED));
    EXPECT_EQ(ReadBytes("target/sub/good.txt"), "x");
    // install and target are siblings, so the climb leads to this same place whether the location
    // is relocated first or not.
    EXPECT_FALSE(std::filesystem::exists(Native("escaped.txt")));
    EXPECT_FALSE(std::filesystem::exists(Native("elsewhere.txt")));
    EXPECT_FALSE(std::filesystem::exists(Native("target/dot.txt")));

    // Without an install folder no location is trusted.
    forwarding_.seen.clear();
    // This document has no Install key, and the import below gets no target folder. The folder of
    // plain.bin does exist, so a missing folder cannot be the cause of the refusal.
    WriteBytes("out/plain.xml",
               "<Ondrel><Files Type=\"subkey\"><Good Type=\"binary-file\" Location=\"" +
                   Native("target/plain.bin") + "\">eA==\n</Good></Files></Ondrel>");
    CatalogueTransfer plain(&other_, kNoValues);
    plain.importNames = {u"Good"};
    ASSERT_TRUE(Import(plain, "out/plain"));
    EXPECT_EQ(Published(201), std::vector<DWORD>{YRK_W_DATA_FILE_CREATE_FAILED});
    EXPECT_FALSE(std::filesystem::exists(Native("target/plain.bin")));
}

TEST_F(TransferFilesTest, ALinkPlantedAsAFolderBelowTheTargetLeadsNowhere) {
    // The locations are below the target, but a folder on the way is a link out of it.
    std::filesystem::create_directories(Native("outside"));
    // The folder real must exist before a link can be made inside it. One link sits directly below
    // target and the other a level deeper, so looking at only the first folder of a path is not
    // enough.
    std::filesystem::create_directories(Native("target/real"));
    std::filesystem::create_directory_symlink(Native("outside"), Native("target/linked"));
    std::filesystem::create_directory_symlink(Native("outside"), Native("target/real/deeper"));
    const std::string install = Native("install");
    const char* names[] = {"Linked", "Deeper", "Made"};
    // As text, all three paths lie below install without dot segments, so refusing the first two
    // depends on the folders on disk. Each location belongs to the name at the same index.
    const std::string locations[] = {install + "/linked/planted.txt",
                                     install + "/real/deeper/planted.txt",
                                     install + "/real/new/made.txt"};
    std::string document = "<Ondrel><Install Type=\"subkey\"><MainDirectory Type=\"string\">" +
                           install + "</MainDirectory></Install><Files Type=\"subkey\">";
    for (int i = 0; i < 3; ++i) {
        document += std::string("<") + names[i] + " Type=\"text-file\" Location=\"" + locations[i] +
                    "\"><![CDATA[x]]></" + names[i] + ">";
    }
    WriteBytes("out/planted.xml", document + "</Files></Ondrel>");
    CatalogueTransfer importer(&other_, kNoValues);
    importer.importNames = {u"Linked", u"Deeper", u"Made"};
    ASSERT_TRUE(Import(importer, "out/planted", "target"));
    EXPECT_EQ(Published(201), std::vector<DWORD>(2, YRK_W_DATA_FILE_CREATE_FAILED));
    EXPECT_TRUE(std::filesystem::is_empty(Native("outside")));
    EXPECT_EQ(ReadBytes("target/real/new/made.txt"), "x");
}

}  // namespace
