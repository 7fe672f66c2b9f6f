// The small dialogs of the terminal program driven through the responder: the About box
// and its links, the lock and unlock dialogs with their password checks, the prompt that
// grows to fit its text, the right-button question, and the upload list edited in the
// real file dialog (files added, a duplicate, an unreadable file, removing, OK and
// Cancel).
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "dialog_responder.h"
#include "foundation_ui/window_text_measure.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/tests/global_config_test_support.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/dialogs/install_dialogs.h"
#include "platform/framework/common_dialogs.h"
#include "platform/framework/shell_execute.h"
#include "platform/text.h"
#include "platform/window/window.h"
#include "platform/window/window_input.h"
#include "platform/window/window_styles.h"
#include "terminal/frame/dialogs/about_dialog.h"
#include "terminal/frame/dialogs/prompt_dialog.h"
#include "terminal/frame/dialogs/right_click_popup.h"
#include "terminal/frame/dialogs/session_lock_dialogs.h"
#include "terminal/frame/dialogs/transfer_file_list_dialog.h"
#include "terminal/frame/terminal_frame_resources.h"

using namespace platform;

namespace {

// The global configuration is shared by the whole process, so it is reset before and after a test:
// options written by one dialog do not reach the next test.
class SmallDialogsTest : public ConfigFolderTest {
protected:
    void SetUp() override {
        ConfigFolderTest::SetUp();
        ResetGlobalConfig();
    }
    void TearDown() override {
        ResetGlobalConfig();
        ConfigFolderTest::TearDown();
    }

    DialogResponder responder;
};

TEST_F(SmallDialogsTest, TheAboutBoxShowsTheVersionAndItsLinksOpenTheMakersPages) {
    std::vector<std::string> opened;
    // Takes the place of the system's opening of links, so no browser starts and the addresses can
    // be compared. ShellExecute reports success by a value above 32, hence the 33.
    SetShellExecuteHandler([&](const std::u16string&, const std::u16string& file) -> LONG_PTR {
        opened.push_back(FrameText(file));
        return 33;
    });
    responder.dialogs[AboutDialog::kTemplateId] = [](HWND dialog, int) -> std::optional<int> {
        EXPECT_EQ(ItemText(dialog, IDC_ABOUT_VERSION),
                  "Version 9.1.2 (build 345)   -   Official Release - February 24, 2009");
        EXPECT_EQ(ItemText(dialog, IDC_ABOUT_SUPPORT_LINK), "Contact Support");
        // The command goes to the link control and not to the dialog, because the link opens its
        // own address.
        SendMessageW(GetDlgItem(dialog, IDC_ABOUT_WEB_LINK), WM_COMMAND, YStaticURL::kOpenCommand,
                     0);
        SendMessageW(GetDlgItem(dialog, IDC_ABOUT_SUPPORT_LINK), WM_COMMAND,
                     YStaticURL::kOpenCommand, 0);
        return IDOK;
    };
    AboutDialog dialog(u"9.1.2 (build 345)");
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The handler refers to the local list above, so it has to be removed before the test ends.
    SetShellExecuteHandler({});
    EXPECT_EQ(responder.captions, (std::vector<std::string>{"About Ondrel"}));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://www.yorlith.com/",
                                                "https://www.yorlith.com/support/"}));
}

// Three attempts in one dialog: blanks alone, two passwords that differ in case, then a matching
// pair. The two refusals give one message each and put the focus back on the first box.
TEST_F(SmallDialogsTest, LockingRefusesEmptyAndDifferentPasswordsAndDropsLeadingBlanks) {
    responder.dialogs[LockSessionDialog::kTemplateId] = [](HWND dialog,
                                                           int attempt) -> std::optional<int> {
        if (attempt == 1) {
            EXPECT_FALSE(IsItemChecked(dialog, IDC_LOCK_ALL));  // as the caller said
            EXPECT_EQ(SendMessageW(GetDlgItem(dialog, IDC_LOCK_PASSWORD), EM_GETPASSWORDCHAR, 0, 0),
                      u'*');
            // Leading blanks are dropped before the check, so three blanks count as an empty
            // password although the two boxes agree.
            SetItemText(dialog, IDC_LOCK_PASSWORD, u"   ");
            SetItemText(dialog, IDC_LOCK_PASSWORD_AGAIN, u"   ");
        } else if (attempt == 2) {
            EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_LOCK_PASSWORD));
            // "Secret" and "secret" are refused as different, which shows that the comparison
            // minds the case.
            SetItemText(dialog, IDC_LOCK_PASSWORD, u"  Secret");
            SetItemText(dialog, IDC_LOCK_PASSWORD_AGAIN, u"  secret");
        } else {
            EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_LOCK_PASSWORD));
            // The second box alone is retyped. The first still has the entry of attempt 2, which
            // without its leading blanks matches "Secret".
            SetItemText(dialog, IDC_LOCK_PASSWORD_AGAIN, u"Secret");
            ClickItem(dialog, IDC_LOCK_ALL);
        }
        return IDOK;
    };
    LockSessionDialog dialog(false);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(responder.boxes, (std::vector<std::string>{"Lock Session: Invalid password.",
                                                         "Lock Session: Passwords do not match."}));
    EXPECT_EQ(dialog.GetPassword(), YUnicodeString(u"Secret"));
    EXPECT_TRUE(dialog.GetPassword().IsSecure());
    // The dialog was opened with false and the box clicked once, so the flag comes back true.
    EXPECT_TRUE(dialog.GetLockFlag());
}

// Unlike locking there is one password box, so an empty entry is the one refusal tested here.
TEST_F(SmallDialogsTest, UnlockingRefusesAnEmptyPasswordAndCancelGivesNone) {
    responder.dialogs[UnlockSessionDialog::kTemplateId] = [](HWND dialog,
                                                             int attempt) -> std::optional<int> {
        if (attempt == 1) {
            EXPECT_TRUE(IsItemChecked(dialog, IDC_UNLOCK_ALL));
            return IDOK;  // nothing typed
        }
        // The tab and the blank in front are dropped but the blank at the end stays, so the
        // password is "Secret " with seven characters.
        SetItemText(dialog, IDC_LOCK_PASSWORD, u"\t Secret ");
        ClickItem(dialog, IDC_UNLOCK_ALL);
        return IDOK;
    };
    UnlockSessionDialog dialog(true);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(responder.boxes, (std::vector<std::string>{"Unlock Session: Invalid password."}));
    EXPECT_EQ(dialog.GetPassword(), YUnicodeString(u"Secret "));
    EXPECT_TRUE(dialog.GetPassword().IsSecure());
    // Opened with true, then clicked once in the second attempt.
    EXPECT_FALSE(dialog.GetUnlockAll());

    responder.dialogs[UnlockSessionDialog::kTemplateId] = [](HWND dialog,
                                                             int) -> std::optional<int> {
        SetItemText(dialog, IDC_LOCK_PASSWORD, u"typed");
        return IDCANCEL;
    };
    UnlockSessionDialog cancelled(false);
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    // The box held "typed" when Cancel was pressed; the dialog does not take it over.
    EXPECT_TRUE(cancelled.GetPassword().IsEmpty());
}

// The result is in screen coordinates. Rectangles of two items can be compared directly, but one
// has to be converted before it is held against the dialog's client area.
RECT ItemRect(HWND dialog, int id) {
    RECT rect{};
    GetWindowRect(GetDlgItem(dialog, id), &rect);
    return rect;
}

TEST_F(SmallDialogsTest, APromptOfThreeLinesGrowsTheLabelAndMovesWhatIsBelowIt) {
    // Two line breaks make three lines, and the second is chosen wider than the dialog so that the
    // label has to grow in both directions.
    const std::u16string prompt =
        u"Line one\nThe second line of the prompt is by far the longest of its three lines, "
        u"wider than the dialog\nthree";
    responder.dialogs[PromptDialog::kTemplateId] = [&](HWND dialog, int) -> std::optional<int> {
        const HWND label = GetDlgItem(dialog, IDC_PROMPT_TEXT);
        // Made from the label itself, so that the expected sizes are measured with the label's own
        // font.
        const WindowTextMeasure measure(label);
        const RECT labelRect = ItemRect(dialog, IDC_PROMPT_TEXT);
        EXPECT_EQ(labelRect.bottom - labelRect.top, 3 * measure.LineHeight());
        // The longest line sets the width; the shorter first and last lines do not count.
        EXPECT_EQ(labelRect.right - labelRect.left,
                  measure.Width(u"The second line of the prompt is by far the longest of its "
                                u"three lines, wider than the dialog"));
        // The answer box and the buttons stay below the label, inside the dialog.
        const RECT answer = ItemRect(dialog, IDC_PROMPT_ANSWER);
        const RECT ok = ItemRect(dialog, IDOK);
        RECT client{};
        GetClientRect(dialog, &client);
        EXPECT_GT(answer.top, labelRect.bottom);
        // The answer box is widened along with the label, so the two have the same width.
        EXPECT_EQ(answer.right - answer.left, labelRect.right - labelRect.left);
        EXPECT_GT(ok.top, answer.bottom);
        // The lower right corner of the OK button stands for the furthest point of the contents.
        // Right and bottom edges lie just outside a rectangle, so being equal to the client area's
        // edge still counts as inside.
        POINT corner{ok.right, ok.bottom};
        ScreenToClient(dialog, &corner);
        EXPECT_LE(corner.x, client.right);
        EXPECT_LE(corner.y, client.bottom);
        EXPECT_EQ(ItemText(dialog, IDC_PROMPT_ANSWER), "guest");
        // The last constructor argument is false, so the answer is shown as typed.
        EXPECT_EQ(GetWindowLongPtrW(GetDlgItem(dialog, IDC_PROMPT_ANSWER), GWL_STYLE) & ES_PASSWORD,
                  0);
        SetItemText(dialog, IDC_PROMPT_ANSWER, u"root");
        return IDOK;
    };
    PromptDialog dialog(prompt, u"Log in", u"guest", false);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // "root" replaces the "guest" that the dialog was opened with.
    EXPECT_EQ(FrameText(dialog.GetText()), "root");
    EXPECT_EQ(responder.captions, (std::vector<std::string>{"Log in"}));
}

// Compares the size of a dialog with a short prompt to that of one with no prompt at all: equal
// sizes mean that "Password:" needed no growth.
TEST_F(SmallDialogsTest, AShortPasswordPromptKeepsItsSizeAndHidesTheAnswer) {
    SIZE opened{};
    responder.dialogs[PromptDialog::kTemplateId] = [&](HWND dialog, int) -> std::optional<int> {
        RECT window{};
        GetWindowRect(dialog, &window);
        // Taken while the window exists, as the dialog is gone once DoModal returns.
        opened = {window.right - window.left, window.bottom - window.top};
        const HWND answer = GetDlgItem(dialog, IDC_PROMPT_ANSWER);
        EXPECT_NE(GetWindowLongPtrW(answer, GWL_STYLE) & ES_PASSWORD, 0);
        EXPECT_EQ(SendMessageW(answer, EM_GETPASSWORDCHAR, 0, 0), u'*');
        return IDCANCEL;
    };
    PromptDialog dialog(u"Password:", u"", u"", true);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The empty prompt gives the size to compare with, and the empty title a second caption for
    // the last check.
    PromptDialog plain(u"", u"", u"", false);
    SIZE plainSize{};
    responder.dialogs[PromptDialog::kTemplateId] = [&](HWND dialog, int) -> std::optional<int> {
        RECT window{};
        GetWindowRect(dialog, &window);
        plainSize = {window.right - window.left, window.bottom - window.top};
        return IDCANCEL;
    };
    plain.DoModal();
    EXPECT_EQ(opened.cx, plainSize.cx);
    EXPECT_EQ(opened.cy, plainSize.cy);
    // Without a title the caption is the program's name.
    EXPECT_EQ(responder.captions[0], responder.captions[1]);
}

TEST_F(SmallDialogsTest, TheRightButtonQuestionWritesThePasteOption) {
    const struct {
        int button;
        int pasteOnRightButton;
    } cases[] = {{IDC_RIGHT_CLICK_PASTE, 1}, {IDC_RIGHT_CLICK_MENU, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // 7 is neither of the two values the dialog writes, so finding 0 or 1 afterwards proves
        // that the answer was stored and not left from before.
        GetGlobalConfig()->Set(opt::global::PasteOnRightButton, 7);
        responder.dialogs[RightClickPopup::kTemplateId] = [&](HWND, int) -> std::optional<int> {
            // Both answer buttons end the dialog with IDOK; which one was pressed can be told from
            // the option alone.
            return c.button;
        };
        RightClickPopup dialog;
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(GetGlobalConfig()->Get(opt::global::PasteOnRightButton), c.pasteOnRightButton);
    }
}

// The upload list in the real file dialog, its "&Add" pressed with names typed into the
// file dialog's name box.
class UploadListTest : public SmallDialogsTest {
protected:
    // The base class goes first, since the files below are written into the folder it prepares.
    // The standard dialogs are installed because the upload list runs inside the real file dialog.
    void SetUp() override {
        SmallDialogsTest::SetUp();
        InstallStandardDialogs();
        for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
            WriteBytes(name, "data");
        }
        // A socket in the folder exists but cannot be opened for reading, even by root.
        const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = Native("sock");
        // sun_path is a short fixed array and snprintf cuts what does not fit, so the test
        // folder's path has to be short enough for the name "sock" to survive.
        std::snprintf(address.sun_path, sizeof(address.sun_path), "%s", path.c_str());
        // Binding creates the socket's entry in the folder, and closing the descriptor does not
        // remove it.
        ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        ::close(listener);
    }
    std::u16string File(const std::string& name) { return ToUtf16(Native(name), CP_UTF8); }
    // Cuts a path after its last slash, so "/x/a.txt" gives "a.txt". Without a slash, rfind gives
    // npos, which wraps to 0 when 1 is added, and the whole text is kept.
    std::vector<std::string> Files(const std::vector<std::u16string>& paths) {
        std::vector<std::string> names;
        for (const std::u16string& path : paths) {
            names.push_back(FrameText(path.substr(path.rfind(u'/') + 1)));
        }
        return names;
    }
};

// The list goes from a.txt alone to a.txt and b.txt, then to a.txt, b.txt and c.txt, and back to
// the first two when the last entry is removed. OK writes that into the caller's vector.
TEST_F(UploadListTest, FilesAreAddedOnceRemovedAndStoredOnOk) {
    // Both files are given twice: the duplicate of a.txt is dropped silently, and the socket is
    // named once in one message.
    std::vector<std::u16string> uploads{File("a.txt"), File("sock"), File("sock"), File("a.txt")};
    TransferFileListDialog dialog(u"Select Files to Send using Zmodem", ToUtf16(folder_, CP_UTF8),
                                  uploads);
    HWND list = nullptr;
    // The responder answers the file dialog under the key 0. The callback gets that dialog's
    // window, while the upload controls are looked up through the TransferFileListDialog object.
    responder.dialogs[0] = [&](HWND fileDialog, int attempt) -> std::optional<int> {
        list = dialog.GetDlgItem(IDC_UPLOAD_FILES);
        switch (attempt) {
            case 1:
                // The list as it opened: one entry, and one message for the socket.
                EXPECT_EQ(responder.captions.back(), "Select Files to Send using Zmodem");
                EXPECT_EQ(ItemText(fileDialog, IDOK), "&Add");
                // The file dialog's own Cancel is hidden and its OK serves as Add, so the upload
                // list is closed by buttons of its own.
                EXPECT_FALSE(IsWindowVisible(GetDlgItem(fileDialog, IDCANCEL)));
                EXPECT_FALSE(IsWindowEnabled(dialog.GetDlgItem(IDC_UPLOAD_REMOVE)));
                SetItemText(fileDialog, kFileNameBoxId, u"b.txt");
                // Presses Add, which takes the file into the list and leaves the dialog open; the
                // callback then runs again with the next attempt.
                return IDOK;
            case 2:
                EXPECT_EQ(ItemText(fileDialog, kFileNameBoxId), "");
                // Quoted names add several files at once. a.txt is in the list already, so c.txt
                // alone is new and no message appears.
                SetItemText(fileDialog, kFileNameBoxId, u"\"c.txt\" \"a.txt\"");
                return IDOK;
            default:
                // The user selects the last entry and removes it.
                SendMessageW(list, LB_SETCURSEL, 2, 0);
                // LB_SETCURSEL sends no notification, so LBN_SELCHANGE is sent by hand; the dialog
                // enables Remove in answer to it.
                SendMessageW(dialog.GetSafeHwnd(), WM_COMMAND,
                             MAKEWPARAM(IDC_UPLOAD_FILES, LBN_SELCHANGE),
                             reinterpret_cast<LPARAM>(list));
                EXPECT_TRUE(IsWindowEnabled(dialog.GetDlgItem(IDC_UPLOAD_REMOVE)));
                ClickItem(dialog.GetSafeHwnd(), IDC_UPLOAD_REMOVE);
                // With entry 2 of 0 to 2 gone, the selection moves to the new last entry, 1.
                EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 1);
                ClickItem(dialog.GetSafeHwnd(), IDC_UPLOAD_ASCII);
                ClickItem(dialog.GetSafeHwnd(), IDC_UPLOAD_OK);
                // The click on OK has already closed the dialog, so there is no button left for
                // the responder to press.
                return std::nullopt;
        }
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(responder.boxes.size(), 1u);
    EXPECT_EQ(responder.boxes[0],
              "Select Files to Send using Zmodem: Insufficient privledges "
              "to add:\n" +
                  Native("sock"));
    EXPECT_EQ(Files(uploads), (std::vector<std::string>{"a.txt", "b.txt"}));
    // The ASCII box was clicked before OK, and its state ends up in the global option.
    EXPECT_EQ(GetGlobalConfig()->Get(opt::global::ZModemUploadAscii), 1);
}

TEST_F(UploadListTest, CancelLeavesTheListAndRemovingTheLastEntryDisablesRemove) {
    std::vector<std::u16string> uploads{File("a.txt")};
    TransferFileListDialog dialog(u"Upload", ToUtf16(folder_, CP_UTF8), uploads);
    responder.dialogs[0] = [&](HWND fileDialog, int) -> std::optional<int> {
        const HWND list = dialog.GetDlgItem(IDC_UPLOAD_FILES);
        SendMessageW(list, LB_SETCURSEL, 0, 0);
        // A double click removes the entry as the Remove button does; its notification also has to
        // be sent by hand.
        SendMessageW(dialog.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDC_UPLOAD_FILES, LBN_DBLCLK),
                     reinterpret_cast<LPARAM>(list));
        EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 0);
        EXPECT_FALSE(IsWindowEnabled(dialog.GetDlgItem(IDC_UPLOAD_REMOVE)));
        // Once the list is empty and Remove disabled, the focus is on Add, the file dialog's IDOK
        // button.
        EXPECT_EQ(GetFocus(), GetDlgItem(fileDialog, IDOK));
        ClickItem(dialog.GetSafeHwnd(), IDC_UPLOAD_CANCEL);
        return std::nullopt;
    };
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The list in the dialog was empty when it was cancelled, yet the caller's vector still has
    // its one file: removals reach it through OK and not before.
    EXPECT_EQ(Files(uploads), (std::vector<std::string>{"a.txt"}));
}

}  // namespace
