// The view's colour scheme when the global options give the active session's scheme other
// colours: the frame's hint makes the display take them, and a repeated hint changes nothing.
#include <gtest/gtest.h>

#include "linkdesk/config/global_config.h"
#include "terminal/frame/main/frame_view_hints.h"
#include "terminal/view/tests/view_fixture.h"

namespace {

class TermViewColorSchemeTest : public ViewFixture {
protected:
    void SetUp() override {
        ViewFixture::SetUp();
        OpenView(document_);
    }
};

TEST_F(TermViewColorSchemeTest, TheFramesHintShowsTheSchemeAsTheGlobalOptionsHoldIt) {
    ShowNewSession();
    const YUnicodeString name = session_->GetSessionConfigObject()->Get(opt::ColorScheme);
    ProfileColorSchemeList& schemes = GetGlobalConfig()->GetColorSchemes();
    int index = schemes.GetCount() - 1;
    while (index >= 0 && schemes.GetAt(index).GetName().CompareNoCase(name) != 0) {
        --index;
    }
    ASSERT_GE(index, 0);
    ColorScheme colours = schemes.GetAt(index).GetValue();
    colours.background[0] ^= 0x0000FF;
    schemes.SetAt(index, ProfileColorScheme(name, colours), nullptr);
    GlobalDisplayOptions options;
    const TermColorScheme changed = options.FindColorScheme(name);
    EXPECT_FALSE(view_->GetEventHandler().Painter().ColorSchemeEquals(changed));

    view_->OnUpdate(nullptr, kColorSchemeChangedHint, nullptr);
    EXPECT_TRUE(view_->GetEventHandler().Painter().ColorSchemeEquals(changed));
    EXPECT_FALSE(view_->TakeColorScheme(*session_->GetSessionConfigObject()));
}

}  // namespace
