// Key-map files: the reader's lines, errors and limits as one table, the writer's line
// forms, and texts that must survive a save and a load.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/report.h"
#include "foundation/tests/temp_folder_fixture.h"
#include "linkdesk/keymap/keymap.h"
#include "linkdesk/messages.h"
#include "platform/file_replace.h"

namespace {

constexpr int KeymapN = 0;
constexpr int KeymapE = IKeymap::kExtended;
constexpr int KeymapC = IKeymap::kCtrl;
constexpr int KeymapS = IKeymap::kShift;
constexpr int KeymapA = IKeymap::kAlt;
constexpr int KeymapVkF1 = 0x70;

struct KeymapExpectedEntry {
    int keyIndex;
    int code;
    std::u16string text;
};

class KeymapFileTest : public TempFolderTest {
protected:
    // Writes the bytes as a file and loads it into `map_`.
    bool LoadBytes(const std::string& bytes) {
        WriteBytes("map.key", bytes);
        return map_.Load(KeymapFilePath("map.key"), &report_);
    }
    std::u16string KeymapFilePath(const std::string& name) const {
        const YUnicodeString path = Path(name);
        return ToU16String(path);
    }
    // The second insert of the report: the error lines.
    std::u16string ErrorLines() const {
        if (report_.GetInsertCount() < 2) {
            return u"(no error lines)";
        }
        return report_.GetInserts()[1];
    }
    // The indexes that have a code of the map's own.
    std::vector<int> OwnIndexes() const {
        std::vector<int> indexes;
        Keymap own(map_);  // a copy has no parent
        for (int i = 0; i < IKeymap::kKeyCount; ++i) {
            if (own.GetKeyCode(i) != 0) {
                indexes.push_back(i);
            }
        }
        return indexes;
    }

    Keymap map_;
    YReportMessageParams report_;
};

TEST_F(KeymapFileTest, LinesAssignEntriesOrReportTheirErrors) {
    const struct {
        const char* what;
        std::string lines;
        std::vector<KeymapExpectedEntry> entries;
        std::u16string errors;  // empty: none
    } cases[] = {
        {"CS VK_2 with a quoted text",
         "CS\tVK_2\t\"\\000\"",
         {{KeymapC | KeymapS | '2', 1, u"\\000"}},
         u""},
        {"the same in lower case",
         "cs vk_2 \"\\000\"",
         {{KeymapC | KeymapS | '2', 1, u"\\000"}},
         u""},
        {"0xDC and 220 name one key",
         "N 0xDC \"a\"\nC 220 \"b\"",
         {{0xDC, 1, u"a"}, {KeymapC | 0xDC, 1, u"b"}},
         u""},
        {"an octal number", "N 010 \"bs\"", {{0x08, 1, u"bs"}}, u""},
        {"256 is no key", "N 256 \"x\"", {}, u"unknown virtual key '256' on line 1"},
        {"an unknown name in upper case",
         "N vk_nothing \"x\"",
         {},
         u"unknown virtual key 'VK_NOTHING' on line 1"},
        {"NC is Ctrl", "NC VK_A \"a\"", {{KeymapC | 'A', 1, u"a"}}, u""},
        {"CC counts one error and still assigns",
         "CC VK_A \"a\"",
         {{KeymapC | 'A', 1, u"a"}},
         u"unknown modifier 'C' on line 1"},
        {"every modifier",
         "ACSE VK_F1 MENU_COPY",
         {{KeymapA | KeymapC | KeymapS | KeymapE | KeymapVkF1, 37, u""}},
         u""},
        {"SEND and NONE are no functions",
         "N VK_A SEND\nN VK_B NONE",
         {},
         u"illegal string or unknown function, 'SEND', on line 1\n"
         u"illegal string or unknown function, 'NONE', on line 2"},
        {"a function name and the words after it",
         "N VK_A VT_PF1 trailing",
         {{'A', 119, u""}},
         u""},
        {"VT_HELP and VT_DO are read",
         "N VK_A VT_HELP\nN VK_B VT_DO",
         {{'A', 153, u""}, {'B', 154, u""}},
         u""},
        {"RUN and LAUNCH with quoted names",
         "N VK_A RUN(\"s.js\")\nN VK_B LAUNCH(\"/bin/top\")",
         {{'A', 2, u"s.js"}, {'B', 3, u"/bin/top"}},
         u""},
        {"RUN with a bare name", "N VK_A RUN(s.js)", {}, u"syntax error on line 1"},
        {"run is a function name only in upper case",
         "N VK_A run(\"s.js\")",
         {},
         u"illegal string or unknown function, 'run(\"s.js\")', on line 1"},
        {"a missing closing quote assigns an empty text",
         "N VK_A \"abc",
         {{'A', 1, u""}},
         u"expected closing quote on line 1"},
        {"quotes inside a text", "N VK_A \"say \"hi\"\"", {{'A', 1, u"say \"hi\""}}, u""},
        {"a missing value", "N VK_A", {}, u"syntax error on line 1"},
        {"comments, empty lines and CR LF", ";c\r\n\r\nN VK_A \"a\"\r\n", {{'A', 1, u"a"}}, u""},
        {"UTF-8 with its mark",
         "\xEF\xBB\xBFN VK_A \"\xC3\xA9\xE2\x82\xAC\"",
         {{'A', 1, u"\u00E9\u20AC"}},
         u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        map_ = Keymap();
        EXPECT_TRUE(LoadBytes(c.lines));
        std::vector<int> expectedIndexes;
        for (const KeymapExpectedEntry& entry : c.entries) {
            expectedIndexes.push_back(entry.keyIndex);
            EXPECT_EQ(map_.GetKeyCode(entry.keyIndex), entry.code);
            EXPECT_EQ(map_.GetKeyValue(entry.keyIndex), entry.text);
        }
        EXPECT_EQ(OwnIndexes(), expectedIndexes);
        if (c.errors.empty()) {
            EXPECT_EQ(report_.GetCode(), 0u);
        } else {
            EXPECT_EQ(report_.GetCode(), LDK_W_KEYMAP_LINES_IGNORED);
            EXPECT_EQ(ErrorLines(), c.errors);
        }
        // A loaded map answers for the rest with a default map.
        ASSERT_NE(map_.GetParent(), nullptr);
        EXPECT_EQ(map_.GetKeyCode(0x25), 139);  // VT_CURSOR_LEFT
    }
}

TEST_F(KeymapFileTest, TheThirdErrorEndsTheReading) {
    // Lines before the third error stay assigned; the line after it is not read.
    EXPECT_FALSE(LoadBytes("N VK_A \"a\"\nX VK_B \"b\"\nN VK_C\nN VK_D NOPE\nN VK_E \"e\"\n"));
    EXPECT_EQ(report_.GetCode(), LDK_E_KEYMAP_LOAD_FAILED);
    EXPECT_EQ(std::u16string(report_.GetInserts()[0]), KeymapFilePath("map.key"));
    EXPECT_EQ(ErrorLines(),
              u"unknown modifier 'X' on line 2\nsyntax error on line 3\n"
              u"illegal string or unknown function, 'NOPE', on line 4");
    EXPECT_EQ(OwnIndexes(), (std::vector<int>{'A', 'B'}));
    EXPECT_EQ(map_.GetParent(), nullptr);
    // Three errors on one line end it too.
    map_ = Keymap();
    EXPECT_FALSE(LoadBytes("XYZ VK_A \"a\"\nN VK_B \"b\"\n"));
    EXPECT_EQ(OwnIndexes(), (std::vector<int>{'A'}));
}

TEST_F(KeymapFileTest, AFileThatCannotBeOpenedIsReported) {
    EXPECT_FALSE(map_.Load(KeymapFilePath("absent.key"), &report_));
    EXPECT_EQ(report_.GetCode(), LDK_E_KEYMAP_LOAD_FAILED);
    ASSERT_EQ(report_.GetInsertCount(), 2);
    EXPECT_EQ(std::u16string(report_.GetInserts()[0]), KeymapFilePath("absent.key"));
    EXPECT_NE(std::u16string(report_.GetInserts()[1]), u"");
    // The report is cleared by the next load, and a null report is allowed.
    EXPECT_TRUE(LoadBytes("N VK_A \"a\""));
    EXPECT_EQ(report_.GetCode(), 0u);
    EXPECT_FALSE(map_.Load(KeymapFilePath("absent.key"), nullptr));
}

TEST_F(KeymapFileTest, LoadingAddsToTheEntriesAndTracksComments) {
    map_.SetKeyCode('Z', 37);
    EXPECT_TRUE(LoadBytes("; a comment\nN VK_A \"a\""));
    EXPECT_EQ(map_.GetKeyCode('Z'), 37);
    EXPECT_EQ(map_.ContainsComments(), 1);
    EXPECT_TRUE(LoadBytes("N VK_A \"a\""));
    EXPECT_EQ(map_.ContainsComments(), 0);
    // A copy keeps the entries and drops the flag.
    EXPECT_TRUE(LoadBytes(";\nN VK_A \"a\""));
    const Keymap copy(map_);
    EXPECT_EQ(copy.ContainsComments(), 0);
    EXPECT_EQ(copy.GetKeyCode('Z'), 37);
}

TEST_F(KeymapFileTest, SaveWritesTheThreeLineFormsInIndexOrder) {
    auto parent = std::make_unique<Keymap>();
    parent->SetKeyCode('P', 37);  // parents are not written
    parent->SetKeyValue('Q', u"parent text");
    map_.SetParent(std::move(parent));
    map_.SetKeyCode('Q', 1);  // its own text is empty: the parent's is not written for it
    map_.SetKeyCode(KeymapA | KeymapC | KeymapS | KeymapE | KeymapVkF1, 1);
    map_.SetKeyValue(KeymapA | KeymapC | KeymapS | KeymapE | KeymapVkF1, u"\\033OP");
    map_.SetKeyCode(KeymapN | 0xDC, 2);
    map_.SetKeyValue(KeymapN | 0xDC, u"s.js");
    map_.SetKeyCode(KeymapS | 'A', 3);
    map_.SetKeyValue(KeymapS | 'A', u"/bin/top");
    map_.SetKeyCode(KeymapC | 0x90, 164);
    map_.SetKeyValue('B', u"a text without a code is not written");
    ASSERT_TRUE(map_.Save(KeymapFilePath("out.key"), true));
    EXPECT_EQ(ReadBytes("out.key"),
              "\xEF\xBB\xBF"
              "N\tVK_Q                \t\"\"\r\n"
              "N\t0xDC                \tRUN(\"s.js\")\r\n"
              "C\tVK_NUMLOCK          \tVT_NEXT_SCREEN\r\n"
              "S\tVK_A                \tLAUNCH(\"/bin/top\")\r\n"
              "ACSE\tVK_F1               \t\"\\033OP\"\r\n");
    // A map with only a parent writes an empty file; without UTF-8 there is no mark.
    Keymap onlyParent;
    onlyParent.LoadVT100(true, true);
    Keymap empty;
    empty.SetParent(std::make_unique<Keymap>(onlyParent));
    ASSERT_TRUE(empty.Save(KeymapFilePath("empty.key"), false));
    EXPECT_EQ(ReadBytes("empty.key"), "");
    EXPECT_FALSE(map_.Save(KeymapFilePath("no/such/folder/out.key"), true));
}

TEST_F(KeymapFileTest, ASaveRemovesTheLeftoverOfASaveThatDied) {
    // The temporary a killed save left beside the file, written long before.
    WriteBytes("map.key.k1ll3d", "N\tVK_Q");
    const timespec old{::time(nullptr) - 2 * platform::kLiveTemporaryAgeSeconds, 0};
    const timespec times[2] = {old, old};
    ASSERT_EQ(utimensat(AT_FDCWD, Native("map.key.k1ll3d").c_str(), times, 0), 0);
    map_.SetKeyCode('Q', 1);
    ASSERT_TRUE(map_.Save(KeymapFilePath("map.key"), true));
    EXPECT_FALSE(std::filesystem::exists(Native("map.key.k1ll3d")));
}

TEST_F(KeymapFileTest, TextsSurviveASaveAndALoad) {
    const std::u16string texts[] = {
        u"quotes \"inside\" and \"at the end\"",
        u"back\\slash\\",
        u"caf\u00E9 \u20AC \U0001F600",
        u"\\033[A escapes stay",
    };
    for (const bool utf8 : {true, false}) {
        SCOPED_TRACE(utf8 ? "UTF-8" : "ANSI");
        Keymap written;
        for (int i = 0; i < static_cast<int>(std::size(texts)); ++i) {
            written.SetKeyCode('A' + i, 1);
            written.SetKeyValue('A' + i, texts[i]);
        }
        written.SetKeyCode('Y', 2);
        written.SetKeyValue('Y', u"/path/with \")\" inside.js");
        ASSERT_TRUE(written.Save(KeymapFilePath("texts.key"), utf8));
        map_ = Keymap();
        ASSERT_TRUE(map_.Load(KeymapFilePath("texts.key"), &report_));
        EXPECT_EQ(report_.GetCode(), 0u);
        for (int i = 0; i < static_cast<int>(std::size(texts)); ++i) {
            // The ANSI code page has no euro sign outside 1252 and no emoji: only UTF-8
            // keeps every character.
            if (utf8 || i != 2) {
                EXPECT_EQ(map_.GetKeyValue('A' + i), texts[i]);
            }
        }
        EXPECT_EQ(map_.GetKeyValue('Y'), u"/path/with \")\" inside.js");
    }
}

TEST_F(KeymapFileTest, RawLineBreaksAreWrittenAsEscapes) {
    // A text programmed from a script or by the host may hold CR and LF; written raw they
    // would split the line, and the load would report it and lose the entry.
    map_.SetKeyCode('A', 1);
    map_.SetKeyValue('A', u"ls\r\ncd\n");
    map_.SetKeyCode('B', 1);
    map_.SetKeyValue('B', u"\\r already escaped");
    ASSERT_TRUE(map_.Save(KeymapFilePath("breaks.key"), true));
    EXPECT_NE(ReadBytes("breaks.key").find("\"ls\\r\\ncd\\n\"\r\n"), std::string::npos);
    Keymap read;
    ASSERT_TRUE(read.Load(KeymapFilePath("breaks.key"), &report_));
    EXPECT_EQ(report_.GetCode(), 0u);
    EXPECT_EQ(read.GetKeyCode('A'), 1);
    EXPECT_EQ(read.GetKeyValue('A'), u"ls\\r\\ncd\\n");
    EXPECT_EQ(read.GetKeyValue('B'), u"\\r already escaped");
}

}  // namespace
