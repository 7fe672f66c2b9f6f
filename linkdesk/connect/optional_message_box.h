// The message box with a check box that lets the user switch a reminder off: the check
// box is bound to a 32-bit integer option (checked = 1). Until the dialog with the check
// box is built, it is a Yes/No message box without the check box, whose Yes counts as the
// affirmative answer.
#pragma once

#include "foundation/strings.h"
#include "linkdesk/values/profile_dword.h"

// The answer: IDOK (1) for the affirmative button, IDCANCEL otherwise.
int OptionalMessageBox(const YUnicodeString& message, const YUnicodeString& checkBoxText,
                       YProfile<int>& option, const YUnicodeString& buttonText,
                       platform::UINT icon);
