// YPropertyTreeDialog: the options dialog whose pages (property_tree_page.h) form a tree on
// the left, with the selected page and its bold title on the right, in place of tabs. The
// Global Options and Session Options dialogs derive from it and build their page trees in
// their constructors; protocol plug-ins add, show and hide their own pages through
// IPropertyTreeDialog.
//
// A derived dialog constructs this part, constructs its pages, AddPage's the top-level pages
// and AddChildPage's the children (which fixes the tree's order), optionally
// SetSelectFirstPage, then runs DoModal. Pages validate only when they are left and when
// OK is pressed; after IDOK every visited page has moved its controls into its data.
//
// Changing the page (a click, the keys, a program's selection) asks the current page's
// OnKillActive (unless the page is being hidden), then the target's OnSetActive (even after
// a refusal); either refusal keeps the selection and the focus where they were.
// Ctrl+Tab and Ctrl+Page Down go to the next visible item, wrapping to the first; Ctrl+Shift+Tab
// and Ctrl+Page Up to the previous one, wrapping to the last visible item. Tab runs through
// the dialog's controls and the shown page's controls in one order. OK ends the dialog
// only when the current page lets go; Cancel asks no page.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "linkdesk/options/property_tree_page.h"
#include "platform/drawing/gdi_objects.h"

// The template and control ids of a property-tree dialog.
struct YPropertyTreeDialogIds {
    platform::UINT templateId;
    platform::UINT treeId;
    platform::UINT frameId;
    platform::UINT titleId;
};
inline constexpr YPropertyTreeDialogIds kPropertyTreeDialogIds{4002, 4003, 4004, 4005};

class IPropertyTreeDialog {
public:
    // Appends a top-level page; pages added before the dialog opens are made and put into
    // the tree when it opens.
    virtual void AddPage(YPropertyTreePage* page) = 0;
    // Takes the first occurrence out of the top-level list (the tree is left alone).
    virtual void RemovePage(YPropertyTreePage* page) = 0;
    // Puts a hidden page back into the tree at its place in the lists; a page added after
    // the dialog opened (a plug-in's) gets its window and its children's first.
    virtual void ShowPage(YPropertyTreePage* page) = 0;
    // Takes the page and its children out of the tree; their windows stay.
    virtual void HidePage(YPropertyTreePage* page) = 0;
    // Does nothing (a slot kept for plug-ins).
    virtual void Reserved(void* unused) = 0;
    virtual YPropertyPageStateMap* GetPageStateMap() = 0;

protected:
    ~IPropertyTreeDialog() = default;
};

class YPropertyTreeDialog : public platform::Dialog, public IPropertyTreeDialog {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    // `stateMap`: the derived class's map (null: nothing is remembered).
    YPropertyTreeDialog(std::u16string caption, const YPropertyTreeDialogIds& ids,
                        YPropertyTreePage* currentPage, YPropertyPageStateMap* stateMap,
                        platform::Wnd* parent);
    ~YPropertyTreeDialog() override;

    void AddPage(YPropertyTreePage* page) override;
    void RemovePage(YPropertyTreePage* page) override;
    void ShowPage(YPropertyTreePage* page) override;
    void HidePage(YPropertyTreePage* page) override;
    void Reserved(void*) override {}
    YPropertyPageStateMap* GetPageStateMap() override { return stateMap_; }

    YPropertyTreePage* GetCurrentPage() const { return currentPage_; }
    void SetSelectFirstPage(bool selectFirst) { selectFirstPage_ = selectFirst; }
    // Set while a derived dialog reshuffles its pages: a page shown again then does not
    // take the selection.
    void SetUpdatingPages(bool updating) { updatingPages_ = updating; }
    // True only when there is a current page and it lets go.
    bool CanLeaveCurrentPage();

    const std::vector<YPropertyTreePage*>& GetPages() const { return pages_; }
    platform::HWND GetTree() const { return GetDlgItem(ids_.treeId); }

    bool OnInitDialog() override;
    void OnOK() override;
    bool PreTranslateMessage(platform::MSG* message) override;
    // The title's colours and bold font (WM_CTLCOLORSTATIC about the title).
    bool OnWndMsg(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam,
                  platform::LRESULT* result) override;

private:
    void OnSelectionChanging(platform::NMHDR* header, platform::LRESULT* result);
    void OnSelectionChanged(platform::NMHDR* header, platform::LRESULT* result);
    void OnItemExpanding(platform::NMHDR* header, platform::LRESULT* result);
    platform::LRESULT OnNextControl(platform::WPARAM wParam, platform::LPARAM lParam);

    // Selects the next or previous visible item as Ctrl+Tab does.
    void CyclePages(bool backwards);
    // Moves the focus to the next or previous tab stop of the dialog and the shown page.
    void MoveTabFocus(bool backwards);
    // Gives each page its identity from its place in the lists.
    void NameAllPages();
    void MakeTitleFont();

    std::u16string caption_;
    YPropertyTreeDialogIds ids_;
    YPropertyTreePage* currentPage_;
    YPropertyPageStateMap* stateMap_;
    std::vector<YPropertyTreePage*> pages_;
    platform::POINT pageOrigin_{};
    bool selectFirstPage_ = false;
    bool updatingPages_ = false;
    bool forcedSwitch_ = false;
    platform::HFONT titleFont_ = nullptr;
    platform::HBRUSH titleBrush_ = nullptr;
};
