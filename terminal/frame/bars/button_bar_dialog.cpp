// The button editor: a button opened into the form and made from it, and the dialog that
// shows the form, saves the bar on OK and says so when the save fails.
#include "terminal/frame/bars/button_bar_dialog.h"

#include "foundation/report.h"
#include "linkdesk/config/session_database.h"
#include "linkdesk/keyboard/key_function_controls.h"
#include "linkdesk/keymap/keymap.h"
#include "platform/controls/combo_box.h"
#include "platform/framework/message_box.h"
#include "platform/framework/message_map.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"
#include "terminal/frame/frame_messages.h"
#include "terminal/frame/terminal_frame_registration.h"
#include "terminal/frame/terminal_frame_resources.h"

using namespace platform;

namespace {

// Turns a button of the bar into the values of an editing form and back, and runs the dialog
// around that round trip. OnInitDialog takes item index_ of map_ through OpeningButtonForm and
// fills the controls from the result; OnOK reads the controls, makes a new item with ButtonOfForm,
// puts it into the map and saves the map. Which controls are visible depends on the kind, so
// opening, a change of kind and clearing all go through ShowKind. The map in memory changes before
// the save, so a failed save has to put the old item back.
constexpr KeyFunctionControls kButtonControls{
    IDC_BUTTON_KIND,   IDC_BUTTON_VALUE_TITLE,     IDC_BUTTON_SEND_TEXT, IDC_BUTTON_PATH,
    IDC_BUTTON_BROWSE, IDC_BUTTON_ARGUMENTS_TITLE, IDC_BUTTON_ARGUMENTS,
};
// The group of the string's escapes, shown for "Send String" only.
constexpr UINT kButtonEscapeControls[] = {
    IDC_BUTTON_ESCAPES,          IDC_BUTTON_ESCAPE_CR,  IDC_BUTTON_ESCAPE_LF,
    IDC_BUTTON_ESCAPE_PAUSE,     IDC_BUTTON_ESCAPE_TAB, IDC_BUTTON_ESCAPE_ESC,
    IDC_BUTTON_ESCAPE_BACKSPACE,
};

// The text without its CR LF pairs, as the button sends it.
std::u16string WithoutLineBreaks(std::u16string text) {
    // The search resumes at the erased place because the rest of the text has moved up to it: in
    // "a\r\nb\r\nc" the pair at 1 goes, and the search from 1 finds the next pair at 2. A lone CR
    // or LF stays.
    for (std::size_t at = text.find(u"\r\n"); at != std::u16string::npos;
         at = text.find(u"\r\n", at)) {
        text.erase(at, 2);
    }
    return text;
}

}  // namespace

KeyAssignmentForm OpeningButtonForm(const ProfileUserButtonMap::Item& button) {
    KeyAssignmentForm form;
    switch (button.functionCode) {
        case IKeymap::kFunctionSend:
            // Opened from the edit text, since the run text has lost its CR LF pairs and would
            // show the string on one line.
            form.sendText = ToU16String(button.editText);
            break;
        case IKeymap::kFunctionRun:
            form.kind = KeyFunctionKind::RunScript;
            form.path = ToU16String(button.runText);
            break;
        case IKeymap::kFunctionLaunch:
            form.kind = KeyFunctionKind::LaunchApplication;
            SplitLaunchText(ToU16String(button.runText), form.path, form.arguments);
            break;
        default:
            // Any other code is looked up in the function lists; one that no list holds leaves the
            // form with its initial values.
            if (const KeyFunctionList* list = KeyFunctionListOf(button.functionCode)) {
                form.kind = list->kind;
                form.listCode = button.functionCode;
            }
            break;
    }
    return form;
}

ProfileUserButtonMap::Item ButtonOfForm(const KeyAssignmentForm& form,
                                        const YUnicodeString& label) {
    ProfileUserButtonMap::Item button;
    button.label = label;
    // A label alone keeps the function: with the label "Log" and no text a string button is still
    // kFunctionSend, and only with neither does it become kFunctionNone. Scripts and programs
    // follow the same rule.
    const bool noLabel = label.IsEmpty();
    switch (form.kind) {
        case KeyFunctionKind::SendString:
            button.editText = ToYUnicodeString(form.sendText);
            button.runText = ToYUnicodeString(WithoutLineBreaks(form.sendText));
            button.functionCode =
                form.sendText.empty() && noLabel ? IKeymap::kFunctionNone : IKeymap::kFunctionSend;
            break;
        case KeyFunctionKind::RunScript:
            button.editText = button.runText = ToYUnicodeString(form.path);
            button.functionCode =
                form.path.empty() && noLabel ? IKeymap::kFunctionNone : IKeymap::kFunctionRun;
            break;
        case KeyFunctionKind::LaunchApplication:
            // OpeningButtonForm splits the run text again with SplitLaunchText, so path and
            // arguments must be joined by its counterpart.
            button.editText = button.runText =
                ToYUnicodeString(JoinLaunchText(form.path, form.arguments));
            button.functionCode = form.path.empty() && form.arguments.empty() && noLabel
                                      ? IKeymap::kFunctionNone
                                      : IKeymap::kFunctionLaunch;
            break;
        default:
            // A listed function is its code alone; both texts stay unset, and an empty label does
            // not clear the code.
            button.functionCode = form.listCode;
            break;
    }
    return button;
}

ButtonBarDialog::ButtonBarDialog(ProfileUserButtonMap* map, int index, Wnd* parent)
    : Dialog(kTemplateId, parent), map_(map), index_(index) {
    RegisterTerminalFrameResources();
}

ButtonBarDialog::~ButtonBarDialog() = default;

bool ButtonBarDialog::OnInitDialog() {
    Dialog::OnInitDialog();
    // The kinds and lists are filled first, because ShowKeyFunctionForm selects among their
    // entries.
    FillKeyFunctionKinds(GetDlgItem(IDC_BUTTON_KIND), true, false);
    FillKeyFunctionLists(*this);
    const ProfileUserButtonMap::Item& button = map_->GetAt(index_);
    SetWindowTextW(GetDlgItem(IDC_BUTTON_LABEL), button.label);
    const KeyAssignmentForm form = OpeningButtonForm(button);
    ShowKeyFunctionForm(*this, kButtonControls, form);
    ShowKind(form.kind);
    return true;
}

void ButtonBarDialog::ShowKind(KeyFunctionKind kind) {
    ShowKeyFunctionKind(*this, kButtonControls, kind);
    // The escape controls are not part of kButtonControls, so the shared function above does not
    // switch them.
    for (UINT id : kButtonEscapeControls) {
        ShowWindow(GetDlgItem(id), kind == KeyFunctionKind::SendString ? SW_SHOW : SW_HIDE);
    }
}

KeyFunctionKind ButtonBarDialog::SelectedKind() const {
    return SelectedKeyFunctionKind(*this, kButtonControls);
}

void ButtonBarDialog::OnKindChange() {
    ShowKind(SelectedKind());
}

void ButtonBarDialog::OnBrowse() {
    BrowseForFunctionFile(GetDlgItem(IDC_BUTTON_PATH), this,
                          SelectedKind() == KeyFunctionKind::LaunchApplication);
}

// Changes the controls only; the bar keeps its button until OK, which then finds neither string
// nor label and makes an empty button.
void ButtonBarDialog::OnClear() {
    SetWindowTextW(GetDlgItem(IDC_BUTTON_LABEL), u"");
    SetWindowTextW(GetDlgItem(IDC_BUTTON_SEND_TEXT), u"");
    SelectComboItemByData(GetDlgItem(IDC_BUTTON_KIND),
                          static_cast<LPARAM>(KeyFunctionKind::SendString));
    // Windows sends CBN_SELCHANGE for the user's choice, not for a selection set by the program,
    // so OnKindChange cannot be relied on here.
    ShowKind(KeyFunctionKind::SendString);
}

void ButtonBarDialog::OnOK() {
    const KeyAssignmentForm form = ReadKeyFunctionForm(*this, kButtonControls);
    const YUnicodeString label = ToYUnicodeString(WindowText(GetDlgItem(IDC_BUTTON_LABEL)));
    // A bar that cannot be saved keeps its button as it was; the dialog keeps the edits.
    const ProfileUserButtonMap::Item previous = map_->GetAt(index_);
    // The save takes the whole map, so the new item must be in it beforehand; the copy in previous
    // is what undoes this.
    map_->SetItem(index_, ButtonOfForm(form, label));
    SessionDatabase database;
    if (!database.SaveButtonMap(map_.Get())) {
        map_->SetItem(index_, previous);
        YReportMessageParams report(FRM_E_BUTTON_BAR_NOT_SAVED);
        report.AddInsert(static_cast<const char16_t*>(map_->GetName()));
        MessageBoxW(hwnd_, report.GetText(), u"Map Button", MB_OK | MB_ICONERROR);
        return;
    }
    Dialog::OnOK();
}

const MessageMap* ButtonBarDialog::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapControl<&ButtonBarDialog::OnKindChange>(CBN_SELCHANGE, IDC_BUTTON_KIND),
        MapCommand<&ButtonBarDialog::OnBrowse>(IDC_BUTTON_BROWSE),
        MapCommand<&ButtonBarDialog::OnClear>(IDC_BUTTON_CLEAR),
    };
    // Static, as the caller gets a pointer to it that must outlive this call.
    static const MessageMap map = MessageMap::Of<Dialog>(entries);
    return &map;
}
