// The settings export and import when something is wrong: a missing key, folder or file, a
// document that is damaged, hostile or cannot be saved, and install folders that differ.
// Nothing the import replaces is lost, and every failure says why.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "profile/tests/transfer_test_support.h"

using namespace platform;
using namespace transfer_test;

namespace {

// The smallest catalogue that can show a change: one DWORD, which the tests read back to see
// whether an import took effect.
const std::vector<CatalogueValue> kOneValue = {{u"Global", u"Port", YProfileValueDword}};

std::string Repeated(const std::string& text, int count) {
    std::string repeated;
    for (int i = 0; i < count; ++i) {
        repeated += text;
    }
    return repeated;
}

// Exports read from live_, with port 22, and imports write to other_, with port 80. The documents
// written by hand carry 7, so the port found afterwards tells which source it came from.
class TransferFailureTest : public transfer_test::TransferTest {
protected:
    void SetUp() override {
        TransferTest::SetUp();
        SetPort(live_, 22);
        SetPort(other_, 80);
    }
    static void SetPort(YIniFileStoreFactory& factory, DWORD port) {
        YProfileStore store(&factory);
        YProfileKey global(store.GetRootKey(), u"Global");
        // ASSERT_TRUE returns from this helper only, not from the test that called it, and it
        // compiles here because the helper returns void.
        ASSERT_TRUE(global.SetDword(u"Port", port));
    }
    static DWORD Port(YIniFileStoreFactory& factory) {
        YProfileStore store(&factory);
        YProfileKey global(store.GetRootKey(), u"Global");
        // A missing value leaves 0, which is none of the ports the tests use, so a lost setting
        // cannot pass for a kept one.
        DWORD port = 0;
        global.GetDword(u"Port", port);
        return port;
    }
    static void SetInstallFolder(YIniFileStoreFactory& factory, const YUnicodeString& folder) {
        YProfileStore store(&factory);
        YProfileKey install(store.GetRootKey(), u"Install");
        // The value's name has a space here, while the documents below write the same setting as
        // the element MainDirectory.
        ASSERT_TRUE(install.SetString(u"Main Directory", folder));
    }
};

TEST_F(TransferFailureTest, AnExportThatCannotStartLeavesTheOldDocument) {
    CatalogueTransfer transfer(&live_, kOneValue);
    ASSERT_TRUE(Export(transfer, "out/cfg"));
    const std::string first = ReadBytes("out/cfg.xml");
    ASSERT_TRUE(Export(transfer, "out/cfg"));
    // A second export to the same name keeps the previous document as .bak.
    EXPECT_EQ(ReadBytes("out/cfg.bak"), first);

    // The key's folder and its .ini file both go, so that nothing of "Global" is left to be read.
    std::filesystem::remove_all(Native("config/Global"));
    std::filesystem::remove(Native("config/Global.ini"));
    EXPECT_FALSE(Export(transfer, "out/cfg"));
    EXPECT_EQ(report_.GetCode(), YRK_E_EXPORT_INVALID_CONFIG);
    EXPECT_EQ(Utf8(report_.GetInserts()[0]), "Global");
    EXPECT_EQ(ReadBytes("out/cfg.xml"), first);

    // The key is made again first, so that the missing folder is the only reason left for the next
    // failure.
    SetPort(live_, 22);
    EXPECT_FALSE(Export(transfer, "missing/cfg"));
    EXPECT_EQ(report_.GetCode(), YRK_E_EXPORT_INVALID_PATH);
    EXPECT_EQ(Published(202),
              (std::vector<DWORD>{YRK_E_EXPORT_INVALID_CONFIG, YRK_E_EXPORT_INVALID_PATH}));
}

TEST_F(TransferFailureTest, ADocumentThatCannotBeSavedFailsTheExport) {
    CatalogueTransfer transfer(&live_, kOneValue);
    // The hook removes the folder while the export is running, so the path is there when the
    // export is called and gone when the document is saved. The error is the same as for a folder
    // missing from the start.
    transfer.duringExport = [this] { std::filesystem::remove_all(Native("out")); };
    EXPECT_FALSE(Export(transfer, "out/cfg"));
    EXPECT_EQ(report_.GetCode(), YRK_E_EXPORT_INVALID_PATH);
    EXPECT_FALSE(std::filesystem::exists(Native("out/cfg.xml")));
}

TEST_F(TransferFailureTest, ADamagedOrHostileDocumentChangesNothing) {
    CatalogueTransfer exporter(&live_, kOneValue);
    ASSERT_TRUE(Export(exporter, "out/good"));
    const std::string good = ReadBytes("out/good.xml");
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Most cases hold a well-formed Global/Port entry or expand to one, so accepting them would
    // alter the store. In the entity case b is six times a, 60 characters. The nesting case goes
    // 100000 elements deep, enough to exhaust the stack of a parser that recurses per level, and
    // the text node is 100 shifted left by 20, or 104857600 bytes.
    const Case cases[] = {
        {"cut short", good.substr(0, good.size() / 2)},
        {"entity expansion",
         "<!DOCTYPE Ondrel [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">]>"
         "<Ondrel><Global Type=\"subkey\"><Port Type=\"dword\">&b;</Port></Global></Ondrel>"},
        {"external entity", "<!DOCTYPE Ondrel [<!ENTITY x SYSTEM \"file://" +
                                Native("config/Global.ini") + "\">]><Ondrel>&x;</Ondrel>"},
        {"network DTD",
         "<!DOCTYPE Ondrel SYSTEM \"http://192.0.2.1/ondrel.dtd\"><Ondrel><Global "
         "Type=\"subkey\"><Port Type=\"dword\">7</Port></Global></Ondrel>"},
        {"deep nesting",
         "<Ondrel>" + Repeated("<a>", 100000) + Repeated("</a>", 100000) + "</Ondrel>"},
        {"100 MB text node", "<Ondrel><Global Type=\"subkey\"><Port Type=\"string\">" +
                                 std::string(100u << 20, 'x') + "</Port></Global></Ondrel>"},
        {"another program's root", "<Other><Global Type=\"subkey\"/></Other>"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes("out/bad.xml", c.bytes);
        CatalogueTransfer importer(&other_, kOneValue);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(Import(importer, "out/bad.xml"));
        // The limit covers the whole import, the huge text node included, and also catches a
        // parser that waits for the network.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        EXPECT_EQ(report_.GetCode(), YRK_E_XML_PARSE_FAILED);
        EXPECT_EQ(Utf8(report_.GetInserts()[0]), Native("out/bad.xml"));
        // PrepareLog is the sole step reached: the document is refused before any step that
        // touches the store. The importer is new in each pass, so its calls are from this document
        // alone.
        EXPECT_EQ(importer.calls, std::vector<std::string>{"PrepareLog"});
        EXPECT_EQ(Port(other_), 80u);
    }
    EXPECT_EQ(ReadBytes("out/good.xml"), good);
}

TEST_F(TransferFailureTest, AMissingDocumentIsNamedEvenWhenThePathExists) {
    WriteBytes("out/cfg.txt", "not a document");
    CatalogueTransfer importer(&other_, kOneValue);
    EXPECT_FALSE(Import(importer, "out/cfg.txt"));
    EXPECT_EQ(report_.GetCode(), YRK_E_IMPORT_INVALID_FILENAME);
    // The given extension is replaced, so cfg.txt is looked up as cfg.xml, and the report names
    // the file that was looked for and not the one that exists.
    EXPECT_EQ(Utf8(report_.GetInserts()[0]), Native("out/cfg.xml"));
    // A folder that has the right name does not count as a document.
    std::filesystem::create_directory(Native("out/folder.xml"));
    EXPECT_FALSE(Import(importer, "out/folder"));
    EXPECT_EQ(report_.GetCode(), YRK_E_IMPORT_INVALID_FILENAME);
}

TEST_F(TransferFailureTest, TheRecordedInstallFolderMustMatchUnlessATargetIsGiven) {
    std::filesystem::create_directory(Native("install"));
    std::filesystem::create_directory(Native("target"));
    SetInstallFolder(other_, Path("install"));
    struct Case {
        const char* what;
        std::string install;  // the document's Install sub-key, "-" for none
        bool withTarget;
        DWORD code;
    };
    // Code 0 means the import succeeds. Without a target, a recorded folder must equal the store's
    // own, and none or an empty one passes. With a target, any recorded folder will do but there
    // must be one: "/elsewhere/ondrel" fails with a mismatch alone and passes with a target, while
    // an empty entry does the reverse.
    const Case cases[] = {
        {"no install, no target", "-", false, 0},
        {"no install, a target", "-", true, YRK_E_IMPORT_NO_INSTALL_DIRECTORY},
        {"empty, no target", "", false, 0},
        {"empty, a target", "", true, YRK_E_IMPORT_NO_INSTALL_DIRECTORY},
        {"the same, no target", Native("install"), false, 0},
        {"the same, a target", Native("install"), true, 0},
        {"another, no target", "/elsewhere/ondrel", false, YRK_E_IMPORT_INSTALL_DIRECTORY_MISMATCH},
        {"another, a target", "/elsewhere/ondrel", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string document =
            "<Ondrel><Global Type=\"subkey\"><Port Type=\"dword\">7</Port>"
            "</Global>";
        if (c.install != "-") {
            document += "<Install Type=\"subkey\"><MainDirectory Type=\"string\">" + c.install +
                        "</MainDirectory></Install>";
        }
        WriteBytes("out/doc.xml", document + "</Ondrel>");
        // A case that succeeded has left 7 behind, so the port goes back to 80; otherwise a
        // refused import after it would seem to have written.
        SetPort(other_, 80);
        router_.seen.clear();
        forwarding_.seen.clear();
        CatalogueTransfer importer(&other_, kOneValue);
        EXPECT_EQ(Import(importer, "out/doc.xml", c.withTarget ? "target" : ""), c.code == 0);
        EXPECT_EQ(report_.GetCode(), c.code);
        EXPECT_EQ(Port(other_), c.code == 0 ? 7u : 80u);
        // The install-folder errors reach only the caller's report.
        EXPECT_TRUE(Published(202).empty());
    }
}

}  // namespace
