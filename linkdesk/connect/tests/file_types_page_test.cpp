// The Global Options "File Types" page over stored types ("Text Document" with txt and log,
// "Web Page" with htm and html, "Archive" with zip): the search text's extension and the
// transfer-type texts as tables, then the page driven as a user drives it: search (also by
// Enter), delete, new (merged into an existing name), edit (extensions removed and added), and
// the caller's step that reloads the stored types after a cancelled dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "connect_test_support.h"
#include "file_types_test_support.h"
#include "linkdesk/connect/file_type_manager.h"
#include "linkdesk/connect/file_type_resources.h"
#include "linkdesk/connect/file_types_page_control.h"
#include "linkdesk/connect/icon_manager.h"
#include "linkdesk/global_printing_transfer_pages.h"
#include "linkdesk/options/pages/global_file_types_page.h"
#include "linkdesk/options/tests/single_page_dialog.h"
#include "platform/controls/list_box.h"
#include "platform/controls/list_view.h"
#include "platform/drawing/image_lists.h"

using namespace platform;
using namespace dialogtest;

namespace {

// Each row pairs typed text with the extension a search should look for. Blanks at both ends go
// first, then what follows the last dot counts: "a.b.tar " gives "tar", and text without a dot is
// taken whole. The letter case stays as typed, so "notes.TXT" gives "TXT". A trailing dot or blank
// text gives an empty extension, which the page refuses with a message of its own.
TEST(FileTypesPageTextsTest, TheSearchTextNamesTheExtensionAfterItsLastDot) {
    const struct {
        const char16_t* typed;
        const char16_t* extension;
    } cases[] = {
        {u"txt", u"txt"},     {u".txt", u"txt"},     {u"notes.TXT", u"TXT"},
        {u"  txt  ", u"txt"}, {u"a.b.tar ", u"tar"}, {u"abc.", u""},
        {u"", u""},           {u"   ", u""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ConnectText(ExtensionToSearch(YUnicodeString(c.typed))),
                  ConnectText(std::u16string(c.extension)))
            << ConnectText(std::u16string(c.typed));
    }
    // The numbers are the transfer types as the store holds them in the last value of a type, so
    // the "2" of "Web Page" reads as "Binary" on the page.
    EXPECT_EQ(TransferTypeText(0), u"Unknown: use global transfer type");
    EXPECT_EQ(TransferTypeText(1), u"ASCII");
    EXPECT_EQ(TransferTypeText(2), u"Binary");
    EXPECT_EQ(TransferTypeText(5), u"Unknown: ask user");
}

// Runs the page on a real manager filled from the test's store. The page gets pointers to the
// fixture's own members, so a test can look at types_ and changed_ while the dialog is still open
// as well as after it closed.
class FileTypesPageTest : public FileTypesTest {
protected:
    void SetUp() override {
        FileTypesTest::SetUp();
        // The six values are, in order, the program, the icon index, the icon file, the extensions
        // joined by "|", the action for opening remote files and the transfer type.
        StoreType(u"Text Document", {u"", u"0", u"", u"txt|log", u"1", u"1"});
        StoreType(u"Web Page",
                  {u"\"/usr/bin/browser\" --new %1", u"0", u"", u"htm|html", u"1", u"2"});
        StoreType(u"Archive", {u"", u"0", u"", u"zip", u"1", u"0"});
        // The manager reads the store when it is constructed, so the types have to be stored
        // before this line; a type stored later would show up only after a reload.
        types_ = std::make_unique<FileTypeManager>();
        icons_ = std::make_unique<IconManager>(types_.get(), &small_, &large_);
        icons_->PrepareImageLists();
    }
    void TearDown() override {
        // The icon manager was given a pointer to the type manager and the addresses of both image
        // list handles, so it goes first. The lists are destroyed once it is gone, and the base
        // fixture is taken down last.
        icons_.reset();
        types_.reset();
        ImageList_Destroy(small_);
        ImageList_Destroy(large_);
        FileTypesTest::TearDown();
    }

    // The records hold addresses of fixture members, not copies. Several runs in one test
    // therefore continue with the types and the flag the run before left behind.
    PageRecords Records() {
        PageRecords records;
        records.fileTypes = types_.get();
        records.icons = icons_.get();
        records.fileTypesChanged = &changed_;
        return records;
    }

    // The list's item texts in order, the selected one marked "*".
    static std::vector<std::string> Items(HWND page) {
        const HWND list = Item(page, IDC_FILE_TYPES_LIST);
        std::vector<std::string> items;
        const auto count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        for (int row = 0; row < count; ++row) {
            char16_t text[128] = {};
            // The zeroed item leaves the subitem at 0, so the message reads the first column. The
            // buffer takes 127 characters and the terminator; a longer name would come back cut.
            LVITEMW item{};
            item.pszText = text;
            item.cchTextMax = 128;
            SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                         reinterpret_cast<LPARAM>(&item));
            // The last parameter is the mask of states asked for. With LVIS_SELECTED alone the
            // focus state can't make a row look selected.
            const bool selected =
                SendMessageW(list, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED) != 0;
            items.push_back((selected ? "*" : "") + ConnectText(std::u16string(text)));
        }
        return items;
    }
    // Only the stored types, as the list shows them (the shell's own types left out).
    static std::vector<std::string> StoredItems(HWND page) {
        std::vector<std::string> items;
        for (const std::string& item : Items(page)) {
            // The mark is taken off for the comparison only; the pushed text keeps it, so callers
            // can look for "*Archive" to check the selection.
            const std::string name = item[0] == '*' ? item.substr(1) : item;
            // A type shows up here only if its name is on this list. A test that gives a type
            // another name, such as "Zebra Notes", has to look at Items instead.
            if (name == "Text Document" || name == "Web Page" || name == "Archive" ||
                name == "Notes" || name == "Plain Text") {
                items.push_back(item);
            }
        }
        return items;
    }
    // Selects a row by message, as a click in the list would. The name is compared with its letter
    // case, with or without the selection mark. If no row matches, nothing is sent and the old
    // selection stays, so the checks after the call have to notice it.
    static void SelectItemNamed(HWND page, const std::string& name) {
        const HWND list = Item(page, IDC_FILE_TYPES_LIST);
        const std::vector<std::string> items = Items(page);
        for (std::size_t row = 0; row < items.size(); ++row) {
            if (items[row] == name || items[row] == "*" + name) {
                LVITEMW state{};
                // The mask names the state bits the message may change; bits set in state but not
                // in the mask would be ignored.
                state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
                state.state = LVIS_SELECTED | LVIS_FOCUSED;
                SendMessageW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
            }
        }
    }
    // Tells a missing type, "(none)", from a type without extensions, which gives an empty string.
    // The false lets the name match in any letter case.
    std::string Extensions(const char16_t* type) {
        const int index = types_->FindFileTypeIndex(type, false);
        if (index < 0) {
            return "(none)";
        }
        std::string text;
        const FileTypeDefinition* definition = types_->Definition(index);
        for (int i = 0; i < definition->extensions.GetSize(); ++i) {
            text += (i == 0 ? "" : " ") + ConnectText(definition->extensions[i]);
        }
        return text;
    }

    std::unique_ptr<FileTypeManager> types_;
    std::unique_ptr<IconManager> icons_;
    HIMAGELIST small_ = nullptr;
    HIMAGELIST large_ = nullptr;
    // Raised by the page when it changes the manager, and lowered again by FinishFileTypesEdit.
    // Runs within one test share it.
    bool changed_ = false;
    // What the Add Extension dialogs of a test enter, in order.
    std::vector<std::u16string> adding_ = {u"md", u"htm"};
};

TEST_F(FileTypesPageTest, TheListIsSortedAndTheSelectedTypesDetailsShow) {
    RunSinglePage(kGlobalFileTypesPage, Records(), [&](const SinglePageStep& step) {
        const std::vector<std::string> items = Items(step.page);
        // The first item is left out because it carries the "*" of the selection, which would take
        // part in the comparison. The next line checks that the mark is really there.
        EXPECT_TRUE(std::is_sorted(items.begin() + 1, items.end()));
        EXPECT_EQ(items[0][0], '*');
        SelectItemNamed(step.page, "Web Page");
        EXPECT_EQ(TextOf(Item(step.page, IDC_FILE_TYPES_EXTENSIONS)), u"htm, html");
        EXPECT_EQ(TextOf(Item(step.page, IDC_FILE_TYPES_TRANSFER)), u"Binary");
        // The program cut down to its executable.
        EXPECT_EQ(TextOf(Item(step.page, IDC_FILE_TYPES_PROGRAM)), u"/usr/bin/browser");
        // Text typed into the search edit stays while the selection moves.
        SetText(Item(step.page, IDC_FILE_TYPES_SEARCH_TEXT), u"zip");
        SelectItemNamed(step.page, "Archive");
        EXPECT_EQ(TextOf(Item(step.page, IDC_FILE_TYPES_TRANSFER)),
                  u"Unknown: use global transfer type");
        EXPECT_EQ(TextOf(Item(step.page, IDC_FILE_TYPES_SEARCH_TEXT)), u"zip");
        // Looking at types and typing a search text must not count as a change, which the check of
        // the flag after the run confirms.
        return IDCANCEL;
    });
    EXPECT_FALSE(changed_);
}

// An empty name in the last column means that the search fails and the selection stays where it
// was. The rows use both ways to start a search, the button and Enter, for a success and for a
// failure.
TEST_F(FileTypesPageTest, SearchSelectsTheTypeOfTheExtensionOrSaysWhyNot) {
    const struct {
        const char16_t* typed;
        bool byEnter;
        std::vector<std::u16string> messages;
        std::string selected;
    } cases[] = {
        {u"notes.TXT", false, {}, "Text Document"},
        {u" html", true, {}, "Web Page"},
        {u"abc.", false, {u"Invalid extension: file extensions cannot be blank."}, ""},
        {u"xyz", true, {u"The extension 'xyz' could not be found."}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ConnectText(std::u16string(c.typed)));
        const SinglePageRun run =
            RunSinglePage(kGlobalFileTypesPage, Records(), [&](const SinglePageStep& step) {
                // One call of the step is enough for a search. A second one is taken as Enter
                // having reached the dialog's default button instead of the search; cancelling
                // then ends the run instead of repeating the step.
                if (step.attempt > 1) {
                    ADD_FAILURE() << "Enter pressed the dialog's OK";
                    return IDCANCEL;
                }
                // No row expects a search to find "Archive". Starting there makes a successful
                // search move the selection visibly and a failed one leave it visibly alone.
                SelectItemNamed(step.page, "Archive");
                const HWND edit = Item(step.page, IDC_FILE_TYPES_SEARCH_TEXT);
                SetText(edit, c.typed);
                if (c.byEnter) {
                    // Key presses go to the window with the focus, so the edit needs it before
                    // Enter is pressed.
                    SetFocus(edit);
                    PressKeys({VK_RETURN});
                } else {
                    Click(Item(step.page, IDC_FILE_TYPES_SEARCH));
                }
                const std::vector<std::string> items = StoredItems(step.page);
                const std::string expected = c.selected.empty() ? "Archive" : c.selected;
                EXPECT_NE(std::find(items.begin(), items.end(), "*" + expected), items.end());
                return IDCANCEL;
            });
        EXPECT_EQ(run.result, IDCANCEL);
        // The whole list is compared, so a successful search that showed a message would fail here
        // too.
        EXPECT_EQ(run.messages, c.messages);
    }
}

TEST_F(FileTypesPageTest, DeleteNewAndEditChangeTheManagerAtOnceAndRaiseTheFlag) {
    // The step captures this by reference and sets it before each click that opens the Edit File
    // Types dialog; the nested call of the step then types the current value.
    std::u16string newName = u"Plain Text";
    const SinglePageRun run =
        RunSinglePage(kGlobalFileTypesPage, Records(), [&](const SinglePageStep& step) {
            // Clicking New or Edit opens a second dialog while the click is still running, and the
            // same step is called for it. This branch has to come first, since that dialog has no
            // page to work on.
            if (!step.IsPageDialog()) {
                // The Edit File Types dialog.
                SetText(Item(step.dialog, IDC_FILE_TYPE_DESCRIPTION), newName);
                return IDOK;
            }
            // Set before the click, because the delete question is answered while the click runs.
            step.driver.messageAnswer = IDYES;
            SelectItemNamed(step.page, "Archive");
            Click(Item(step.page, IDC_FILE_TYPES_DELETE));
            EXPECT_EQ(Extensions(u"Archive"), "(none)");
            EXPECT_TRUE(changed_);

            // A new type of an existing name merges into it: told, no new item.
            newName = u"text document";
            // Counted after the deletion, so the missing "Archive" doesn't hide an item added by
            // New. The new name differs from "Text Document" only in letter case, which is enough
            // to merge.
            const std::size_t before = Items(step.page).size();
            Click(Item(step.page, IDC_FILE_TYPES_NEW));
            EXPECT_EQ(Items(step.page).size(), before);

            // An edit renames the type in place.
            newName = u"Notes";
            SelectItemNamed(step.page, "Text Document");
            Click(Item(step.page, IDC_FILE_TYPES_EDIT));
            // The rename keeps the extensions, and the merge before it brought none, so "txt log"
            // is still what was stored.
            EXPECT_EQ(Extensions(u"Notes"), "txt log");
            const std::vector<std::string> items = StoredItems(step.page);
            EXPECT_NE(std::find(items.begin(), items.end(), "*Notes"), items.end());
            return IDCANCEL;
        });
    EXPECT_EQ(run.messages, (std::vector<std::u16string>{
                                u"Are you sure you want to delete this file type definition?",
                                u"The new file type already exists."}));
}

TEST_F(FileTypesPageTest, AnEditRemovesAndAddsExactlyTheExtensionsThatChanged) {
    // "Text Document" loses log and gains md and htm; htm belongs to "Web Page" already.
    const SinglePageRun run =
        RunSinglePage(kGlobalFileTypesPage, Records(), [&](const SinglePageStep& step) {
            // Three dialogs can be open on top of each other here, and the step serves them all.
            // The innermost is recognized by its edit control and has to be tested first, because
            // it isn't the page dialog either and would otherwise fall into the next branch.
            if (GetDlgItem(step.dialog, IDC_ADD_EXTENSION_TEXT) != nullptr) {
                SetText(Item(step.dialog, IDC_ADD_EXTENSION_TEXT), adding_.front());
                // Each opening uses up one entry, "md" first and "htm" second, so the number of
                // clicks on Add must not exceed the entries in adding_.
                adding_.erase(adding_.begin());
                return IDOK;
            }
            if (!step.IsPageDialog()) {
                const HWND extensions = Item(step.dialog, IDC_FILE_TYPE_EXTENSIONS);
                // A start of -1 searches the list from its first item. The index found is then
                // made the current selection, which is what Remove works on.
                const auto log =
                    SendMessageW(extensions, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                 reinterpret_cast<LPARAM>(u"log"));
                SendMessageW(extensions, LB_SETCURSEL, static_cast<WPARAM>(log), 0);
                Click(Item(step.dialog, IDC_FILE_TYPE_REMOVE));
                Click(Item(step.dialog, IDC_FILE_TYPE_ADD));
                Click(Item(step.dialog, IDC_FILE_TYPE_ADD));
                return IDOK;
            }
            SelectItemNamed(step.page, "Text Document");
            Click(Item(step.page, IDC_FILE_TYPES_EDIT));
            // The details show the type as it is now.
            EXPECT_EQ(TextOf(Item(step.page, IDC_FILE_TYPES_EXTENSIONS)), u"txt, md");
            return IDCANCEL;
        });
    // Removing log and adding md pass silently; the one message is for htm. The type goes from
    // "txt log" to "txt" to "txt md", and "Web Page" keeps htm.
    EXPECT_EQ(run.messages,
              std::vector<std::u16string>{u"The new extension htm could not be added!"});
    EXPECT_EQ(Extensions(u"Text Document"), "txt md");
    EXPECT_EQ(Extensions(u"Web Page"), "htm html");
    EXPECT_TRUE(changed_);
}

TEST_F(FileTypesPageTest, ANewTypeIsSelectedTheLastDeletedSelectsTheNewLastAndResetRefills) {
    const SinglePageRun run =
        RunSinglePage(kGlobalFileTypesPage, Records(), [&](const SinglePageStep& step) {
            if (!step.IsPageDialog()) {
                SetText(Item(step.dialog, IDC_FILE_TYPE_DESCRIPTION), u"Zebra Notes");
                return IDOK;
            }
            step.driver.messageAnswer = IDYES;
            const HWND list = Item(step.page, IDC_FILE_TYPES_LIST);
            Click(Item(step.page, IDC_FILE_TYPES_NEW));
            std::vector<std::string> items = Items(step.page);
            // The name starts with Z so that it sorts to the end of the list; the checks on the
            // last item depend on that.
            EXPECT_EQ(items.back(), "*Zebra Notes");
            EXPECT_GE(types_->FindFileTypeIndex(u"Zebra Notes", true), 0);

            // The last item deleted: the new last one is selected.
            Click(Item(step.page, IDC_FILE_TYPES_DELETE));
            items = Items(step.page);
            EXPECT_EQ(items.size(),
                      static_cast<std::size_t>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)));
            EXPECT_EQ(items.back()[0], '*');
            EXPECT_EQ(types_->FindFileTypeIndex(u"Zebra Notes", true), -1);

            // Reset All: the class root's types only, the first selected, the button usable.
            Click(Item(step.page, IDC_FILE_TYPES_RESET));
            items = Items(step.page);
            // None of the fixture's stored names exists in the class root, so an empty result
            // shows that the old types were replaced and not merged.
            EXPECT_TRUE(StoredItems(step.page).empty());
            EXPECT_EQ(items.front()[0], '*');
            EXPECT_TRUE(IsWindowEnabled(Item(step.page, IDC_FILE_TYPES_RESET)));
            return IDCANCEL;
        });
    EXPECT_EQ(run.messages,
              (std::vector<std::u16string>{
                  u"Are you sure you want to delete this file type definition?",
                  u"Are you sure you want to replace all existing file type definitions?"}));
    EXPECT_EQ(types_->FindFileTypeIndex(u"Web Page", false), -1);
    EXPECT_TRUE(changed_);
}

TEST_F(FileTypesPageTest, ACancelledDialogLeavesTheTypesAsStoredAndOkStoresThem) {
    // The order matters. The cancelled pass has to bring "Archive" back from the store, or the OK
    // pass would have nothing to delete; the other way round it would be gone for good after the
    // first pass.
    for (const int result : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(result);
        RunSinglePage(kGlobalFileTypesPage, Records(), [&](const SinglePageStep& step) {
            step.driver.messageAnswer = IDYES;
            SelectItemNamed(step.page, "Archive");
            Click(Item(step.page, IDC_FILE_TYPES_DELETE));
            return result;
        });
        ASSERT_TRUE(changed_);
        // The caller's step after the dialog: Cancel reads the stored types again, OK writes the
        // changed ones. Both lower the flag.
        EXPECT_TRUE(FinishFileTypesEdit(result, &changed_, *types_, *icons_));
        EXPECT_FALSE(changed_);
        // The manager and the store are checked separately, since a deletion could reach one
        // without the other.
        EXPECT_EQ(Extensions(u"Archive"), result == IDOK ? "(none)" : "zip");
        EXPECT_EQ(StoredTypes().count("Archive"), result == IDOK ? 0u : 1u);
    }
}

}  // namespace
