// The property-tree dialog on plain pages that can be told to refuse: opening and the
// remembered page state, page changes refused on a click, on the keys and on OK, pages
// hidden and shown again, Ctrl+Tab cycling, the title, Enter in a page and Tab across the
// page and the dialog.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "linkdesk/options/property_tree_dialog.h"
#include "linkdesk/options/testing/dialog_driver.h"
#include "linkdesk/options/tests/options_test_resources.h"
#include "platform/controls/tree_view.h"

using namespace platform;
using namespace dialogtest;

namespace {

// A page that logs what the dialog asks of it and refuses on demand.
class FakePage : public YPropertyTreePage {
public:
    FakePage(UINT templateId, std::string name, std::vector<std::string>& log)
        : YPropertyTreePage(templateId), name_(std::move(name)), log_(log) {}

    bool OnSetActive() override {
        log_.push_back("set " + name_);
        return !refuseSet && YPropertyTreePage::OnSetActive();
    }
    bool OnKillActive() override {
        log_.push_back("kill " + name_);
        return !refuseKill && YPropertyTreePage::OnKillActive();
    }

    bool refuseSet = false;
    bool refuseKill = false;

private:
    std::string name_;
    std::vector<std::string>& log_;
};

// First (Child (Grandchild)), Second, Last; a second Child page under Second when asked.
class PlainDialog : public YPropertyTreeDialog {
public:
    PlainDialog(YPropertyPageStateMap* map, std::vector<std::string>& log, bool twinChild = false)
        : YPropertyTreeDialog(u"Plain Options", kPropertyTreeDialogIds, nullptr, map, nullptr),
          first(IDD_PLAIN_FIRST, "First", log),
          child(IDD_PLAIN_CHILD, "Child", log),
          grandchild(IDD_PLAIN_GRANDCHILD, "Grandchild", log),
          second(IDD_PLAIN_SECOND, "Second", log),
          twin(IDD_PLAIN_CHILD, "Twin", log),
          last(IDD_PLAIN_LAST, "Last", log) {
        AddPage(&first);
        first.AddChildPage(&child);
        child.AddChildPage(&grandchild);
        AddPage(&second);
        if (twinChild) {
            second.AddChildPage(&twin);
        }
        AddPage(&last);
    }

    FakePage first;
    FakePage child;
    FakePage grandchild;
    FakePage second;
    FakePage twin;
    FakePage last;
};

std::u16string ItemText(HWND tree, HTREEITEM item) {
    char16_t buffer[64] = {};
    TVITEMW data{};
    data.mask = TVIF_TEXT | TVIF_HANDLE;
    data.hItem = item;
    data.pszText = buffer;
    data.cchTextMax = 64;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
    return buffer;
}

HTREEITEM Next(HWND tree, WPARAM relation, HTREEITEM from = nullptr) {
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(from)));
}

// The visible items from the top, as "text" with a '*' on the caret and a '+' on an
// expanded item.
std::vector<std::u16string> VisibleTree(HWND tree) {
    std::vector<std::u16string> lines;
    const HTREEITEM caret = Next(tree, TVGN_CARET);
    for (HTREEITEM item = Next(tree, TVGN_ROOT); item != nullptr;
         item = Next(tree, TVGN_NEXTVISIBLE, item)) {
        const bool expanded =
            (SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_EXPANDED) &
             TVIS_EXPANDED) != 0;
        lines.push_back(ItemText(tree, item) + (expanded ? u"+" : u"") +
                        (item == caret ? u"*" : u""));
    }
    return lines;
}

void Select(YPropertyTreePage& page) {
    const HWND tree =
        static_cast<YPropertyTreeDialog*>(Wnd::FromHandle(GetParent(page.GetSafeHwnd())))
            ->GetTree();
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(page.GetTreeItem()));
    PumpAsDialog();
}

using Lines = std::vector<std::u16string>;

class PropertyTreeDialogTest : public ::testing::Test {
protected:
    std::vector<std::string> log_;
    YPropertyPageStateMap map_;
};

TEST_F(PropertyTreeDialogTest, OpensOnTheFirstPageWithEveryBranchExpandedAndTheTitleOfItsCaption) {
    PlainDialog dialog(&map_, log_);
    DialogDriver driver([&](HWND window, int) -> std::optional<int> {
        EXPECT_EQ(TextOf(window), u"Plain Options");
        EXPECT_EQ(VisibleTree(dialog.GetTree()),
                  (Lines{u"First+*", u"Child+", u"Grandchild", u"Second", u"Last"}));
        EXPECT_EQ(dialog.GetCurrentPage(), &dialog.first);
        EXPECT_EQ(TextOf(Item(window, kPropertyTreeDialogIds.titleId)), u"  First page");
        EXPECT_TRUE(IsWindowVisible(dialog.first.GetSafeHwnd()));
        EXPECT_TRUE(IsWindowEnabled(dialog.first.GetSafeHwnd()));
        EXPECT_FALSE(IsWindowVisible(dialog.second.GetSafeHwnd()));
        // Every page was made when the dialog opened, and sits at the frame's corner.
        EXPECT_NE(dialog.last.GetSafeHwnd(), nullptr);
        RECT frame{};
        RECT page{};
        GetWindowRect(Item(window, kPropertyTreeDialogIds.frameId), &frame);
        GetWindowRect(dialog.first.GetSafeHwnd(), &page);
        EXPECT_EQ(page.left, frame.left);
        EXPECT_EQ(page.top, frame.top);
        // The page fills the frame of its template's size, without the caption bar's height
        // or borders, and so stays clear of the buttons below.
        EXPECT_EQ(page.right, frame.right);
        EXPECT_EQ(page.bottom, frame.bottom);
        // The page's caption bar is gone.
        EXPECT_EQ(GetWindowLongPtrW(dialog.first.GetSafeHwnd(), GWL_STYLE) & WS_CAPTION, 0);
        EXPECT_EQ(GetFocus(), dialog.GetTree());

        // A caption without a line feed is both the tree's text and the title.
        Select(dialog.last);
        EXPECT_EQ(TextOf(Item(window, kPropertyTreeDialogIds.titleId)), u"  Last");
        EXPECT_FALSE(IsWindowVisible(dialog.first.GetSafeHwnd()));
        return IDCANCEL;
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(log_, (std::vector<std::string>{"set First", "kill First", "set Last"}));
}

TEST_F(PropertyTreeDialogTest, APageThatRefusesToBeLeftKeepsTheSelectionOnAClickTheKeysAndOk) {
    PlainDialog dialog(&map_, log_);
    DialogDriver driver([&](HWND, int attempt) -> std::optional<int> {
        if (attempt == 2) {
            // OK left the dialog open; Cancel asks no page.
            EXPECT_EQ(log_.back(), "kill First");
            log_.clear();
            return IDCANCEL;
        }
        dialog.first.refuseKill = true;
        log_.clear();
        Select(dialog.second);
        // The target is asked even though the current page refused.
        EXPECT_EQ(log_, (std::vector<std::string>{"kill First", "set Second"}));
        EXPECT_EQ(dialog.GetCurrentPage(), &dialog.first);
        EXPECT_EQ(VisibleTree(dialog.GetTree())[0], u"First+*");

        log_.clear();
        PressKeys({VK_CONTROL, VK_TAB});
        EXPECT_EQ(log_, (std::vector<std::string>{"kill First", "set Child"}));
        EXPECT_EQ(dialog.GetCurrentPage(), &dialog.first);
        EXPECT_EQ(GetFocus(), dialog.GetTree());  // the focus stays where it was
        return IDOK;
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(log_.empty());
}

TEST_F(PropertyTreeDialogTest, ATargetThatRefusesToBeShownKeepsTheCurrentPage) {
    PlainDialog dialog(&map_, log_);
    DialogDriver driver([&](HWND, int) -> std::optional<int> {
        dialog.second.refuseSet = true;
        Select(dialog.second);
        EXPECT_EQ(dialog.GetCurrentPage(), &dialog.first);
        EXPECT_TRUE(IsWindowVisible(dialog.first.GetSafeHwnd()));
        return IDOK;
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

TEST_F(PropertyTreeDialogTest, ReopeningRestoresTheSelectedPageAndTheCollapsedBranches) {
    {
        PlainDialog dialog(&map_, log_);
        DialogDriver driver([&](HWND, int) -> std::optional<int> {
            // The user collapses a branch (the tree's own key on its item), then picks a page.
            Select(dialog.child);
            SetFocus(dialog.GetTree());
            PressKeys({VK_SUBTRACT});
            Select(dialog.second);
            return IDCANCEL;
        });
        dialog.DoModal();
    }
    {
        PlainDialog dialog(&map_, log_);
        DialogDriver driver([&](HWND, int) -> std::optional<int> {
            EXPECT_EQ(VisibleTree(dialog.GetTree()),
                      (Lines{u"First+", u"Child", u"Second*", u"Last"}));
            EXPECT_EQ(dialog.GetCurrentPage(), &dialog.second);
            return IDCANCEL;
        });
        dialog.DoModal();
    }
    // The select-first flag opens on the first page whatever was selected last.
    PlainDialog dialog(&map_, log_);
    dialog.SetSelectFirstPage(true);
    DialogDriver driver([&](HWND, int) -> std::optional<int> {
        EXPECT_EQ(dialog.GetCurrentPage(), &dialog.first);
        EXPECT_EQ(VisibleTree(dialog.GetTree()), (Lines{u"First+*", u"Child", u"Second", u"Last"}));
        return IDCANCEL;
    });
    dialog.DoModal();
}

TEST_F(PropertyTreeDialogTest, TwoPagesOfOneCaptionKeepStatesOfTheirOwn) {
    {
        PlainDialog dialog(&map_, log_, true);
        DialogDriver driver([&](HWND, int) -> std::optional<int> {
            Select(dialog.twin);
            return IDCANCEL;
        });
        dialog.DoModal();
    }
    PlainDialog dialog(&map_, log_, true);
    DialogDriver driver([&](HWND, int) -> std::optional<int> {
        // Only the page that was selected comes back selected, and nothing else was asked.
        EXPECT_EQ(dialog.GetCurrentPage(), &dialog.twin);
        EXPECT_FALSE(dialog.child.IsSelected());
        return IDCANCEL;
    });
    log_.clear();
    dialog.DoModal();
    EXPECT_EQ(log_, (std::vector<std::string>{"set Twin"}));
}

TEST_F(PropertyTreeDialogTest, HidingTheCurrentBranchMovesToAnotherRootWithoutAskingTheHiddenPage) {
    PlainDialog dialog(&map_, log_);
    DialogDriver driver([&](HWND, int) -> std::optional<int> {
        Select(dialog.grandchild);
        dialog.grandchild.refuseKill = true;  // it is not asked
        log_.clear();
        dialog.HidePage(&dialog.first);
        EXPECT_EQ(log_, (std::vector<std::string>{"set Second"}));
        EXPECT_EQ(dialog.GetCurrentPage(), &dialog.second);
        EXPECT_EQ(VisibleTree(dialog.GetTree()), (Lines{u"Second*", u"Last"}));
        EXPECT_EQ(dialog.first.GetTreeItem(), nullptr);
        EXPECT_EQ(dialog.grandchild.GetTreeItem(), nullptr);
        EXPECT_NE(dialog.grandchild.GetSafeHwnd(), nullptr);  // the windows stay

        // Shown again while pages are reshuffled, the branch comes back in its place
        // without taking the selection.
        dialog.SetUpdatingPages(true);
        dialog.ShowPage(&dialog.first);
        dialog.SetUpdatingPages(false);
        EXPECT_EQ(VisibleTree(dialog.GetTree()),
                  (Lines{u"First+", u"Child+", u"Grandchild", u"Second*", u"Last"}));
        EXPECT_EQ(dialog.GetCurrentPage(), &dialog.second);

        // A page shown again lands between its list neighbours when the one before is
        // hidden (hiding the current page moved the selection to the first root).
        dialog.HidePage(&dialog.second);
        dialog.HidePage(&dialog.last);
        dialog.ShowPage(&dialog.last);
        dialog.ShowPage(&dialog.second);
        EXPECT_EQ(VisibleTree(dialog.GetTree()),
                  (Lines{u"First+*", u"Child+", u"Grandchild", u"Second", u"Last"}));
        return IDCANCEL;
    });
    dialog.DoModal();
}

TEST_F(PropertyTreeDialogTest, HidingTheCurrentBranchWhenNoOtherPageAcceptsLeavesNoCurrentPage) {
    PlainDialog dialog(&map_, log_);
    DialogDriver driver([&](HWND, int) -> std::optional<int> {
        dialog.second.refuseSet = true;
        dialog.last.refuseSet = true;
        dialog.HidePage(&dialog.first);
        EXPECT_EQ(dialog.GetCurrentPage(), nullptr);
        EXPECT_FALSE(IsWindowVisible(dialog.first.GetSafeHwnd()));
        EXPECT_EQ(VisibleTree(dialog.GetTree()), (Lines{u"Second", u"Last"}));
        // The page keys do nothing without a current page, and OK keeps the dialog open.
        PressKeys({VK_CONTROL, VK_TAB});
        EXPECT_EQ(dialog.GetCurrentPage(), nullptr);
        dialog.last.refuseSet = false;
        Select(dialog.last);
        EXPECT_EQ(dialog.GetCurrentPage(), &dialog.last);
        return IDOK;
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

TEST_F(PropertyTreeDialogTest, CtrlTabAndCtrlPageKeysCycleThroughTheVisibleItems) {
    PlainDialog dialog(&map_, log_);
    DialogDriver driver([&](HWND, int) -> std::optional<int> {
        const struct {
            std::initializer_list<int> keys;
            FakePage* expected;
        } steps[] = {
            {{VK_CONTROL, VK_SHIFT, VK_TAB}, &dialog.last},  // before the first: the last
            {{VK_CONTROL, VK_TAB}, &dialog.first},           // after the last: the first root
            {{VK_CONTROL, VK_NEXT}, &dialog.child},
            {{VK_CONTROL, VK_SHIFT, VK_NEXT}, &dialog.grandchild},
            {{VK_CONTROL, VK_PRIOR}, &dialog.child},
            {{VK_CONTROL, VK_SHIFT, VK_TAB}, &dialog.first},
        };
        for (const auto& step : steps) {
            PressKeys(step.keys);
            EXPECT_EQ(dialog.GetCurrentPage(), step.expected);
        }
        // Inside a page the keys belong to the dialog too.
        SetFocus(Item(dialog.first.GetSafeHwnd(), IDC_PLAIN_EDIT));
        PressKeys({VK_CONTROL, VK_TAB});
        EXPECT_EQ(dialog.GetCurrentPage(), &dialog.child);
        // A collapsed branch is skipped.
        SendMessageW(dialog.GetTree(), TVM_EXPAND, TVE_COLLAPSE,
                     reinterpret_cast<LPARAM>(dialog.first.GetTreeItem()));
        PumpAsDialog();
        EXPECT_EQ(dialog.GetCurrentPage(), &dialog.first);  // the collapse took the caret
        PressKeys({VK_CONTROL, VK_TAB});
        EXPECT_EQ(dialog.GetCurrentPage(), &dialog.second);
        return IDCANCEL;
    });
    dialog.DoModal();
}

TEST_F(PropertyTreeDialogTest, EnterInAPagePressesOkAndTabRunsThroughThePageAndTheDialog) {
    PlainDialog dialog(&map_, log_);
    DialogDriver driver([&](HWND window, int) -> std::optional<int> {
        const HWND tree = dialog.GetTree();
        const HWND edit = Item(dialog.first.GetSafeHwnd(), IDC_PLAIN_EDIT);
        const HWND check = Item(dialog.first.GetSafeHwnd(), IDC_PLAIN_CHECK);
        const std::vector<HWND> order{tree, edit, check, Item(window, IDOK),
                                      Item(window, IDCANCEL)};
        SetFocus(tree);
        for (std::size_t step = 1; step <= order.size(); ++step) {
            PressKeys({VK_TAB});
            EXPECT_EQ(GetFocus(), order[step % order.size()]) << step;
        }
        PressKeys({VK_SHIFT, VK_TAB});
        EXPECT_EQ(GetFocus(), order.back());
        SetFocus(edit);
        PressKeys({VK_RETURN});
        return std::nullopt;  // Enter ends it
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(log_.back(), "kill First");
}

}  // namespace
