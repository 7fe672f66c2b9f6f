// The file-type dialogs driven as a user drives them, through the responder: extensions
// added, removed and sorted, the drop-down lists' values both ways, defaults loaded from
// the class root, the program browsed for, and icons picked from a library by position
// and by group id, with the list's icons destroyed once.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>

#include "connect_test_support.h"
#include "file_types_test_support.h"
#include "linkdesk/connect/change_icon_dialog.h"
#include "linkdesk/connect/dialog_items.h"
#include "linkdesk/connect/edit_file_types_dialog.h"
#include "linkdesk/connect/file_type_resources.h"
#include "linkdesk/connect/icon_manager.h"
#include "platform/controls/button.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/drawing/icon_handles.h"
#include "platform/drawing/tests/icon_file_builders.h"
#include "platform/framework/common_dialogs.h"
#include "platform/framework/modal_responder.h"
#include "platform/text.h"
#include "platform/window/window.h"
#include "platform/window/window_test_hooks.h"

using namespace platform;

namespace {

using Strings = std::vector<std::string>;
using Handler = std::function<std::optional<int>(HWND)>;

// Every modal prompt opened during a test is answered by one responder: message boxes are recorded
// and accepted, file choosers take the next queued path, and template dialogs go to the handler
// stored under their id. A test fills in the caller's values, stores a handler, and calls DoModal;
// the handler works on the live window and returns the button that ends it. Prompts opened from
// inside a handler come back through the same responder, so they nest. After DoModal the test
// checks what was written back to the caller's values.
class FileTypeDialogsTest : public FileTypesTest {
protected:
    void SetUp() override {
        FileTypesTest::SetUp();
        SetModalResponder([this](const ModalPrompt& prompt) -> std::optional<int> {
            if (prompt.kind == ModalPrompt::Kind::MessageBox) {
                boxes.push_back(ConnectText(prompt.text));
                return IDOK;
            }
            if (prompt.kind == ModalPrompt::Kind::CommonDialog) {
                // With no path queued the chooser is cancelled, as if the user had backed out.
                if (files.empty()) {
                    return IDCANCEL;
                }
                *prompt.reply = files.front();
                // Each path is used once, so two Browse clicks in a row receive two different
                // files in queue order.
                files.pop_front();
                return IDOK;
            }
            auto handler = dialogs.find(prompt.templateId);
            // A dialog without a handler is cancelled, and so is one that is asked about again, so
            // a handler acts no more than once per prompt.
            if (handler == dialogs.end() || prompt.attempt > 1) {
                return IDCANCEL;
            }
            return handler->second(prompt.window);
        });
    }
    void TearDown() override {
        // The responder captures this fixture, so it is removed before the base class takes its
        // own state down.
        SetModalResponder({});
        FileTypesTest::TearDown();
    }

    // Adds each text through the Add Extension dialog.
    Handler AddingExtensions(std::vector<const char16_t*> texts) {
        // The texts are captured by value because the handler runs later, inside DoModal, when the
        // parameter no longer exists.
        return [this, texts](HWND dialog) -> std::optional<int> {
            for (const char16_t* text : texts) {
                // This adds a map entry while the handler for the outer dialog is itself running
                // from the same map. std::map leaves its other elements in place on insertion; a
                // container that moves its elements would pull the running function away.
                dialogs[IDD_ADD_EXTENSION] = [text](HWND add) -> std::optional<int> {
                    SetDialogItemText(add, IDC_ADD_EXTENSION_TEXT, text);
                    return IDOK;
                };
                // The click is sent, not posted, so the Add Extension dialog opens and closes
                // within this call, and the next pass can replace its handler.
                SendMessageW(GetDlgItem(dialog, IDC_FILE_TYPE_ADD), BM_CLICK, 0, 0);
            }
            return IDOK;
        };
    }

    static Strings ListItems(HWND dialog, int id) {
        Strings items;
        const HWND list = GetDlgItem(dialog, id);
        for (int i = 0; i < SendMessageW(list, LB_GETCOUNT, 0, 0); ++i) {
            std::u16string text(
                static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, i, 0)) + 1, u'\0');
            SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
            items.push_back(ConnectText(std::u16string(text.c_str())));
        }
        return items;
    }
    static bool Enabled(HWND dialog, int id) {
        return IsWindowEnabled(GetDlgItem(dialog, id)) != 0;
    }
    // Reads the text of the selected entry instead of its position, so the tests check what the
    // user sees and do not depend on the order of the list.
    static std::string Chosen(HWND dialog, int id) {
        return ConnectText(GetListText(dialog, id, GetListSelection(dialog, id)));
    }

    std::map<UINT, Handler> dialogs;
    std::vector<std::string> boxes;
    std::deque<std::u16string> files;
};

// The extensions go in unsorted, "htm" before "asp", so a sorted result shows that the dialog did
// the ordering. No icon is set here; the test that needs one adds it.
FileTypeDefinition Pages() {
    FileTypeDefinition definition;
    definition.typeName = u"Web Page";
    definition.extensions.Add(u"htm");
    definition.extensions.Add(u"asp");
    definition.transferType = kTransferAscii;
    definition.remoteFileOpenAction = kRemoteOpenSaveToDisk;
    definition.program = u"/usr/bin/browser %1";
    return definition;
}

TEST_F(FileTypeDialogsTest, AddedExtensionsKeepWhatFollowsTheLastDotAndComeBackSorted) {
    FileTypeManager types;
    FileTypeDefinition definition = Pages();
    // Traced: ".HTML" gives "HTML", "web.page.htm5" gives "htm5", and "  shtml  " loses its
    // blanks. "htm." and "x.y." have nothing after the last dot and the blank text has nothing at
    // all, so these three add no entry. With "asp" and "htm" that makes five.
    dialogs[IDD_EDIT_FILE_TYPES] =
        AddingExtensions({u".HTML", u"web.page.htm5", u"htm.", u"  shtml  ", u"   ", u"x.y."});
    EditFileTypesDialog dialog(&definition, &types, nullptr);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    Strings extensions;
    for (int i = 0; i < definition.extensions.GetSize(); ++i) {
        extensions.push_back(ConnectText(definition.extensions[i]));
    }
    // The order ignores case: "HTML" stands between "htm5" and "shtml", where a plain comparison
    // of character codes would put it first.
    EXPECT_EQ(extensions, (Strings{"asp", "htm", "htm5", "HTML", "shtml"}));
    // Fields the handler did not touch must survive the trip into the controls and back when OK is
    // pressed.
    EXPECT_EQ(ConnectText(definition.typeName), "Web Page");
    EXPECT_EQ(definition.remoteFileOpenAction, kRemoteOpenSaveToDisk);
}

TEST_F(FileTypeDialogsTest, TheDropDownListsShowEveryValueAndGiveTheChoiceBack) {
    FileTypeManager types;
    const struct {
        int transferType;
        int remoteOpen;
        const char* transferShown;
        const char* remoteShown;
    } cases[] = {
        {kTransferAscii, kRemoteOpenOpen, "ASCII", "Open"},
        {kTransferBinary, kRemoteOpenSaveToDisk, "Binary", "Save to disk"},
        {kTransferUseGlobal, kRemoteOpenPrompt, "Use global transfer type",
         "Prompt for open action"},
        {kTransferPrompt, 9, "Prompt for type", "Prompt for open action"},
        {7, -1, "Prompt for type", "Prompt for open action"},
    };
    // The last two rows hold values outside the known ones: 9 and -1 as open actions and 7 as a
    // transfer type. For example {7, -1} is shown as "Prompt for type" and "Prompt for open
    // action", and pressing OK stores the matching constants in place of 7 and -1.
    for (const auto& testCase : cases) {
        FileTypeDefinition definition = Pages();
        definition.transferType = testCase.transferType;
        definition.remoteFileOpenAction = testCase.remoteOpen;
        std::string transferShown;
        std::string remoteShown;
        // The lambda refers to locals of this loop pass, so it is stored anew in each pass before
        // DoModal can call it.
        dialogs[IDD_EDIT_FILE_TYPES] = [&](HWND dialog) -> std::optional<int> {
            transferShown = Chosen(dialog, IDC_FILE_TYPE_TRANSFER);
            remoteShown = Chosen(dialog, IDC_FILE_TYPE_REMOTE_OPEN);
            return IDOK;
        };
        EditFileTypesDialog dialog(&definition, &types, nullptr);
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(transferShown, testCase.transferShown);
        EXPECT_EQ(remoteShown, testCase.remoteShown);
        // Unknown values come back as the prompts they were shown as.
        EXPECT_EQ(definition.transferType,
                  testCase.transferType == 7 ? kTransferPrompt : testCase.transferType);
        EXPECT_EQ(definition.remoteFileOpenAction,
                  testCase.remoteOpen == 9 || testCase.remoteOpen == -1 ? kRemoteOpenPrompt
                                                                        : testCase.remoteOpen);
    }
}

TEST_F(FileTypeDialogsTest,
       RemovingTheLastExtensionDisablesItsButtonsAndDefaultsComeFromTheClassRoot) {
    FileTypeManager types;
    FileTypeDefinition definition = Pages();
    // An icon file of "%1" stands for the opened file itself, which leaves no library to choose
    // from; the dialog is expected to start with Change Icon disabled.
    definition.iconFile = u"%1";
    bool changeIconEnabled = true;
    std::vector<bool> buttonsEnabled;
    Strings afterDefaults;
    dialogs[IDD_EDIT_FILE_TYPES] = [&](HWND dialog) -> std::optional<int> {
        changeIconEnabled = Enabled(dialog, IDC_FILE_TYPE_CHANGE_ICON);
        // "asp" is selected first (the list is sorted); it is not in the class root.
        SendMessageW(GetDlgItem(dialog, IDC_FILE_TYPE_LOAD_DEFAULTS), BM_CLICK, 0, 0);
        // Loading defaults for the unknown "asp" does not keep the old values: the description
        // goes from "Web Page" to empty and the transfer type from ASCII to the global one.
        afterDefaults.push_back(ConnectText(GetDialogItemText(dialog, IDC_FILE_TYPE_DESCRIPTION)));
        afterDefaults.push_back(Chosen(dialog, IDC_FILE_TYPE_TRANSFER));
        // Removing "asp" must move the selection to "htm" by itself, since the next Load Defaults
        // click finds the HTML entry without anything being selected in between.
        SendMessageW(GetDlgItem(dialog, IDC_FILE_TYPE_REMOVE), BM_CLICK, 0, 0);
        SendMessageW(GetDlgItem(dialog, IDC_FILE_TYPE_LOAD_DEFAULTS), BM_CLICK, 0, 0);
        afterDefaults.push_back(ConnectText(GetDialogItemText(dialog, IDC_FILE_TYPE_DESCRIPTION)));
        afterDefaults.push_back(ConnectText(GetDialogItemText(dialog, IDC_FILE_TYPE_OPEN_WITH)));
        afterDefaults.push_back(Chosen(dialog, IDC_FILE_TYPE_TRANSFER));
        afterDefaults.push_back(Enabled(dialog, IDC_FILE_TYPE_CHANGE_ICON) ? "change"
                                                                           : "no change");
        // Taken while "htm" is still listed, so Remove is enabled; the two readings after the next
        // click see an empty list and must both be false.
        buttonsEnabled.push_back(Enabled(dialog, IDC_FILE_TYPE_REMOVE));
        SendMessageW(GetDlgItem(dialog, IDC_FILE_TYPE_REMOVE), BM_CLICK, 0, 0);
        buttonsEnabled.push_back(Enabled(dialog, IDC_FILE_TYPE_REMOVE));
        buttonsEnabled.push_back(Enabled(dialog, IDC_FILE_TYPE_LOAD_DEFAULTS));
        return IDOK;
    };
    EditFileTypesDialog dialog(&definition, &types, nullptr);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_FALSE(changeIconEnabled);
    EXPECT_EQ(afterDefaults, (Strings{"", "Use global transfer type", "HTML Document",
                                      "/usr/bin/browser \"%1\"", "ASCII", "change"}));
    EXPECT_EQ(buttonsEnabled, (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(definition.extensions.IsEmpty());
    // The icon path contains a comma of its own, so this checks that the path stays whole and the
    // index 3 is split off from it.
    EXPECT_EQ(ConnectText(definition.iconFile), "/opt/web, pages/browser.ico");
    EXPECT_EQ(definition.iconIndex, 3);
}

TEST_F(FileTypeDialogsTest, BrowsingForTheProgramTakesOnlyAFileThatExists) {
    FileTypeManager types;
    FileTypeDefinition definition = Pages();
    WriteBytes("viewer", "#!/bin/sh\n");
    // The first Browse click receives a path that does not exist and the second the file written
    // above, so one test covers both refusal and acceptance.
    files = {u"/nonexistent/viewer", ToUtf16(Native("viewer"), CP_UTF8)};
    dialogs[IDD_EDIT_FILE_TYPES] = [&](HWND dialog) -> std::optional<int> {
        SendMessageW(GetDlgItem(dialog, IDC_FILE_TYPE_BROWSE), BM_CLICK, 0, 0);
        SendMessageW(GetDlgItem(dialog, IDC_FILE_TYPE_BROWSE), BM_CLICK, 0, 0);
        return IDOK;
    };
    EditFileTypesDialog dialog(&definition, &types, nullptr);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // Two clicks but one box: only the missing file is refused, and the dialog stays usable for
    // the second choice.
    EXPECT_EQ(boxes, (Strings{"Invalid filename."}));
    EXPECT_EQ(ConnectText(definition.program), Native("viewer"));
}

TEST_F(FileTypeDialogsTest, ChangeIconSelectsTheGroupOfAStoredIdAndKeepsItUnlessTheUserPicks) {
    // The library holds three icon groups with ids 5, 9 and 12. The last contains two images, yet
    // the list is expected to have three entries, one for each group.
    WriteBytes("icons.dll", icon_fixtures::Executable(
                                {{5, {{16, 4}}}, {9, {{32, 8}}}, {12, {{16, 8}, {32, 32}}}}));
    const std::u16string library = ToUtf16(Native("icons.dll"), CP_UTF8);
    std::vector<HICON> listed;
    int selected = -1;
    dialogs[IDD_CHANGE_ICON] = [&](HWND dialog) -> std::optional<int> {
        const HWND list = GetDlgItem(dialog, IDC_CHANGE_ICON_LIST);
        selected = static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
        for (int i = 0; i < SendMessageW(list, LB_GETCOUNT, 0, 0); ++i) {
            // The item data of each entry is its icon handle; the handles are kept so that their
            // fate can be checked once the dialog is gone.
            listed.push_back(reinterpret_cast<HICON>(SendMessageW(list, LB_GETITEMDATA, i, 0)));
        }
        return IDOK;
    };
    YUnicodeString file(library.c_str());
    // A negative index names a group by id, a non-negative one by position. -12 is therefore the
    // group with id 12, at position 2, and it must come back as -12 because the user picked
    // nothing.
    int index = -12;
    {
        // The inner scope destroys the dialog object before the handles are examined.
        ChangeIconDialog dialog(&file, &index, nullptr);
        ASSERT_EQ(dialog.DoModal(), IDOK);
    }
    EXPECT_EQ(selected, 2);
    EXPECT_EQ(index, -12);
    ASSERT_EQ(listed.size(), 3u);
    for (const HICON icon : listed) {
        EXPECT_FALSE(DestroyIcon(icon));  // the list destroyed each already
    }

    // A click on another icon picks it; typing another name starts again from its first.
    dialogs[IDD_CHANGE_ICON] = [&](HWND dialog) -> std::optional<int> {
        const HWND list = GetDlgItem(dialog, IDC_CHANGE_ICON_LIST);
        RECT item{};
        SendMessageW(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
        // The point lies five pixels inside entry 1, taken from the list's own rectangle so that
        // it holds whatever the item size is.
        InjectMouseInput(list, WM_LBUTTONDOWN, item.left + 5, item.top + 5);
        InjectMouseInput(list, WM_LBUTTONUP, item.left + 5, item.top + 5);
        // Injected input waits in the queue; without pumping it here, the handler would return OK
        // before the list had seen the click.
        PumpConnectMessages();
        return IDOK;
    };
    {
        ChangeIconDialog dialog(&file, &index, nullptr);
        ASSERT_EQ(dialog.DoModal(), IDOK);
    }
    // A picked icon is stored by position: the second group gives 1, not the -9 that would name it
    // by id.
    EXPECT_EQ(index, 1);

    // -9 would select position 1 in the old library, so an index of 0 afterwards shows that the
    // new file name discarded the stored choice.
    index = -9;
    dialogs[IDD_CHANGE_ICON] = [&](HWND dialog) -> std::optional<int> {
        SetDialogItemText(dialog, IDC_CHANGE_ICON_FILE, u"/nonexistent.ico");
        // Here the variable takes the number of entries, not the selection: a file that cannot be
        // read leaves the list empty.
        selected = static_cast<int>(
            SendMessageW(GetDlgItem(dialog, IDC_CHANGE_ICON_LIST), LB_GETCOUNT, 0, 0));
        return IDOK;
    };
    {
        ChangeIconDialog dialog(&file, &index, nullptr);
        ASSERT_EQ(dialog.DoModal(), IDOK);
    }
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(index, 0);
    // A typed name is handed back even though no such file exists, unlike a browsed one, which
    // must exist.
    EXPECT_EQ(ConnectText(file), "/nonexistent.ico");
}

TEST_F(FileTypeDialogsTest, ChangeIconBrowsesOnlyToFilesThatExist) {
    WriteBytes("one.ico", icon_fixtures::IconFile({{32, 8}}));
    files = {u"/nonexistent/other.ico", ToUtf16(Native("one.ico"), CP_UTF8)};
    dialogs[IDD_CHANGE_ICON] = [&](HWND dialog) -> std::optional<int> {
        SendMessageW(GetDlgItem(dialog, IDC_CHANGE_ICON_BROWSE), BM_CLICK, 0, 0);
        SendMessageW(GetDlgItem(dialog, IDC_CHANGE_ICON_BROWSE), BM_CLICK, 0, 0);
        // By now the first path has been refused and the second loaded, so the list shows the
        // single icon of one.ico.
        EXPECT_EQ(SendMessageW(GetDlgItem(dialog, IDC_CHANGE_ICON_LIST), LB_GETCOUNT, 0, 0), 1);
        return IDOK;
    };
    YUnicodeString file;
    int index = 4;
    ChangeIconDialog dialog(&file, &index, nullptr);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(boxes, (Strings{"Invalid filename."}));
    EXPECT_EQ(ConnectText(file), Native("one.ico"));
    // The starting index of 4 belonged to no icon of the chosen file; taking a new file sets it
    // back to the first.
    EXPECT_EQ(index, 0);
}

}  // namespace
