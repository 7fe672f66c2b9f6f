// FindSessionDialog: "Find Session" (template 11476) asks for the text to find in the
// connect dialog's tree and where to look for it: session names, folder names,
// descriptions, host names, and whether case matters. OK is enabled only with a text and at
// least one place to look.
//
// The values are the process's: every connect dialog of a run opens the find dialog on
// what was confirmed last (at first an empty text, every place checked, case ignored).
#pragma once

#include "foundation/strings.h"
#include "foundation_ui/y_dialog.h"

struct FindSessionValues {
    YUnicodeString text;
    bool sessionName = true;
    bool folderName = true;
    bool description = true;
    bool hostname = true;
    bool matchCase = false;
};

class FindSessionDialog : public YPluginDialog {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    // `parent`: the connect dialog, which gets the focus back when this one ends.
    explicit FindSessionDialog(platform::Wnd* parent = nullptr);

    // The values of the run, which OK changes.
    static FindSessionValues& Values();

    bool OnInitDialog() override;
    void OnOK() override;

private:
    void UpdateOk();
};
