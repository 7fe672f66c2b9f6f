// The Default Session page: "Auto Session Name" shown as the list and stored back (the
// whole tree as "Sessions: All", empty entries and an empty text meaning no session), Add
// through the picker, Delete's selection, the flag refused with an empty list, and "Edit
// Default Settings..." saving the default session when its dialog is confirmed.
#include <gtest/gtest.h>

#include "linkdesk/config/session_database.h"
#include "linkdesk/config/session_database_sessions.h"
#include "linkdesk/global_general_pages_resources.h"
#include "linkdesk/options/pages/global_auto_session_page.h"
#include "linkdesk/options/testing/dialog_dump.h"
#include "linkdesk/options/tests/global_options_fixture.h"
#include "platform/controls/list_view.h"
#include "platform/text.h"

using namespace platform;
using namespace dialogtest;

namespace {

// The tests work the page inside a running Global Options dialog and check both the list on screen
// and the option stored afterwards. The fixture swaps the session picker for one that answers from
// `picked` and notes its caption, and puts the former one back at the end. The tests of the list
// hand a callback to the base fixture's Run; the last two show the dialog themselves, because a
// second dialog opens on top of it and one driver has to answer both, told apart by their
// captions.
class GlobalAutoSessionPageTest : public GlobalOptionsTest {
protected:
    void SetUp() override {
        GlobalOptionsTest::SetUp();
        // The replacement reads `picked` when it is called, so a test may fill it after SetUp; an
        // empty one acts as a cancelled picker. The lambda holds `this`, so it must not stay
        // installed once the fixture is gone, which is why the returned picker is kept for
        // TearDown.
        previous_ = SetAutoSessionPicker([this](const char16_t* caption, YStringArray& paths) {
            pickerCaption = caption;
            for (const std::u16string& path : picked) {
                paths.Add(YUnicodeString(path.c_str()));
            }
            return picked.empty() ? IDCANCEL : IDOK;
        });
    }
    void TearDown() override {
        SetAutoSessionPicker(std::move(previous_));
        GlobalOptionsTest::TearDown();
    }

    YDescriptorPage& Page(GlobalOptionsDialog& dialog) {
        return *dialog.FindPage(kGlobalAutoSessionPage);
    }
    HWND Control(GlobalOptionsDialog& dialog, UINT id) {
        return Item(Page(dialog).GetSafeHwnd(), id);
    }
    // The list's texts, the selected one marked with '*'.
    std::vector<std::u16string> ListTexts(GlobalOptionsDialog& dialog) {
        // Works on the live window, so the tests call it from inside the dialog's callback and
        // carry the texts out in a local variable.
        const HWND list = Control(dialog, IDC_AUTO_SESSION_LIST);
        std::vector<std::u16string> texts;
        const auto count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        for (int index = 0; index < count; ++index) {
            char16_t text[128] = {};
            LVITEMW item{};
            item.pszText = text;
            // Has to match the buffer's size: the control copies at most this many characters, the
            // closing null included.
            item.cchTextMax = 128;
            SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(index),
                         reinterpret_cast<LPARAM>(&item));
            const bool selected = SendMessageW(list, LVM_GETITEMSTATE, static_cast<WPARAM>(index),
                                               LVIS_SELECTED) != 0;
            texts.push_back((selected ? u"*" : u"") + std::u16string(text));
        }
        return texts;
    }
    void Select(GlobalOptionsDialog& dialog, int index) {
        LVITEMW state{};
        // The mask limits the change to the selected bit and leaves the item's other states as
        // they are.
        state.state = state.stateMask = LVIS_SELECTED;
        SendMessageW(Control(dialog, IDC_AUTO_SESSION_LIST), LVM_SETITEMSTATE,
                     static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&state));
    }

    std::vector<std::u16string> picked;
    std::u16string pickerCaption;

private:
    AutoSessionPicker previous_;
};

using Texts = std::vector<std::u16string>;

// The Default session the page looks up, kept so that a test can change it while its
// Session Options dialog runs.
SessionConfig* lookedUpDefault = nullptr;
// Makes the session in the usual way and remembers it only when it is called "Default"; a later
// lookup replaces an earlier one. The caller gets the object, and the remembered pointer is just
// borrowed, so it is meant for use while the dialog runs.
ISessionConfig* RecordingSessionFactory(const char16_t* name, YProfileKey* key) {
    ISessionConfig* made = CreateSessionConfig(name, key);
    if (std::u16string(name) == u"Default") {
        lookedUpDefault = dynamic_cast<SessionConfig*>(made);
    }
    return made;
}

TEST_F(GlobalAutoSessionPageTest, TheStoredNamesRoundTripThroughTheList) {
    // The colon separates entries and the backslash belongs to a path, so "A:B\C" is two entries.
    // A backslash alone is the whole tree, shown as "Sessions: All" and written back as a
    // backslash. "::A::" does not come back as it was: its empty entries are dropped and "A" is
    // stored.
    const struct {
        const char* name;
        const char16_t* stored;
        Texts shown;
        const char16_t* storedAfter;
    } cases[] = {
        {"twoSessions", u"A:B\\C", {u"A", u"B\\C"}, u"A:B\\C"},
        {"theWholeTree", u"\\", {u"Sessions: All"}, u"\\"},
        {"empty", u"", {}, u""},
        // Empty entries never turn into the whole tree.
        {"emptyEntries", u"::A::", {u"A"}, u"A"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        config->Set(opt::global::AutoSessionName, YUnicodeString(entry.stored));
        Texts shown;
        // The list is read before OK because its window is gone once Run returns.
        EXPECT_EQ(Run([&](GlobalOptionsDialog& dialog) -> std::optional<int> {
                      SelectPage(dialog, Page(dialog));
                      shown = ListTexts(dialog);
                      return IDOK;
                  }),
                  IDOK);
        EXPECT_EQ(shown, entry.shown);
        EXPECT_EQ(ToU16String(config->Get(opt::global::AutoSessionName)), entry.storedAfter);
    }
}

TEST_F(GlobalAutoSessionPageTest, AddAppendsThePickedPathsAndSelectsTheLast) {
    config->Set(opt::global::AutoSessionName, YUnicodeString(u"A"));
    picked = {u"B\\C", u"\\"};
    Texts shown;
    Run([&](GlobalOptionsDialog& dialog) -> std::optional<int> {
        SelectPage(dialog, Page(dialog));
        // The click turns the flag on, which the last check of this test finds stored as 1.
        Click(Control(dialog, IDC_AUTO_SESSION_USE));
        Click(Control(dialog, IDC_AUTO_SESSION_ADD));
        shown = ListTexts(dialog);
        return IDOK;
    });
    EXPECT_EQ(pickerCaption, u"Select Sessions");
    EXPECT_EQ(shown, (Texts{u"A", u"B\\C", u"*Sessions: All"}));
    // The old entry and the two picked ones joined by colons; the final backslash is the whole
    // tree, stored as its sign and not as the text on screen.
    EXPECT_EQ(ToU16String(config->Get(opt::global::AutoSessionName)), u"A:B\\C:\\");
    EXPECT_EQ(config->Get(opt::global::UseAutoSession), 1);
}

TEST_F(GlobalAutoSessionPageTest, DeleteSelectsTheSameIndexOrThePreviousOne) {
    // With B deleted from A, B, C, index 1 now holds C and is selected. With C deleted, index 2 no
    // longer exists, so the selection falls back to B at 1. With nothing selected, the button
    // leaves the list alone.
    const struct {
        const char* name;
        const char16_t* stored;
        int selected;
        Texts after;
    } cases[] = {
        {"middle", u"A:B:C", 1, {u"A", u"*C"}},
        {"last", u"A:B:C", 2, {u"A", u"*B"}},
        {"only", u"A", 0, {}},
        {"none selected", u"A:B", -1, {u"A", u"B"}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        config->Set(opt::global::AutoSessionName, YUnicodeString(entry.stored));
        config->Set(opt::global::UseAutoSession, 1);
        Texts after;
        Run([&](GlobalOptionsDialog& dialog) -> std::optional<int> {
            SelectPage(dialog, Page(dialog));
            if (entry.selected >= 0) {
                Select(dialog, entry.selected);
            }
            Click(Control(dialog, IDC_AUTO_SESSION_DELETE));
            after = ListTexts(dialog);
            // Cancelled because only the list on screen matters here; each row stores its own
            // names before opening the dialog.
            return IDCANCEL;
        });
        EXPECT_EQ(after, entry.after);
    }
}

TEST_F(GlobalAutoSessionPageTest, TheFlagWithAnEmptyListIsRefused) {
    std::vector<std::u16string> messages;
    Run(
        [&](GlobalOptionsDialog& dialog) -> std::optional<int> {
            SelectPage(dialog, Page(dialog));
            Click(Control(dialog, IDC_AUTO_SESSION_USE));
            // Trying to leave the page is what sets off its check. The refusal shows in the
            // current page, which is still this one.
            SelectPage(dialog, *dialog.GetOptionPages()[0]);
            EXPECT_EQ(dialog.GetCurrentPage(), &Page(dialog));
            return IDCANCEL;
        },
        &messages);
    ASSERT_EQ(messages.size(), 1u);
    // Looking for the text at position 0 alone makes this a test of how the message begins.
    EXPECT_EQ(messages[0].rfind(u"Please specify an auto session", 0), 0u);
    EXPECT_EQ(config->Get(opt::global::UseAutoSession), 0);
}

TEST_F(GlobalAutoSessionPageTest, TheDefaultSessionIsSavedWhenItsDialogIsConfirmed) {
    const struct {
        const char* name;
        int answer;
        bool saved;
    } cases[] = {
        {"cancel", IDCANCEL, false},
        {"ok", IDOK, true},
    };
    // Holds no "Protocol Name", so finding that key afterwards means the whole session was written
    // over this text.
    const std::string stored = "D:\"Is Session\"=00000001\r\n";
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        std::u16string nestedCaption;
        GlobalOptionsDialog* live = nullptr;
        // The click below opens the nested dialog and does not return until it has ended, so this
        // callback is entered again for the nested window while the outer call is still waiting.
        // The nested branch gives no answer of its own, as EndDialog has already ended that
        // window.
        DialogDriver driver([&](HWND window, int) -> std::optional<int> {
            if (WindowText(window) != u"Global Options") {
                nestedCaption = WindowText(window);
                // What the store holds while the dialog runs; only a save afterwards
                // writes the session's values.
                WriteBytes("config/Sessions/Default.ini", stored);
                // The dialog's end as its buttons give it (OK needs a page to let go).
                dynamic_cast<Dialog*>(Wnd::FromHandle(window))->EndDialog(entry.answer);
                return std::nullopt;
            }
            Click(Control(*live, IDC_AUTO_SESSION_EDIT_DEFAULT));
            return IDCANCEL;
        });
        // The last argument hands out the running dialog; `live` has to be set by the time the
        // callback clicks the page's button.
        ShowGlobalOptionsDialog(YUnicodeString(), true, false, false, 500, true, nullptr, nullptr,
                                nullptr, &live);
        EXPECT_EQ(nestedCaption, u"Session Options - Default");
        // An unchanged session asks nothing about the other sessions, and is saved whole
        // (forced) once its dialog is confirmed, though the Global Options are cancelled.
        EXPECT_TRUE(driver.messages.empty());
        EXPECT_EQ(
            ReadBytes("config/Sessions/Default.ini").find("\"Protocol Name\"") != std::string::npos,
            entry.saved);
    }
}

TEST_F(GlobalAutoSessionPageTest, AChangedDefaultSessionIsOfferedToEverySession) {
    const struct {
        const char* name;
        int answer;
        bool applied;
    } cases[] = {
        {"no", IDNO, false},
        {"yes", IDYES, true},
    };
    // Has to be installed before the page looks up its default session, or there would be no
    // pointer through which to change it.
    SetSessionConfigFactory(RecordingSessionFactory);
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        {
            // Written anew for each row, so an answer given in one row cannot show in the other
            // session's file in the next. The block releases the object before the dialog opens.
            YUnknownPointer<ISessionConfig> other(CreateSessionConfig(u"Other", nullptr), true);
            other->SetSessionPath(YUnicodeString(u"Other"));
            ASSERT_TRUE(SessionDatabase().Save(other.Get(), true));
        }
        // Cleared so that the check inside the callback proves a lookup in this row and not in the
        // one before.
        lookedUpDefault = nullptr;
        // The text differs by row, "Zone no" and then "Zone yes", so a match in Default.ini cannot
        // be left over from the previous row.
        const std::u16string zone = u"Zone " + ToUtf16(entry.name, CP_UTF8);
        const std::string zoneText = std::string("Zone ") + entry.name;
        GlobalOptionsDialog* live = nullptr;
        DialogDriver driver([&](HWND window, int) -> std::optional<int> {
            if (WindowText(window) != u"Global Options") {
                EXPECT_NE(lookedUpDefault, nullptr);
                if (lookedUpDefault != nullptr) {
                    // Stands for the user's edit: the session is changed while its dialog is open
                    // and then confirmed, which leads to the question about the other sessions.
                    lookedUpDefault->Set(opt::TimeZone, YUnicodeString(zone.c_str()));
                }
                dynamic_cast<Dialog*>(Wnd::FromHandle(window))->EndDialog(IDOK);
                return std::nullopt;
            }
            Click(Control(*live, IDC_AUTO_SESSION_EDIT_DEFAULT));
            return IDCANCEL;
        });
        // The driver gives this answer to the message box, so it has to be set before the dialog
        // is shown.
        driver.messageAnswer = entry.answer;
        ShowGlobalOptionsDialog(YUnicodeString(), true, false, false, 500, true, nullptr, nullptr,
                                nullptr, &live);
        ASSERT_EQ(driver.messages.size(), 1u);
        EXPECT_EQ(driver.messages[0].rfind(u"Do you want to apply the changes", 0), 0u);
        EXPECT_EQ(ReadBytes("config/Sessions/Other.ini").find(zoneText) != std::string::npos,
                  entry.applied);
        // Saved either way.
        EXPECT_NE(ReadBytes("config/Sessions/Default.ini").find(zoneText), std::string::npos);
    }
    // The factory is a global setting that outlives the fixture, so it is reset here to keep later
    // tests from going through the recording one.
    SetSessionConfigFactory(nullptr);
}

}  // namespace
