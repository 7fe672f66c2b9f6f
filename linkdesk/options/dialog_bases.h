// The bases of the library's dialogs. The library shows its dialogs from inside other
// programs, so each takes its template from the library's own resources, whatever the
// resource module of the program that runs it.
//
// LinkdeskDialog: a dialog of the library's templates (YDialog on the library's module,
// which cancels a mouse capture before a modal run), with the control classes registered.
// YPluginDialog: such a dialog that a protocol plug-in may also create as a child of one of
// the program's dialogs (the connect dialog, the host-name prompt); its help context is its
// template id, and the dialog that hosts it is its owner dialog (YDialog::SetOwnerDialog),
// which the program sets for a plug-in's dialog.
#pragma once

#include "foundation_ui/y_dialog.h"

class LinkdeskDialog : public YDialog {
public:
    LinkdeskDialog(platform::UINT templateId, platform::Wnd* parent);
};

class YPluginDialog : public LinkdeskDialog {
public:
    YPluginDialog(platform::UINT templateId, platform::Wnd* parent);

    // The modeless form, as a child or owned window of the parent.
    bool Create(platform::UINT templateId, platform::Wnd* parent);
    platform::UINT GetHelpId() const { return GetTemplateId(); }

    bool OnInitDialog() override;
};
