// The session log page: its rows, the log file name with its browse button and its checks,
// the overwrite/append pair and the custom log data with "Log only custom data".
#include "linkdesk/options/pages/session_log_file_page.h"

#include <array>

#include "foundation/paths.h"
#include "foundation_ui/file_dialog.h"
#include "linkdesk/config/helper_paths.h"
#include "linkdesk/config/session_config.h"
#include "linkdesk/options/descriptor_page.h"
#include "linkdesk/options/pages/session_terminal_pages.h"
#include "linkdesk/options/path_tests.h"
#include "linkdesk/options/session_log_print_transfer_resources.h"
#include "platform/controls/button.h"
#include "platform/controls/edit.h"
#include "platform/framework/common_dialogs.h"
#include "platform/framework/data_exchange.h"
#include "platform/text.h"
#include "platform/window/window.h"

using namespace platform;

namespace log_file_page {

// The limit holds for each custom text separately.
constexpr int kCustomTextLimit = 256;
// The file dialog's help button.
constexpr DWORD kShowHelp = 0x10;

std::u16string ItemText(const Wnd& page, UINT id) {
    return WindowText(page.GetDlgItem(id));
}

// Why a log file name cannot be used, or null when it can: the checks in order, on the
// name as the session expands it now. An empty name means no log file.
const char16_t* LogFilenameFault(const SessionConfig& session, const YUnicodeString& pattern) {
    // An empty pattern is accepted before the expansion. Further down, an empty result means that
    // a pattern was given but could not be expanded, which is a fault.
    if (pattern.IsEmpty()) {
        return nullptr;
    }
    // The array is static because its address is returned; an ordinary local array would be gone
    // when the caller reads the message.
    static constexpr char16_t kInvalid[] = u"Invalid log file specified.";
    // The remaining checks work on the expanded name, but the caller keeps the pattern, so the
    // substitutions are stored unexpanded.
    const YUnicodeString expanded = session.GetExpandedLogFilename(pattern);
    if (expanded.IsEmpty()) {
        return kInvalid;  // an unknown substitution or a name too long for a path
    }
    YUnicodeString folder;
    YUnicodeString name;
    SplitFolderAndName(expanded, folder, name);
    if (name.IsEmpty()) {
        return kInvalid;
    }
    char16_t illegal = 0;
    // Only the name part is tested, since a folder rightly holds characters such as the backslash
    // and the drive's colon. The character found is not used: the message lists them all.
    if (FindIllegalFileNameChar(ToU16String(name).c_str(), illegal)) {
        return u"The log filename cannot contain any of the following illegal characters:"
               u"\n\n\t\\ / : * ? \" < > |";
    }
    // The same test must succeed for the folder and fail for the full name: the folder has to be
    // there already, and the log file must not bear the name of an existing folder. A bare name
    // such as session.log has no folder part and skips the first half.
    if ((!folder.IsEmpty() && !PathExists(folder, nullptr, true)) ||
        PathExists(expanded, nullptr, true)) {
        return u"Invalid log file path specified.";
    }
    return nullptr;
}

// "Log Filename" on its edit, with the "..." button and the checks of a save.
class LogFilenameControl : public PageCustomControl {
public:
    explicit LogFilenameControl(const PageRecords& records) : session_(*records.session) {}

    // pattern_ holds the unexpanded name between Take and Store.
    void Take() override { pattern_ = session_.Get(opt::LogFilename); }

    void Exchange(DataExchange* exchange) override {
        const HWND edit = exchange->PrepareCtrl(IDC_LOG_FILENAME);
        if (!exchange->saveAndValidate) {
            SetWindowTextW(edit, ToU16String(pattern_).c_str());
            return;
        }
        const YUnicodeString pattern = ToYUnicodeString(WindowText(edit));
        // A rejected name returns before pattern_ is assigned, so the control keeps its former
        // value and a faulty name cannot reach Store.
        if (const char16_t* fault = LogFilenameFault(session_, pattern)) {
            exchange->Fail(fault);
            return;
        }
        pattern_ = pattern;
    }

    void Store() override {
        if (session_.Get(opt::LogFilename) != pattern_) {
            session_.Set(opt::LogFilename, pattern_);
        }
    }

    bool OnCommand(YOptionPage& page, WPARAM wParam, LPARAM) override {
        // A button's WM_COMMAND carries the control id in the low word and the notification in the
        // high word. Anything but a click on the browse button is reported as not handled.
        if (LOWORD(wParam) != IDC_LOG_BROWSE || HIWORD(wParam) != BN_CLICKED) {
            return false;
        }
        // The dialog is given the edit's window and pattern_ is not touched here, so a chosen file
        // counts only once a saving Exchange has read the edit and run the same checks as for a
        // typed name. The filter is made of label and pattern pairs divided by bars and ends with
        // two bars.
        BrowseForFile(page.GetDlgItem(IDC_LOG_FILENAME), &page, false, u"session.log",
                      u"Select Log File", YUnicodeString(), u"*.log", OFN_HIDEREADONLY | kShowHelp,
                      u"Log Files (*.log)|*.log|All Files (*.*)|*.*||");
        return true;
    }

private:
    SessionConfig& session_;
    YUnicodeString pattern_;
};

// "Log Mode" as the pair "Overwrite file" (off) and "Append to file" (on).
class LogModeControl : public PageCustomControl {
public:
    explicit LogModeControl(const PageRecords& records) : session_(*records.session) {}

    void Take() override { append_ = session_.Get(opt::LogMode); }
    void Exchange(DataExchange* exchange) override {
        const HWND append = exchange->PrepareCtrl(IDC_LOG_APPEND);
        if (exchange->saveAndValidate) {
            // Only the "Append to file" button is read. Its being off means overwrite, even if
            // neither button is checked.
            append_ = SendMessageW(append, BM_GETCHECK, 0, 0) == BST_CHECKED;
            return;
        }
        // Both buttons are set because BM_SETCHECK changes only the button it is sent to and does
        // not clear the other one of the pair.
        SendMessageW(exchange->dialog->GetDlgItem(IDC_LOG_OVERWRITE), BM_SETCHECK,
                     append_ ? BST_UNCHECKED : BST_CHECKED, 0);
        SendMessageW(append, BM_SETCHECK, append_ ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    void Store() override {
        if (session_.Get(opt::LogMode) != append_) {
            session_.Set(opt::LogMode, append_);
        }
    }

private:
    SessionConfig& session_;
    bool append_ = false;
};

// The three custom texts (a text of blanks only is no text) and the rule of "Log only
// custom data": enabled while some custom text is not empty, else cleared and disabled.
class CustomLogDataControl : public PageCustomControl {
public:
    explicit CustomLogDataControl(const PageRecords& records) : session_(*records.session) {}

    void Take() override {
        for (std::size_t index = 0; index < kTexts.size(); ++index) {
            texts_[index] = session_.Get(kTexts[index].key);
        }
    }

    void Exchange(DataExchange* exchange) override {
        for (std::size_t index = 0; index < kTexts.size(); ++index) {
            std::u16string text = ToU16String(texts_[index]);
            DDX_Text(exchange, kTexts[index].id, text);
            // The length is checked on the text as typed, before blanks are dropped. A text of 257
            // blanks is therefore too long, although 256 of them would be stored as empty.
            DDV_MaxChars(exchange, text, kCustomTextLimit);
            if (exchange->saveAndValidate) {
                texts_[index] = ToYUnicodeString(WithoutBlankOnly(text));
            }
        }
        // The rule runs after the loop because it reads all three edits. Run inside the loop, with
        // only the third text set, it would find the first edit empty, clear the check box, and
        // not check it again once the third was filled.
        if (!exchange->saveAndValidate) {
            ApplyOnlyCustomRule(*exchange->dialog);
        }
    }

    void Store() override {
        for (std::size_t index = 0; index < kTexts.size(); ++index) {
            if (session_.Get(kTexts[index].key) != texts_[index]) {
                session_.Set(kTexts[index].key, texts_[index]);
            }
        }
    }

    bool OnCommand(YOptionPage& page, WPARAM wParam, LPARAM) override {
        // An edit sends EN_CHANGE after its text has changed, so the rule already reads the new
        // text. The result stays false, which leaves the message open to other handlers.
        if (HIWORD(wParam) == EN_CHANGE && IsCustomText(LOWORD(wParam))) {
            ApplyOnlyCustomRule(page);
        }
        return false;
    }

private:
    struct CustomText {
        UINT id;
        OptionKey<SessionScope, OptionKind::Text> key;
    };
    // Entry n here belongs to texts_[n]. The loops run to the size of this table, so a further
    // text also needs a larger texts_.
    static constexpr std::array<CustomText, 3> kTexts = {{
        {IDC_LOG_CUSTOM_CONNECT, opt::CustomLogMessageConnect},
        {IDC_LOG_CUSTOM_DISCONNECT, opt::CustomLogMessageDisconnect},
        {IDC_LOG_CUSTOM_EACH_LINE, opt::CustomLogMessageEachLine},
    }};

    static bool IsCustomText(UINT id) {
        for (const CustomText& text : kTexts) {
            if (text.id == id) {
                return true;
            }
        }
        return false;
    }

    // Blanks around real text are kept: " a " comes back unchanged, while three spaces become
    // empty. Tabs and line breaks count as blanks too.
    static std::u16string WithoutBlankOnly(const std::u16string& text) {
        for (char16_t c : text) {
            if (!iswspace(c)) {
                return text;
            }
        }
        return {};
    }

    // The windows are read instead of texts_, because texts_ is only brought up to date by a
    // saving Exchange and lags behind while the user types.
    static void ApplyOnlyCustomRule(const Wnd& page) {
        bool anyText = false;
        for (const CustomText& text : kTexts) {
            anyText = anyText || !WithoutBlankOnly(ItemText(page, text.id)).empty();
        }
        const HWND onlyCustom = page.GetDlgItem(IDC_LOG_ONLY_CUSTOM);
        // Disabling a check box leaves its check in place, so it is cleared as well; otherwise the
        // option could stay on with no custom text. Typing a text again enables the box but does
        // not bring the check back.
        if (!anyText) {
            SendMessageW(onlyCustom, BM_SETCHECK, BST_UNCHECKED, 0);
        }
        EnableWindow(onlyCustom, anyText ? TRUE : FALSE);
    }

    SessionConfig& session_;
    std::array<YUnicodeString, 3> texts_;
};

// "Log only custom data" is loaded and saved as a plain row here, while CustomLogDataControl
// changes the state of its check box.
constexpr PageRowOf<SessionScope> kLogRows[] = {
    CheckRow(IDC_LOG_PROMPT, opt::LogPrompt),
    CheckRow(IDC_LOG_START_ON_CONNECT, opt::StartLogUponConnect),
    CheckRow(IDC_LOG_RAW, opt::RawLog),
    CheckRow(IDC_LOG_ONLY_CUSTOM, opt::LogOnlyCustom),
};

// A custom row names one control id even when its control handles several: the append row also
// covers the overwrite button, and the connect row covers all the texts in kTexts. Giving the
// other two texts rows of their own would handle them twice.
const CustomRow kLogCustomRows[] = {
    {IDC_LOG_FILENAME, opt::LogFilename.index, &MakePageControl<LogFilenameControl>},
    {IDC_LOG_APPEND, opt::LogMode.index, &MakePageControl<LogModeControl>},
    {IDC_LOG_CUSTOM_CONNECT, opt::CustomLogMessageConnect.index,
     &MakePageControl<CustomLogDataControl>},
};

constexpr PageRowGroup kLogGroups[] = {RowsOf<kLogRows>()};

}  // namespace log_file_page

// Only the address of the parent page is taken, so it does not matter which of the two descriptors
// is initialised first.
const PageDescriptor kSessionLogFilePage{.templateId = IDD_SESSION_LOG_FILE,
                                         .rows = log_file_page::kLogGroups,
                                         .customRows = log_file_page::kLogCustomRows,
                                         .parent = &kSessionTerminalPage};
