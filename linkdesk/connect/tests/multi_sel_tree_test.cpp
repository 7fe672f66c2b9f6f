// The tree with several selected items, driven by clicks and keys injected into the live
// connect dialog: plain, Shift, Ctrl and Ctrl+Shift clicks, right clicks inside and outside
// the selection, Up and Down with and without Shift, a collapse, and clicks with a modifier
// that never start a drag or a label edit.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "connect_test_support.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/connect/connect_resources.h"
#include "platform/controls/tree_view.h"
#include "platform/window/message_clock.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window_input.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_test_hooks.h"

using namespace platform;

namespace {

class MultiSelTreeTest : public ConnectDialogTest {
protected:
    void SetUp() override {
        ConnectDialogTest::SetUp();
        AddFolder(u"A");
        AddSession(u"A\\a1", u"Telnet", u"h");
        AddSession(u"A\\a2", u"Telnet", u"h");
        for (const char16_t* name : {u"B", u"C", u"D", u"E"}) {
            AddSession(name, u"Telnet", u"h");
        }
    }
};

// Clicks the expand button of a folder, as a user opens or closes it.
void ClickExpandButton(ConnectDialog& dialog, const std::u16string& path) {
    YMultiSelTreeCtrl& tree = dialog.GetSessionTree().Tree();
    const HTREEITEM item = FindItem(dialog, path);
    RECT row{};
    std::memcpy(&row, &item, sizeof(item));
    tree.SendMessage(TVM_GETITEMRECT, FALSE, reinterpret_cast<LPARAM>(&row));
    for (LONG x = row.left; x < row.right; ++x) {
        TVHITTESTINFO hit{};
        hit.pt = POINT{x, (row.top + row.bottom) / 2};
        tree.SendMessage(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
        if (hit.flags == TVHT_ONITEMBUTTON && hit.hItem == item) {
            InjectMouseInput(tree.GetSafeHwnd(), WM_LBUTTONDOWN, x, hit.pt.y);
            InjectMouseInput(tree.GetSafeHwnd(), WM_LBUTTONUP, x, hit.pt.y);
            PumpConnectMessages();
            return;
        }
    }
    ADD_FAILURE() << "no expand button on " << ConnectText(path);
}

// One step of a script: "click X", "shift X", "ctrl X", "ctrlshift X", "right X",
// "key Down", "shiftkey Up", "button X" (the expand button).
void RunStep(ConnectDialog& dialog, const std::string& step) {
    std::istringstream words(step);
    std::string action;
    std::string target;
    words >> action >> target;
    const std::u16string path(target.begin(), target.end());
    const std::u16string item = target == "root" ? u"" : path;
    if (action == "click") {
        ClickItem(dialog, item);
    } else if (action == "shift") {
        ClickItem(dialog, item, true, false);
    } else if (action == "ctrl") {
        ClickItem(dialog, item, false, true);
    } else if (action == "ctrlshift") {
        ClickItem(dialog, item, true, true);
    } else if (action == "right") {
        ClickItem(dialog, item, false, false, WM_RBUTTONDOWN);
    } else if (action == "button") {
        ClickExpandButton(dialog, item);
    } else if (action == "key" || action == "shiftkey") {
        PressKey(target == "Down" ? VK_DOWN : VK_UP, action == "shiftkey");
    } else {
        ADD_FAILURE() << "unknown step " << step;
    }
}

std::string Joined(const std::vector<std::string>& paths) {
    std::string text;
    for (const std::string& path : paths) {
        text += (text.empty() ? "" : ",") + (path.empty() ? std::string("root") : path);
    }
    return text;
}

TEST_F(MultiSelTreeTest, ClicksAndKeysSelectAsAFileListDoes) {
    const struct {
        const char* name;
        std::vector<std::string> steps;
        std::string selected;
        std::string caret;
    } cases[] = {
        {"a click selects one", {"click C"}, "C", "C"},
        {"shift selects a range", {"click A", "shift C"}, "A,B,C", "C"},
        {"a range upwards", {"click D", "shift B"}, "B,C,D", "B"},
        {"ctrl+shift adds a range", {"click A", "shift C", "ctrlshift E"}, "A,B,C,D,E", "E"},
        {"ctrl+shift keeps what is selected elsewhere",
         {"button A", "click A\\a1", "ctrl D", "ctrlshift E"},
         "A\\a1,D,E",
         "E"},
        {"a plain shift range drops the rest",
         {"button A", "click A\\a1", "ctrl D", "shift E"},
         "D,E",
         "E"},
        {"ctrl adds one", {"click B", "ctrl D"}, "B,D", "D"},
        {"ctrl removes one selected item only", {"click B", "shift D", "ctrl C"}, "B,D", "C"},
        {"right click inside keeps the selection", {"click B", "shift D", "right C"}, "B,C,D", "C"},
        {"right click outside selects only that item", {"click B", "shift C", "right E"}, "E", "E"},
        {"shift+down three times selects four",
         {"click B", "shiftkey Down", "shiftkey Down", "shiftkey Down"},
         "B,C,D,E",
         "E"},
        {"shift+up after shift+down shrinks the range",
         {"click B", "shiftkey Down", "shiftkey Down", "shiftkey Up"},
         "B,C",
         "C"},
        {"down alone moves one selected item", {"click B", "shift C", "key Down"}, "D", "D"},
        {"collapsing a folder unselects what is inside",
         {"button A", "click A\\a1", "ctrl A\\a2", "ctrl B", "button A"},
         "B",
         "B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConnectDialog dialog(u"Connect", Config(), false, false);
        std::string selected;
        std::string caret;
        Run(dialog, [&](ConnectDialog& live) {
            for (const std::string& step : c.steps) {
                RunStep(live, step);
            }
            selected = Joined(SelectedPaths(live));
            caret = CaretPath(live);
        });
        EXPECT_EQ(selected, c.selected);
        EXPECT_EQ(caret, c.caret);
    }
}

TEST_F(MultiSelTreeTest, ARefillForgetsTheShiftAnchor) {
    std::string selected;
    ConnectDialog dialog(u"Connect", Config(), false, false);
    Run(dialog, [&](ConnectDialog& live) {
        RunStep(live, "click B");
        RunStep(live, "shift C");
        // The filter refills the tree: B's item is gone, and with it the anchor. The range
        // runs from the item the refill selected (the root), not from nowhere.
        SendCommand(live, ID_CONNECT_SHOW_TRANSFER_SESSIONS);
        RunStep(live, "shift E");
        selected = Joined(SelectedPaths(live));
    });
    EXPECT_EQ(selected, "root,A,B,C,D,E");
}

TEST_F(MultiSelTreeTest, ARightClickAsksForTheMenuOfTheSelection) {
    prompts.menuAnswers = {0, 0};
    ConnectDialog dialog(u"Connect", Config(), false, false);
    Run(dialog, [&](ConnectDialog& live) {
        RunStep(live, "click B");
        RunStep(live, "shift C");
        RunStep(live, "right C");  // the menu of several items
        RunStep(live, "right E");  // the menu of one session
    });
    ASSERT_EQ(prompts.menus.size(), 2u);
    EXPECT_EQ(prompts.menus[0].rfind("32777 Connect in Tabs", 0), 0u) << prompts.menus[0];
    EXPECT_EQ(prompts.menus[1].rfind("32772 Connect Terminal", 0), 0u) << prompts.menus[1];
}

TEST_F(MultiSelTreeTest, AClickWithAModifierStartsNoDragAndNoLabelEdit) {
    VirtualClock clock;
    ConnectDialog dialog(u"Connect", Config(), false, false);
    Run(dialog, [&](ConnectDialog& live) {
        YMultiSelTreeCtrl& tree = live.GetSessionTree().Tree();
        const auto edit = [&] { return tree.SendMessage(TVM_GETEDITCONTROL) != 0; };
        // A plain click on the current item's label edits it once the double-click time
        // has passed, and holds the mouse for a drag while the button is down.
        ClickItem(live, u"C");
        const HTREEITEM c = FindItem(live, u"C");
        RECT rect{};
        std::memcpy(&rect, &c, sizeof(c));
        tree.SendMessage(TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect));
        clock.Advance(GetDoubleClickTime() + 1);
        InjectMouseInput(tree.GetSafeHwnd(), WM_LBUTTONDOWN, (rect.left + rect.right) / 2,
                         (rect.top + rect.bottom) / 2);
        PumpConnectMessages();
        EXPECT_EQ(GetCapture(), tree.GetSafeHwnd());
        InjectMouseInput(tree.GetSafeHwnd(), WM_LBUTTONUP, (rect.left + rect.right) / 2,
                         (rect.top + rect.bottom) / 2);
        clock.Advance(GetDoubleClickTime() + 1);
        PumpConnectMessages();
        EXPECT_TRUE(edit());
        PressKey(VK_ESCAPE);
        ASSERT_FALSE(edit());
        // With Ctrl or Shift the tree's own handling stays out.
        for (const bool shift : {false, true}) {
            clock.Advance(GetDoubleClickTime() + 1);
            InjectKeyInput(GetCurrentThreadId(), shift ? VK_SHIFT : VK_CONTROL, true);
            InjectMouseInput(tree.GetSafeHwnd(), WM_LBUTTONDOWN, (rect.left + rect.right) / 2,
                             (rect.top + rect.bottom) / 2);
            PumpConnectMessages();
            EXPECT_NE(GetCapture(), tree.GetSafeHwnd());
            InjectMouseInput(tree.GetSafeHwnd(), WM_LBUTTONUP, (rect.left + rect.right) / 2,
                             (rect.top + rect.bottom) / 2);
            InjectKeyInput(GetCurrentThreadId(), shift ? VK_SHIFT : VK_CONTROL, false);
            clock.Advance(GetDoubleClickTime() + 1);
            PumpConnectMessages();
            EXPECT_FALSE(edit());
        }
    });
}

}  // namespace
