// OptionalMessageBox: a message box (template 204) with a check box such as "Do not show
// this message again", bound to an integer option of the caller: the box opens checked when
// the option is non-zero, and every click writes 1 or 0 into the option at once, whichever
// button then closes the box (the caller's configuration stores it). The caption is the
// application's name, the icon a system icon by name (IDI_...), the message grows the box
// to fit its lines. The first button and, when asked, the second one close it: DoModal
// answers 1 or 2 (closing the box is 2). A default button of 0 or 256 makes the first or
// the second button the default and gives it the focus.
#pragma once

#include "foundation/strings.h"
#include "foundation_ui/y_dialog.h"
#include "linkdesk/values/profile_dword.h"

class OptionalMessageBox : public YPluginDialog {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    OptionalMessageBox(const YUnicodeString& message, const YUnicodeString& checkBoxText,
                       YProfile<int>& option, const YUnicodeString& firstButtonText,
                       bool showSecondButton, const char16_t* iconName, unsigned int defaultButton);

    bool OnInitDialog() override;

private:
    void OnCheckClicked();

    YUnicodeString message_;
    YUnicodeString checkBoxText_;
    YProfile<int>& option_;
    YUnicodeString firstButtonText_;
    bool showSecondButton_;
    const char16_t* iconName_;
    unsigned int defaultButton_;
    int checked_;
};
