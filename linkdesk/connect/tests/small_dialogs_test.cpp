// The connect dialog's toolbar and small dialogs, the optional message box and the
// pass-through port dialog, each run as a user meets it: the toolbar's width and tips, the
// host-name prompt's OK, the shortcut label's forms and refusals, the message box's check
// box written at once and its default button, and the serial settings written back
// without losing a stored value the lists do not offer.
#include <gtest/gtest.h>

#include "connect_test_support.h"
#include "linkdesk/config/linkdesk_module.h"
#include "linkdesk/connect/connect_resources.h"
#include "linkdesk/connect/connect_toolbar.h"
#include "linkdesk/connect/dialog_items.h"
#include "linkdesk/connect/hostname_prompt_dialog.h"
#include "linkdesk/connect/optional_message_box.h"
#include "linkdesk/connect/pass_through_settings_dialog.h"
#include "linkdesk/connect/shortcut_name_dialog.h"
#include "linkdesk/values/serial_device_config.h"
#include "platform/controls/toolbar.h"
#include "platform/controls/tooltip.h"
#include "platform/framework/dialog_controls.h"
#include "platform/framework/message_box.h"
#include "platform/framework/resources.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"

using namespace platform;

namespace {

using SmallDialogsTest = ConnectDialogTest;

// A dialog's window rectangle.
RECT WindowRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

TEST_F(SmallDialogsTest, TheToolbarIsTwelveButtonsAndSixGapsWideAndTipsItsCommands) {
    ConnectDialog dialog(u"Connect", Config(), false, false);
    Run(dialog, [&](ConnectDialog& live) {
        ConnectToolbar toolbar;
        // The rectangle is 400 wide on purpose: the expected width is 372, so GetWidth() must come
        // from the buttons and not from the window.
        ASSERT_TRUE(toolbar.Create(WS_CHILD | TBSTYLE_TOOLTIPS, RECT{0, 0, 400, 30}, &live, 999));
        // The toolbar counts its gaps as buttons too: 12 + 6 = 18.
        EXPECT_EQ(toolbar.GetButtonCount(), 18);
        EXPECT_EQ(toolbar.GetWidth(), 12 * 26 + 6 * 10);
        EXPECT_EQ(toolbar.GetControlId(), IDB_CONNECT_TOOLBAR_TERMINAL);
        // The window goes while its parent, the live dialog, still exists and before the toolbar
        // object leaves scope.
        DestroyWindow(toolbar.GetSafeHwnd());
    });
    const struct {
        UINT command;
        const char* tip;
    } cases[] = {
        {ID_CONNECT_NEW_SESSION, "New Session"},  // the text after the line feed
        {ID_CONNECT_TOOLBAR_CONNECT, "Connect"},  // the whole string without one
        {ID_CONNECT_EDIT_FIND, "Find"},
    };
    // A tip longer than the tip's buffer is cut to fit with its terminator.
    static const std::u16string longTip = u"A command\n" + std::u16string(100, u'x');
    // The command number doubles as the string's number, so a request for command 2999 finds this
    // text. Everything here is static, so the pointers handed over at registration stay valid
    // after the test has ended.
    static const StringTableEntry strings[] = {{2999, longTip.c_str()}};
    static const ResourceTables tables{nullptr, 0, strings, 1, nullptr, 0, nullptr, 0,
                                       nullptr, 0, nullptr, 0, nullptr, 0};
    // The comma expression turns the call into an initialiser of a static, which registers the
    // table just once even when the test is repeated in one process.
    static const bool registered = (RegisterResources(GetLinkdeskModule(), &tables), true);
    (void)registered;
    NMTTDISPINFOW cut{};
    cut.hdr.idFrom = 2999;
    ConnectToolbar::FillToolTip(&cut);
    // The buffer szText has 80 units, which leaves 79 for text. The part before the line feed is
    // dropped first, so only the letters "x" remain.
    EXPECT_EQ(std::u16string(cut.lpszText), std::u16string(79, u'x'));
    for (const auto& c : cases) {
        NMTTDISPINFOW request{};
        request.hdr.idFrom = c.command;
        // The filler makes a missing terminator or an untouched buffer show up as "#" in the
        // compared text.
        std::fill(std::begin(request.szText), std::end(request.szText), u'#');
        ConnectToolbar::FillToolTip(&request);
        // A tip may be returned through the pointer or in the buffer itself, so both ways are
        // accepted.
        const char16_t* text = request.lpszText != nullptr ? request.lpszText : request.szText;
        EXPECT_EQ(ConnectText(std::u16string(text)), c.tip);
    }
}

TEST_F(SmallDialogsTest, TheHostPromptWaitsForACharacterAndKeepsABlank) {
    // Starts as true, so the test also fails if the prompt never appears.
    bool enabledEmpty = true;
    prompts.dialogs[IDD_HOSTNAME_PROMPT] = [&](HWND dialog) -> std::optional<int> {
        enabledEmpty = IsWindowEnabled(GetDlgItem(dialog, IDOK)) != FALSE;
        // One blank is enough to pass: the prompt asks for a character, not for a usable name, and
        // hands the blank back untrimmed.
        SetDialogItemText(dialog, IDC_HOSTNAME_EDIT, u" ");
        SendMessageW(dialog, WM_COMMAND, IDOK, 0);
        return std::nullopt;
    };
    YUnicodeStringI host;
    EXPECT_EQ(LaunchHostnamePromptDialog(&host), 1);
    EXPECT_FALSE(enabledEmpty);
    EXPECT_EQ(ConnectText(host.GetString()), " ");
}

TEST_F(SmallDialogsTest, TheShortcutLabelIsProposedAndCheckedAsAFileName) {
    struct Seen {
        std::string path;
        std::string label;
    } seen;
    // Sets what the next dialog does: note the proposed path and label, type the given text and
    // press OK. The text is captured by value because the callback runs after this function has
    // returned; "seen" outlives every dialog of the test.
    const auto answer = [&](const char16_t* typed) {
        prompts.dialogs[IDD_SHORTCUT_NAME] = [&seen, typed](HWND dialog) -> std::optional<int> {
            seen.path = ConnectText(GetDialogItemText(dialog, IDC_SHORTCUT_PATH));
            seen.label = ConnectText(GetDialogItemText(dialog, IDC_SHORTCUT_LABEL));
            SetDialogItemText(dialog, IDC_SHORTCUT_LABEL, typed);
            // A sent message is handled before the call returns, while the posted cancel waits in
            // the queue. An accepted label has therefore already ended the dialog with IDOK, and
            // only a refused one is still open to be cancelled. The result of DoModal() tells the
            // two apart.
            SendMessageW(dialog, WM_COMMAND, IDOK, 0);
            // A refused label leaves the dialog open: it is cancelled then.
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            return std::nullopt;
        };
    };
    answer(u"  Mine  ");
    ShortcutNameDialog one(u"R&D\\Web", false);
    EXPECT_EQ(one.DoModal(), IDOK);
    // A static control takes a single "&" as the mark of a shortcut key, so it is doubled to be
    // shown as itself.
    EXPECT_EQ(seen.path, "R&&D\\Web");
    // Only the last part of the path is proposed as the label.
    EXPECT_EQ(seen.label, "Web");
    // The blanks around the typed text are removed before it is accepted.
    EXPECT_EQ(ConnectText(one.GetLabel()), "Mine");

    // With the second argument true the proposal is a general label, whatever the path says.
    ShortcutNameDialog several(u"A", true);
    EXPECT_EQ(several.DoModal(), IDOK);
    EXPECT_EQ(seen.label, "Ondrel sessions");

    // One row for each kind of refusal: nothing left after trimming, a character that a file name
    // cannot hold, and a name that Windows reserves for a device.
    const struct {
        const char16_t* typed;
        const char* message;
    } refused[] = {
        {u"  ", "Shortcut name must be non-empty."},
        {u"../up", "Shortcut name cannot contain: ' / '"},
        {u"LPT9", "LPT9 is a reserved device name"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(ConnectText(std::u16string(c.typed)));
        // The boxes pile up over the rows, so they are cleared for the count below to speak of
        // this row alone.
        prompts.boxes.clear();
        answer(c.typed);
        ShortcutNameDialog dialog(u"A", false);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        ASSERT_EQ(prompts.boxes.size(), 1u);
        EXPECT_NE(prompts.boxes[0].find(c.message), std::string::npos) << prompts.boxes[0];
    }
}

TEST_F(SmallDialogsTest, TheOptionalMessageBoxWritesItsCheckBoxAtOnce) {
    YProfile<int> option;
    option = 1;
    struct Seen {
        bool checked = false;
        LONG_PTR defaultId = 0;
        RECT window{};
        RECT check{};
    };
    // Runs the box once and notes its state as it opens, before anything is clicked. The option is
    // shared by both runs: the first leaves it at 0, and that is why the second must open
    // unchecked.
    const auto run = [&](const YUnicodeString& message, unsigned int defaultButton, bool uncheck,
                         int press, Seen& seen) {
        prompts.dialogs[IDD_OPTIONAL_MESSAGE_BOX] = [&, uncheck,
                                                     press](HWND dialog) -> std::optional<int> {
            const HWND check = GetDlgItem(dialog, IDC_OPTIONAL_MESSAGE_CHECK);
            seen.checked = IsItemChecked(dialog, IDC_OPTIONAL_MESSAGE_CHECK);
            // The reply also carries a flag in its high word, so only the low word is the button's
            // identifier.
            seen.defaultId = LOWORD(SendMessageW(dialog, DM_GETDEFID, 0, 0));
            seen.window = WindowRect(dialog);
            seen.check = WindowRect(check);
            if (uncheck) {
                // A click message makes the check box notify its dialog as a user's click does;
                // merely setting its state would not.
                SendMessageW(check, BM_CLICK, 0, 0);
                EXPECT_EQ(option.GetValue(), 0);  // at once, before any button
            }
            SendMessageW(dialog, WM_COMMAND, static_cast<WPARAM>(press), 0);
            return std::nullopt;
        };
        OptionalMessageBox box(message, u"Do not show this again", option, u"&Go", true,
                               MessageBoxIconName(MB_ICONWARNING), defaultButton);
        return box.DoModal();
    };
    Seen shortSeen;
    // The value 256 is MB_DEFBUTTON2, which makes Cancel the default; the later run passes 0 and
    // gets the first button. Default and pressed button are the same in each run, so defaultId is
    // what shows that the default was set.
    EXPECT_EQ(run(u"Short.", 256, true, IDCANCEL, shortSeen), 2);
    EXPECT_TRUE(shortSeen.checked);
    EXPECT_EQ(shortSeen.defaultId, IDCANCEL);
    // Cancel does not bring the old value back: what the check box wrote stays.
    EXPECT_EQ(option.GetValue(), 0);

    Seen longSeen;
    const YUnicodeString longText(
        u"A message long enough to wrap over several lines of the box, so that the box must "
        u"grow to show it whole and move its check box below the last line of the text.");
    EXPECT_EQ(run(longText, 0, false, IDOK, longSeen), 1);
    EXPECT_FALSE(longSeen.checked);
    EXPECT_EQ(longSeen.defaultId, IDOK);
    // Compares heights, not positions, as the two boxes may stand at different places on the
    // screen.
    const LONG growth = (longSeen.window.bottom - longSeen.window.top) -
                        (shortSeen.window.bottom - shortSeen.window.top);
    EXPECT_GT(growth, 0);
    // The rectangles are in screen coordinates, so the window's own shift is taken off. If the box
    // grew by 60 and its top moved up by 30, the check box would stand 30 lower on the screen, and
    // 30 - (-30) = 60. It must move down by exactly the growth to stay below the text.
    EXPECT_EQ(
        longSeen.check.top - shortSeen.check.top - (longSeen.window.top - shortSeen.window.top),
        growth);
}

TEST_F(SmallDialogsTest, ThePassThroughPortKeepsWhatItDoesNotOffer) {
    // Opens the dialog on the settings, lets the caller change its controls and presses OK. The
    // result is IDOK if the values were taken, and IDCANCEL if OK refused them and the posted
    // cancel closed the dialog.
    const auto open = [&](YSerialDeviceConfig& settings,
                          const std::function<void(HWND)>& act) -> LONG_PTR {
        prompts.dialogs[IDD_PASS_THROUGH_SETTINGS] = [&act](HWND dialog) -> std::optional<int> {
            act(dialog);
            SendMessageW(dialog, WM_COMMAND, IDOK, 0);
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);  // when OK refused
            return std::nullopt;
        };
        PassThroughSettingsDialog dialog(&settings);
        return dialog.DoModal();
    };

    // A rate the list lacks is shown and written back as it was.
    YSerialDeviceConfig settings(nullptr, u"Printer ", u"Printer Port");
    settings.baudRate = 230400;
    std::string shownRate;
    EXPECT_EQ(open(settings,
                   [&](HWND dialog) {
                       shownRate = ConnectText(GetDialogItemText(dialog, IDC_PASS_THROUGH_BAUD));
                   }),
              IDOK);
    EXPECT_EQ(shownRate, "230400");
    EXPECT_EQ(settings.baudRate.GetValue(), 230400);
    // Pressing OK writes the other controls back too, so a value nobody touched must come through
    // unchanged.
    EXPECT_EQ(settings.dataBits.GetValue(), 8);

    // The flow-control boxes write their pairs.
    const struct {
        // Each check box sets two settings: a flag, and a control value that is 2 when checked and
        // 1 when not. The same settings object goes through all rows, so the later rows also show
        // that clearing a box undoes what an earlier row wrote.
        bool dtrDsr;
        bool rtsCts;
        int dtrFlowControl;
        int rtsFlowControl;
    } flows[] = {{true, false, 2, 1}, {false, true, 1, 2}, {false, false, 1, 1}};
    for (const auto& f : flows) {
        EXPECT_EQ(open(settings,
                       [&](HWND dialog) {
                           SetItemChecked(dialog, IDC_PASS_THROUGH_DTR_DSR, f.dtrDsr);
                           SetItemChecked(dialog, IDC_PASS_THROUGH_RTS_CTS, f.rtsCts);
                           // Entry 6 of the list is 9600. Choosing it replaces the unlisted 230400
                           // kept from the first part, so a rate the user does pick is written.
                           SetListSelection(dialog, IDC_PASS_THROUGH_BAUD, 6);
                       }),
                  IDOK);
        EXPECT_EQ(settings.dsrFlow.GetValue(), f.dtrDsr);
        EXPECT_EQ(settings.dtrFlowControl.GetValue(), f.dtrFlowControl);
        EXPECT_EQ(settings.ctsFlow.GetValue(), f.rtsCts);
        EXPECT_EQ(settings.rtsFlowControl.GetValue(), f.rtsFlowControl);
        EXPECT_EQ(settings.baudRate.GetValue(), 9600);
    }

    // Data bits outside the list are not replaced by a guess.
    settings.dataBits = 9;
    prompts.boxes.clear();
    // Nothing is chosen here, so the list has no selection for the stored 9. OK then asks for a
    // choice and leaves the dialog open, and the posted cancel ends it with the 9 still in place.
    EXPECT_EQ(open(settings, [](HWND) {}), IDCANCEL);
    EXPECT_EQ(settings.dataBits.GetValue(), 9);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0], "Please choose the number of data bits.");
}

}  // namespace
