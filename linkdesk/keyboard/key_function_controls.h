// The controls that the key and button editors share: drop-down lists whose items carry a
// number (a function kind or a key-function code), the function kinds and the five
// function lists filled from the key-function table, and browsing for the script or
// program a function runs.
#pragma once

#include <string>

#include "linkdesk/keyboard/key_assignment.h"
#include "platform/framework/wnd.h"

// Appends an item that carries `data`.
void AddComboItem(platform::HWND combo, const std::u16string& text, platform::LPARAM data);
// Selects the item that carries `data` (none when no item does).
void SelectComboItemByData(platform::HWND combo, platform::LPARAM data);
// The number the selected item carries; -1 when none is selected.
platform::LPARAM SelectedComboData(platform::HWND combo);

// The function kinds in their order, "Run Script" and "Disable" only when asked for.
void FillKeyFunctionKinds(platform::HWND combo, bool withRunScript, bool withDisable);
// The five function lists of the dialog (controls 1002-1006), in code order.
void FillKeyFunctionLists(const platform::Wnd& dialog);
// The function list of a kind; null for the kinds without one.
const KeyFunctionList* KeyFunctionListOfKind(KeyFunctionKind kind);

// The controls of a dialog that edits a function (the five function lists have the same
// ids in every such dialog, 1002-1006).
struct KeyFunctionControls {
    platform::UINT kind;            // the drop-down list of function kinds
    platform::UINT title;           // the text above the value: the kind's title
    platform::UINT sendText;        // "Send String"
    platform::UINT path;            // the script or program
    platform::UINT browse;          // "..."
    platform::UINT argumentsTitle;  // "&Arguments:"
    platform::UINT arguments;       // the program's arguments
};

// Hides every value control, then shows those of the kind, and its title.
void ShowKeyFunctionKind(const platform::Wnd& dialog, const KeyFunctionControls& controls,
                         KeyFunctionKind kind);
// Puts the form into the controls and chooses its kind in the list (showing the kind's
// controls is the caller's, with its own).
void ShowKeyFunctionForm(const platform::Wnd& dialog, const KeyFunctionControls& controls,
                         const KeyAssignmentForm& form);
// The kind chosen in the list (Send String when none is).
KeyFunctionKind SelectedKeyFunctionKind(const platform::Wnd& dialog,
                                        const KeyFunctionControls& controls);
// The form as the controls hold it.
KeyAssignmentForm ReadKeyFunctionForm(const platform::Wnd& dialog,
                                      const KeyFunctionControls& controls);

// The file dialog of "...": a program for "Launch Application", else a script; the path
// goes into the edit box. Returns the dialog's result.
platform::LONG_PTR BrowseForFunctionFile(platform::HWND edit, platform::Wnd* parent, bool program);
