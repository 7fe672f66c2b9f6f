// The message box with a check box that lets the user switch a reminder off: the check
// box is bound to a 32-bit integer option (checked = 1). The connect dialog's subsystem
// provides the real box; until one is installed, the box is a Yes/No message box without
// the check box, whose Yes counts as the affirmative answer.
#pragma once

#include "foundation/strings.h"
#include "linkdesk/values/profile_dword.h"

// The answer: IDOK (1) for the affirmative button, anything else otherwise.
using OptionalMessageBoxFunction = int (*)(const YUnicodeString& message,
                                           const YUnicodeString& checkBoxText,
                                           YProfile<int>& option, const YUnicodeString& buttonText,
                                           platform::UINT icon);

// Installs the box (null: the plain Yes/No box); returns the one installed before.
OptionalMessageBoxFunction SetOptionalMessageBox(OptionalMessageBoxFunction box);
int OptionalMessageBox(const YUnicodeString& message, const YUnicodeString& checkBoxText,
                       YProfile<int>& option, const YUnicodeString& buttonText,
                       platform::UINT icon);
