// The control helpers on a small modeless dialog: the writable-folder check in both
// directions with its messages and the focus, check boxes exchanged with an int and a bool,
// a filled combo box, a static text fitted to its text, and doubled ampersands.
#include "linkdesk/options/control_helpers.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "linkdesk/messages.h"
#include "linkdesk/options/testing/dialog_driver.h"
#include "linkdesk/options/tests/fixture_config.h"
#include "linkdesk/options/tests/options_test_resources.h"
#include "platform/drawing/drawing_backends.h"
#include "platform/framework/dialog.h"
#include "platform/tests/as_unprivileged_user.h"
#include "platform/text.h"
#include "platform/window/window_input.h"

using namespace platform;
using namespace dialogtest;

namespace {

// Copies the characters up to the first null into a type that compares by value and can be joined
// with +.
std::u16string Text(const YUnicodeString& text) {
    return static_cast<const char16_t*>(text);
}

class ControlHelpersTest : public FixtureConfigTest {
protected:
    // Text is measured with the recording contexts' fixed metrics.
    ControlHelpersTest()
        : previous_(
              SetDeviceContextFactory(RecordingContextFactory(std::make_shared<DrawingLog>()))) {}
    // Runs after TearDown has destroyed the dialog. The constructor likewise swapped the factory
    // before SetUp created it, so the dialog spends its whole life with the fixed metrics.
    ~ControlHelpersTest() override { SetDeviceContextFactory(previous_); }

    // The base class goes first here and last in TearDown. The common controls are registered
    // before the dialog is created, since a template naming an unregistered control class cannot
    // be created. If the assertion fails, the test body is skipped but TearDown still runs.
    void SetUp() override {
        FixtureConfigTest::SetUp();
        InitCommonControls();
        ASSERT_TRUE(dialog_.Create(IDD_HELPERS));
    }
    void TearDown() override {
        dialog_.DestroyWindow();
        FixtureConfigTest::TearDown();
    }

    HWND Control(UINT id) { return Item(dialog_.GetSafeHwnd(), id); }
    // Relative to the dialog, so the result does not depend on where the dialog stands on the
    // screen.
    RECT Place(UINT id) { return WindowRectInParent(Control(id)); }

    DeviceContextFactory previous_;
    Dialog dialog_;
};

// The folder check while saving: a folder that does not exist yet is made (with the
// folders above it) and its text becomes its full path; a folder that cannot be made fails
// the exchange with the library's message and the focus on the edit.
TEST_F(ControlHelpersTest, AWritableFolderIsMadeAndItsTextBecomesTheFullPath) {
    DialogDriver driver([](HWND, int) { return std::optional<int>(); });
    // The unnamed stream closes at the end of this statement, so the file is on disk before the
    // first case runs.
    std::ofstream(Native("plain.txt")) << "x";
    // The first case resolves "..", so "new1/../made/new2" is stored as "made/new2". The second
    // finds that folder already there, passes all the same and keeps its trailing slash. In the
    // third, a plain file stands where a parent folder would have to be, so nothing can be made
    // and the text stays as typed.
    const struct {
        std::string typed;
        bool passes;
        std::string stored;
    } cases[] = {
        {"new1/../made/new2", true, "made/new2"},
        {"made/new2/", true, "made/new2/"},
        {"plain.txt/sub", false, "plain.txt/sub"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.typed);
        driver.messages.clear();
        // Puts the focus elsewhere first, so that finding it on the edit afterwards shows that the
        // failed check moved it.
        SetFocus(Control(IDC_HELPERS_CHECK));
        YUnicodeString folder = Path(test.typed);
        DataExchange exchange(&dialog_, true);
        DDV_FolderWritable(&exchange, folder, IDC_HELPERS_FOLDER, LDK_E_FOLDER_ACCESS_DENIED,
                           LDK_E_FOLDER_NOT_VALID);
        EXPECT_EQ(exchange.failed, !test.passes);
        EXPECT_EQ(Text(folder), Text(Path(test.stored)));
        if (test.passes) {
            EXPECT_TRUE(driver.messages.empty());
            EXPECT_TRUE(std::filesystem::is_directory(Native(test.stored)));
            // The check may leave nothing of its own behind in a folder it has accepted.
            EXPECT_TRUE(std::filesystem::is_empty(Native(test.stored)));
        } else {
            ASSERT_EQ(driver.messages.size(), 1u);
            EXPECT_EQ(driver.messages[0], u"The folder is not valid:\r\n\r\n'" +
                                              Text(Path(test.stored)) +
                                              u"'\r\n\r\nPlease choose another folder.\r\n");
            EXPECT_EQ(GetFocus(), Control(IDC_HELPERS_FOLDER));
        }
    }

    // Loading leaves the text and the file system alone.
    YUnicodeString folder = Path("loaded/new");
    DataExchange loading(&dialog_, false);
    DDV_FolderWritable(&loading, folder, IDC_HELPERS_FOLDER, LDK_E_FOLDER_ACCESS_DENIED,
                       LDK_E_FOLDER_NOT_VALID);
    EXPECT_FALSE(loading.failed);
    // Not even the parent folder has been made.
    EXPECT_FALSE(std::filesystem::exists(Native("loaded")));
}

TEST_F(ControlHelpersTest, AFolderTheUserMayNotWriteIsRefusedAsDenied) {
    // Mode 0555 lets everyone list and enter the folder but nobody without special rights create
    // anything in it. The fixture's own folder gets 0755, so that the other user can pass through
    // it and is stopped by "sealed" itself.
    std::filesystem::create_directories(Native("sealed"));
    ::chmod(Native("sealed").c_str(), 0555);
    ::chmod(folder_.c_str(), 0755);
    DialogDriver driver([](HWND, int) { return std::optional<int>(); });
    // Root is not bound by permission bits, so the check has to run as an ordinary user to be
    // refused at all.
    const auto denied = RunAsUnprivilegedUser([&] {
        YUnicodeString folder = Path("sealed/new");
        DataExchange exchange(&dialog_, true);
        DDV_FolderWritable(&exchange, folder, IDC_HELPERS_FOLDER, LDK_E_FOLDER_ACCESS_DENIED,
                           LDK_E_FOLDER_NOT_VALID);
        return exchange.failed && driver.messages.size() == 1 &&
               driver.messages[0].starts_with(u"Access to the following folder is denied:");
    });
    EXPECT_EQ(denied, true);
}

TEST_F(ControlHelpersTest, CheckBoxesExchangeTheirThreeStates) {
    const HWND check = Control(IDC_HELPERS_CHECK);
    for (int state : {0, 1, 2}) {
        SCOPED_TRACE(state);
        int value = state;
        DataExchange loading(&dialog_, false);
        DDX_CheckValue(&loading, IDC_HELPERS_CHECK, value);
        EXPECT_EQ(SendMessageW(check, BM_GETCHECK, 0, 0), state);

        // Moves the box on to the next state, 0 to 1, 1 to 2 and 2 to 0, so that value is right
        // only if saving really reads the box.
        SendMessageW(check, BM_SETCHECK, static_cast<WPARAM>((state + 1) % 3), 0);
        DataExchange saving(&dialog_, true);
        DDX_CheckValue(&saving, IDC_HELPERS_CHECK, value);
        EXPECT_EQ(value, (state + 1) % 3);

        bool flag = false;
        DDX_CheckBool(&saving, IDC_HELPERS_CHECK, flag);
        // The box now holds (state + 1) % 3, which is 0, unchecked, only when state is 2.
        EXPECT_EQ(flag, state != 2) << "any state but unchecked is true";
    }
    bool flag = true;
    DataExchange loading(&dialog_, false);
    DDX_CheckBool(&loading, IDC_HELPERS_CHECK, flag);
    // The loop left the box unchecked, so the tick comes from this load, and true gives the
    // checked state, not the third one.
    EXPECT_EQ(SendMessageW(check, BM_GETCHECK, 0, 0), BST_CHECKED);
}

TEST_F(ControlHelpersTest, AComboBoxSelectsTheLastMatchOrKeepsAnUnlistedValue) {
    const HWND combo = Control(IDC_HELPERS_COMBO);
    // "one" stands at 0 and 2, and the later place wins. "Two" differs from "two" in case, so it
    // counts as unlisted and is added at the end, at 2. With no entries the current value becomes
    // the only one, at 0.
    const struct {
        std::vector<std::u16string> entries;
        std::u16string current;
        int selected;
        std::vector<std::u16string> shown;
    } cases[] = {
        {{u"one", u"two", u"one"}, u"one", 2, {u"one", u"two", u"one"}},
        {{u"one", u"two"}, u"two", 1, {u"one", u"two"}},
        {{u"one", u"two"}, u"Two", 2, {u"one", u"two", u"Two"}},
        {{}, u"only", 0, {u"only"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string(test.current.begin(), test.current.end()));
        EXPECT_EQ(FillComboBox(combo, test.entries, test.current), test.selected);
        // The same combo box serves all cases, so a fill must first remove what the one before put
        // in.
        EXPECT_EQ(ComboEntries(combo), test.shown);
        EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), test.selected);
    }
}

TEST_F(ControlHelpersTest, AStaticTextGrowsAndShrinksWithItsTextAndMovesWhatIsBelow) {
    const UINT below[] = {IDC_HELPERS_BELOW, IDC_HELPERS_FOLDER};
    const auto dialogHeight = [this] {
        RECT rect{};
        GetWindowRect(dialog_.GetSafeHwnd(), &rect);
        return rect.bottom - rect.top;
    };
    // The places before the first call; both checks below measure from these.
    const RECT note = Place(IDC_HELPERS_NOTE);
    const RECT button = Place(IDC_HELPERS_BELOW);
    const RECT edit = Place(IDC_HELPERS_FOLDER);
    const LONG height = dialogHeight();

    FitStaticText(dialog_.GetSafeHwnd(), IDC_HELPERS_NOTE, below,
                  u"A note long enough to wrap over several lines of the narrow static text "
                  u"that holds it, so that the controls below it have to move down.");
    const LONG growth = (Place(IDC_HELPERS_NOTE).bottom - note.bottom);
    // The note grows by more than its old height, so it has become more than twice as tall, while
    // its right edge stays and the text wraps within the old width.
    EXPECT_GT(growth, note.bottom - note.top);
    EXPECT_EQ(Place(IDC_HELPERS_NOTE).right, note.right);
    EXPECT_EQ(Place(IDC_HELPERS_BELOW).top, button.top + growth);
    EXPECT_EQ(Place(IDC_HELPERS_FOLDER).top, edit.top + growth);
    // The controls below are moved, not stretched.
    EXPECT_EQ(Place(IDC_HELPERS_FOLDER).bottom - Place(IDC_HELPERS_FOLDER).top,
              edit.bottom - edit.top);
    EXPECT_EQ(dialogHeight(), height + growth);

    FitStaticText(dialog_.GetSafeHwnd(), IDC_HELPERS_NOTE, below, u"Short.");
    // Measured from the original place, not from the grown one: the second call has to take back
    // the first one's growth, and the controls below and the dialog must follow by the same
    // amount.
    const LONG change = Place(IDC_HELPERS_NOTE).bottom - note.bottom;
    EXPECT_LT(change, growth);
    EXPECT_EQ(Place(IDC_HELPERS_BELOW).top, button.top + change);
    EXPECT_EQ(dialogHeight(), height + change);
}

TEST(EscapeAmpersandsTest, EveryAmpersandIsDoubled) {
    // In Win32 control texts a single ampersand marks the next letter as the shortcut, and a
    // doubled one shows as one. A pair already in the text is doubled too, so "&&" becomes four;
    // applying the function twice is not the same as once.
    const struct {
        const char16_t* text;
        const char16_t* escaped;
    } cases[] = {{u"a&b", u"a&&b"}, {u"&&", u"&&&&"}, {u"", u""}, {u"&", u"&&"}, {u"ab", u"ab"}};
    for (const auto& test : cases) {
        EXPECT_EQ(EscapeAmpersands(YUnicodeString(test.text)), YUnicodeString(test.escaped));
    }
}

}  // namespace
