// The session tree in the live connect dialog: what it shows (the hidden "Default", the
// filter of the program's side, folders loaded when opened), where it opens (the stored
// path and the folders' stored states), the orders and the placement of new items, the
// selection forms, the tool tips, and that a browse mode stores nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "connect_test_support.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/connect/connect_resources.h"
#include "linkdesk/connect/tree_placement.h"
#include "platform/controls/tree_view.h"
#include "platform/text.h"
#include "platform/window/window_messages.h"

using namespace platform;

namespace {

// The tests fill a configuration folder with sessions and folders, run a live connect dialog on it
// and read its tree back as text. In that text a folder ends in "/+" when open and in "/" when
// closed, a session has no ending, and the root comes first with an empty path. Closing an
// ordinary dialog stores the folder states and the selected item, so a dialog run later in the
// same test shows what the earlier one left. Tests of what reaches the disk compare the files'
// bytes before and after. Sessions and options are put in place before the dialog is built.
class SessionTreeTest : public ConnectDialogTest {
protected:
    // Every file below the configuration folder with its bytes.
    std::map<std::string, std::string> Snapshot() {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(Native("config"))) {
            // Folders themselves are not recorded, so an empty folder that appears or goes makes
            // no difference between two snapshots.
            if (entry.is_regular_file()) {
                // Binary mode keeps the bytes as they are, without any conversion of line ends.
                std::ifstream in(entry.path(), std::ios::binary);
                files[entry.path().string()] = std::string(std::istreambuf_iterator<char>(in), {});
            }
        }
        return files;
    }
    // The items the dialog shows when it opens.
    std::vector<std::string> Opened(std::vector<std::string>* selected = nullptr) {
        // This is a full opening and closing, so it stores state like any other dialog; as nothing
        // is changed in between, a second call should show the same tree.
        ConnectDialog dialog(u"Connect", Config(), false, false);
        std::vector<std::string> items;
        Run(dialog, [&](ConnectDialog& live) {
            // The items are copied out while the dialog runs, since the live tree is only handed
            // to this callback.
            items = VisibleItems(live);
            if (selected != nullptr) {
                *selected = SelectedPaths(live);
            }
        });
        return items;
    }
};

TEST_F(SessionTreeTest, DefaultIsHiddenAtTheTopOnly) {
    AddSession(u"Default", u"Telnet", u"d");
    AddSession(u"Work\\Default", u"Telnet", u"w");
    AddSession(u"Alpha", u"Telnet", u"a");
    // Naming Work as the stored path opens it, so that its own Default can be seen. The Default at
    // the top is missing from the list, which also shows folders ahead of sessions.
    Config().SetConnectExpandPath(u"Work");
    EXPECT_EQ(Opened(), (std::vector<std::string>{"/+", "Work/+", "Work\\Default", "Alpha"}));
}

TEST_F(SessionTreeTest, TheOtherSidesSessionsShowOnlyWithTheirFilter) {
    AddSession(u"Shell", u"Telnet", u"s");
    // This session has no terminal protocol, only SFTP for transfers, which is what makes it one
    // for the other side.
    AddSession(u"Files", u"None", u"", u"SFTP");
    // The filter starts in a known state, because the command below only flips it.
    Config().SetShowTransferOnlySessions(false);
    ConnectDialog dialog(u"Connect", Config(), false, false);
    Run(dialog, [&](ConnectDialog& live) {
        EXPECT_EQ(VisibleItems(live), (std::vector<std::string>{"/+", "Shell"}));
        SendCommand(live, ID_CONNECT_SHOW_TRANSFER_SESSIONS);
        EXPECT_EQ(VisibleItems(live), (std::vector<std::string>{"/+", "Files", "Shell"}));
    });
    // The flipped filter is kept in the configuration, not just in the dialog that showed it.
    EXPECT_TRUE(Config().GetShowTransferOnlySessions());
}

TEST_F(SessionTreeTest, TheStoredPathOpensItsFoldersAndSelectsItsItem) {
    AddSession(u"A\\B\\C\\deep", u"Telnet", u"d");
    AddSession(u"A\\B\\C\\other", u"Telnet", u"o");
    AddFolder(u"A\\B\\C\\D");
    AddSession(u"A\\B\\C\\D\\inner", u"Telnet", u"i");
    AddSession(u"Z", u"Telnet", u"z");
    // The stored path is followed one name at a time. For "A\gone\C\deep" A is found and opened,
    // "gone" is not, and the walk ends there: A stays open and the root is selected. For "a\B" the
    // very first name fails, so not even A opens. Is Expanded matters for a folder named last, as
    // the second and third cases show; folders on the way open in either case.
    const struct {
        const char* name;
        const char16_t* path;
        bool expanded;
        std::vector<std::string> items;
        std::string selected;
    } cases[] = {
        {"a session three folders deep",
         u"A\\B\\C\\deep",
         true,
         {"/+", "A/+", "A\\B/+", "A\\B\\C/+", "A\\B\\C\\D/", "A\\B\\C\\deep", "A\\B\\C\\other",
          "Z"},
         "A\\B\\C\\deep"},
        {"a folder named last opens with Is Expanded",
         u"A\\B\\C\\D",
         true,
         {"/+", "A/+", "A\\B/+", "A\\B\\C/+", "A\\B\\C\\D/+", "A\\B\\C\\D\\inner", "A\\B\\C\\deep",
          "A\\B\\C\\other", "Z"},
         "A\\B\\C\\D"},
        {"and stays closed without it",
         u"A\\B\\C\\D",
         false,
         {"/+", "A/+", "A\\B/+", "A\\B\\C/+", "A\\B\\C\\D/", "A\\B\\C\\deep", "A\\B\\C\\other",
          "Z"},
         "A\\B\\C\\D"},
        {"a missing middle folder selects the root",
         u"A\\gone\\C\\deep",
         true,
         {"/+", "A/+", "A\\B/", "Z"},
         ""},
        {"names are compared exactly", u"a\\B", true, {"/+", "A/", "Z"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case begins with fresh options, so the path and states kept by the previous dialog
        // do not steer this one. The reset has to come before the settings of the case.
        ResetGlobalConfig();
        // Folders keep no state between the cases.
        Config().Set(opt::global::SaveConnectDialogFolderState, 0);
        Config().SetConnectExpandPath(c.path);
        Config().SetIsExpanded(c.expanded);
        std::vector<std::string> selected;
        EXPECT_EQ(Opened(&selected), c.items);
        // The root's path is empty, so an expected "" means that exactly one item, the root, is
        // selected and not that nothing is.
        EXPECT_EQ(selected, std::vector<std::string>{c.selected});
    }
}

TEST_F(SessionTreeTest, FoldersOpenAsTheyWereLeftAndSessionsLoadWhenAFolderOpens) {
    AddSession(u"Open\\one", u"Telnet", u"1");
    AddSession(u"Shut\\two", u"Telnet", u"2");
    ConnectDialog dialog(u"Connect", Config(), false, false);
    Run(dialog, [&](ConnectDialog& live) {
        // Nothing was open: the closed folders hold no items yet.
        EXPECT_EQ(FindItem(live, u"Shut\\two"), nullptr);
        live.GetSessionTree().Expand(FindItem(live, u"Open"));
        EXPECT_NE(FindItem(live, u"Open\\one"), nullptr);
        // The selected session becomes the stored path, which the next dialog selects again.
        ClickItem(live, u"Open\\one");
    });
    // The folder states and the item came back.
    std::vector<std::string> selected;
    // The first dialog object still exists here, so the states must have been stored by the time
    // Run returned and not when the object is destroyed.
    EXPECT_EQ(Opened(&selected), (std::vector<std::string>{"/+", "Open/+", "Open\\one", "Shut/"}));
    EXPECT_EQ(selected, std::vector<std::string>{"Open\\one"});
}

// The first view shows the top folders: what lies deeper is read when its folder opens, and
// a closing stores nothing for folders that were never read.
TEST_F(SessionTreeTest, DeepFoldersAreReadWhenTheirFolderOpensAndLeftAsTheyAreOtherwise) {
    AddSession(u"Outer\\Inner\\Deep\\one", u"Telnet", u"1");
    AddSession(u"Outer\\Inner\\two", u"Telnet", u"2");
    // Collects the files whose path starts with the given folder, reading the disk anew at each
    // call so that the results before and after a dialog can be compared.
    const auto below = [&](const std::string& folder) {
        std::map<std::string, std::string> files;
        const std::string prefix = Native("config/Sessions/" + folder);
        for (const auto& [path, bytes] : Snapshot()) {
            if (path.starts_with(prefix)) {
                files[path] = bytes;
            }
        }
        return files;
    };
    const auto deepBefore = below("Outer/Inner");
    {
        ConnectDialog dialog(u"Connect", Config(), false, false);
        Run(dialog, [&](ConnectDialog& live) {
            // Outer was read for its button and its subfolder's name; nothing below that.
            EXPECT_NE(FindItem(live, u"Outer\\Inner"), nullptr);
            EXPECT_EQ(FindItem(live, u"Outer\\Inner\\Deep"), nullptr);
            // With the root selected, the stored path names no folder that the next dialog would
            // have to open.
            ClickItem(live, u"");
        });
    }
    // Outer was read and gets its record on closing, while nothing from Inner downwards may change
    // by a single byte or gain a file.
    EXPECT_TRUE(std::filesystem::exists(Native("config/Sessions/Outer/__FolderData__.ini")));
    EXPECT_EQ(below("Outer/Inner"), deepBefore);

    // Opened step by step, the deeper folders show with their buttons and sessions, and
    // stay open for the next dialog.
    ConnectDialog dialog(u"Connect", Config(), false, false);
    Run(dialog, [&](ConnectDialog& live) {
        SessionTree& tree = live.GetSessionTree();
        // Each step depends on the one before: until Outer is opened, the folders below Inner are
        // not in the tree and FindItem returns null for them.
        tree.Expand(FindItem(live, u"Outer"));
        tree.Expand(FindItem(live, u"Outer\\Inner"));
        tree.Expand(FindItem(live, u"Outer\\Inner\\Deep"));
        EXPECT_NE(FindItem(live, u"Outer\\Inner\\Deep\\one"), nullptr);
        // The root is selected again, so the open folders in the final list can come only from
        // their stored states and not from a stored path.
        ClickItem(live, u"");
    });
    EXPECT_EQ(Opened(),
              (std::vector<std::string>{"/+", "Outer/+", "Outer\\Inner/+", "Outer\\Inner\\Deep/+",
                                        "Outer\\Inner\\Deep\\one", "Outer\\Inner\\two"}));
}

TEST_F(SessionTreeTest, AFolderHasAnExpandButtonWhenItHoldsMoreThanDefault) {
    AddSession(u"Full\\one", u"Telnet", u"1");
    AddSession(u"OnlyDefault\\Default", u"Telnet", u"d");
    AddFolder(u"Empty");
    AddFolder(u"Outer");
    AddFolder(u"Outer\\Inner");
    ConnectDialog dialog(u"Connect", Config(), false, false);
    Run(dialog, [&](ConnectDialog& live) {
        // The number is the expected child count of the closed folder, where 1 shows a button and
        // 0 none. An empty subfolder is enough for Outer to have one, but a Default alone is not,
        // even though an open folder does show it.
        const std::pair<const char16_t*, int> cases[] = {
            {u"", 1},      {u"Full", 1},  {u"OnlyDefault", 0},
            {u"Empty", 0}, {u"Outer", 1}, {u"Outer\\Inner", 0},
        };
        for (const auto& [path, button] : cases) {
            TVITEMW item{};
            // The tree view fills in only the fields named in the mask, and finds the item by its
            // handle.
            item.mask = TVIF_CHILDREN | TVIF_HANDLE;
            item.hItem = FindItem(live, path);
            // A failed ASSERT ends this callback and not the whole test; it keeps a null handle
            // from being sent to the tree.
            ASSERT_NE(item.hItem, nullptr);
            live.GetSessionTree().Tree().SendMessage(TVM_GETITEMW, 0,
                                                     reinterpret_cast<LPARAM>(&item));
            EXPECT_EQ(item.cChildren, button) << FromUtf16(path, CP_UTF8);
        }
    });
}

TEST_F(SessionTreeTest, EachClosingStoresTheFoldersAsTheyWereLeft) {
    AddSession(u"A\\one", u"Telnet", u"1");
    AddSession(u"B\\two", u"Telnet", u"2");
    // Leaves A and B open or closed, with the root selected.
    const auto leave = [&](bool openA, bool openB) {
        ConnectDialog dialog(u"Connect", Config(), false, false);
        Run(dialog, [&](ConnectDialog& live) {
            SessionTree& tree = live.GetSessionTree();
            // Both folders are set explicitly each time, because a folder may already be open from
            // the previous round and would otherwise stay so.
            for (const auto& [path, open] : {std::pair{u"A", openA}, std::pair{u"B", openB}}) {
                const HTREEITEM folder = FindItem(live, path);
                if (open) {
                    tree.Expand(folder);
                } else {
                    tree.Tree().SendMessage(TVM_EXPAND, TVE_COLLAPSE,
                                            reinterpret_cast<LPARAM>(folder));
                }
            }
            ClickItem(live, u"");
        });
    };
    leave(true, true);
    // Opened closes a dialog of its own, but leaves the folders as it found them, so the rounds do
    // not disturb each other.
    EXPECT_EQ(Opened(), (std::vector<std::string>{"/+", "A/+", "A\\one", "B/+", "B\\two"}));
    leave(false, true);
    EXPECT_EQ(Opened(), (std::vector<std::string>{"/+", "A/", "B/+", "B\\two"}));
    leave(true, false);
    EXPECT_EQ(Opened(), (std::vector<std::string>{"/+", "A/+", "A\\one", "B/"}));

    // A folder whose order record went missing gets it back, even left as it was shown.
    const std::filesystem::path record = Native("config/Sessions/B/__FolderData__.ini");
    // The removal reports false if there was no file, so this also proves that the record had been
    // written before.
    ASSERT_TRUE(std::filesystem::remove(record));
    // The same states as in the last round, so no change of state can be the reason for the new
    // record; only its absence is.
    leave(true, false);
    EXPECT_TRUE(std::filesystem::exists(record));

    // A state another dialog stored meanwhile gives way to the one this dialog leaves.
    ConnectDialog dialog(u"Connect", Config(), false, false);
    Run(dialog, [&](ConnectDialog& live) {
        // Despite its name this call stores a state: it marks A as closed and reports whether that
        // worked. The running dialog still shows A open, and its closing writes that back although
        // the user never touched the folder.
        ASSERT_TRUE(SessionDatabase(false).IsExpanded(u"A", false));
        ClickItem(live, u"");
    });
    EXPECT_EQ(Opened(), (std::vector<std::string>{"/+", "A/+", "A\\one", "B/"}));
}

TEST_F(SessionTreeTest, UserArrangedTreeShowsTheStoredOrderAndTwoTogglesGiveTheSameTree) {
    // Items are added in an order that differs from the alphabet at each level: Beta before Alpha,
    // Zed before Mid, y before x. The stored order is the order of adding, so the two views cannot
    // be mistaken for each other.
    AddSession(u"Beta", u"Telnet", u"b");
    AddSession(u"Alpha", u"Telnet", u"a");
    AddFolder(u"Zed");
    AddSession(u"Zed\\y", u"Telnet", u"y");
    AddSession(u"Zed\\x", u"Telnet", u"x");
    AddFolder(u"Mid");
    // Zed is opened so that the order inside a folder is compared as well.
    Config().SetConnectExpandPath(u"Zed");
    ConnectDialog dialog(u"Connect", Config(), false, false);
    Run(dialog, [&](ConnectDialog& live) {
        const std::vector<std::string> alphabetical = VisibleItems(live);
        EXPECT_EQ(alphabetical, (std::vector<std::string>{"/+", "Mid/", "Zed/+", "Zed\\x", "Zed\\y",
                                                          "Alpha", "Beta"}));
        SendCommand(live, ID_CONNECT_USER_ARRANGED);
        EXPECT_EQ(VisibleItems(live), (std::vector<std::string>{"/+", "Zed/+", "Zed\\y", "Zed\\x",
                                                                "Mid/", "Beta", "Alpha"}));
        // The comparison covers the open folder too: rebuilding the tree twice must not close Zed.
        SendCommand(live, ID_CONNECT_USER_ARRANGED);
        EXPECT_EQ(VisibleItems(live), alphabetical);
    });
}

TEST_F(SessionTreeTest, SelectionFormsWalkNestedSelectedFolders) {
    AddSession(u"F\\s1", u"Telnet", u"h");
    AddSession(u"F\\G\\s2", u"Telnet", u"h");
    AddSession(u"F\\G\\s3", u"Telnet", u"h");
    AddSession(u"H\\s4", u"Telnet", u"h");
    AddSession(u"top", u"Telnet", u"h");
    ConnectDialog dialog(u"Connect", Config(), false, false);
    Run(dialog, [&](ConnectDialog& live) {
        SessionTree& tree = live.GetSessionTree();
        tree.Expand(FindItem(live, u"F"));
        tree.Expand(FindItem(live, u"F\\G"));
        ClickItem(live, u"F");
        // The folder, its subfolder and a session in that subfolder are all selected, so the same
        // session is reached in three ways.
        ClickItem(live, u"F\\G", false, true);
        ClickItem(live, u"F\\G\\s3", false, true);
        ClickItem(live, u"top", false, true);
        const auto paths = [&](const std::vector<HTREEITEM>& items) {
            std::vector<std::string> text;
            for (const HTREEITEM item : items) {
                text.push_back(ConnectText(tree.GetItemPath(item)));
            }
            return text;
        };
        // The plain list holds each selected item in tree order, whatever the overlaps between
        // them.
        EXPECT_EQ(paths(tree.GetSelectedItems()),
                  (std::vector<std::string>{"F", "F\\G", "F\\G\\s3", "top"}));
        // The top items leave out whatever lies below another selected item, so F stands for F\G
        // and s3. The sessions are those found in the selected folders plus the ones selected
        // directly, each listed once: s3 does not appear three times, and s4 is left out because H
        // is not selected.
        const SessionTree::Selection selection = tree.GetSelection();
        EXPECT_EQ(paths(selection.topItems), (std::vector<std::string>{"F", "top"}));
        EXPECT_EQ(paths(selection.sessions),
                  (std::vector<std::string>{"F\\G\\s2", "F\\G\\s3", "F\\s1", "top"}));
        // The root stands for every session, also those of folders never opened.
        ClickItem(live, u"");
        // H has not been expanded in this dialog, so s4 has to be found without relying on an item
        // the user has made visible.
        EXPECT_EQ(paths(tree.GetSelectedSessions()),
                  (std::vector<std::string>{"F\\G\\s2", "F\\G\\s3", "F\\s1", "H\\s4", "top"}));
    });
}

TEST_F(SessionTreeTest, PlacementRulesNameThePlaceAndTheStoredNeighbour) {
    // The root holds the folders f1, f2 and the sessions s1, s3 (alphabetical order).
    AddFolder(u"f1");
    AddFolder(u"f2");
    AddSession(u"s1", u"Telnet", u"h");
    AddSession(u"s3", u"Telnet", u"h");
    // This folder sorts ahead of f1, so the tree shows empty, f1, f2, s1, s3 in that order. It
    // serves both as the first item and as a folder without content.
    AddFolder(u"empty");
    ConnectDialog dialog(u"Connect", Config(), false, false);
    Run(dialog, [&](ConnectDialog& live) {
        SessionTree& tree = live.GetSessionTree();
        const HTREEITEM root = tree.GetRoot();
        // TVI_FIRST and TVI_LAST are special values and not items of the tree, so they are sorted
        // out before any text is asked for.
        const auto name = [&](HTREEITEM item) -> std::string {
            if (item == TVI_FIRST) {
                return "first";
            }
            if (item == TVI_LAST) {
                return "last";
            }
            return ConnectText(tree.GetItemText(item));
        };
        // Each case names the item to insert after, then the stored neighbour and the side of it.
        // "f0" falls between empty and f1 and so goes after empty. "S2" goes after s1, as case
        // does not count, while "S1" equals s1 and goes ahead of it, right after the last folder
        // f2. An item with nothing before it, or a session with a folder before it, is named by
        // itself with the side "before".
        const struct {
            const char* name;
            std::function<void(TreePlacement&)> rule;
            std::string position;
            std::string reference;
            bool after;
        } cases[] = {
            {"folder sorts between",
             [&](TreePlacement& p) { PlaceFolderAlphabetically(tree, p, root, u"f0"); }, "empty",
             "", false},
            {"folder sorts first",
             [&](TreePlacement& p) { PlaceFolderAlphabetically(tree, p, root, u"a"); }, "first", "",
             false},
            {"folder sorts after the folders",
             [&](TreePlacement& p) { PlaceFolderAlphabetically(tree, p, root, u"g"); }, "f2", "",
             false},
            {"folder in an empty folder",
             [&](TreePlacement& p) {
                 PlaceFolderAlphabetically(tree, p, FindItem(live, u"empty"), u"x");
             },
             "last", "", false},
            {"session before a session",
             [&](TreePlacement& p) { PlaceSessionAlphabetically(tree, p, root, u"S2"); }, "s1", "",
             false},
            {"session at an equal name",
             [&](TreePlacement& p) { PlaceSessionAlphabetically(tree, p, root, u"S1"); }, "f2", "",
             false},
            {"session after all",
             [&](TreePlacement& p) { PlaceSessionAlphabetically(tree, p, root, u"z"); }, "last", "",
             false},
            {"after the previous",
             [&](TreePlacement& p) { PlaceAfterPrevious(tree, p, FindItem(live, u"f2")); }, "f1",
             "f1", true},
            {"first, named by itself",
             [&](TreePlacement& p) { PlaceAfterPrevious(tree, p, FindItem(live, u"empty")); },
             "first", "empty", false},
            {"near a previous session",
             [&](TreePlacement& p) { PlaceSessionNearPrevious(tree, p, FindItem(live, u"s3")); },
             "s1", "s1", true},
            {"after a previous folder",
             [&](TreePlacement& p) { PlaceSessionNearPrevious(tree, p, FindItem(live, u"s1")); },
             "f2", "s1", false},
            {"after the last folder",
             [&](TreePlacement& p) { PlaceAfterLastFolder(tree, p, root); }, "f2", "f2", false},
            {"first without folders",
             [&](TreePlacement& p) { PlaceAfterLastFolder(tree, p, FindItem(live, u"empty")); },
             "first", "", false},
            {"at the end", [&](TreePlacement& p) { PlaceAtEnd(p); }, "last", "", false},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            TreePlacement placement;
            placement.after = false;
            // The neighbour starts with a wrong value, so a rule that expects none has to clear it
            // and cannot pass by leaving it alone.
            placement.reference = u"stale";
            c.rule(placement);
            EXPECT_EQ(name(placement.insertAfter), c.position);
            EXPECT_EQ(ConnectText(placement.reference), c.reference);
            EXPECT_EQ(placement.after, c.after);
        }
    });
}

TEST_F(SessionTreeTest, ToolTipsAreCutInsideTheirBufferAndSayWhenTheyWereCut) {
    // The size counts the terminator. With size 6 there is room for five characters, so "abcdef"
    // becomes two letters and three dots. Size 4 leaves room for the dots alone, size 3 gives two
    // letters without a mark, and size 1 holds just the terminator.
    const struct {
        const char16_t* text;
        int size;
        std::u16string tip;
    } cases[] = {
        {u"abcdef", 10, u"abcdef"},  // fits
        {u"abcdef", 7, u"abcdef"},   // fits exactly with its terminator
        {u"abcdef", 6, u"ab..."},    // as long as the buffer: cut and marked
        {u"abcdefgh", 4, u"..."},    // the least room for the mark
        {u"abcdefgh", 3, u"ab"},     // no room for the mark
        {u"abcdefgh", 1, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ConnectText(std::u16string(c.text)) + " in " + std::to_string(c.size));
        // The tip is written from the second character on, which leaves a guard at index 0 and
        // another at size + 1. Twelve characters are enough for sizes up to 10, where the last
        // guard is at index 11; a case with a larger size needs a longer buffer.
        std::u16string buffer(12, u'#');
        CopyInfoTip(c.text, buffer.data() + 1, c.size);
        EXPECT_EQ(buffer[0], u'#');  // nothing written before the buffer
        // Reads up to the first terminator, so a missing one would show here as extra guard
        // characters.
        EXPECT_EQ(std::u16string(buffer.data() + 1), c.tip);
        EXPECT_EQ(buffer[static_cast<std::size_t>(c.size) + 1], u'#');  // nor after it
    }
}

TEST_F(SessionTreeTest, ASessionsTipIsItsDescriptionWhileDescriptionsAreShown) {
    AddSession(u"Web", u"Telnet", u"web.example", u"None", u"The web server");
    ConnectDialog dialog(u"Connect", Config(), false, false);
    Run(dialog, [&](ConnectDialog& live) {
        const auto tip = [&](const std::u16string& path) {
            return ConnectText(ItemTip(live, path));
        };
        // The tip puts the host name on a line of its own ahead of the description; the root has
        // no tip at all.
        EXPECT_EQ(tip(u"Web"), "Hostname: web.example\nThe web server");
        EXPECT_EQ(tip(u""), "");
        // Descriptions are shown at the start without being set here, so the one command turns
        // them off, and the tip goes with them.
        SendCommand(live, ID_CONNECT_SHOW_DESCRIPTIONS);
        EXPECT_EQ(tip(u"Web"), "");
    });
    // The choice is checked after the dialog has closed, in the configuration itself.
    EXPECT_FALSE(Config().GetShowDetailsOnConnectDialog());
}

TEST_F(SessionTreeTest, ABrowseModeStoresNothing) {
    AddSession(u"F\\s", u"Telnet", u"h");
    AddSession(u"G\\t", u"Telnet", u"h");
    // Changed options are written out before the snapshot, so that a later save of the same values
    // does not look like something the dialog stored.
    Config().Save(true);
    const auto before = Snapshot();
    for (const bool multiple : {false, true}) {
        // The last argument is true here, unlike in the other tests, and the kind of browsing is
        // chosen before the dialog runs.
        ConnectDialog dialog(u"Pick", Config(), false, true);
        if (multiple) {
            dialog.SetMultiSelectBrowseMode();
        } else {
            dialog.SetBrowseMode(u"F\\s");
        }
        Run(dialog, [&](ConnectDialog& live) {
            // Opens a folder, selects a session and switches the order: three things an ordinary
            // dialog would remember.
            live.GetSessionTree().Expand(FindItem(live, u"G"));
            ClickItem(live, u"G\\t");
            SendCommand(live, ID_CONNECT_USER_ARRANGED);
        });
    }
    // One comparison covers both modes, as their dialogs ran one after the other. It fails for a
    // changed byte as well as for a file added or removed.
    EXPECT_EQ(Snapshot(), before);
}

}  // namespace
