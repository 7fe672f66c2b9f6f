// What the "Map Selected Key" dialog edits, without the dialog: the function kinds of its
// "&Function" list, the five function lists filled from the key-function table, how a
// key's code and text open as a kind with its values, and what OK then assigns.
//
// "Launch Application" keeps the program and its arguments in one text, the program
// first, quoted when it holds a blank, so that the text splits again into the same two
// (and starts the program with an argument vector, never through a shell).
#pragma once

#include <string>
#include <vector>

enum class KeyFunctionKind {
    SendString = 0,
    MenuFunction = 1,
    ScrollbarFunction = 2,
    TelnetFunction = 3,
    VtFunction = 4,
    SshFunction = 5,
    RunScript = 6,
    LaunchApplication = 7,
    Disable = 8,
};
constexpr int kKeyFunctionKindCount = 9;

// The kind's entry in the "&Function" list ("Send String", ..., "Disable") and its title
// above the value ("Disabled" for the last).
const char16_t* KeyFunctionKindName(KeyFunctionKind kind);
const char16_t* KeyFunctionKindTitle(KeyFunctionKind kind);

// A function list: its kind, its control and its range of codes.
struct KeyFunctionList {
    KeyFunctionKind kind;
    int controlId;
    int firstCode;
    int lastCode;
};
const std::vector<KeyFunctionList>& KeyFunctionLists();
// The list that holds the code (null for codes 0-4 and unknown codes).
const KeyFunctionList* KeyFunctionListOf(int code);
// An item of a function list: the code's name, with " (HELP)" for VT_F15 and " (DO)" for
// VT_F16.
std::u16string KeyFunctionItemText(int code);

// The values of the dialog.
struct KeyAssignmentForm {
    KeyFunctionKind kind = KeyFunctionKind::SendString;
    int listCode = 0;          // the selected item of the kind's list
    std::u16string sendText;   // "Send String"
    std::u16string path;       // the script or program
    std::u16string arguments;  // the program's arguments
};

// How a key opens: `code` and `text` from the map, `proposal` what the key sends under
// the dialog's combination (for a key without a code).
KeyAssignmentForm OpenKeyAssignment(int code, const std::u16string& text,
                                    const std::u16string& proposal, bool scriptingDisabled);

struct KeyAssignment {
    int code;
    std::u16string text;
};
// What OK assigns to a key that had `code` and `text`.
KeyAssignment ApplyKeyAssignment(const KeyAssignmentForm& form, int code,
                                 const std::u16string& text);

// The launch text of a program and its arguments, and the two again from a launch text.
std::u16string JoinLaunchText(const std::u16string& program, const std::u16string& arguments);
void SplitLaunchText(const std::u16string& text, std::u16string& program,
                     std::u16string& arguments);
