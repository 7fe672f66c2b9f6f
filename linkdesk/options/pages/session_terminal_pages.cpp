// The Terminal and Window pages of the Session Options dialog: their rows, the anti-idle
// intervals and the NO-OP line, the tray check, and the initial position.
#include "linkdesk/options/pages/session_terminal_pages.h"

#include <limits>
#include <string>

#include "linkdesk/config/session_database.h"
#include "linkdesk/options/descriptor_page.h"
#include "linkdesk/options/option_page_checks.h"
#include "linkdesk/options/pages/page_control_state.h"
#include "linkdesk/options/pages/session_appearance_page.h"
#include "linkdesk/session_terminal_pages_resources.h"
#include "platform/controls/button.h"
#include "platform/framework/data_exchange.h"
#include "platform/text.h"
#include "platform/window/window.h"

using namespace platform;
using page_controls::IsChecked;

namespace {

// The descriptors of two pages are put together here: plain options as rows, enabling as rules,
// and custom controls for values that need parsing, namely the anti-idle intervals and the
// window's initial position. A control holds its value from Take to Store, and Exchange moves it
// between the dialog and the member. A bad interval is dropped quietly by its control and refused
// by CheckTerminalPage, while a bad position fails inside its own Exchange. Both interval paths
// share kIntervalLines and IntervalInRange, so they agree on which box guards which edit and on
// the limits.
constexpr std::int64_t kMinInterval = 10;
// This fits a 32-bit int, which lets IntervalControl narrow an accepted value from 64 bits without
// loss.
constexpr std::int64_t kMaxInterval = 9999999;
constexpr char16_t kIntervalMessage[] = u"Please enter a value between 10 and 9999999.";

// Text that is no number counts as out of range, and both limits are accepted: "10" and " 9999999
// " pass, while "9", "-10" and an empty edit do not.
bool IntervalInRange(const std::u16string& text) {
    const std::optional<std::int64_t> value = ParseIntervalText(text);
    return value && *value >= kMinInterval && *value <= kMaxInterval;
}

// The two anti-idle lines: a box that turns the line on and the edit of its interval.
struct IntervalLine {
    UINT checkBox;
    UINT edit;
    bool onlyWithNoOp;  // the NO-OP line: enabled only for a protocol that has one
};
constexpr IntervalLine kIntervalLines[] = {
    {IDC_STERM_IDLE_CHECK, IDC_STERM_IDLE_TIMEOUT, false},
    {IDC_STERM_NOOP_CHECK, IDC_STERM_NOOP_TIMEOUT, true},
};

// An anti-idle interval: its edit shows the option's seconds; the page's rule checks the
// range while the line's box is checked, so the value is stored only when it is in range.
class IntervalControl : public PageCustomControl {
public:
    // The static_cast does not check the option's type, so a row that uses this control must name
    // an int option; another type would be undefined behaviour. The control keeps references to
    // the session and the option, so the session must outlive it.
    IntervalControl(SessionConfig& session, const CustomRow& row, const IntervalLine& line)
        : session_(session),
          option_(static_cast<YProfile<int>&>(session.RowOption(row.option))),
          editId_(row.controlId),
          checkBox_(line.checkBox),
          onlyWithNoOp_(line.onlyWithNoOp) {}

    void Take() override { seconds_ = option_.GetValue(); }
    void Exchange(DataExchange* exchange) override {
        const HWND edit = exchange->dialog->GetDlgItem(editId_);
        if (!exchange->saveAndValidate) {
            SetWindowTextW(edit, page_controls::Decimal(seconds_).c_str());
            ApplyProtocol(*exchange->dialog);
            return;
        }
        const std::u16string text = WindowText(edit);
        // Text out of range leaves seconds_ at its last good value and raises no failure here.
        // With the line's box off, an edit holding 5 is therefore ignored at a save and the stored
        // interval stays; with the box on, CheckTerminalPage refuses the same text.
        if (IntervalInRange(text)) {
            seconds_ = static_cast<int>(*ParseIntervalText(text));
        }
    }
    void Store() override {
        if (option_.GetValue() != seconds_) {
            option_.SetValue(seconds_);
        }
    }
    bool OnCommand(YOptionPage& page, WPARAM wParam, LPARAM) override {
        if (LOWORD(wParam) == checkBox_ && HIWORD(wParam) == BN_CLICKED) {
            ApplyProtocol(page);
        }
        return false;
    }

private:
    // The other line returns at once because kSessionTerminalRules handles its enabling. The NO-OP
    // edit needs both a protocol that has a NO-OP and a checked box, which a rule on the box alone
    // cannot express, so this runs after a load and after a click on the box.
    void ApplyProtocol(const Wnd& page) const {
        if (!onlyWithNoOp_) {
            return;
        }
        const bool offered = ProtocolHasNoOp(ToU16String(session_.GetTerminalProtocol()));
        const bool on = offered && IsChecked(page, checkBox_);
        EnableWindow(page.GetDlgItem(checkBox_), offered ? TRUE : FALSE);
        for (UINT id : {editId_, UINT{IDC_STERM_NOOP_EVERY}, UINT{IDC_STERM_NOOP_SECONDS}}) {
            EnableWindow(page.GetDlgItem(id), on ? TRUE : FALSE);
        }
    }

    SessionConfig& session_;
    YProfile<int>& option_;
    UINT editId_;
    UINT checkBox_;
    bool onlyWithNoOp_;
    int seconds_ = 0;
};

// The interval of the line whose edit the row names.
std::unique_ptr<PageCustomControl> MakeInterval(const PageRecords& records, const CustomRow& row) {
    // A row whose edit is not in the table ends with nullptr, so a new interval row needs an entry
    // in kIntervalLines too.
    for (const IntervalLine& line : kIntervalLines) {
        if (line.edit == row.controlId) {
            return std::make_unique<IntervalControl>(*records.session, row, line);
        }
    }
    return nullptr;
}

constexpr PageRowOf<TerminalScope> kSessionTerminalRows[] = {
    CheckRow(IDC_STERM_AUDIO_BELL, opt::AudioBell),
    CheckRow(IDC_STERM_JUMP_SCROLL, opt::JumpScroll),
    CheckRow(IDC_STERM_VISUAL_BELL, opt::VisualBell),
    CheckRow(IDC_STERM_SCROLL_TO_CLEAR, opt::ScrollToClear),
    CheckRow(IDC_STERM_CLOSE_ON_DISCONNECT, opt::CloseOnDisconnect),
    CheckRow(IDC_STERM_BOTTOM_ON_OUTPUT, opt::ScrollToBottomOnOutput),
    CheckRow(IDC_STERM_CLEAR_ON_DISCONNECT, opt::ClearOnDisconnect),
    CheckRow(IDC_STERM_BOTTOM_ON_KEYPRESS, opt::ScrollToBottomOnKeypress),
};

constexpr PageRowOf<SessionScope> kTerminalSessionRows[] = {
    CheckRow(IDC_STERM_AUTO_RECONNECT, opt::AutoReconnect),
    CheckRow(IDC_STERM_MINIMIZE_TO_TRAY, opt::MinimizeToTray),
    CheckRow(IDC_STERM_IDLE_CHECK, opt::IdleCheck),
    TextRow(IDC_STERM_IDLE_STRING, opt::IdleString).EnabledBy(IDC_STERM_IDLE_CHECK),
    CheckRow(IDC_STERM_NOOP_CHECK, opt::IdleNoOpCheck),
    CheckRow(IDC_STERM_USE_DELIMITERS, opt::UseWordDelimiterChars),
    TextRow(IDC_STERM_DELIMITERS, opt::WordDelimiterChars).EnabledBy(IDC_STERM_USE_DELIMITERS),
};

constexpr EnableRule kSessionTerminalRules[] = {
    EnabledWhenChecked(IDC_STERM_IDLE_EVERY, IDC_STERM_IDLE_CHECK).Controls(2),
    EnabledWhenChecked(IDC_STERM_IDLE_TIMEOUT, IDC_STERM_IDLE_CHECK),
};

constexpr CustomRow kSessionTerminalCustomRows[] = {
    CustomRow{IDC_STERM_IDLE_TIMEOUT, opt::IdleTimeout.index, &MakeInterval},
    CustomRow{IDC_STERM_NOOP_TIMEOUT, opt::IdleNoOpTimeout.index, &MakeInterval},
};

// The launcher must be there for "Minimize To Tray" on; then the anti-idle string and the
// intervals of the lines that are on.
void CheckTerminalPage(YOptionPage& page, DataExchange* exchange) {
    // The checks stop at the first failure, so one message is raised at a time. The results of
    // ValueOf are dereferenced without a test, so the ids used with it must stay rows of this
    // page.
    int tray = static_cast<int>(page.ValueOf(IDC_STERM_MINIMIZE_TO_TRAY)->number);
    if (tray == 1) {
        exchange->PrepareCtrl(IDC_STERM_MINIMIZE_TO_TRAY);
        DDV_KindrowInstalled(exchange, tray);
        if (exchange->failed) {
            // The box is cleared as well, so the next attempt to save gets past this check unless
            // the user ticks it again.
            SendMessageW(page.GetDlgItem(IDC_STERM_MINIMIZE_TO_TRAY), BM_SETCHECK, BST_UNCHECKED,
                         0);
            return;
        }
    }
    if (IsChecked(page, IDC_STERM_IDLE_CHECK) &&
        page.ValueOf(IDC_STERM_IDLE_STRING)->text.IsEmpty()) {
        exchange->PrepareCtrl(IDC_STERM_IDLE_STRING);
        exchange->Fail(u"The anti-idle string must contain at least one character.");
        return;
    }
    // The window text is checked rather than the control's value, because IntervalControl ignores
    // a bad entry and still holds its earlier number. A line whose box is off is not checked.
    for (const IntervalLine& line : kIntervalLines) {
        if (IsChecked(page, line.checkBox) &&
            !IntervalInRange(WindowText(page.GetDlgItem(line.edit)))) {
            exchange->PrepareCtrl(line.edit);
            exchange->Fail(kIntervalMessage);
            return;
        }
    }
}

constexpr PageRowGroup kSessionTerminalGroups[] = {RowsOf<kSessionTerminalRows>(),
                                                   RowsOf<kTerminalSessionRows>()};

// --- Window page ---------------------------------------------------------------------------

std::vector<PageListEntry> ButtonBarNames() {
    SessionDatabase database;
    const YStringArray names = database.GetButtonBarNames();
    std::vector<PageListEntry> entries;
    for (int i = 0; i < names.GetSize(); ++i) {
        const std::u16string name = ToU16String(names[i]);
        entries.push_back(PageListEntry{name, name});
    }
    return entries;
}

// The initial position's two edits. They show the session's position while it is used,
// else the global one; saving stores both into the session.
class PositionControl : public PageCustomControl {
public:
    PositionControl(TerminalConfig& terminal, GlobalConfig* global)
        : terminal_(terminal), global_(global) {}

    void Take() override {
        // Without a global configuration the session's values are used even when UsePosition is
        // off. The global options are read without a side, so they count as offsets from left and
        // top. With UsePosition off, a session X of 40 and a global X of 0, the edit shows 0, and
        // an unchanged save stores 0 in the session.
        if (terminal_.Get(opt::UsePosition) || global_ == nullptr) {
            x_ = {terminal_.Get(opt::XPosition), terminal_.Get(opt::XPositionRelativeLeft)};
            y_ = {terminal_.Get(opt::YPosition), terminal_.Get(opt::YPositionRelativeTop)};
        } else {
            x_ = {global_->Get(opt::global::XPosition), true};
            y_ = {global_->Get(opt::global::YPosition), true};
        }
    }
    void Exchange(DataExchange* exchange) override {
        ExchangeEdit(exchange, IDC_SWIN_X_POSITION, x_);
        ExchangeEdit(exchange, IDC_SWIN_Y_POSITION, y_);
    }
    void Store() override {
        Set(opt::XPosition, x_.value);
        Set(opt::XPositionRelativeLeft, x_.fromNear);
        Set(opt::YPosition, y_.value);
        Set(opt::YPositionRelativeTop, y_.fromNear);
    }

private:
    // The side is kept apart from the number because an int has no negative zero: "-0" means the
    // right or bottom edge and must not turn into 0, the left or top one.
    struct Position {
        int value = 0;
        bool fromNear = true;
    };

    static void ExchangeEdit(DataExchange* exchange, UINT id, Position& position) {
        // A failure on X skips Y, so the first message is not followed by a second and y_ stays as
        // it was.
        if (exchange->failed) {
            return;
        }
        const HWND edit = exchange->PrepareCtrl(id);
        if (!exchange->saveAndValidate) {
            SetWindowTextW(edit, FormatXtermPosition(position.value, position.fromNear).c_str());
            return;
        }
        const std::u16string text = WindowText(edit);
        int value = 0;
        bool fromFar = false;
        if (!TerminalConfig::ParseXtermPosition(text.c_str(), value, fromFar)) {
            exchange->Fail(
                u"Invalid initial position. '" + text +
                u"' is not an integer.\n\nUse positive values to offset window from left or top "
                u"edge of screen.\nUse negative values (including '-0') to offset window from "
                u"right or bottom edge of screen.\n");
            return;
        }
        // The parser reports the far side while Position holds the near one, hence the negation.
        // Refused text never gets here, so the earlier position is kept.
        position = {value, !fromFar};
    }
    template <class Key, class Value>
    void Set(Key key, Value value) {
        if (terminal_.Get(key) != value) {
            terminal_.Set(key, value);
        }
    }

    TerminalConfig& terminal_;
    GlobalConfig* global_;
    Position x_;
    Position y_;
};

// One control serves both edits, so only X has a custom row. The row argument is not needed, as
// PositionControl names its ids and options itself.
std::unique_ptr<PageCustomControl> MakePosition(const PageRecords& records, const CustomRow&) {
    return std::make_unique<PositionControl>(records.session->GetTerminalConfig(), records.global);
}

constexpr PageRowOf<TerminalScope> kWindowRows[] = {
    CheckRow(IDC_SWIN_CHAT_WINDOW, opt::ShowChatWindow),
    CheckRow(IDC_SWIN_HORIZONTAL_SCROLLBAR, opt::HorizontalScrollbar),
    CheckRow(IDC_SWIN_VERTICAL_SCROLLBAR, opt::VerticalScrollbar),
    CheckRow(IDC_SWIN_BUTTON_BAR, opt::UserButtonBar),
    RunTimeListRow(IDC_SWIN_BUTTON_BAR_NAME, opt::UserButtonBarName, ButtonBarNames),
    CheckRow(IDC_SWIN_USE_POSITION, opt::UsePosition),
};

constexpr PageRowOf<SessionScope> kWindowSessionRows[] = {
    CheckRow(IDC_SWIN_DISABLE_RESIZE, opt::DisableResize),
    CheckRow(IDC_SWIN_ALWAYS_ON_TOP, opt::AlwaysOnTop),
    CheckRow(IDC_SWIN_USE_TITLE, opt::UseTitleBar),
    TextRow(IDC_SWIN_TITLE, opt::TitleBar).EnabledBy(IDC_SWIN_USE_TITLE),
};

constexpr EnableRule kWindowRules[] = {
    EnabledWhenChecked(IDC_SWIN_X_POSITION, IDC_SWIN_USE_POSITION).Controls(2),
};

constexpr CustomRow kWindowCustomRows[] = {
    CustomRow{IDC_SWIN_X_POSITION, opt::XPosition.index, &MakePosition},
};

constexpr PageRowGroup kWindowGroups[] = {RowsOf<kWindowRows>(), RowsOf<kWindowSessionRows>()};

}  // namespace

// The whole name must match, apart from case, so "telnet/ssl" is accepted. A protocol added to
// this list also gets the NO-OP line of the Terminal page enabled.
bool ProtocolHasNoOp(const std::u16string& protocol) {
    for (const char16_t* name : {u"Telnet", u"Telnet/SSL", u"SSH2", u"SSH1"}) {
        if (CompareNoCase(protocol, name) == 0) {
            return true;
        }
    }
    return false;
}

// Only decimal digits between optional spaces and tabs are accepted: " 015 " gives 15, while
// "+15", "1 5", "1.5" and blank text give no value. No value is distinct from 0, which is a
// number.
std::optional<std::int64_t> ParseIntervalText(const std::u16string& text) {
    const std::size_t first = text.find_first_not_of(u" \t");
    if (first == std::u16string::npos) {
        return std::nullopt;
    }
    const std::size_t last = text.find_last_not_of(u" \t");
    std::int64_t value = 0;
    for (std::size_t i = first; i <= last; ++i) {
        const char16_t c = text[i];
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        // The bound leaves room for one more digit of up to 9 after the multiplication. Past it
        // the value sticks at the maximum instead of overflowing, and the loop goes on so that a
        // later non-digit still makes the text invalid.
        if (value > (std::numeric_limits<std::int64_t>::max() - 9) / 10) {
            value = std::numeric_limits<std::int64_t>::max();
            continue;
        }
        value = value * 10 + (c - u'0');
    }
    return value;
}

std::u16string FormatXtermPosition(int value, bool fromNear) {
    const std::u16string text = page_controls::Decimal(value);
    // A far-side offset that is not negative gets a written minus: 0 gives "-0" and 15 gives
    // "-15". A negative value already brings its own sign, so no second one is added.
    return value >= 0 && !fromNear ? u"-" + text : text;
}

const PageDescriptor kSessionTerminalPage{.templateId = IDD_SESSION_TERMINAL,
                                          .rows = kSessionTerminalGroups,
                                          .rules = kSessionTerminalRules,
                                          .customRows = kSessionTerminalCustomRows,
                                          .checkRules = CheckTerminalPage};

const PageDescriptor kSessionWindowPage{.templateId = IDD_SESSION_WINDOW,
                                        .rows = kWindowGroups,
                                        .rules = kWindowRules,
                                        .customRows = kWindowCustomRows,
                                        .parent = &kSessionAppearancePage};
