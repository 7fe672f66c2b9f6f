// The session's Terminal and Window pages driven headless: the anti-idle checks, the NO-OP
// line by protocol, the tray launcher, the initial position and the button-bar list.
#include <gtest/gtest.h>

#include "linkdesk/options/pages/session_terminal_pages.h"
#include "linkdesk/options/session_options_dialog.h"
#include "linkdesk/options/tests/session_page_fixture.h"
#include "linkdesk/options/tests/session_test_protocols.h"
#include "linkdesk/session_terminal_pages_resources.h"

using namespace platform;
using namespace dialogtest;

namespace {

// Compared as the whole text of the box. Both bounds are themselves accepted: 10 and 9999999 pass,
// 9 and 10000000 do not.
constexpr char16_t kIntervalMessage[] = u"Please enter a value between 10 and 9999999.";

class SessionTerminalPagesTest : public SessionPageTest {};

// Spaces around the digits are ignored, while a sign, a letter or an empty text gives no value. A
// number too long for 64 bits becomes the largest one instead of failing, so it can still be told
// apart from text that is no number.
TEST(SessionTerminalPageRules, IntervalTextsAreWholeNumbersOfAnyLength) {
    const struct {
        std::u16string text;
        std::optional<std::int64_t> value;
    } cases[] = {
        {u"10", 10},
        {u" 300 ", 300},
        {u"99999999999999999999999", std::numeric_limits<std::int64_t>::max()},
        {u"", std::nullopt},
        {u"12a", std::nullopt},
        {u"-5", std::nullopt},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(std::string(entry.text.begin(), entry.text.end()));
        EXPECT_EQ(ParseIntervalText(entry.text), entry.value);
    }
}

// Names have to be recognised in the mixed case written here, and an empty protocol counts as
// having no NO-OP.
TEST(SessionTerminalPageRules, OnlyProtocolsWithANoOpOfferIt) {
    for (const char16_t* protocol : {u"Telnet", u"telnet/ssl", u"SSH2", u"ssh1"}) {
        EXPECT_TRUE(ProtocolHasNoOp(protocol));
    }
    for (const char16_t* protocol : {u"RLogin", u"Serial", u"SFTP", u""}) {
        EXPECT_FALSE(ProtocolHasNoOp(protocol));
    }
}

// The flag says which edge the position counts from, and a leading minus marks the far one. Zero
// needs the minus as well, since "-0" and "0" are different places. A position of -7 from the near
// edge reads "-7", the same text as 7 from the far edge.
TEST(SessionTerminalPageRules, PositionsShowInTheXtermForm) {
    EXPECT_EQ(FormatXtermPosition(10, true), u"10");
    EXPECT_EQ(FormatXtermPosition(10, false), u"-10");
    EXPECT_EQ(FormatXtermPosition(0, false), u"-0");
    EXPECT_EQ(FormatXtermPosition(-7, true), u"-7");
}

// Each interval of the anti-idle line (and of the NO-OP line, for a protocol with one) is
// checked while its box is on, and stored only when it passed.
TEST_F(SessionTerminalPagesTest, AntiIdleIntervalsAreCheckedWhileTheirLineIsOn) {
    // A protocol with a NO-OP, so that the rows for that line are checked at all.
    Session().SetTerminalProtocol(u"SSH2");
    // The last column is the option's value after the run. 300 and 60 are the values the session
    // starts with, so they mark rows where nothing was written: "idle off" with 9 is accepted, yet
    // 300 stays because the line is off.
    const struct {
        const char* name;
        UINT checkBox;
        UINT edit;
        std::u16string text;
        bool on;
        bool accepted;
        int stored;
    } cases[] = {
        {"idle 9", IDC_STERM_IDLE_CHECK, IDC_STERM_IDLE_TIMEOUT, u"9", true, false, 300},
        {"idle 10", IDC_STERM_IDLE_CHECK, IDC_STERM_IDLE_TIMEOUT, u"10", true, true, 10},
        {"idle max", IDC_STERM_IDLE_CHECK, IDC_STERM_IDLE_TIMEOUT, u"9999999", true, true, 9999999},
        {"idle over", IDC_STERM_IDLE_CHECK, IDC_STERM_IDLE_TIMEOUT, u"10000000", true, false, 300},
        {"idle huge", IDC_STERM_IDLE_CHECK, IDC_STERM_IDLE_TIMEOUT, u"99999999999", true, false,
         300},
        {"idle off", IDC_STERM_IDLE_CHECK, IDC_STERM_IDLE_TIMEOUT, u"9", false, true, 300},
        {"no-op 9", IDC_STERM_NOOP_CHECK, IDC_STERM_NOOP_TIMEOUT, u"9", true, false, 60},
        {"no-op 45", IDC_STERM_NOOP_CHECK, IDC_STERM_NOOP_TIMEOUT, u"45", true, true, 45},
        {"no-op off", IDC_STERM_NOOP_CHECK, IDC_STERM_NOOP_TIMEOUT, u"5", false, true, 60},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Paired with the roll-back at the end of the row; without it the 10 stored by one row
        // would still be there when a later row expects 300.
        Session().Checkpoint();
        // An empty string is refused with a message of its own, which would hide the interval
        // message these rows look for.
        Session().Set(opt::IdleString, YUnicodeString(u"x"));
        int attempts = 0;
        const LONG_PTR result = RunPage(kSessionTerminalPage, [&](HWND page, int attempt) {
            attempts = attempt;
            // A second call means OK was refused. The focus must be on the offending edit, and
            // Cancel then ends the run, which would otherwise go on waiting.
            if (attempt > 1) {
                EXPECT_EQ(GetFocus(), Item(page, entry.edit));
                return std::optional<int>(IDCANCEL);
            }
            // Sets the state outright, whatever it was before; a click would toggle it.
            SendMessageW(Item(page, entry.checkBox), BM_SETCHECK,
                         entry.on ? BST_CHECKED : BST_UNCHECKED, 0);
            SetText(Item(page, entry.edit), entry.text);
            return std::optional<int>(IDOK);
        });
        EXPECT_EQ(result, entry.accepted ? IDOK : IDCANCEL);
        // Comparing the whole list also proves that a refusal shows its message just once.
        EXPECT_EQ(messages, entry.accepted ? std::vector<std::u16string>{}
                                           : std::vector<std::u16string>{kIntervalMessage});
        const bool idle = entry.checkBox == IDC_STERM_IDLE_CHECK;
        EXPECT_EQ(Session().Get(idle ? opt::IdleTimeout : opt::IdleNoOpTimeout), entry.stored);
        Session().Rollback();
    }
}

// Relies on the session starting with an empty string and the check off. The interval is left
// alone, so the string is the only thing to refuse.
TEST_F(SessionTerminalPagesTest, AnEmptyAntiIdleStringIsRefused) {
    const LONG_PTR result = RunPage(kSessionTerminalPage, [&](HWND page, int attempt) {
        if (attempt > 1) {
            EXPECT_EQ(GetFocus(), Item(page, IDC_STERM_IDLE_STRING));
            return std::optional<int>(IDCANCEL);
        }
        // A real click, because the page has to react to it by enabling the string's edit.
        Click(Item(page, IDC_STERM_IDLE_CHECK));
        EXPECT_TRUE(IsWindowEnabled(Item(page, IDC_STERM_IDLE_STRING)));
        return std::optional<int>(IDOK);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(messages, std::vector<std::u16string>{
                            u"The anti-idle string must contain at least one character."});
    // The refused OK must not have stored the box, though it was on when OK was pressed.
    EXPECT_FALSE(Session().Get(opt::IdleCheck));
}

// The NO-OP line follows the session's protocol, whatever its stored switch.
TEST_F(SessionTerminalPagesTest, TheNoOpLineIsOnlyForProtocolsThatHaveOne) {
    // With the switch stored as on in each row, a disabled line can only come from the protocol.
    Session().Set(opt::IdleNoOpCheck, true);
    for (const auto& entry :
         {std::pair{u"Telnet", true}, std::pair{u"RLogin", false}, std::pair{u"Serial", false}}) {
        const char16_t* protocol = entry.first;
        const bool offered = entry.second;
        SCOPED_TRACE(
            std::string(protocol, protocol + std::char_traits<char16_t>::length(protocol)));
        Session().SetTerminalProtocol(protocol);
        RunPage(kSessionTerminalPage, [&](HWND page, int) {
            for (UINT id : {IDC_STERM_NOOP_CHECK, IDC_STERM_NOOP_TIMEOUT, IDC_STERM_NOOP_EVERY,
                            IDC_STERM_NOOP_SECONDS}) {
                // The call returns a BOOL, so it is turned into a bool before the comparison.
                EXPECT_EQ(IsWindowEnabled(Item(page, id)) != FALSE, offered) << id;
            }
            return std::optional<int>(IDCANCEL);
        });
    }
}

// Shown again after the connection's protocol changed, the page follows the new protocol.
TEST_F(SessionTerminalPagesTest, TheNoOpLineFollowsAProtocolChangedMeanwhile) {
    Session().SetTerminalProtocol(u"Telnet");
    Session().Set(opt::IdleNoOpCheck, true);
    const InstalledPrograms terminalProgram(Native("programs"), {"Ondrel"});
    SessionOptionsDialog::DeleteStateMap();
    SessionOptionsDialog dialog(config_.Get(), sampleSession.Get(), nullptr, 0, false, false, 132,
                                false, 500, true);
    YDescriptorPage* terminal = nullptr;
    YDescriptorPage* window = nullptr;
    for (const auto& page : dialog.GetOptionPages()) {
        // Each pointer keeps an earlier match, and stays null when no page has the template; the
        // asserts below come before the driver uses them.
        terminal = page->GetTemplateId() == IDD_SESSION_TERMINAL ? page.get() : terminal;
        window = page->GetTemplateId() == IDD_SESSION_WINDOW ? page.get() : window;
    }
    ASSERT_NE(terminal, nullptr);
    ASSERT_NE(window, nullptr);
    DialogDriver driver([&](HWND, int) -> std::optional<int> {
        SelectPage(dialog, *terminal);
        EXPECT_TRUE(IsWindowEnabled(Item(terminal->GetSafeHwnd(), IDC_STERM_NOOP_TIMEOUT)));
        SelectPage(dialog, *window);
        // The protocol changes on the session itself while another page is showing, so the
        // Terminal page can learn of it only when it is shown again.
        Session().SetTerminalProtocol(u"RLogin");
        SelectPage(dialog, *terminal);
        EXPECT_FALSE(IsWindowEnabled(Item(terminal->GetSafeHwnd(), IDC_STERM_NOOP_CHECK)));
        EXPECT_FALSE(IsWindowEnabled(Item(terminal->GetSafeHwnd(), IDC_STERM_NOOP_TIMEOUT)));
        return IDCANCEL;
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

// Without the launcher beside the library the tray cannot be chosen: the box goes back to
// unchecked and the page stays; "use the global setting" is never checked.
TEST_F(SessionTerminalPagesTest, MinimizingToTheTrayNeedsTheLauncher) {
    const LONG_PTR result = RunPage(kSessionTerminalPage, [&](HWND page, int attempt) {
        const HWND tray = Item(page, IDC_STERM_MINIMIZE_TO_TRAY);
        // The first OK is refused with a message and the box is reset; the second call finds it
        // unchecked and its OK goes through. The run therefore ends in IDOK with one message and 0
        // stored.
        if (attempt == 1) {
            SendMessageW(tray, BM_SETCHECK, BST_CHECKED, 0);
            return std::optional<int>(IDOK);
        }
        EXPECT_EQ(SendMessageW(tray, BM_GETCHECK, 0, 0), BST_UNCHECKED);
        return std::optional<int>(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(u"Kindrow is not currently installed."), std::u16string::npos);
    EXPECT_EQ(Session().Get(opt::MinimizeToTray), 0);

    // Starting from "on" shows that the 2 expected below was written by this run and not left
    // over. RunPage replaces the messages on each call, so the empty list speaks for this run
    // alone.
    Session().Set(opt::MinimizeToTray, YTriStateOn);
    RunPage(kSessionTerminalPage, [&](HWND page, int) {
        SendMessageW(Item(page, IDC_STERM_MINIMIZE_TO_TRAY), BM_SETCHECK, BST_INDETERMINATE, 0);
        return std::optional<int>(IDOK);
    });
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(Session().Get(opt::MinimizeToTray), 2);
}

// Both positions are stored whatever "Use Position" says; text that is not a whole number
// (sign first only) is refused with the focus on its edit.
TEST_F(SessionTerminalPagesTest, InitialPositionsAreParsedInTheXtermForm) {
    // For accepted rows the value and edge come from the text: "-10" is stored as 10 with fromLeft
    // false. Refused rows expect 0 from the left, the session's starting values.
    const struct {
        std::u16string text;
        bool accepted;
        int value;
        bool fromLeft;
    } cases[] = {
        {u"10", true, 10, true},  {u"-10", true, 10, false}, {u"-0", true, 0, false},
        {u"12a", false, 0, true}, {u"1-0", false, 0, true},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(std::string(entry.text.begin(), entry.text.end()));
        Session().Checkpoint();
        const LONG_PTR result = RunPage(kSessionWindowPage, [&](HWND page, int attempt) {
            if (attempt > 1) {
                EXPECT_EQ(GetFocus(), Item(page, IDC_SWIN_X_POSITION));
                return std::optional<int>(IDCANCEL);
            }
            SetText(Item(page, IDC_SWIN_X_POSITION), entry.text);
            // Y is valid in each row, so it shows whether a refused X holds back the whole
            // position: "-5" is stored as 5 from the bottom when X passes, and Y stays 0 from the
            // top when it does not.
            SetText(Item(page, IDC_SWIN_Y_POSITION), u"-5");
            return std::optional<int>(IDOK);
        });
        EXPECT_EQ(result, entry.accepted ? IDOK : IDCANCEL);
        EXPECT_EQ(messages.size(), entry.accepted ? 0u : 1u);
        EXPECT_EQ(Terminal().Get(opt::XPosition), entry.value);
        EXPECT_EQ(Terminal().Get(opt::XPositionRelativeLeft), entry.fromLeft);
        EXPECT_EQ(Terminal().Get(opt::YPosition), entry.accepted ? 5 : 0);
        EXPECT_EQ(Terminal().Get(opt::YPositionRelativeTop), !entry.accepted);
        // Storing the positions must not switch their use on.
        EXPECT_FALSE(Terminal().Get(opt::UsePosition));
        Session().Rollback();
    }
}

// The global and session values all differ, so the text shown tells its source. Unused, the edits
// show 40 and 30; used, they show "-7" and "-0", as the session's 7 and 0 count from the right and
// the bottom. Cancel keeps the first round from writing the global values into the session.
TEST_F(SessionTerminalPagesTest, PositionEditsShowTheGlobalPositionUnlessTheSessionsIsUsed) {
    config_->Set(opt::global::XPosition, 40);
    config_->Set(opt::global::YPosition, 30);
    Terminal().Set(opt::XPosition, 7);
    Terminal().Set(opt::XPositionRelativeLeft, false);
    Terminal().Set(opt::YPosition, 0);
    Terminal().Set(opt::YPositionRelativeTop, false);
    for (const bool used : {false, true}) {
        SCOPED_TRACE(used);
        Terminal().Set(opt::UsePosition, used);
        RunPage(kSessionWindowPage, [&](HWND page, int) {
            EXPECT_EQ(TextOf(Item(page, IDC_SWIN_X_POSITION)), used ? u"-7" : u"40");
            EXPECT_EQ(TextOf(Item(page, IDC_SWIN_Y_POSITION)), used ? u"-0" : u"30");
            EXPECT_EQ(IsWindowEnabled(Item(page, IDC_SWIN_X_POSITION)) != FALSE, used);
            return std::optional<int>(IDCANCEL);
        });
    }
}

// A bar that is no longer stored stays the session's choice, shown after the stored ones.
TEST_F(SessionTerminalPagesTest, AButtonBarNoLongerStoredIsKept) {
    Terminal().Set(opt::UserButtonBarName, YUnicodeString(u"Gone"));
    // Taken after the name is set, so that the last check counts only changes made by the page.
    Terminal().Checkpoint();
    RunPage(kSessionWindowPage, [&](HWND page, int) {
        const HWND list = Item(page, IDC_SWIN_BUTTON_BAR_NAME);
        EXPECT_EQ(ComboEntries(list), (std::vector<std::u16string>{u"Default", u"Gone"}));
        // Entry 1 is "Gone": the missing bar is added to the list and also selected.
        EXPECT_EQ(SendMessageW(list, CB_GETCURSEL, 0, 0), 1);
        return std::optional<int>(IDOK);
    });
    EXPECT_EQ(Terminal().Get(opt::UserButtonBarName), YUnicodeString(u"Gone"));
    // OK without an edit must leave the settings unmodified, so writing the same name back may not
    // count as a change.
    EXPECT_FALSE(Terminal().IsModified());
}

}  // namespace
