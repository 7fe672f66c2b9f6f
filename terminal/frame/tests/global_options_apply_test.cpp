// Global options changed in one window reach every window of the process: the announcing
// window applies and saves them and posts the change to all top-level windows; the others
// apply what changed since they last applied the options, and no window answers its own
// announcement.
#include <gtest/gtest.h>

#include <algorithm>

#include "frame_test_document.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/global_config_change.h"
#include "platform/window/top_level_windows.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"
#include "platform/window/window_test_hooks.h"
#include "terminal/frame/main/frame_view_hints.h"
#include "terminal/frame/main/main_frame.h"

using namespace platform;

namespace {

class GlobalOptionsApplyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(RegisterFrameClass());
        ResetGlobalConfig();
        // Nothing is written to a store in these tests.
        GetGlobalConfig()->Set(opt::global::AutoSaveOptions, false);
        first_.AddSession(u"alpha");
        second_.AddSession(u"beta");
        one_ = MakeFrame(first_, {}, 0);
        two_ = MakeFrame(second_, {}, 900);
        ASSERT_NE(one_, nullptr);
        ASSERT_NE(two_, nullptr);
    }
    void TearDown() override {
        for (MainFrame* frame : {one_, two_}) {
            if (frame != nullptr && IsWindow(frame->GetSafeHwnd()) != FALSE) {
                DestroyWindow(frame->GetSafeHwnd());
            }
        }
        PumpUntilIdle();
        ResetGlobalConfig();
    }

    FrameTestDocument first_;
    FrameTestDocument second_;
    MainFrame* one_ = nullptr;
    MainFrame* two_ = nullptr;
};

TEST_F(GlobalOptionsApplyTest, AChangeInOneWindowReachesTheOther) {
    const YUnknownPointer<GlobalConfig> config = GetGlobalConfig();
    config->Set(opt::global::ShowStatusBar, false);
    config->Set(opt::global::DisableResize, true);
    config->Set(opt::global::AlphaTransparency, true);
    config->Set(opt::global::ActiveWindowAlphaTransparency, 200);
    config->Set(opt::global::InactiveWindowAlphaTransparency, 150);
    one_->GetGlobalOptions().ApplyGlobalOptions(false);
    EXPECT_FALSE(one_->GetCommandBars()->GetStatusBar().visible);
    // The other window follows once the announcement arrives.
    EXPECT_TRUE(two_->GetCommandBars()->GetStatusBar().visible);
    PumpUntilIdle();
    EXPECT_FALSE(two_->GetCommandBars()->GetStatusBar().visible);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(two_->GetSafeHwnd(), GWL_STYLE)) & WS_MAXIMIZEBOX,
              0U);
    TopLevelAttributes attributes{};
    ASSERT_TRUE(GetTopLevelAttributes(two_->GetSafeHwnd(), &attributes));
    EXPECT_NE(attributes.exStyle & WS_EX_LAYERED, 0U);
}

TEST_F(GlobalOptionsApplyTest, AWindowDoesNotAnswerItsOwnAnnouncement) {
    const YUnknownPointer<GlobalConfig> config = GetGlobalConfig();
    EXPECT_FALSE(
        TakeGlobalConfigChange(one_->GetSafeHwnd(), one_->GetSafeHwnd(), config.Get(), false)
            .IsValid());
    // From a window of the same process the published options are taken as they are: they
    // are the ones that were changed, and nothing is read again from the store.
    config->Set(opt::global::AutoSaveOptions, true);
    const YUnknownPointer<GlobalConfig> taken =
        TakeGlobalConfigChange(two_->GetSafeHwnd(), one_->GetSafeHwnd(), config.Get(), false);
    EXPECT_EQ(taken.Get(), config.Get());
}

TEST_F(GlobalOptionsApplyTest, ASmallerRecentSessionCountShortensTheOtherWindowsList) {
    YXTToolkitRecentFileList* list = two_->GetRecentLists().GetSessionList();
    ASSERT_NE(list, nullptr);
    for (const char16_t* path : {u"Lab\\a", u"Lab\\b", u"Lab\\c", u"Lab\\d"}) {
        list->Add(YUnicodeString(path));
    }
    ASSERT_EQ(list->GetCount(), 4);
    GetGlobalConfig()->Set(opt::global::MruCount, 2);
    one_->GetGlobalOptions().ApplyGlobalOptions(false);
    PumpUntilIdle();
    EXPECT_EQ(list->GetCount(), 2);
    EXPECT_EQ(ToU16String(list->GetItem(0)), u"Lab\\d");
}

TEST_F(GlobalOptionsApplyTest, OtherColoursOfTheActiveSessionsSchemeReachTheView) {
    second_.SetActiveSession(second_.Token(0));
    auto& view = dynamic_cast<FrameTestView&>(*two_->GetActiveView());
    const YUnknownPointer<GlobalConfig> config = GetGlobalConfig();
    auto schemeHints = [&view] {
        return std::count(view.hints.begin(), view.hints.end(), kColorSchemeChangedHint);
    };
    // Options applied without a change to the scheme leave the view alone.
    one_->GetGlobalOptions().ApplyGlobalOptions(false);
    PumpUntilIdle();
    EXPECT_EQ(schemeHints(), 0);

    ProfileColorSchemeList& schemes = config->GetColorSchemes();
    const YUnicodeString name = second_.ConfigOf(0).Get(opt::ColorScheme);
    int index = schemes.GetCount() - 1;
    while (index >= 0 && schemes.GetAt(index).GetName().CompareNoCase(name) != 0) {
        --index;
    }
    ASSERT_GE(index, 0);
    ProfileColorScheme scheme = schemes.GetAt(index);
    ColorScheme colours = scheme.GetValue();
    colours.foreground[0] ^= 0x00FF00;
    schemes.SetAt(index, ProfileColorScheme(name, colours), nullptr);
    one_->GetGlobalOptions().ApplyGlobalOptions(false);
    PumpUntilIdle();
    EXPECT_EQ(schemeHints(), 1);
}

}  // namespace
