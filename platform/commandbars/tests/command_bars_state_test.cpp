// The saved layout of the bars: a customised layout written to a key and read back into
// freshly built bars, and stored records that are broken or too large.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "bars_test_support.h"
#include "platform/commandbars/command_bars_state.h"

namespace platform {
namespace {

using test::BarsFixture;

// A key tree in memory; names as given. Writes fail while `failWrites` is set.
struct StateNode {
    std::map<std::u16string, std::u16string> strings;
    std::map<std::u16string, DWORD> dwords;
    std::map<std::u16string, StateNode> subKeys;
};

// Node and flag are held by reference, so both must outlive the key and the sub-keys opened from
// it. Keys opened on the same node share its contents: what one writes, the other reads back.
class MemoryStateKey : public CommandBarsStateKey {
public:
    MemoryStateKey(StateNode& node, bool& failWrites) : node_(node), failWrites_(failWrites) {}
    std::unique_ptr<CommandBarsStateKey> OpenSubKey(const std::u16string& name) override {
        // Opening a name that isn't there creates an empty node, so the result is never null and a
        // missing record shows up later, as GetString and GetDword returning false. std::map keeps
        // its elements in place on insertion, so keys opened earlier stay valid while siblings are
        // added.
        return std::make_unique<MemoryStateKey>(node_.subKeys[name], failWrites_);
    }
    bool GetString(const std::u16string& name, std::u16string& value) override {
        const auto found = node_.strings.find(name);
        if (found == node_.strings.end()) {
            return false;
        }
        value = found->second;
        return true;
    }
    bool SetString(const std::u16string& name, const std::u16string& value) override {
        // A refused write leaves the old value standing; the caller learns of it from the result
        // alone.
        if (!failWrites_) {
            node_.strings[name] = value;
        }
        return !failWrites_;
    }
    bool GetDword(const std::u16string& name, DWORD& value) override {
        const auto found = node_.dwords.find(name);
        if (found == node_.dwords.end()) {
            return false;
        }
        value = found->second;
        return true;
    }
    bool SetDword(const std::u16string& name, DWORD value) override {
        if (!failWrites_) {
            node_.dwords[name] = value;
        }
        return !failWrites_;
    }
    // Erases the node with the whole subtree below it, whatever `failWrites` says; false means the
    // name was not there. A key still open on that node would be left dangling.
    bool DeleteSubKey(const std::u16string& name) override { return node_.subKeys.erase(name) > 0; }

private:
    StateNode& node_;
    bool& failWrites_;
};

// Every bar in order: id, shown or not, and its controls with their ids, captions, marks.
std::string LayoutDump(const CommandBars& bars) {
    std::string dump;
    // A std::function, because the lambda has to name itself to descend into popups. Each level
    // indents by two more spaces.
    std::function<void(const CommandBar&, int)> dumpBar = [&](const CommandBar& bar, int depth) {
        for (int at = 0; at < bar.GetCount(); ++at) {
            const CommandBarControl& control = *bar.GetAt(at);
            const std::u16string& caption = control.caption;
            dump += std::string(static_cast<std::size_t>(depth) * 2, ' ') +
                    std::to_string(control.id) + " " + std::string(caption.begin(), caption.end()) +
                    (control.beginGroup ? " group" : "") + (control.visible ? "" : " hidden") +
                    (control.iconId != 0 ? " icon" : "") + "\n";
            if (control.GetCommandBar() != nullptr) {
                dumpBar(*control.GetCommandBar(), depth + 1);
            }
        }
    };
    for (int at = 0; at < bars.GetCount(); ++at) {
        const CommandBar& bar = *bars.GetAt(at);
        dump += "bar " + std::to_string(bar.GetBarId()) + (bar.visible ? "" : " hidden") + "\n";
        dumpBar(bar, 1);
    }
    dump += bars.GetStatusBar().visible ? "status\n" : "no status\n";
    // Shortcuts are dumped in the order the bars hold them, so the same shortcuts loaded in
    // another order count as a difference.
    for (const ACCEL& shortcut : bars.GetAccelerators()) {
        dump += "shortcut " + std::to_string(shortcut.fVirt) + " " + std::to_string(shortcut.key) +
                " " + std::to_string(shortcut.cmd) + "\n";
    }
    return dump;
}

void Customise(CommandBars& bars) {
    CommandBar& toolbar = *bars.FindCommandBar(133);
    toolbar.Move(0, 3);
    // The move reorders positions 0 to 3, so position 4 is still the original last button. With
    // the button added next, the toolbar counts five controls again.
    toolbar.Remove(4);
    CommandBarControl* added = toolbar.Add(BarControlType::Button, 32925, u"&Log", 1);
    added->style = BarButtonStyle::IconAndCaption;
    added->beginGroup = true;
    bars.GetMenuBar()->GetAt(1)->GetCommandBar()->GetAt(0)->caption = u"&Copy text";
    bars.GetMenuBar()->GetAt(3)->visible = false;
    CommandBar* user = bars.AddToolbar(u"Tools", 140);
    user->Add(BarControlType::ComboBox, 32990, u"Script");
    user->visible = false;
    bars.MoveBar(2, 0);
    bars.GetStatusBar().visible = false;
    bars.AddAccelerator(FVIRTKEY | FCONTROL | FSHIFT, 0x74, 32925);
}

// The layout can pass from one set of bars to the other through `key` alone: the first fixture is
// gone before the second is built.
TEST(CommandBarsState, ACustomisedLayoutComesBackInFreshBars) {
    StateNode root;
    bool failWrites = false;
    MemoryStateKey key(root, failWrites);
    std::string customised;
    {
        BarsFixture fixture;
        Customise(*fixture.bars);
        customised = LayoutDump(*fixture.bars);
        ASSERT_TRUE(SaveCommandBarsState(*fixture.bars, key));
    }
    BarsFixture fresh;
    // Guards the comparison below: if fresh bars already matched the customised dump, a load that
    // did nothing would pass.
    ASSERT_NE(LayoutDump(*fresh.bars), customised);
    EXPECT_TRUE(LoadCommandBarsState(*fresh.bars, key));
    EXPECT_EQ(LayoutDump(*fresh.bars), customised);
    // The dump leaves the button style out, so it is checked by itself.
    EXPECT_EQ(fresh.bars->FindControl(32925)->style, BarButtonStyle::IconAndCaption);

    // Saving a smaller layout over it leaves no stale controls behind.
    fresh.bars->FindCommandBar(140)->RemoveAll();
    // When this save starts, the key still holds the Script combo of bar 140 from the first one.
    // It must not come back in the third set of bars.
    ASSERT_TRUE(SaveCommandBarsState(*fresh.bars, key));
    BarsFixture third;
    EXPECT_TRUE(LoadCommandBarsState(*third.bars, key));
    EXPECT_EQ(LayoutDump(*third.bars), LayoutDump(*fresh.bars));
}

TEST(CommandBarsState, AFailedWriteIsReported) {
    StateNode root;
    bool failWrites = true;
    MemoryStateKey key(root, failWrites);
    BarsFixture fixture;
    EXPECT_FALSE(SaveCommandBarsState(*fixture.bars, key));
}

// Each case saves a changed layout, damages one record and loads the rest into fresh bars. The
// load must return false and yet apply the bar that is intact.
TEST(CommandBarsState, ABrokenRecordLeavesItsBarAsItWas) {
    struct Case {
        const char* name;
        std::function<void(StateNode&)> damage;
    };
    // The names must be those the save writes. operator[] creates a missing node without
    // complaint, so a misspelt name would leave the saved records undamaged.
    const Case cases[] = {
        {"a control without its caption",
         [](StateNode& root) { root.subKeys[u"Bar1"].subKeys[u"Control0"].strings.clear(); }},
        {"a control count beyond the limit",
         [](StateNode& root) { root.subKeys[u"Bar1"].dwords[u"ControlCount"] = 1000000; }},
        {"an unknown control type",
         [](StateNode& root) { root.subKeys[u"Bar1"].subKeys[u"Control2"].dwords[u"Type"] = 9; }},
        {"a menu bar stored as a toolbar",
         [](StateNode& root) { root.subKeys[u"Bar1"].dwords[u"Id"] = IDR_BARS; }},
        {"a shortcut without its command",
         [](StateNode& root) {
             // One incomplete shortcut is enough to have the stored list refused: the check below
             // expects the fresh bars to keep as many shortcuts as they had.
             root.subKeys[u"Shortcuts"].subKeys[u"Shortcut0"].dwords.erase(u"Command");
         }},
        {"a shortcut count beyond the limit",
         [](StateNode& root) { root.subKeys[u"Shortcuts"].dwords[u"Count"] = 5000; }},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        StateNode root;
        bool failWrites = false;
        MemoryStateKey key(root, failWrites);
        {
            BarsFixture fixture;
            // The saved toolbar has 4 controls and a fresh one 5, so the count tells at the end
            // which of the two the bars hold.
            fixture.bars->FindCommandBar(133)->Remove(0);
            fixture.bars->GetMenuBar()->GetAt(0)->caption = u"&Session";
            fixture.bars->AddAccelerator(FVIRTKEY, 0x74, 32925);
            ASSERT_TRUE(SaveCommandBarsState(*fixture.bars, key));
        }
        entry.damage(root);
        BarsFixture fresh;
        const std::vector<ACCEL> ownShortcuts = fresh.bars->GetAccelerators();
        EXPECT_FALSE(LoadCommandBarsState(*fresh.bars, key));
        // The case's name picks the checks: a shortcut case must have "shortcut" in its name, and
        // a bar case must not.
        if (std::string(entry.name).find("shortcut") != std::string::npos) {
            EXPECT_EQ(fresh.bars->GetAccelerators().size(), ownShortcuts.size());
            continue;
        }
        EXPECT_EQ(fresh.bars->GetMenuBar()->GetAt(0)->caption, u"&Session")
            << "the intact bar is applied";
        EXPECT_EQ(fresh.bars->FindCommandBar(133)->GetCount(), 5) << "the broken one is not";
    }
}

}  // namespace
}  // namespace platform
