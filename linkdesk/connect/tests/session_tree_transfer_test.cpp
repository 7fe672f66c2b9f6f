// Cut, copy and paste in the live connect dialog, each checked against the configuration
// folder on disk: the copy and move rules as one table (source kind, target, order, same
// names, into itself), the keys and the context menu, a source gone before the paste, a
// removal the database refuses, and blocks on the clipboard that are not sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "connect_test_support.h"
#include "foundation_ui/framework_strings.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_database.h"
#include "linkdesk/connect/connect_resources.h"
#include "linkdesk/connect/folder_tree_block.h"
#include "platform/controls/tree_view.h"
#include "platform/framework/clipboard.h"
#include "platform/window/window_messages.h"

using namespace platform;

namespace {

// A path that is no longer in the tree counts as not cut, so the check made after a paste holds
// both for a moved item that is gone and for a refused one that stays.
bool IsCut(ConnectDialog& dialog, const std::u16string& path) {
    const HTREEITEM item = FindItem(dialog, path);
    return item != nullptr && dialog.GetSessionTree().Tree().GetItemState(item, TVIS_CUT) != 0;
}

// Places raw bytes on the clipboard under "FolderTree", as another program could.
void PlantBlock(const void* bytes, std::size_t size) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // On success the clipboard owns the memory, so nothing here frees it.
    ASSERT_NE(SetClipboardData(FolderTreeFormat(), GlobalFromBytes(bytes, size)), nullptr);
    CloseClipboard();
}

// Builds a sound block to start from. The zero initialisation supplies the path's terminator and
// clears the fields not set here, so the path must be shorter than the array. Tests that need an
// unsound block change one thing in the result.
FolderTreeBlock BlockFor(const std::u16string& path, bool move) {
    FolderTreeBlock block{};
    block.treeItem = 0xDEADBEEF;  // a handle of some other tree
    std::copy(path.begin(), path.end(), block.path);
    block.move = move ? 1 : 0;
    return block;
}

class SessionTreeTransferTest : public SessionMovesTest {
protected:
    // Hides the base class's version so that the tests here start from the one tree that kMade
    // lists.
    void MakeSessions() { SessionMovesTest::MakeSessions(true); }
};

// Folders are written "F:" and sessions "S:", each followed by the full path. The list must match
// what MakeSessions() creates, because each expected tree is worked out from it.
const std::vector<std::string> kMade = {"F:F",    "F:F\\Sub", "F:G", "F:G\\F", "S:F\\x",
                                        "S:G\\a", "S:a",      "S:b", "S:c"};

// The stored tree after the changes: "-entry" goes, "+entry" comes (joined by commas).
std::vector<std::string> Changed(const std::string& changes) {
    // Works on a copy, so one case cannot affect the next. With "-S:b,+S:F\\b" the first pass
    // finds the comma at 4, removes "S:b" and goes on at 5; the second finds no comma, adds
    // "S:F\\b" and ends the loop. An empty string gives the tree unchanged.
    std::vector<std::string> entries = kMade;
    std::size_t start = 0;
    while (start < changes.size()) {
        // The last entry has no comma after it: find() then returns npos, and the minimum turns
        // that into the end of the string.
        const std::size_t comma = std::min(changes.find(',', start), changes.size());
        const std::string entry = changes.substr(start + 1, comma - start - 1);
        if (changes[start] == '+') {
            entries.push_back(entry);
        } else {
            // An entry after "-" must be in the list at this point, since erase() needs a valid
            // position.
            entries.erase(std::find(entries.begin(), entries.end(), entry));
        }
        start = comma + 1;
    }
    // New entries were added at the end. The vectors are compared element by element, so the order
    // has to be settled here.
    std::sort(entries.begin(), entries.end());
    return entries;
}

// One row of the rules: select the source, send the command, select the target, paste. An empty
// target or orderOf means the top level. In an order, the folders stand before the bar and the
// sessions after it, as in "Sub Sub (1) | x". A session as target stands for the folder that holds
// it, so "c" moved onto "F\\x" arrives as "F\\c".
struct RuleCase {
    const char* what;
    bool alphabetical;
    UINT command;  // ID_CONNECT_CUT or ID_CONNECT_COPY
    const char16_t* source;
    const char16_t* target;
    const char* changes;      // "-entry" gone, "+entry" come, joined by commas
    std::string box;          // empty: none
    const char16_t* orderOf;  // a folder whose stored and shown order is checked
    std::string order;
};

// The stored order is only checked in the user's order, where it is the order shown.
const RuleCase kRuleCases[] = {
    {"a session copied into its own folder", true, ID_CONNECT_COPY, u"b", u"", "+S:b (1)", "", u"",
     "F G | a b b (1) c"},
    {"a session copied onto a sibling", false, ID_CONNECT_COPY, u"a", u"b", "+S:a (1)", "", u"",
     "F G | a b a (1) c"},
    {"a session moved into a folder", true, ID_CONNECT_CUT, u"b", u"F", "-S:b,+S:F\\b", "", u"F",
     "Sub | b x"},
    {"a session moved onto a session of another folder", false, ID_CONNECT_CUT, u"c", u"F\\x",
     "-S:c,+S:F\\c", "", u"F", "Sub | x c"},
    {"a session moved onto a sibling in the user's order", false, ID_CONNECT_CUT, u"c", u"a", "",
     "", u"", "F G | a c b"},
    {"a session moved within its folder in the alphabetical order", true, ID_CONNECT_CUT, u"c",
     u"a", "", "", u"", "F G | a b c"},
    {"a session copied where its name is taken", true, ID_CONNECT_COPY, u"a", u"G", "+S:G\\a (1)",
     "", u"G", "F | a a (1)"},
    {"a session moved onto a same-named session", true, ID_CONNECT_CUT, u"a", u"G\\a", "",
     "a already exists in the target folder", u"G", "F | a"},
    {"a session moved onto itself", false, ID_CONNECT_CUT, u"b", u"b", "", "", u"", "F G | a b c"},
    {"a folder moved into a folder", true, ID_CONNECT_CUT, u"F\\Sub", u"G", "-F:F\\Sub,+F:G\\Sub",
     "", u"G", "F Sub | a"},
    {"a folder with its contents moved onto a session", false, ID_CONNECT_CUT, u"G", u"F\\x",
     "-F:G,-F:G\\F,-S:G\\a,+F:F\\G,+F:F\\G\\F,+S:F\\G\\a", "", u"F", "Sub G | x"},
    {"a folder copied into its own folder", true, ID_CONNECT_COPY, u"F\\Sub", u"F", "+F:F\\Sub (1)",
     "", u"F", "Sub Sub (1) | x"},
    {"a folder copied into itself", true, ID_CONNECT_COPY, u"F", u"F", "",
     "Cannot copy a folder into itself", u"", "F G | a b c"},
    {"a folder moved into its own subfolder", true, ID_CONNECT_CUT, u"F", u"F\\Sub", "",
     "Cannot copy or move a parent folder into a child", u"", "F G | a b c"},
    {"a folder moved where its name is taken", true, ID_CONNECT_CUT, u"F", u"G", "",
     "F already exists in the target folder", u"G", "F | a"},
    {"a folder moved within its folder in the user's order", false, ID_CONNECT_CUT, u"F", u"", "",
     "", u"", "G F | a b c"},
};

// Joins the fixture's session tree with the table, so each row runs as a test of its own with a
// freshly made tree.
class CopyAndMoveRuleTest : public SessionTreeTransferTest,
                            public ::testing::WithParamInterface<RuleCase> {};

// Checks each row twice: in the live tree while the dialog is open, and on disk after it has
// closed. A change made in only one of the two places therefore fails.
TEST_P(CopyAndMoveRuleTest, HoldsInTheTreeAndOnDisk) {
    const RuleCase& c = GetParam();
    SCOPED_TRACE(c.what);
    MakeSessions();
    Act(c.alphabetical, [&](ConnectDialog& live) {
        ClickItem(live, c.source);
        SendCommand(live, c.command);
        // Only a cut marks its source, and the mark appears before any paste. A copy must leave
        // the item looking as it did.
        EXPECT_EQ(IsCut(live, c.source), c.command == ID_CONNECT_CUT);
        EXPECT_TRUE(IsToolbarButtonEnabled(live, ID_CONNECT_EDIT_PASTE));
        ClickItem(live, c.target);
        SendCommand(live, ID_CONNECT_PASTE);
        // For refused rows this order is the one from before the paste, so it also shows that the
        // tree was left alone.
        EXPECT_EQ(ShownOrder(live, c.orderOf), c.order);
        // A refused move loses its cut mark; after a move nothing is left to paste.
        EXPECT_FALSE(IsCut(live, c.source));
        EXPECT_EQ(IsToolbarButtonEnabled(live, ID_CONNECT_EDIT_PASTE),
                  c.command == ID_CONNECT_COPY);
    });
    EXPECT_EQ(StoredTree(), Changed(c.changes));
    if (!c.alphabetical) {
        EXPECT_EQ(StoredOrder(c.orderOf), c.order);
    }
    // The whole list is compared, so a second box fails the row just as a missing one does.
    EXPECT_EQ(prompts.boxes,
              c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box});
    // A session that was not replaced keeps its own settings.
    if (std::filesystem::exists(Native("config/Sessions/G/a.ini"))) {
        // The stored host is the mark by which the original G\a is known. When "a" is moved onto
        // it and refused, or copied beside it as "a (1)", this file must still hold its own host.
        // The row that moves G away leaves no file here, hence the test for existence.
        EXPECT_EQ(StoredHost(u"G\\a"), "G\\a");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CopyAndMoveRuleTest, ::testing::ValuesIn(kRuleCases));

// One dialog goes through several pastes in a row, so each step depends on the clipboard state the
// one before it left. The selection is read after every paste because the pasted item must become
// the only one selected.
TEST_F(SessionTreeTransferTest, KeysAndTheContextMenuCopyAndPasteAgain) {
    MakeSessions();
    Act(true, [&](ConnectDialog& live) {
        ClickItem(live, u"b");
        PressKey('C', false, true);
        ClickItem(live, u"G");
        PressKey('V', false, true);
        EXPECT_EQ(SelectedPaths(live), std::vector<std::string>{"G\\b"});
        // A copy stays ready: pasted again from the context menu, it takes a free name, also
        // in a folder other than its own.
        prompts.menuAnswers = {ID_CONNECT_PASTE};
        // The right click lands on the session just pasted, so the target is its folder G. The
        // name "b" is already taken there by the first paste, which is why the second becomes "b
        // (1)".
        ClickItem(live, u"G\\b", false, false, WM_RBUTTONDOWN);
        EXPECT_EQ(SelectedPaths(live), std::vector<std::string>{"G\\b (1)"});
        // Cut with the keys, pasted with the keys.
        ClickItem(live, u"c");
        PressKey('X', false, true);
        ClickItem(live, u"F");
        PressKey('V', false, true);
        EXPECT_EQ(SelectedPaths(live), std::vector<std::string>{"F\\c"});
    });
    EXPECT_TRUE(prompts.boxes.empty());
    // Only the right click may open a menu; the pastes made with the keys must not.
    ASSERT_EQ(prompts.menus.size(), 1u);
    EXPECT_EQ(StoredTree(), Changed("-S:c,+S:G\\b,+S:G\\b (1),+S:F\\c"));
}

TEST_F(SessionTreeTransferTest, APasteOfASourceGoneIsRefusedByName) {
    MakeSessions();
    Act(true, [&](ConnectDialog& live) {
        ClickItem(live, u"b");
        SendCommand(live, ID_CONNECT_CUT);
        // Another program removed it meanwhile.
        std::filesystem::remove(Native("config/Sessions/b.ini"));
        ClickItem(live, u"F");
        SendCommand(live, ID_CONNECT_PASTE);
        // The failed paste uses up the cut: Paste is off afterwards instead of offering the same
        // missing item again.
        EXPECT_FALSE(IsToolbarButtonEnabled(live, ID_CONNECT_EDIT_PASTE));
    });
    EXPECT_EQ(prompts.boxes,
              std::vector<std::string>{"Item 'b' is no longer available for pasting"});
    EXPECT_EQ(StoredTree(), Changed("-S:b"));
}

// A move writes the new session before it removes the old one. When the removal fails, both stay,
// in the tree and on disk, and the user is told; nothing is lost.
TEST_F(SessionTreeTransferTest, AMoveWhoseRemovalIsRefusedKeepsTheSourceAndSaysSo) {
    MakeSessions();
    // A folder of the same name beside the session: the database will not remove the session.
    std::filesystem::create_directories(Native("config/Sessions/F/x/inner"));
    Act(true, [&](ConnectDialog& live) {
        ClickItem(live, u"F\\x");
        SendCommand(live, ID_CONNECT_CUT);
        ClickItem(live, u"G");
        SendCommand(live, ID_CONNECT_PASTE);
        EXPECT_NE(FindItem(live, u"F\\x"), nullptr);
        EXPECT_NE(FindItem(live, u"G\\x"), nullptr);
    });
    // The count is asserted first because the next check reads the first box. That check looks for
    // a part of the text, so the box may say more.
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_NE(prompts.boxes[0].find("Deletion of folder or session from the database failed"),
              std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(Native("config/Sessions/F/x.ini")));
    EXPECT_TRUE(std::filesystem::exists(Native("config/Sessions/G/x.ini")));
}

TEST_F(SessionTreeTransferTest, BlocksThatAreNotSoundArePastedAsNothing) {
    MakeSessions();
    FolderTreeBlock unterminated = BlockFor(u"", true);
    // Fills every unit of the array, leaving no terminator inside it. A reader that trusted the
    // text to end would run on into the next field.
    std::fill(std::begin(unterminated.path), std::end(unterminated.path), u'a');
    // Resolved as a file path this would lead to the existing session "b", so the refusal has to
    // come from the form of the path and not from a missing source.
    const FolderTreeBlock dots = BlockFor(u"F\\..\\b", true);
    const FolderTreeBlock flag = [] {
        FolderTreeBlock block = BlockFor(u"b", true);
        // All else in this block is sound, so the flag alone must cause the refusal: only 0 and 1
        // have a meaning.
        block.move = 7;
        return block;
    }();
    // The sound block. The cases that differ only in size share its bytes, and it is pasted whole
    // at the end to show that the same content is accepted at full size.
    const FolderTreeBlock whole = BlockFor(u"b", true);
    const struct {
        const char* what;
        const void* bytes;
        std::size_t size;
    } cases[] = {
        {"short", &whole, 100},
        {"long", &whole, sizeof(whole) - 1},
        {"unterminated", &unterminated, sizeof(unterminated)},
        {"a path with ..", &dots, sizeof(dots)},
        {"a move flag of another meaning", &flag, sizeof(flag)},
    };
    Act(true, [&](ConnectDialog& live) {
        // Copying "a" first makes Paste available. Each planted block then replaces that copy on
        // the clipboard, and the final tree, which has no "F\\a", shows that a refused block does
        // not fall back on it.
        ClickItem(live, u"a");
        SendCommand(live, ID_CONNECT_COPY);
        ClickItem(live, u"F");
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            PlantBlock(c.bytes, c.size);
            SendCommand(live, ID_CONNECT_PASTE);
        }
        // A sound block from another program names its source by path; its handle is
        // never used.
        PlantBlock(&whole, sizeof(whole));
        SendCommand(live, ID_CONNECT_PASTE);
        EXPECT_EQ(SelectedPaths(live), std::vector<std::string>{"F\\b"});
        EXPECT_EQ(FindItem(live, u"b"), nullptr);
    });
    EXPECT_TRUE(prompts.boxes.empty());
    // Compared once for all pastes: had any unsound block done something, its result would show
    // here beside the one real move.
    EXPECT_EQ(StoredTree(), Changed("-S:b,+S:F\\b"));
}

// The clipboard's raw block, as another program reads it.
std::vector<BYTE> ClipboardBlock() {
    std::vector<BYTE> bytes;
    // A clipboard that cannot be opened, or that lacks the format, gives an empty vector, which
    // the caller's size check reports.
    if (!OpenClipboard(nullptr)) {
        return bytes;
    }
    if (const HGLOBAL data = GetClipboardData(FolderTreeFormat())) {
        const auto* start = static_cast<const BYTE*>(GlobalLock(data));
        // The memory belongs to the clipboard and may be read only while it is locked and the
        // clipboard is open, so the bytes are copied out first.
        bytes.assign(start, start + GlobalSize(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return bytes;
}

// Reads UTF-16 text with the low byte first, up to a zero unit or the end of the bytes. The bytes
// 0x46 0x00 give "F". An odd byte left at the end is ignored, and an offset past the end gives an
// empty text.
std::u16string TextAt(const std::vector<BYTE>& bytes, std::size_t offset) {
    std::u16string text;
    for (std::size_t i = offset; i + 1 < bytes.size(); i += 2) {
        const char16_t unit = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
        if (unit == 0) {
            break;
        }
        text += unit;
    }
    return text;
}

TEST_F(SessionTreeTransferTest, TheBlockOnTheClipboardKeepsItsLayout) {
    MakeSessions();
    Act(true, [&](ConnectDialog& live) {
        // The same session is first cut and then copied, so the flag is the only expected
        // difference between the two blocks.
        for (const UINT command : {ID_CONNECT_CUT, ID_CONNECT_COPY}) {
            ClickItem(live, u"F\\x");
            SendCommand(live, command);
            const std::vector<BYTE> block = ClipboardBlock();
            // The size is 4 bytes, two texts of 260 two-byte units (520 bytes each), one flag byte
            // and three more: 4 + 520 + 520 + 1 + 3 = 1048. The texts thus start at 4 and 524 and
            // the flag is at 1044. Asserting the size first keeps those fixed offsets inside the
            // vector.
            ASSERT_EQ(block.size(), 1048u);
            EXPECT_EQ(TextAt(block, 4), u"F\\x");
            // The second text is the path of the folder that holds the source.
            EXPECT_EQ(TextAt(block, 524), u"F");
            EXPECT_EQ(block[1044], command == ID_CONNECT_CUT ? 1 : 0);
            // The three bytes after the flag must be zero, so that a reader that takes the flag as
            // a four-byte number gets the same value.
            EXPECT_EQ(std::count(block.begin() + 1045, block.end(), 0), 3);
        }
    });
}

TEST_F(SessionTreeTransferTest, APathLongerThanTheBlockCarriesIsNotCut) {
    const std::u16string folder(200, u'f');
    AddFolder(folder);
    // Each name fits by itself, but the path is 200 + 1 + 70 = 271 units long, and the block holds
    // 260 with the terminator.
    AddSession(folder + u"\\" + std::u16string(70, u's'), u"Telnet", u"h");
    Act(true, [&](ConnectDialog& live) {
        live.GetSessionTree().Expand(FindItem(live, folder));
        ClickItem(live, folder + u"\\" + std::u16string(70, u's'));
        SendCommand(live, ID_CONNECT_CUT);
        // A shortened path could name another item, so the cut puts nothing up for pasting and
        // reports an error instead.
        EXPECT_FALSE(IsToolbarButtonEnabled(live, ID_CONNECT_EDIT_PASTE));
    });
    EXPECT_EQ(prompts.boxes, std::vector<std::string>{"ERROR: Unable to copy item to clipboard"});
}

}  // namespace
