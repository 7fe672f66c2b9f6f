// The recent file list: its entries in the configuration store (an INI store in a
// temporary folder) and its numbered controls in a menu of the command bars, and the
// compaction of long paths with the drawing layer's text widths.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation_ui/compact_path.h"
#include "foundation_ui/recent_file_list.h"
#include "platform/commandbars/command_bars.h"
#include "platform/drawing/drawing_backends.h"
#include "platform/drawing/gdi_contexts.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/drawing/text_output.h"
#include "platform/framework/modal_responder.h"
#include "platform/framework/wnd.h"
#include "profile/ini_file_store.h"

namespace {

using platform::BarControlType;
using platform::CommandBar;

// Drives the recent file list through Add, Remove, SetMaxCount and UpdateMenu, and checks both
// places where the result shows: the captions of the File menu and the numbered values in the
// store. SetUp builds a window, command bars and an INI store afresh for a test; Captions and
// Stored then read the two sides back as plain strings. Store has to run before MakeList, because
// the list loads its entries while it is constructed. The last two tests are about width, one with
// a fixed-width recording back end and one with real text widths.
constexpr platform::UINT kRecentFirstId = 57616;

// The getter is a plain function that cannot capture the fixture, so it reaches the current
// factory through this pointer. SetUp fills it and TearDown clears it.
YProfileStoreFactory* recentStoreFactory = nullptr;
YProfileStoreFactory* RecentStoreFactory() {
    return recentStoreFactory;
}

// Cuts each UTF-16 unit to one char, so it only suits the ASCII text these tests use.
std::string RecentNarrow(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

std::u16string RecentWide(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

// A frame window with a toolbar drop-down "File" holding "Connect", the recent list's first control
// and "Exit", and an INI store in a temporary folder as the application's current store.
class RecentListFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "recent_XXXXXX";
        // mkdtemp replaces the six X characters in place, which is why the pattern is a writable
        // string.
        folder_ = mkdtemp(pattern.data());
        factory_ = std::make_unique<YIniFileStoreFactory>(YUnicodeString(folder_.c_str()));
        recentStoreFactory = factory_.get();
        SetProfileStoreFactoryGetter(&RecentStoreFactory);
        window.CreateEx(0, nullptr, u"frame", platform::WS_OVERLAPPED,
                        platform::RECT{0, 0, 400, 300}, nullptr, 0);
        bars = std::make_unique<platform::CommandBars>(window.GetSafeHwnd());
        CommandBar* toolbar = bars->AddToolbar(u"Main Toolbar", 133);
        // Points into an object owned by bars, so it is valid only until TearDown resets bars.
        file = toolbar->Add(BarControlType::Popup, 0, u"&File")->GetCommandBar();
        file->Add(BarControlType::Button, 32816, u"&Connect...");
        file->Add(BarControlType::Button, kRecentFirstId, u"Recent Session");
        file->Add(BarControlType::Button, 57665, u"E&xit");
    }
    void TearDown() override {
        // The getter goes first, so that nothing asks for a store while the rest is taken down.
        // The bars go before the window whose handle they were given, and the folder goes last.
        SetProfileStoreFactoryGetter(nullptr);
        recentStoreFactory = nullptr;
        bars.reset();
        window.DestroyWindow();
        std::filesystem::remove_all(folder_);
    }

    std::unique_ptr<YXTToolkitRecentFileList> MakeList(int maxFiles = 10) {
        return std::make_unique<YXTToolkitRecentFileList>(
            window.GetSafeHwnd(), bars.get(), nullptr, kRecentFirstId, u"Recent Session",
            u"Recent File List Ondrel", u"File%d", u"Connect to remote host", maxFiles, 10);
    }
    // The stored values File1..File12: the text, or "-" for a missing value.
    std::vector<std::string> Stored() {
        YProfileStore store;
        YProfileKey key(store.GetRootKey(), u"Recent File List Ondrel");
        std::vector<std::string> values;
        // Reads two numbers beyond the default maximum of 10, so that an eleventh value written by
        // mistake would show up.
        for (int number = 1; number <= 12; ++number) {
            YUnicodeString value;
            const std::string name = "File" + std::to_string(number);
            values.push_back(key.GetString(YUnicodeString(name.c_str()), value)
                                 ? RecentNarrow(ToU16String(value))
                                 : "-");
        }
        // Only missing values at the end are cut. A value that exists but is empty stays as "", so
        // tests can tell a cleared slot from one never written.
        while (!values.empty() && values.back() == "-") {
            values.pop_back();
        }
        return values;
    }
    // Replaces what the section holds.
    void Store(const std::vector<std::string>& values) {
        YProfileStore store;
        // Without this, values from an earlier, longer call would remain: the "nothing stored"
        // case would still find the four values of the case before it.
        store.GetRootKey().DeleteSubKey(u"Recent File List Ondrel");
        YProfileKey key(store.GetRootKey(), u"Recent File List Ondrel");
        for (std::size_t at = 0; at < values.size(); ++at) {
            const std::string name = "File" + std::to_string(at + 1);
            // A failed ASSERT in a helper leaves only the helper; the calling test goes on.
            ASSERT_TRUE(
                key.SetString(YUnicodeString(name.c_str()), YUnicodeString(values[at].c_str())));
        }
    }
    // The File menu's captions in order.
    std::vector<std::string> Captions() {
        std::vector<std::string> captions;
        for (int at = 0; at < file->GetCount(); ++at) {
            captions.push_back(RecentNarrow(file->GetAt(at)->caption));
        }
        return captions;
    }

    platform::Wnd window;
    std::unique_ptr<platform::CommandBars> bars;
    CommandBar* file = nullptr;

private:
    std::string folder_;
    std::unique_ptr<YIniFileStoreFactory> factory_;
};

TEST_F(RecentListFixture, AddingMovesToTheFrontAndAFullListDropsItsOldest) {
    auto list = MakeList();
    // An empty list leaves the placeholder control with its own caption.
    EXPECT_EQ(Captions(), (std::vector<std::string>{"&Connect...", "Recent Session", "E&xit"}));
    list->Add(u"/srv/a.ini");
    list->Add(u"/srv/b.ini");
    list->Add(u"/srv/c.ini");
    // Adding a path already listed moves it instead of duplicating it: c, b, a becomes a, c, b,
    // and the count stays 3.
    list->Add(u"/srv/a.ini");
    EXPECT_EQ(list->GetCount(), 3);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"&Connect...", "&1 /srv/a.ini", "2 /srv/c.ini",
                                                    "3 /srv/b.ini", "E&xit"}));
    EXPECT_EQ(Stored(), (std::vector<std::string>{"/srv/a.ini", "/srv/c.ini", "/srv/b.ini"}));
    // Indexes start at 0 with Connect, so the third entry, whose id is the first id plus 2, sits
    // at index 3.
    EXPECT_EQ(bars->FindControl(kRecentFirstId + 2)->GetIndex(), 3);
    EXPECT_EQ(bars->FindControl(kRecentFirstId + 1)->description, u"Connect to remote host");

    // Seven additions fill the list from 3 to 10. The next three push out the old /srv paths and
    // the eleventh pushes out /s/1, so /s/2 is the oldest left.
    for (int number = 1; number <= 11; ++number) {
        list->Add(YUnicodeString(RecentWide("/s/" + std::to_string(number)).c_str()));
    }
    ASSERT_EQ(list->GetCount(), 10);
    EXPECT_EQ(list->GetItem(9), YUnicodeString(u"/s/2"));
    const std::vector<std::string> captions = Captions();
    // Ten entries between Connect and Exit.
    ASSERT_EQ(captions.size(), 12u);
    EXPECT_EQ(captions[1], "&1 /s/11");
    EXPECT_EQ(captions[2], "2 /s/10");
    EXPECT_EQ(captions[9], "9 /s/3");
    // The tenth entry has its mnemonic on the 0, as the 1 already belongs to the first entry.
    EXPECT_EQ(captions[10], "1&0 /s/2");
    EXPECT_EQ(captions[11], "E&xit");
    EXPECT_EQ(Stored().size(), 10u) << "File1..File10, no eleventh";
    EXPECT_EQ(Stored()[9], "/s/2");
}

TEST_F(RecentListFixture, AnAmpersandInAPathShowsAsItself) {
    auto list = MakeList();
    list->Add(u"/home/r&d/x.ini");
    list->Add(u"/tmp/a&&b");
    // Each ampersand of the path is doubled, so two become four. The path added last comes first.
    EXPECT_EQ(Captions()[1], "&1 /tmp/a&&&&b");
    EXPECT_EQ(Captions()[2], "2 /home/r&&d/x.ini");
    EXPECT_EQ(platform::DisplayCaption(file->GetAt(2)->caption), u"2 /home/r&d/x.ini");
    // Zero means no mnemonic. With a single ampersand the "d" of "r&d" would have become one.
    EXPECT_EQ(platform::MnemonicOf(file->GetAt(2)->caption), 0);
}

TEST_F(RecentListFixture, RemovingTheOnlyEntryShowsTheEmptyCaption) {
    auto list = MakeList();
    list->Add(u"/srv/a.ini");
    list->Add(u"/srv/b.ini");
    list->Remove(u"/srv/A.ini");  // no match: the comparison keeps case
    EXPECT_EQ(list->GetCount(), 2);
    list->Remove(u"/srv/a.ini");
    EXPECT_EQ(Captions(), (std::vector<std::string>{"&Connect...", "&1 /srv/b.ini", "E&xit"}));
    // The freed slot is overwritten with an empty value, not deleted. Loading stops at an empty
    // value, so the old path cannot come back.
    EXPECT_EQ(Stored(), (std::vector<std::string>{"/srv/b.ini", ""}));
    list->Remove(u"/srv/b.ini");
    // The first control outlives the last entry and gets back the empty caption given to MakeList.
    EXPECT_EQ(Captions(), (std::vector<std::string>{"&Connect...", "Recent Session", "E&xit"}));
    EXPECT_EQ(Stored(), (std::vector<std::string>{"", ""}));
}

TEST_F(RecentListFixture, LoadingStopsAtTheFirstGap) {
    struct Case {
        const char* name;
        std::vector<std::string> stored;
        int expected;
    };
    // The lists below are built with a maximum of 4, so five stored values give 4 entries. In the
    // first case "/d" lies behind the gap and is not loaded.
    const Case cases[] = {
        {"an empty third value", {"/a", "/b", "", "/d"}, 2},
        {"nothing stored", {}, 0},
        {"more than the maximum", {"/1", "/2", "/3", "/4", "/5"}, 4},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        Store(entry.stored);
        auto list = MakeList(4);
        EXPECT_EQ(list->GetCount(), entry.expected);
        // The first entry reuses the placeholder, so n entries add n - 1 controls: 2 entries make
        // 4 captions. The max keeps an empty list at 3 instead of 2.
        EXPECT_EQ(static_cast<int>(Captions().size()), 3 + std::max(entry.expected - 1, 0));
        list.reset();
        // The cases share one menu, so the added controls are taken out again. Going backwards
        // keeps the indexes still to be visited valid after a removal.
        for (int at = file->GetCount() - 1; at >= 0; --at) {
            // The first id is excluded, because the next list needs that control; Exit's id lies
            // above the range.
            if (file->GetAt(at)->id > kRecentFirstId && file->GetAt(at)->id < kRecentFirstId + 10) {
                file->Remove(at);
            }
        }
    }
}

TEST_F(RecentListFixture, ASmallerMaximumDropsTheOldestEntries) {
    Store({"/a", "/b", "/c", "/d"});
    auto list = MakeList();
    ASSERT_EQ(Captions().size(), 6u);
    // Lowering the maximum acts at once on the menu and the store: /c and /d go, and their slots
    // become empty values.
    list->SetMaxCount(2);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"&Connect...", "&1 /a", "2 /b", "E&xit"}));
    EXPECT_EQ(Stored(), (std::vector<std::string>{"/a", "/b", "", ""}));
    list->Add(u"/e");
    // The list is full at two, so /e pushes out /b.
    EXPECT_EQ(Stored(), (std::vector<std::string>{"/e", "/a", "", ""}));
    list->SetMaxCount(0);
    list->Add(u"/f");
    EXPECT_EQ(list->GetCount(), 0);
}

// Widths in characters of the recording back end's fixed-width font.
TEST_F(RecentListFixture, CompactPathDropsLeadingFoldersUntilThePathFits) {
    auto log = std::make_shared<platform::DrawingLog>();
    // The previous factory is kept and put back at the end, because the setting outlives this
    // test.
    platform::DeviceContextFactory previous =
        platform::SetDeviceContextFactory(platform::RecordingContextFactory(log));
    platform::HDC dc = platform::GetDC(window.GetSafeHwnd());
    platform::SIZE one{};
    // One character's width turns the character counts of the cases into the units of the
    // rectangle.
    platform::GetTextExtentPoint32W(dc, u"x", 1, &one);
    platform::ReleaseDC(window.GetSafeHwnd(), dc);
    ASSERT_GT(one.cx, 0);
    struct Case {
        std::u16string path;
        int chars;
        std::u16string expected;
    };
    // A whole path may fill the width exactly (25 characters in 25), but a shortened one must be
    // narrower than it. In 24, "/home/.../a/b/c/file.txt" is exactly 24 long and is refused, so
    // "/a" goes too and 22 remain. In 13, "/.../file.txt" is 13 long, so the leading slash is
    // dropped as well; in 12 only the file name is left.
    const Case cases[] = {
        {u"/home/user/a/b/c/file.txt", 25, u"/home/user/a/b/c/file.txt"},
        {u"/home/user/a/b/c/file.txt", 24, u"/home/.../b/c/file.txt"},
        {u"/home/user/a/b/c/file.txt", 19, u"/home/.../file.txt"},
        {u"/home/user/a/b/c/file.txt", 14, u"/.../file.txt"},
        {u"/home/user/a/b/c/file.txt", 13, u".../file.txt"},
        {u"/home/user/a/b/c/file.txt", 12, u"file.txt"},
        {u"C:\\Users\\me\\Documents\\Ondrel\\a.ini", 20, u"C:\\Users\\...\\a.ini"},
        {u"\\\\server\\share\\dir\\sub\\f.txt", 26, u"\\\\server\\share\\...\\f.txt"},
        {u"\\\\server\\share\\dir\\sub\\f.txt", 19, u"\\\\server\\...\\f.txt"},
        {u"/onefolder/file.txt", 15, u"/.../file.txt"},
        {u"/onefolder/file.txt", 19, u"/onefolder/file.txt"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(RecentNarrow(entry.path) + " in " + std::to_string(entry.chars));
        const platform::RECT rect{0, 0, entry.chars * one.cx, 10};
        EXPECT_EQ(
            ToU16String(CompactPath(window.GetSafeHwnd(), rect, ToYUnicodeString(entry.path))),
            entry.expected);
    }
    platform::SetDeviceContextFactory(previous);
}

// Real widths: the raster back end measures when the window's context cannot.
TEST_F(RecentListFixture, LongEntriesAreCompactedToTheirControlsWidth) {
    auto list = MakeList();
    std::u16string longPath = u"/srv/ondrel";
    for (int folder = 0; folder < 8; ++folder) {
        longPath += u"/folder" + RecentWide(std::to_string(folder)) + u"-with-a-long-name";
    }
    longPath += u"/session.ini";
    ASSERT_GT(longPath.size(), 100u);
    const std::u16string shortPath(64, u'W');  // wide, but never shortened
    list->Add(ToYUnicodeString(shortPath));
    // Added last, so the long path is entry 1 and the short one entry 2.
    list->Add(ToYUnicodeString(longPath));
    // Not laid out yet: shown whole.
    EXPECT_EQ(Captions()[1], "&1 " + RecentNarrow(longPath));

    platform::ModalResponder previous = platform::SetModalResponder(
        [](const platform::ModalPrompt&) { return std::optional<int>(0); });
    // Tracking the popup lays the menu out and gives its controls their rectangles. The responder
    // answers 0, so no user is needed and no command is chosen.
    bars->TrackPopupMenu(file, platform::TPM_RETURNCMD, 0, 0);
    platform::SetModalResponder(previous);
    const platform::RECT rect = file->GetAt(1)->rect;
    ASSERT_GT(rect.bottom, rect.top);
    // The captions were made before there was a width; this makes them again with the rectangles
    // now known.
    list->UpdateMenu();

    const std::u16string caption = file->GetAt(1)->caption;
    ASSERT_EQ(caption.substr(0, 3), u"&1 ");
    // Skips the three characters of "&1 ", leaving only the path.
    const std::u16string shown = caption.substr(3);
    EXPECT_EQ(shown.substr(0, 10), u"/srv/.../f");
    EXPECT_EQ(shown.substr(shown.size() - 12), u"/session.ini");
    platform::HDC dc = platform::CreateCompatibleDC(nullptr);
    platform::SIZE size{};
    platform::GetTextExtentPoint32W(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
    EXPECT_LT(size.cx, rect.right - rect.left);
    // One folder more would not have fitted.
    const std::size_t cut = longPath.find(shown.substr(9));
    // "/srv/..." is 8 characters, so shown.substr(9) starts just after the next slash and cut is
    // that place in the long path. The slash is at cut - 1, so searching back from cut - 2 finds
    // the one before the folder dropped last.
    const std::size_t previousFolder = longPath.rfind(u'/', cut - 2);
    const std::u16string longer = u"/srv/..." + longPath.substr(previousFolder);
    platform::GetTextExtentPoint32W(dc, longer.c_str(), static_cast<int>(longer.size()), &size);
    // Equality counts as not fitting, matching the strict comparison above.
    EXPECT_GE(size.cx, rect.right - rect.left) << RecentNarrow(longer);
    platform::DeleteDC(dc);
    EXPECT_EQ(Captions()[2], "2 " + RecentNarrow(shortPath));
}

}  // namespace
