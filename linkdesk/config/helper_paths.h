// Checks of names and folders that users type into option pages and dialogs, and the
// program's folder.
//
// Paths are native POSIX paths: '/' separates and an absolute path starts with '/'. Every
// character but the control characters may appear in a name; a backslash is an ordinary
// character. The questions and errors go to the user prompts (user_prompts.h: warning
// icon, the program's texts).
#pragma once

#include "foundation/strings.h"

// The first of the characters \ / : * ? " < > | (tested in that order) that occurs
// anywhere in `text`, in `found`; false when none occurs.
bool FindIllegalFileNameChar(const char16_t* text, char16_t& found);

// True when every character of the path can be part of a file path; otherwise false with
// the position of the first control character in `index` (else -1).
bool CheckPathSyntax(const YUnicodeString& path, int& index);

// Makes sure that `folder` names a folder that exists, asking the user on the way:
// a path that is not absolute is offered in its absolute form (Yes replaces the text), a
// missing folder is offered for creation (one level). False after an error box or a No.
bool CheckLocalDirectory(YUnicodeString& folder);
// Expands the folder text (ExpandPath), checks the expansion with CheckLocalDirectory and,
// when the check changed it, writes the checked path back into `folder`.
bool ValidateLocalDirectory(YUnicodeString& folder);

// The folder of the running program with a trailing '/'; empty when it cannot be found.
YUnicodeString GetApplicationFolder();
