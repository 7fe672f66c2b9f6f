// The built-in key maps as ".key" files, compared with reviewed copies in
// fixtures/keymaps/ (ONDREL_UPDATE_FIXTURES=1 writes them anew), and each read back from
// its file entry for entry.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "foundation/report.h"
#include "foundation/tests/temp_folder_fixture.h"
#include "linkdesk/keymap/keymap.h"

namespace {

// Guards the built-in key maps against unintended change and checks that saving and loading lose
// nothing. Each map is saved to a temporary folder, its bytes are compared with the stored
// fixture, and the same temporary file is then loaded into a fresh map and compared index by
// index.
std::filesystem::path KeymapGoldenPath(const std::string& name) {
    return std::filesystem::path(ONDREL_TEST_SOURCE_DIR) / "fixtures" / "keymaps" / (name + ".key");
}

class KeymapGoldenTest : public TempFolderTest {
protected:
    std::u16string KeymapTempPath(const std::string& name) const {
        const YUnicodeString path = Path(name);
        return ToU16String(path);
    }
};

TEST_F(KeymapGoldenTest, BuiltinMapsMatchTheirReviewedFilesAndReadBack) {
    const struct {
        std::string name;
        std::function<void(Keymap&)> load;
    } maps[] = {
        {"Default", [](Keymap& map) { map.LoadDefault(); }},
        {"VT100", [](Keymap& map) { map.LoadVT100(false, true); }},
        {"VT220", [](Keymap& map) { map.LoadVT220(false); }},
        {"Linux", [](Keymap& map) { map.LoadLinux(false); }},
        {"SCOANSI", [](Keymap& map) { map.LoadSCOANSI(false); }},
        {"Wyse50", [](Keymap& map) { map.LoadWyse50(false); }},
        {"Xterm", [](Keymap& map) { map.LoadXterm(false); }},
        {"Orbisk", [](Keymap& map) { map.LoadOrbisk(); }},
    };
    // Only the presence of the variable counts; a value of 0 also turns updating on.
    const bool update = std::getenv("ONDREL_UPDATE_FIXTURES") != nullptr;
    for (const auto& entry : maps) {
        SCOPED_TRACE(entry.name);
        Keymap map;
        entry.load(map);
        ASSERT_TRUE(map.Save(KeymapTempPath(entry.name + ".key"), true));
        const std::string written = ReadBytes(entry.name + ".key");
        if (update) {
            // The stream is a temporary, closed at the end of the statement, so the read below
            // sees the complete new file. Binary mode keeps the byte order mark and the CR LF line
            // ends as written.
            std::ofstream(KeymapGoldenPath(entry.name), std::ios::binary) << written;
        }
        std::ifstream in(KeymapGoldenPath(entry.name), std::ios::binary);
        ASSERT_TRUE(in) << KeymapGoldenPath(entry.name);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), written);

        Keymap read;
        YReportMessageParams report;
        ASSERT_TRUE(read.Load(KeymapTempPath(entry.name + ".key"), &report));
        EXPECT_EQ(report.GetCode(), 0u);
        // Compared without parents: the maps' own entries.
        const Keymap own(map);
        // Load gives the map a default parent, which would answer for an entry lost on the way and
        // hide the loss.
        const Keymap readOwn(read);
        for (int i = 0; i < IKeymap::kKeyCount; ++i) {
            ASSERT_EQ(readOwn.GetKeyCode(i), own.GetKeyCode(i)) << i;
            // Save leaves out indexes without a code, so a text there cannot be expected back.
            if (own.GetKeyCode(i) != 0) {
                ASSERT_EQ(readOwn.GetKeyValue(i), own.GetKeyValue(i)) << i;
            }
        }
    }
}

}  // namespace
