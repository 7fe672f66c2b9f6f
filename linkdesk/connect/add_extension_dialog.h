// AddExtensionDialog: "Add Extension" (template 11433) asks for one extension; OK hands the
// typed text back to the caller, Cancel leaves the caller's text as it was.
#pragma once

#include "foundation/strings.h"
#include "foundation_ui/y_dialog.h"

class AddExtensionDialog : public YPluginDialog {
public:
    AddExtensionDialog(YUnicodeString* text, platform::Wnd* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

private:
    YUnicodeString* text_;
};
