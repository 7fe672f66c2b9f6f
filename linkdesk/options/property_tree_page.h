// YPropertyTreePage: one page of an options dialog whose pages form a tree
// (property_tree_dialog.h). A page is a modeless child dialog made from its template; the
// template's caption holds the tree item's text, a line feed and the title shown above the
// page ("General\nGeneral"; a caption without a line feed is both).
//
// Life of a page: constructed (no window, no tree item); created (hidden and disabled) when
// the dialog opens, or by its owner; in the tree (it has an item); current (shown, enabled,
// selected); out of the tree after HidePage (its window stays). Enter and Escape inside a
// page press the dialog's OK and Cancel, never end the page.
//
// Each page remembers whether its item was expanded and whether it was the selected page in
// the dialog's page-state map, from one opening of the dialog to the next in the same
// process. The map is keyed by the page's identity (its template id and its place in the
// dialog's page lists), so two pages with the same caption keep states of their own.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/controls/tree_view.h"
#include "platform/framework/dialog.h"

class IPropertyTreeDialog;

// A page's remembered state: whether its tree item is expanded, whether it is selected.
class YPropertyPageState {
public:
    YPropertyPageState(bool expanded, bool selected) : expanded_(expanded), selected_(selected) {}

    bool IsExpanded() const { return expanded_; }
    bool IsSelected() const { return selected_; }
    void SetExpanded(bool expanded) { expanded_ = expanded; }
    void SetSelected(bool selected) { selected_ = selected; }

private:
    bool expanded_;
    bool selected_;
};
static_assert(sizeof(YPropertyPageState) == 2);

// Who a page is across openings of its dialog: its template id and its place in the
// dialog's page lists (the index in the top-level list, then in each child list).
struct YPropertyPageIdentity {
    platform::UINT templateId = 0;
    std::vector<int> place;

    friend auto operator<=>(const YPropertyPageIdentity&, const YPropertyPageIdentity&) = default;
};

// The states of a dialog class's pages. Each options dialog class keeps one as a static,
// emptied by its DeleteStateMap at the program's end. User-interface thread only.
class YPropertyPageStateMap {
public:
    // The page's state, or null when it has none yet.
    YPropertyPageState* Find(const YPropertyPageIdentity& page);
    YPropertyPageState& Add(const YPropertyPageIdentity& page, const YPropertyPageState& state);
    void Clear() { states_.clear(); }
    bool IsEmpty() const { return states_.empty(); }

private:
    std::map<YPropertyPageIdentity, YPropertyPageState> states_;
};

class YPropertyTreePage : public platform::Dialog {
public:
    explicit YPropertyTreePage(platform::UINT templateId);

    // Called when the page is about to become the selected page: loads the controls
    // (UpdateData(false)); false keeps the selection where it is.
    virtual bool OnSetActive();
    // Called before the page stops being the selected page and before OK ends the dialog:
    // saves and validates the controls (UpdateData(true)); false keeps the page.
    virtual bool OnKillActive();
    // Called once the page shows as the selected page.
    virtual void OnPageShown() {}
    // Makes the page's window, hidden, as a child of the dialog.
    virtual bool Create(platform::Wnd* parent);
    // A page that shows data it fetches itself refreshes it here; the dialog never calls it.
    virtual void RefreshPage() {}

    bool OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    // Ctrl+Tab, Ctrl+Page Up/Down and Tab belong to the dialog the page sits in.
    bool PreTranslateMessage(platform::MSG* message) override;

    // The page's children in the tree, in their order; not owned.
    void AddChildPage(YPropertyTreePage* page) { children_.push_back(page); }
    const std::vector<YPropertyTreePage*>& GetChildPages() const { return children_; }

    // Puts the page (and its children, making their windows when `creationParent` is given)
    // into the tree under `parent` after `after`, as its remembered state says.
    void InsertIntoTree(platform::HWND tree, platform::HTREEITEM parent, platform::HTREEITEM after,
                        platform::Wnd* creationParent);
    // Takes the page and its children out of the tree; the tree's answer to the deletion,
    // false when the page was not in the tree.
    bool RemoveFromTree(platform::HWND tree);

    void LoadState();
    void SaveState();
    void SetSelected(bool selected);
    void SetExpanded(bool expanded);
    bool IsSelected() const { return selected_; }
    bool IsExpanded() const { return expanded_; }
    platform::HTREEITEM GetTreeItem() const { return item_; }

    // The page's place in its dialog's lists; set by the dialog before the page goes into
    // the tree.
    void SetIdentity(YPropertyPageIdentity identity) { identity_ = std::move(identity); }
    const YPropertyPageIdentity& GetIdentity() const { return identity_; }

    // The caption as the tree and the title use it: the override when set, else the
    // window's caption.
    std::u16string GetPageCaption() const;
    void SetTreeTextOverride(std::u16string text) { treeTextOverride_ = std::move(text); }

    // The dialog the page sits in, or null.
    IPropertyTreeDialog* GetParentTreeDialog() const;

private:
    platform::HTREEITEM item_ = nullptr;
    bool expanded_ = true;
    bool selected_ = false;
    std::vector<YPropertyTreePage*> children_;
    std::u16string treeTextOverride_;
    YPropertyPageIdentity identity_;
};

// The tree item's text of a caption (before its first line feed), and the title (after
// it; the whole caption when it has none).
std::u16string PageTreeText(const std::u16string& caption);
std::u16string PageTitle(const std::u16string& caption);

// Whether a key message switches pages: a key-down of Tab, Page Up or Page Down with Ctrl
// held.
bool IsPageSwitchKey(const platform::MSG& message);
