// A session's settings applied to its window: the geometry every tab shares.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "linkdesk/config/terminal_config.h"
#include "linkdesk/keymap/keymap.h"
#include "terminal/document/tests/document_fixture.h"

namespace {

class TermDocSettingsTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        protocol_ = u"Telnet";
    }
    void ExpectEveryTab(int rows, int columns) {
        for (int i = 0; i < doc_->GetSessionCount(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(doc_->GetSessionAt(i)->GetScreen().GetRows(), rows);
            EXPECT_EQ(doc_->GetSessionAt(i)->GetScreen().GetColumns(), columns);
        }
    }
};

TEST_F(TermDocSettingsTest, RowsAreKeptBetweenFiveAndWhatTheScreenAccepts) {
    const YUnknownPointer<SessionConfig> config = MakeConfig(u"Sized");
    OpenFirst(*config.Get());
    const struct {
        int rows;
        int columns;
        int expectedRows;
        int expectedColumns;
    } cases[] = {
        {3, 80, 5, 80},
        {0, 80, 5, 80},
        {40, 100, 40, 100},
        // A session file asking for a huge screen gets the largest the terminal allows
        // (columns: the widest line the screen was made for).
        {1000000, 1000000, TerminalConfig::kMaxRows, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        doc_->SetTerminalSize(c.rows, c.columns, 100);
        const int widest = doc_->GetSessionAt(0)->GetScreen().GetLineCapacity();
        ExpectEveryTab(c.expectedRows, c.expectedColumns < 0 ? widest : c.expectedColumns);
    }
}

TEST_F(TermDocSettingsTest, ApplyingTheSecondTabsSettingsResizesEveryTab) {
    const YUnknownPointer<SessionConfig> first = MakeConfig(u"First");
    const YUnknownPointer<SessionConfig> second = MakeConfig(u"Second");
    OpenFirst(*first.Get());
    TermSession& other = AddTab(*second.Get());
    second->Set(opt::Rows, 30);
    second->Set(opt::Cols, 100);
    EXPECT_TRUE(doc_->ApplySessionSettings(other, *second.Get(), false, true));
    ExpectEveryTab(30, 100);
}

TEST_F(TermDocSettingsTest, AMaximisedWindowKeepsItsSizeUnlessTheResizeModeFitsTheFont) {
    const YUnknownPointer<SessionConfig> config = MakeConfig(u"Max");
    OpenFirst(*config.Get());
    window_.maximized = true;
    config->Set(opt::Rows, 40);
    config->Set(opt::ResizeMode, 0);
    doc_->ApplySessionSettings(*doc_->GetSessionAt(0), *config.Get(), false, true);
    ExpectEveryTab(24, 80);
    config->Set(opt::ResizeMode, 1);
    doc_->ApplySessionSettings(*doc_->GetSessionAt(0), *config.Get(), false, true);
    ExpectEveryTab(40, 80);
}

// The frame's window modes: the maximize box when "Disable Resize" changed, always on top
// every time, the tray mode when it changed, and the saved placement only when the settings
// are applied whole and sessions keep their own placement or a fixed position.
TEST_F(TermDocSettingsTest, TheWindowModesFollowTheSessionsSettings) {
    const YUnknownPointer<SessionConfig> config = MakeConfig(u"Modes");
    OpenFirst(*config.Get());
    TermSession& session = *doc_->GetSessionAt(0);
    const struct {
        const char* name;
        bool force;
        bool usePosition;
        bool changeResizeAndTray;
        std::vector<std::string> expected;
    } cases[] = {
        {"nothing changed", false, false, false, {"on-top on"}},
        {"changed", false, false, true, {"disable-resize", "on-top on", "tray"}},
        {"whole, without a position", true, false, false, {"disable-resize", "on-top on", "tray"}},
        {"whole, at a fixed position",
         true,
         true,
         false,
         {"disable-resize", "on-top on", "tray", "placement at-position"}},
    };
    config->Set(opt::AlwaysOnTop, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        config->Checkpoint();
        config->Set(opt::UsePosition, c.usePosition);
        if (c.changeResizeAndTray) {
            config->Set(opt::DisableResize, YTriStateOn);
            config->Set(opt::MinimizeToTray, YTriStateOn);
        }
        window_.calls.clear();
        doc_->ApplySessionSettings(session, *config.Get(), c.force, false);
        std::vector<std::string> modes;
        for (const std::string& call : window_.calls) {
            if (call == "disable-resize" || call.starts_with("on-top") || call == "tray" ||
                call.starts_with("placement")) {
                modes.push_back(call);
            }
        }
        EXPECT_EQ(modes, c.expected);
    }
}

}  // namespace

TEST_F(TermDocSettingsTest, KeymapEditorGetsTheActiveSessionsMapAndSwitchesItToAFile) {
    std::u16string name;
    std::u16string file;
    EXPECT_FALSE(doc_->GetActiveKeymap(name, file));
    const YUnknownPointer<SessionConfig> config = MakeConfig(u"alpha");
    OpenFirst(*config.Get());
    ASSERT_TRUE(doc_->GetActiveKeymap(name, file));
    EXPECT_EQ(name, u"VT100");
    EXPECT_EQ(file, u"");

    const std::u16string saved(static_cast<const char16_t*>(Path("mine.key")));
    Keymap map;
    map.LoadVT220(false);
    ASSERT_TRUE(map.Save(saved, true));
    doc_->LoadActiveCustomKeymap(saved);
    ASSERT_TRUE(doc_->GetActiveKeymap(name, file));
    EXPECT_EQ(name, u"Custom");
    EXPECT_EQ(file, saved);

    // A locked session's map stays as it is.
    doc_->GetActiveSession()->Window().Lock(u"secret");
    EXPECT_FALSE(doc_->GetActiveKeymap(name, file));
}
