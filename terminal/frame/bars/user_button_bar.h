// UserDefinedButtonBar: the row of ten user buttons along the top of the frame, with a
// drop-down list of the named button bars at its right end, and NewButtonBarDialog, which
// asks for the name of a new bar.
//
// Each named bar is a ProfileUserButtonMap kept in the session database under "ButtonBar";
// "Default" is always offered, stored or not, and listed first, the others after it in the
// store's order. The buttons are the commands 59100 to 59109 (the frame hands their
// clicks to the document, which runs the button's function); the eleventh place (59110)
// holds the list (control 59111), as wide as its widest name in its 9-point font (each
// name counting at most 300 pixels, the list at least 50). Each button is an eleventh of
// the frame's client width wide (less when the list would not show its widest name whole)
// and 22 pixels high; the list reaches to 12 pixels before the frame's right edge.
//
// Choosing a bar in the list shows its buttons and records the name as the active
// session's "User Button Bar Name"; the document chooses the bar of each session it makes
// active (SelectButtonMap), "Default" when the list has no such name. A click on an empty
// button opens the button editor ("Map Button") for it instead; while the bar is locked
// (its session is locked) clicks do nothing and the list is disabled.
//
// The right button opens menu 259: "Configure..." edits the button under the pointer,
// "New..." makes a bar (stored at once, listed in name order after "Default", names
// compared without regard to case), "Delete" (greyed on "Default") asks first, removes the
// stored bar and goes back to "Default". A bar that cannot be stored is reported and not
// listed.
#pragma once

#include <string>
#include <vector>

#include "foundation/interfaces.h"
#include "linkdesk/config/user_button_map.h"
#include "platform/controls/toolbar_bar.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/framework/dialog.h"

class IFrameToolsDocument;

class UserDefinedButtonBar : public platform::ToolBar {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    static constexpr int kButtonCount = 10;
    static constexpr platform::UINT kBarId = 0xE800;
    static constexpr platform::UINT kContextMenuId = 259;
    static constexpr platform::UINT kButtonIconId = 272;
    static constexpr int kButtonHeight = 22;
    static constexpr char16_t kDefaultName[] = u"Default";

    // The bar starts on the stored "Default" buttons under the given name.
    explicit UserDefinedButtonBar(const std::u16string& name = kDefaultName);
    ~UserDefinedButtonBar() override;

    // The window's document, told which bar the user chose (null: none).
    void SetDocument(IFrameToolsDocument* document) { document_ = document; }

    // Makes the bar (hidden) in the frame, along its top edge.
    bool Create(platform::Wnd* frame);
    // Adds the buttons with their labels, and the list of bars; false when either failed.
    bool LoadButtons();

    // Shows the bar of that name, "Default" when the list has none.
    void SelectButtonMap(const std::u16string& name);
    // False while locked, for an index outside 0..9 and for an empty button.
    bool IsButtonActive(int index) const;
    ProfileUserButtonMap* GetButtonMap() const { return map_.Get(); }
    const std::u16string& GetName() const { return name_; }
    // The list's names in their order.
    std::vector<std::u16string> GetListNames() const;
    platform::HWND GetList() const { return list_; }
    void SetLocked(bool locked);
    bool IsLocked() const { return locked_; }
    // Sizes the buttons and places the list by the width of the frame's client area.
    void Layout();

    // The context menu's commands: the editor for a button, a new bar, the current bar
    // deleted.
    void ConfigureButton(int index);
    void NewBar();
    void DeleteBar();

protected:
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam,
                                 platform::LPARAM lParam) override;

private:
    void OnListChange();
    // Loads the named bar, shows its buttons and selects its name; the session records it
    // when `record`.
    void SwitchTo(const std::u16string& name, bool record);
    void UpdateButton(int index);
    void SelectInList(const std::u16string& name);
    void MeasureList();
    // The index of the button under a point of the bar, -1 for none.
    int ButtonAt(platform::POINT point) const;
    void ShowContextMenu(platform::POINT screenPoint);

    platform::HWND list_ = nullptr;
    platform::HIMAGELIST images_ = nullptr;
    YUnknownPointer<ProfileUserButtonMap> map_;
    std::u16string name_;
    platform::HFONT font_ = nullptr;
    int zeroWidth_ = 0;
    int listWidth_ = 50;
    int rightClickIndex_ = -1;
    bool locked_ = false;
    IFrameToolsDocument* document_ = nullptr;
};

// "New Button Bar" (template 264): the name of a new bar. OK is refused, with a message
// box, for a name a stored bar has (compared exactly), for "New..." in any letter case and
// for a name the session database cannot store.
class NewButtonBarDialog : public platform::Dialog {
public:
    static constexpr platform::UINT kTemplateId = 264;
    static constexpr platform::UINT kNameId = 1239;

    NewButtonBarDialog(std::vector<std::u16string> storedNames, platform::Wnd* parent = nullptr);
    const std::u16string& GetName() const { return name_; }

protected:
    void OnOK() override;

private:
    std::vector<std::u16string> storedNames_;
    std::u16string name_;
};
