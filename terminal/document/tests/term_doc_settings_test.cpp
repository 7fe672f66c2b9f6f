// A session's settings applied to its window: the geometry every tab shares.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "linkdesk/config/global_config.h"
#include "linkdesk/config/terminal_config.h"
#include "linkdesk/keymap/keymap.h"
#include "platform/window/virtual_keys.h"
#include "terminal/document/tests/document_fixture.h"

namespace {

// Each test opens a window through the shared fixture, changes the configuration its tab was
// opened with or the global one, and calls doc_->Settings() to carry the change over. What came of
// it is read in three places: the screens of the open tabs, the calls window_ recorded and the
// reports services_ recorded. Those records pile up from the moment the first tab opens, so a test
// that compares them exactly clears them just before the call it checks. The keymap test is the
// exception, as it goes through the frame tools role instead.
class TermDocSettingsTest : public DocumentTest {
protected:
    // The base runs first, so nothing it sets up can put another protocol back over this one.
    void SetUp() override {
        DocumentTest::SetUp();
        protocol_ = u"Telnet";
    }
    // Passes without checking anything when the document has no tab, so open one before relying on
    // it. The trace gives the index of the tab whose screen differs.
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
    // The rows run in turn on one document, so each starts from the size the previous one left:
    // the 40 by 100 row has to grow the screen from 5 by 80. An expected column count of -1 stands
    // for the screen's line capacity, which is only known once a screen exists.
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
        doc_->Settings().SetTerminalSize(c.rows, c.columns, 100);
        // Asked for 1000000 columns, the screen is expected to be exactly this wide; the other
        // rows compare with their own column count and leave this value unused.
        const int widest = doc_->GetSessionAt(0)->GetScreen().GetLineCapacity();
        ExpectEveryTab(c.expectedRows, c.expectedColumns < 0 ? widest : c.expectedColumns);
    }
}

TEST_F(TermDocSettingsTest, ApplyingTheSecondTabsSettingsResizesEveryTab) {
    const YUnknownPointer<SessionConfig> first = MakeConfig(u"First");
    const YUnknownPointer<SessionConfig> second = MakeConfig(u"Second");
    OpenFirst(*first.Get());
    TermSession& other = AddTab(*second.Get());
    // Only the second configuration changes, and only after both tabs are open, so the first tab
    // can reach 30 by 100 in no other way than through the shared geometry.
    second->Set(opt::Rows, 30);
    second->Set(opt::Cols, 100);
    EXPECT_TRUE(doc_->Settings().ApplySessionSettings(other, *second.Get(), false, true));
    ExpectEveryTab(30, 100);
}

TEST_F(TermDocSettingsTest, AMaximisedWindowKeepsItsSizeUnlessTheResizeModeFitsTheFont) {
    const YUnknownPointer<SessionConfig> config = MakeConfig(u"Max");
    OpenFirst(*config.Get());
    window_.maximized = true;
    config->Set(opt::Rows, 40);
    // With mode 0 the configuration holds 40 rows while the screen stays at 24. The 40 is not set
    // again below, so the second call differs from the first in the resize mode alone.
    config->Set(opt::ResizeMode, 0);
    doc_->Settings().ApplySessionSettings(*doc_->GetSessionAt(0), *config.Get(), false, true);
    ExpectEveryTab(24, 80);
    config->Set(opt::ResizeMode, 1);
    doc_->Settings().ApplySessionSettings(*doc_->GetSessionAt(0), *config.Get(), false, true);
    ExpectEveryTab(40, 80);
}

// The frame's window modes: the maximize box when "Disable Resize" changed, always on top
// every time, the tray mode when it changed, and the saved placement only when the settings
// are applied whole and sessions keep their own placement or a fixed position.
TEST_F(TermDocSettingsTest, TheWindowModesFollowTheSessionsSettings) {
    const YUnknownPointer<SessionConfig> config = MakeConfig(u"Modes");
    OpenFirst(*config.Get());
    TermSession& session = *doc_->GetSessionAt(0);
    // The order of the rows matters. The second one switches both options on and nothing switches
    // them off again, so the last two expect "maximize-box off" and "tray" although nothing
    // changed in them: applying the settings whole is enough to send both.
    const struct {
        const char* name;
        bool force;
        bool usePosition;
        bool changeResizeAndTray;
        std::vector<std::string> expected;
    } cases[] = {
        {"nothing changed", false, false, false, {"on-top on"}},
        {"changed", false, false, true, {"maximize-box off", "on-top on", "tray"}},
        {"whole, without a position",
         true,
         false,
         false,
         {"maximize-box off", "on-top on", "tray"}},
        {"whole, at a fixed position",
         true,
         true,
         false,
         {"maximize-box off", "on-top on", "tray", "placement at-position"}},
    };
    // Set before the first checkpoint, so it is no change in any row; "on-top on" is still
    // expected in all four.
    config->Set(opt::AlwaysOnTop, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Moves the baseline for "changed" to this point, so that only what the row itself sets
        // below counts. Without it the options switched on in the second row would still look
        // changed in the later ones.
        config->Checkpoint();
        config->Set(opt::UsePosition, c.usePosition);
        if (c.changeResizeAndTray) {
            config->Set(opt::DisableResize, YTriStateOn);
            config->Set(opt::MinimizeToTray, YTriStateOn);
        }
        window_.calls.clear();
        doc_->Settings().ApplySessionSettings(session, *config.Get(), c.force, false);
        std::vector<std::string> modes;
        // Other calls made while applying are dropped, but the kept ones stay in the order they
        // were made, so the comparison checks the sequence as well as the set.
        for (const std::string& call : window_.calls) {
            if (call.starts_with("maximize-box") || call.starts_with("on-top") || call == "tray" ||
                call.starts_with("placement")) {
                modes.push_back(call);
            }
        }
        EXPECT_EQ(modes, c.expected);
    }
}

// The command a shortcut of the frame's table runs; 0 when the table has no such shortcut.
int ShortcutCommand(const std::vector<platform::ACCEL>& table, platform::BYTE modifiers, int key) {
    // The flags must match exactly, not merely be contained: Ctrl+Shift+C is not found when Ctrl+C
    // is asked for, which lets the table below expect 57634 for the one and 0 for the other.
    const platform::BYTE flags = static_cast<platform::BYTE>(platform::FVIRTKEY | modifiers);
    const auto found = std::find_if(table.begin(), table.end(), [&](const platform::ACCEL& entry) {
        return entry.fVirt == flags && entry.key == key;
    });
    return found != table.end() ? found->cmd : 0;
}

TEST_F(TermDocSettingsTest, ShortcutsFollowCuaCopyPasteAndKeepTheWindowsOwn) {
    // Added before the first tab opens, so that it is already there when the first shortcut table
    // is built.
    window_.customAccelerators.push_back(platform::ACCEL{
        static_cast<platform::BYTE>(platform::FVIRTKEY | platform::FALT), 'K', 10000});
    const YUnknownPointer<SessionConfig> config = MakeConfig(u"Keys");
    OpenFirst(*config.Get());
    // A reference to the window's own table, not a copy, so the second loop reads what the reload
    // put there.
    const std::vector<platform::ACCEL>& table = window_.accelerators;
    // Each row is a key combination with its command in the standard table and in the CUA one, 0
    // where it must be missing. Ctrl+Insert runs 57634 in the standard table and is gone from the
    // CUA one, where Ctrl+C runs 57634 instead.
    const struct {
        platform::BYTE modifiers;
        int key;
        int standard;
        int cua;
    } cases[] = {
        {platform::FCONTROL, platform::VK_INSERT, 57634, 0},
        {platform::FSHIFT, platform::VK_INSERT, 57637, 0},
        {platform::FCONTROL | platform::FSHIFT, 'C', 57634, 0},
        {platform::FCONTROL | platform::FSHIFT, 'A', 32825, 0},
        {platform::FCONTROL, 'C', 0, 57634},
        {platform::FCONTROL, 'V', 0, 57637},
        {platform::FALT, 'G', 0, 32973},
        {platform::FALT, 'C', 32816, 32816},
        {platform::FCONTROL, platform::VK_F4, 32953, 32953},
        {platform::FALT, platform::VK_RETURN, 32928, 32928},
        // The window's custom shortcut stays with either table.
        {platform::FALT, 'K', 10000, 10000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ShortcutCommand(table, c.modifiers, c.key), c.standard);
    }
    // Switched on: the next time the shortcuts are asked for they are the CUA ones.
    config->Set(opt::CuaCopyPaste, true);
    doc_->Settings().ReloadDefaultAccelerator();
    EXPECT_EQ(doc_->Settings().GetAcceleratorKind(), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ShortcutCommand(table, c.modifiers, c.key), c.cua);
    }
    // Nothing changed: the table is not built again.
    const std::size_t built = window_.Matching("accelerators").size();
    doc_->Settings().ReloadDefaultAccelerator();
    EXPECT_EQ(window_.Matching("accelerators").size(), built);
}

TEST_F(TermDocSettingsTest, AFontTheEncodingCannotShowIsReportedOncePerApplication) {
    const struct {
        const char16_t* transformer;
        platform::BYTE charset;
        int reports;
    } cases[] = {
        // EUC-JP shows through the Shift-JIS code page only.
        {u"EUC-JP", 0, 1},
        {u"EUC-JP", 128, 0},
        {u"UTF-8", 0, 0},
        {u"Default", 238, 0},
    };
    const YUnknownPointer<SessionConfig> config = MakeConfig(u"Font");
    OpenFirst(*config.Get());
    for (const auto& c : cases) {
        SCOPED_TRACE(DocUtf8(c.transformer) + " " + std::to_string(c.charset));
        config->Set(opt::OutputTransformerName, YUnicodeString(c.transformer));
        // Starts from the configured font and replaces only the character set, so the face name
        // expected in the report is the one the session already had.
        platform::LOGFONTW font = config->Get(opt::NormalFont);
        font.lfCharSet = c.charset;
        config->Set(opt::NormalFont, YLogFont(font, 100));
        // The lists are emptied for each row, so the count and the last inserts below can only
        // come from this row's call.
        services_.reports.clear();
        services_.inserts.clear();
        TermSession& session = *doc_->GetActiveSession();
        doc_->Settings().ApplySessionSettings(session, *config.Get(), true, false);
        // An assertion that ends the test, because the check below takes the last element of the
        // inserts, which must not be done on an empty list.
        ASSERT_EQ(services_.CountReports(TermDoc::kFontCharsetReport), c.reports);
        if (c.reports > 0) {
            // The face name sits in an array of fixed size. It is cut at the first null, or taken
            // whole when the name fills the array, so the padding does not spoil the comparison.
            EXPECT_EQ(services_.inserts.back().at(0),
                      std::u16string(font.lfFaceName,
                                     std::find(font.lfFaceName,
                                               font.lfFaceName + platform::LF_FACESIZE, u'\0')));
            EXPECT_EQ(services_.inserts.back().at(1), c.transformer);
        }
    }
}

TEST_F(TermDocSettingsTest, DisableResizeTakesTheMaximiseBoxAwayAndTwoFollowsTheGlobalOption) {
    const YUnknownPointer<SessionConfig> config = MakeConfig(u"Resize");
    OpenFirst(*config.Get());
    // A session value of 0 or 1 decides alone: with 0 the box stays although the global option is
    // on. Only 2 looks at the global option, so the last two rows differ in nothing else and
    // expect opposite answers.
    const struct {
        int session;
        bool global;
        const char* expected;
    } cases[] = {
        {0, true, "maximize-box on"},
        {1, false, "maximize-box off"},
        {2, true, "maximize-box off"},
        {2, false, "maximize-box on"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.session) + (c.global ? " global on" : " global off"));
        {
            // The inner block lets go of the lock and the configuration before the settings are
            // applied, which read this option when the session's value is 2.
            const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
            YLock lock(global.Get());
            global->Set(opt::global::DisableResize, c.global);
        }
        config->Set(opt::DisableResize, static_cast<YTriState>(c.session));
        window_.calls.clear();
        // Applied whole because the last row changes the global option only. The session's value
        // stays 2, and without force the call is expected only when the session's option changed.
        doc_->Settings().ApplySessionSettings(*doc_->GetActiveSession(), *config.Get(), true,
                                              false);
        EXPECT_EQ(window_.Matching("maximize-box"), std::vector<std::string>{c.expected});
    }
}

}  // namespace

TEST_F(TermDocSettingsTest, KeymapEditorGetsTheActiveSessionsMapAndSwitchesItToAFile) {
    std::u16string name;
    std::u16string file;
    // With no session open there is no map to hand out, and the caller learns it from the result,
    // not from the strings.
    EXPECT_FALSE(RoleOf<IFrameToolsDocument>().GetActiveKeymap(name, file));
    const YUnknownPointer<SessionConfig> config = MakeConfig(u"alpha");
    OpenFirst(*config.Get());
    ASSERT_TRUE(RoleOf<IFrameToolsDocument>().GetActiveKeymap(name, file));
    EXPECT_EQ(name, u"VT100");
    EXPECT_EQ(file, u"");

    const std::u16string saved(static_cast<const char16_t*>(Path("mine.key")));
    // The file is written with a VT220 map, yet the name reported after loading is "Custom": a map
    // read from a file goes by that name whatever it was made from, and the path tells which one
    // it is.
    Keymap map;
    map.LoadVT220(false);
    ASSERT_TRUE(map.Save(saved, true));
    RoleOf<IFrameToolsDocument>().LoadActiveCustomKeymap(saved);
    ASSERT_TRUE(RoleOf<IFrameToolsDocument>().GetActiveKeymap(name, file));
    EXPECT_EQ(name, u"Custom");
    EXPECT_EQ(file, saved);

    // A locked session's map stays as it is.
    doc_->GetActiveSession()->Window().Lock(u"secret");
    EXPECT_FALSE(RoleOf<IFrameToolsDocument>().GetActiveKeymap(name, file));
}
