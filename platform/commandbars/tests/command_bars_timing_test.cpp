// The timed behaviour of the command bars on the virtual message clock: tooltips that wait
// for the pointer to rest and go after their time, submenus that open when the pointer
// rests on them, and the idle update that the framework's message loop gives.
#include <gtest/gtest.h>

#include "bars_test_support.h"
#include "platform/framework/win_thread.h"
#include "platform/window/message_clock.h"
#include "platform/window/virtual_keys.h"

namespace platform {
namespace {

using test::BarsFixture;

// Each kind of step in the tooltip table becomes either injected input or elapsed virtual time.
// The loop in the first test carries out one step per row and then compares the tip's text, so a
// row checks its own effect on top of the state that earlier rows left behind.
enum class PointerStep { PointAt, PointAway, Wait, PressKey };

// PressKey takes a virtual key code in value, and PointAway ignores it. The text in shown is what
// must be visible after the step, with an empty string for no tip.
struct TooltipStep {
    const char* what;
    PointerStep step;
    int value;  // the button for PointAt, milliseconds for Wait
    std::u16string shown;
};

// The rows make one continuous story on a single fixture, so their order matters: moving or
// removing a row changes what the later ones start from.
TEST(CommandBarsTooltips, ATooltipWaitsForTheDelayAndGoesAfterItsTime) {
    VirtualClock clock;
    BarsFixture fixture;
    const CommandBar& toolbar = *fixture.bars->FindCommandBar(133);
    // The ampersand marks the mnemonic. The row that rests on button 1 expects the tip without it,
    // which shows that a caption used as a tip is stripped first.
    toolbar.GetAt(1)->caption = u"&Quick Connect";
    // Most waits use the constants, but the restart rows spell out numbers. Button 0 gets 300 ms,
    // then button 2 gets 200 ms with no tip, although 500 ms have passed in all; another 300 ms
    // brings button 2 to 500 and its tip shows. These rows need an initial delay above 300 and at
    // most 500, so changing the constant may mean changing them.
    const TooltipStep steps[] = {
        {"pointing shows nothing at once", PointerStep::PointAt, 2, u""},
        {"nor just before the delay", PointerStep::Wait, kTooltipInitialDelay - 1, u""},
        {"the delay shows the tip", PointerStep::Wait, 1, u"Copy"},
        {"moving on the same button keeps it", PointerStep::PointAt, 2, u"Copy"},
        {"it stays until its time", PointerStep::Wait, kTooltipAutoPopDelay - 1, u"Copy"},
        {"then it goes", PointerStep::Wait, 1, u""},
        {"and does not come back while resting", PointerStep::Wait, 10000, u""},
        {"another button starts the delay again", PointerStep::PointAt, 1, u""},
        {"without a string: the caption", PointerStep::Wait, kTooltipInitialDelay,
         u"Quick Connect"},
        {"leaving the button hides it", PointerStep::PointAway, 0, u""},
        {"and nothing comes later", PointerStep::Wait, 1000, u""},
        {"a button rested on briefly", PointerStep::PointAt, 0, u""},
        {"part of the delay", PointerStep::Wait, 300, u""},
        {"moving to another restarts the delay", PointerStep::PointAt, 2, u""},
        {"so the old delay's end shows nothing", PointerStep::Wait, 200, u""},
        {"the new delay's end shows the tip", PointerStep::Wait, 300, u"Copy"},
        {"a key hides it", PointerStep::PressKey, VK_SHIFT, u""},
        {"and it stays hidden", PointerStep::Wait, 1000, u""},
        {"a key during the delay cancels it", PointerStep::PointAt, 0, u""},
        {"the key", PointerStep::PressKey, VK_SHIFT, u""},
        {"nothing after the delay", PointerStep::Wait, 1000, u""},
    };
    for (const TooltipStep& entry : steps) {
        // All rows share one expectation, so the trace is what tells which row failed.
        SCOPED_TRACE(entry.what);
        switch (entry.step) {
            case PointerStep::PointAt:
                fixture.Mouse(WM_MOUSEMOVE, toolbar.GetAt(entry.value)->rect);
                break;
            case PointerStep::PointAway:
                fixture.Mouse(WM_MOUSEMOVE, RECT{300, 200, 302, 202});
                break;
            case PointerStep::Wait:
                // No real time passes. The clock is moved first and the queue pumped after it, so
                // that timers which have just become due are handled before the text is compared.
                clock.Advance(static_cast<ULONGLONG>(entry.value));
                fixture.Pump();
                break;
            case PointerStep::PressKey:
                fixture.Press(entry.value);
                break;
        }
        EXPECT_EQ(fixture.bars->GetTooltipText(), entry.shown);
    }
    // The last row left the delay cancelled by a key, so this move starts a new one. The check
    // allows a gap between button and tip but no overlap.
    fixture.Mouse(WM_MOUSEMOVE, toolbar.GetAt(2)->rect);
    clock.Advance(kTooltipInitialDelay);
    fixture.Pump();
    EXPECT_GE(fixture.bars->GetTooltipRect().top, toolbar.GetAt(2)->rect.bottom) << "below it";
    // Pointing, resting and pressing Shift must not have run any button's command.
    EXPECT_TRUE(fixture.TakeCommands().empty());
}

TEST(CommandBarsTooltips, AButtonRemovedDuringTheDelayShowsNoTip) {
    VirtualClock clock;
    BarsFixture fixture;
    CommandBar& toolbar = *fixture.bars->FindCommandBar(133);
    fixture.Mouse(WM_MOUSEMOVE, toolbar.GetAt(2)->rect);
    // The removal falls between the start of the delay and its end, and the pointer does not move
    // again, so a tip here could come only from the delay begun for the removed button.
    toolbar.Remove(2);
    clock.Advance(kTooltipInitialDelay);
    fixture.Pump();
    EXPECT_EQ(fixture.bars->GetTooltipText(), u"");
}

TEST(CommandBarsTooltips, NoTipCoversAnOpenMenuOrShowsBehindAModalDialog) {
    struct Case {
        const char* what;
        bool menuOpen;  // the File menu opened by a click before pointing
        bool disabled;  // the frame disabled during the delay, as a modal dialog does
        std::u16string shown;
    };
    // The first row is the control: it shows that the same steps do bring up the tip when nothing
    // prevents it. Each row gets its own clock and fixture, so an open menu cannot leak into the
    // next.
    const Case cases[] = {
        {"nothing in the way", false, false, u"Copy"},
        {"a menu is open", true, false, u""},
        {"a modal dialog came up during the delay", false, true, u""},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        VirtualClock clock;
        BarsFixture fixture;
        if (entry.menuOpen) {
            fixture.Click(fixture.bars->GetMenuBar()->GetAt(0)->rect);
            ASSERT_EQ(fixture.bars->GetOpenPopups().size(), 1u);
        }
        fixture.Mouse(WM_MOUSEMOVE, fixture.bars->FindCommandBar(133)->GetAt(2)->rect);
        // Disabling comes after pointing, when the delay is already running, so the frame's state
        // has to count when the delay ends and not just when it starts.
        if (entry.disabled) {
            EnableWindow(fixture.frame.GetSafeHwnd(), FALSE);
        }
        clock.Advance(kTooltipInitialDelay);
        fixture.Pump();
        EXPECT_EQ(fixture.bars->GetTooltipText(), entry.shown);
        EnableWindow(fixture.frame.GetSafeHwnd(), TRUE);
    }
}

// The File menu opened by a click, and the pointer then moved over its items.
class HoverMenuFixture : public BarsFixture {
public:
    HoverMenuFixture() {
        Click(bars->GetMenuBar()->GetAt(0)->rect);
        // Climbs from a command inside the submenu to the bar that holds it, and from there to the
        // item that opens that bar, so the tests need no index for it.
        recent = bars->FindControl(ID_RECENT_FIRST)->GetParent()->GetOwnerControl();
    }
    void PointAt(const CommandBarControl* control) { Mouse(WM_MOUSEMOVE, control->rect); }
    void Wait(UINT milliseconds) {
        clock.Advance(milliseconds);
        Pump();
    }
    // 0 means that no menu is open, 1 the File menu alone, and 2 the File menu with its submenu.
    std::size_t Depth() const { return bars->GetOpenPopups().size(); }

    VirtualClock clock;
    CommandBarControl* recent = nullptr;
};

TEST(CommandBarsMouse, ASubmenuOpensWhenThePointerRestsOnIt) {
    HoverMenuFixture fixture;
    ASSERT_EQ(fixture.Depth(), 1u);
    fixture.PointAt(fixture.recent);
    fixture.Wait(kMenuShowDelay - 1);
    EXPECT_EQ(fixture.Depth(), 1u) << "before the delay";
    fixture.Wait(1);
    ASSERT_EQ(fixture.Depth(), 2u);
    EXPECT_EQ(fixture.bars->GetOpenPopups()[1].bar, fixture.recent->GetCommandBar());
    // Opening by rest selects nothing in the submenu; an item there is selected only once the
    // pointer reaches it.
    EXPECT_EQ(fixture.bars->GetOpenPopups()[1].selected, -1);

    // Moving on its item or into it keeps it; a release on its item runs the item.
    fixture.PointAt(fixture.recent);
    EXPECT_EQ(fixture.Depth(), 2u);
    const CommandBarControl* first = fixture.bars->FindControl(ID_RECENT_FIRST);
    fixture.PointAt(first);
    EXPECT_EQ(fixture.Depth(), 2u);
    EXPECT_EQ(fixture.bars->GetOpenPopups()[1].selected, 0);
    fixture.PointAt(fixture.recent);
    // Resting a second full delay on the item of an open submenu must neither close it nor open
    // another level.
    fixture.Wait(kMenuShowDelay);
    EXPECT_EQ(fixture.Depth(), 2u);

    // Another item closes it at once.
    fixture.PointAt(fixture.bars->FindControl(ID_QUICK_CONNECT));
    EXPECT_EQ(fixture.Depth(), 1u);
    EXPECT_EQ(fixture.bars->GetOpenPopups()[0].selected, 1);

    // Passing over it on the way elsewhere opens nothing.
    fixture.PointAt(fixture.recent);
    // Half a delay here and a full one on the next item add up to one and a half, so a delay that
    // was not cancelled by moving on would have opened the submenu by then.
    fixture.Wait(kMenuShowDelay / 2);
    fixture.PointAt(fixture.bars->FindControl(ID_APP_EXIT));
    fixture.Wait(kMenuShowDelay);
    EXPECT_EQ(fixture.Depth(), 1u);

    // The menu closed during the delay: nothing opens later.
    fixture.PointAt(fixture.recent);
    fixture.Press(VK_ESCAPE);
    fixture.Wait(kMenuShowDelay);
    EXPECT_EQ(fixture.Depth(), 0u);
    EXPECT_TRUE(fixture.TakeCommands().empty());
}

TEST(CommandBarsMouse, ADisabledSubmenuDoesNotOpenOnRest) {
    HoverMenuFixture fixture;
    fixture.recent->enabled = false;
    fixture.PointAt(fixture.recent);
    fixture.Wait(kMenuShowDelay);
    EXPECT_EQ(fixture.Depth(), 1u);
}

TEST(CommandBarsUpdate, TheFrameworksIdleTimeUpdatesTheBarsOfAFrame) {
    BarsFixture fixture;
    fixture.frame.SetFrameBars(fixture.bars.get());
    WinThread thread;
    thread.SetMainWnd(&fixture.frame);
    fixture.frame.states[ID_EDIT_COPY].enabled = false;
    fixture.frame.states[ID_PANE_EMULATION].text = u"VT220";
    CommandBar& toolbar = *fixture.bars->FindCommandBar(133);
    ASSERT_TRUE(toolbar.GetAt(2)->enabled);

    // The call with count 1 comes first, while the button is still enabled from before. After a
    // call with 0 the bars would already be updated and this check could prove nothing.
    thread.OnIdle(1);
    EXPECT_TRUE(toolbar.GetAt(2)->enabled) << "only the first idle call updates";
    thread.OnIdle(0);
    EXPECT_FALSE(toolbar.GetAt(2)->enabled);
    EXPECT_FALSE(toolbar.GetAt(4)->enabled) << "a command nobody handles";
    EXPECT_EQ(fixture.bars->GetStatusBar().GetShownText(1), u"VT220");

    // Bars that are gone are not updated (nor followed) any more.
    fixture.frame.SetFrameBars(nullptr);
    fixture.bars.reset();
    thread.OnIdle(0);
    thread.SetMainWnd(nullptr);
}

}  // namespace
}  // namespace platform
