// The key and button editors' shared controls: the function kinds and lists, the value
// controls of each kind, and browsing for a file.
#include "linkdesk/keyboard/key_function_controls.h"

#include "foundation_ui/file_dialog.h"
#include "linkdesk/keymap/keymap.h"
#include "platform/controls/combo_box.h"
#include "platform/framework/common_dialogs.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"

using namespace platform;

// Moves a KeyAssignmentForm into a dialog's controls and back, and shows the controls that suit
// the chosen kind. List items are found by the number they carry, not by position, so the lists
// must be filled before ShowKeyFunctionForm can select in them. ShowKeyFunctionForm sets values
// only, and ShowKeyFunctionKind sets visibility and title only, so opening a form takes both. The
// controls themselves hold the state between calls.
void AddComboItem(HWND combo, const std::u16string& text, LPARAM data) {
    const LRESULT index =
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // CB_ADDSTRING returns the index the item received, which in a sorted list need not be the
    // last, so the number is attached there.
    SendMessageW(combo, CB_SETITEMDATA, static_cast<WPARAM>(index), data);
}

void SelectComboItemByData(HWND combo, LPARAM data) {
    const auto count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    // Stays -1 when nothing matches, and CB_SETCURSEL with -1 clears the selection. If several
    // items carry the number, the first is taken.
    int found = -1;
    for (int index = 0; index < count && found < 0; ++index) {
        if (SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(index), 0) == data) {
            found = index;
        }
    }
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
}

LPARAM SelectedComboData(HWND combo) {
    const LRESULT index = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL is negative without a selection. The -1 passed on cannot be mistaken for a kind
    // (0 to 8) or a listed code (5 to 164).
    return index < 0 ? -1 : SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(index), 0);
}

void FillKeyFunctionKinds(HWND combo, bool withRunScript, bool withDisable) {
    for (int kind = 0; kind < kKeyFunctionKindCount; ++kind) {
        const auto entry = static_cast<KeyFunctionKind>(kind);
        // Leaving out a kind moves the later ones up: without Run Script, Launch Application is
        // the seventh entry added, at position 6, yet still carries 7. This is why the kind must
        // be read from the item data.
        if ((entry != KeyFunctionKind::RunScript || withRunScript) &&
            (entry != KeyFunctionKind::Disable || withDisable)) {
            AddComboItem(combo, KeyFunctionKindName(entry), kind);
        }
    }
}

// Goes through the whole code table once per list and keeps the rows in that list's range, so
// items are added in table order and a code outside the five ranges appears nowhere. Nothing is
// cleared first, so a second call on the same dialog would add the items again.
void FillKeyFunctionLists(const Wnd& dialog) {
    for (const KeyFunctionList& list : KeyFunctionLists()) {
        const HWND combo = dialog.GetDlgItem(static_cast<UINT>(list.controlId));
        for (const Keymap::code_tuple& row : Keymap::code_table()) {
            if (row.code >= list.firstCode && row.code <= list.lastCode) {
                AddComboItem(combo, KeyFunctionItemText(row.code), row.code);
            }
        }
    }
}

// Send String, Run Script, Launch Application and Disable have no list. Callers take the null as
// the sign that the form's listCode plays no part.
const KeyFunctionList* KeyFunctionListOfKind(KeyFunctionKind kind) {
    for (const KeyFunctionList& list : KeyFunctionLists()) {
        if (list.kind == kind) {
            return &list;
        }
    }
    return nullptr;
}

void ShowKeyFunctionKind(const Wnd& dialog, const KeyFunctionControls& controls,
                         KeyFunctionKind kind) {
    auto show = [&dialog](UINT id, bool shown) {
        ShowWindow(dialog.GetDlgItem(id), shown ? SW_SHOW : SW_HIDE);
    };
    const bool program = kind == KeyFunctionKind::LaunchApplication;
    // Scripts and programs share the path box and its browse button; only a program adds the
    // arguments. Disable matches none of the tests, which leaves just the title.
    const bool file = kind == KeyFunctionKind::RunScript || program;
    for (const KeyFunctionList& list : KeyFunctionLists()) {
        show(static_cast<UINT>(list.controlId), list.kind == kind);
    }
    show(controls.sendText, kind == KeyFunctionKind::SendString);
    show(controls.path, file);
    show(controls.browse, file);
    show(controls.argumentsTitle, program);
    show(controls.arguments, program);
    SetWindowTextW(dialog.GetDlgItem(controls.title), KeyFunctionKindTitle(kind));
}

void ShowKeyFunctionForm(const Wnd& dialog, const KeyFunctionControls& controls,
                         const KeyAssignmentForm& form) {
    // The three texts are set whatever the kind, so empty values wipe what the boxes held before.
    // Of the function lists only the one belonging to the kind is touched; the others keep their
    // selection.
    SetWindowTextW(dialog.GetDlgItem(controls.sendText), form.sendText.c_str());
    SetWindowTextW(dialog.GetDlgItem(controls.path), form.path.c_str());
    SetWindowTextW(dialog.GetDlgItem(controls.arguments), form.arguments.c_str());
    if (const KeyFunctionList* list = KeyFunctionListOfKind(form.kind)) {
        SelectComboItemByData(dialog.GetDlgItem(static_cast<UINT>(list->controlId)), form.listCode);
    }
    // A kind left out when the list was filled finds no item, which clears the selection, and
    // SelectedKeyFunctionKind then reports Send String. CB_SETCURSEL sends no CBN_SELCHANGE, so
    // the dialog cannot wait for that message to update the visible controls.
    SelectComboItemByData(dialog.GetDlgItem(controls.kind), static_cast<LPARAM>(form.kind));
}

KeyFunctionKind SelectedKeyFunctionKind(const Wnd& dialog, const KeyFunctionControls& controls) {
    const LPARAM kind = SelectedComboData(dialog.GetDlgItem(controls.kind));
    return kind < 0 ? KeyFunctionKind::SendString : static_cast<KeyFunctionKind>(kind);
}

KeyAssignmentForm ReadKeyFunctionForm(const Wnd& dialog, const KeyFunctionControls& controls) {
    KeyAssignmentForm form;
    // The kind has to be read first because it decides which function list supplies listCode. The
    // texts are read even from hidden boxes; ApplyKeyAssignment uses just those its kind needs.
    form.kind = SelectedKeyFunctionKind(dialog, controls);
    if (const KeyFunctionList* list = KeyFunctionListOfKind(form.kind)) {
        form.listCode = static_cast<int>(
            SelectedComboData(dialog.GetDlgItem(static_cast<UINT>(list->controlId))));
    }
    form.sendText = WindowText(dialog.GetDlgItem(controls.sendText));
    form.path = WindowText(dialog.GetDlgItem(controls.path));
    form.arguments = WindowText(dialog.GetDlgItem(controls.arguments));
    return form;
}

LONG_PTR BrowseForFunctionFile(HWND edit, Wnd* parent, bool program) {
    // Programs here have no extension of their own; the scripts are those of the engines.
    const YUnicodeString title(program ? u"Select Executable" : u"Select Script File");
    // Each filter entry is a label and its patterns parted by a bar, and a double bar ends the
    // string.
    const YUnicodeString filter(program ? u"All Files (*)|*||"
                                        : u"Script Files (*.vbs;*.vbe;*.js;*.pl)|*.vbs;*.vbe;*.js;"
                                          u"*.pl|All Files (*.*)|*.*||");
    const YUnicodeString defaultName(program ? u"" : u"*.vbs; *.vbe; *.js; *.pl");
    // OFN_FILEMUSTEXIST makes the dialog refuse a typed name that has no file.
    return BrowseForFile(edit, parent, true, defaultName, title, YUnicodeString(), YUnicodeString(),
                         OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, filter);
}
