// ButtonBarDialog: "Map Button" (template 263) edits the function and label of one button
// of a user button bar: send a string, carry out a menu, scroll-bar, Telnet, VT or SSH
// function, run a script, or launch a program. OK puts the button into the bar and saves
// the bar at once; when the save fails the user is told, the bar keeps the button it had
// and the dialog stays open with the edits. "&Clear" empties the button's string and label.
//
// OpeningButtonForm and ButtonOfForm are the dialog's logic without the dialog: how a
// button opens, and the button that OK makes (an empty text and label make an empty
// button, code 0; a string's run text drops its CR LF pairs; a program path with a blank
// is quoted in the launch text).
#pragma once

#include "foundation/counted_object.h"
#include "linkdesk/config/user_button_map.h"
#include "linkdesk/keyboard/key_assignment.h"
#include "platform/framework/dialog.h"

KeyAssignmentForm OpeningButtonForm(const ProfileUserButtonMap::Item& button);
ProfileUserButtonMap::Item ButtonOfForm(const KeyAssignmentForm& form, const YUnicodeString& label);

class ButtonBarDialog : public platform::Dialog {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    static constexpr platform::UINT kTemplateId = 263;

    ButtonBarDialog(ProfileUserButtonMap* map, int index, platform::Wnd* parent = nullptr);
    ~ButtonBarDialog() override;

    bool OnInitDialog() override;
    void OnOK() override;

private:
    void OnKindChange();
    void OnBrowse();
    void OnClear();

    // Shows the kind's controls, and the string's escapes for "Send String".
    void ShowKind(KeyFunctionKind kind);
    KeyFunctionKind SelectedKind() const;

    YUnknownPointer<ProfileUserButtonMap> map_;
    int index_;
};
