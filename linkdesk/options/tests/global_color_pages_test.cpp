// The Global Options colour pages over the fixture configuration: the scheme list opened on
// the dialog's scheme, the buttons the protected schemes allow, New refusing names that
// exist or that the store cannot hold, a new or deleted scheme stored when the page is left
// and kept after Cancel, the transparency rule of the two track bars, and the ANSI colours
// with their two defaults.
#include <gtest/gtest.h>

#include "linkdesk/config/color_scheme_list.h"
#include "linkdesk/options/color_scheme_dialogs.h"
#include "linkdesk/options/global_terminal_view_resources.h"
#include "linkdesk/options/pages/global_color_pages.h"
#include "linkdesk/options/pages/global_terminal_pages.h"
#include "linkdesk/options/testing/dialog_dump.h"
#include "linkdesk/options/tests/global_pages_fixture.h"
#include "platform/controls/list_box.h"
#include "platform/controls/trackbar.h"

using namespace platform;
using namespace dialogtest;

namespace {

// Each dialog in these tests is built from this list, and Show can go only to pages it holds. The
// terminal page is here so that a test can leave the scheme page by showing another one.
constexpr const PageDescriptor* kColorTree[] = {&kGlobalTerminalPage, &kGlobalAppearancePage,
                                                &kGlobalAnsiColorPage, &kGlobalColorSchemesPage};

// Keeps the entries in the order of the list box, so an index from LB_GETCURSEL is valid for the
// returned vector as well.
std::vector<std::u16string> SchemeEntries(HWND list) {
    std::vector<std::u16string> entries;
    const auto count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int index = 0; index < count; ++index) {
        // LB_GETTEXTLEN does not count the terminating null, while LB_GETTEXT writes one. It lands
        // on the string's own terminator: for "Windows" the length is 7, the letters fill places 0
        // to 6 and the null goes to place 7.
        std::u16string text(static_cast<size_t>(SendMessageW(list, LB_GETTEXTLEN, index, 0)), 0);
        SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
        entries.push_back(text);
    }
    return entries;
}

std::u16string SelectedSchemeEntry(HWND list) {
    const LRESULT index = SendMessageW(list, LB_GETCURSEL, 0, 0);
    // LB_ERR is -1 and would turn into a huge index when cast to size_t, so a list without a
    // selection is answered with an empty string first.
    return index == LB_ERR ? std::u16string() : SchemeEntries(list)[static_cast<size_t>(index)];
}

// What the user's choice of an item or a double click on it tells the page.
void NotifySchemePage(HWND control, WORD code) {
    // The list box's parent, the page, gets the message a real click would cause: control id in
    // the low word, notification code in the high word, window handle in lParam.
    SendMessageW(GetParent(control), WM_COMMAND,
                 MAKEWPARAM(static_cast<WORD>(GetWindowLongPtrW(control, GWLP_ID)), code),
                 reinterpret_cast<LPARAM>(control));
    PumpAsDialog();
}

void ChooseScheme(HWND list, const char16_t* name) {
    // The search from -1 covers the whole list and takes only an entry that matches in full,
    // letter case aside. LB_SETCURSEL moves the selection without telling the parent, which is why
    // LBN_SELCHANGE is sent separately below; without it the page would not update its buttons.
    SendMessageW(list, LB_SETCURSEL,
                 static_cast<WPARAM>(SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                  reinterpret_cast<LPARAM>(name))),
                 0);
    NotifySchemePage(list, LBN_SELCHANGE);
}

// A track bar moved by the user to `position`.
void SlideTo(HWND bar, int position) {
    SendMessageW(bar, TBM_SETPOS, TRUE, position);
    // TBM_SETPOS does not notify the parent either, so the scroll message follows it. Its high
    // word is 0 and not `position`: the page has to ask the bar for the value, and one that took
    // it from the message would fail the slider test.
    SendMessageW(GetParent(bar), WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 0),
                 reinterpret_cast<LPARAM>(bar));
    PumpAsDialog();
}

// Which of the nested dialogs a prompt is.
bool IsNamePrompt(HWND window) {
    // The driver calls a test's one callback for nested dialogs as well as for the options dialog.
    // A control that only one kind of dialog has tells them apart, and the tests ask this before
    // they touch any page.
    return Item(window, NewColorSchemeDialog::kNameId) != nullptr;
}
bool IsSchemeEditor(HWND window) {
    return Item(window, ColorSchemesDialog::kAttributeListId) != nullptr;
}

class GlobalColorPagesTest : public GlobalPagesTest {
protected:
    HWND Schemes(GlobalPagesDialog& dialog) {
        return dialog.On(IDD_GLOBAL_COLOR_SCHEMES, IDC_GCS_SCHEMES);
    }
    static bool Enabled(GlobalPagesDialog& dialog, UINT id) {
        return IsWindowEnabled(dialog.On(IDD_GLOBAL_COLOR_SCHEMES, id)) != FALSE;
    }
    // The schemes as a fresh list reads them from the store.
    static std::vector<std::u16string> StoredSchemes() {
        // A list of its own, not the one `config` holds in memory: a scheme found here was really
        // written to the store.
        ProfileColorSchemeList stored;
        stored.Load();
        std::vector<std::u16string> names;
        for (int index = 0; index < stored.GetCount(); ++index) {
            // The pointer is turned into a string of its own, so the names outlive `stored`, which
            // ends with this function.
            names.emplace_back(static_cast<const char16_t*>(stored.GetAt(index).GetName()));
        }
        return names;
    }
};

TEST_F(GlobalColorPagesTest, TheDialogsSchemeIsSelectedAndTheProtectedSchemesLimitTheButtons) {
    // Covers the three combinations that occur: edit without delete, neither, and both.
    // "Traditional" is also the scheme the dialog opens on, so choosing it first changes nothing.
    const struct {
        const char16_t* scheme;
        bool edit, remove;
    } cases[] = {
        {u"Traditional", true, false},
        {u"Monochrome", true, false},
        {u"Windows", false, false},
        {u"Yellow / Black", true, true},
    };
    GlobalPagesDialog dialog(*config.Get(), kColorTree);
    // DoModal blocks until the value this callback returns closes the dialog. The driver therefore
    // has to exist before DoModal, and anything that reads the page's controls has to be checked
    // inside the callback.
    DialogDriver driver([&](HWND, int) -> std::optional<int> {
        dialog.Show(IDD_GLOBAL_COLOR_SCHEMES);
        EXPECT_EQ(SelectedSchemeEntry(Schemes(dialog)), u"Traditional");
        for (const auto& entry : cases) {
            ChooseScheme(Schemes(dialog), entry.scheme);
            EXPECT_EQ(Enabled(dialog, IDC_GCS_EDIT), entry.edit) << NarrowText(entry.scheme);
            EXPECT_EQ(Enabled(dialog, IDC_GCS_DELETE), entry.remove) << NarrowText(entry.scheme);
        }
        return IDOK;
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Although OK closed the dialog with another scheme selected than at the start, nothing counts
    // as changed: the selection only says what the buttons act on.
    EXPECT_FALSE(config->IsModified());
}

TEST_F(GlobalColorPagesTest, ADoubleClickOnWindowsOpensTheEditorWithItsColoursDisabled) {
    GlobalPagesDialog dialog(*config.Get(), kColorTree);
    // The checks on the editor sit in a branch that would be skipped without a sound if the editor
    // never opened, so this flag is verified at the end.
    bool editorSeen = false;
    DialogDriver driver([&](HWND window, int) -> std::optional<int> {
        if (IsSchemeEditor(window)) {
            editorSeen = true;
            EXPECT_FALSE(IsWindowEnabled(Item(window, ColorSchemesDialog::kForegroundId)));
            return IDCANCEL;
        }
        dialog.Show(IDD_GLOBAL_COLOR_SCHEMES);
        ChooseScheme(Schemes(dialog), u"Windows");
        // The editor opens from this notification, though the Edit button is disabled for
        // "Windows". The driver calls the same callback again for the editor, and only then does
        // the outer call go on to return IDOK.
        NotifySchemePage(Schemes(dialog), LBN_DBLCLK);
        return IDOK;
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(editorSeen);
}

TEST_F(GlobalColorPagesTest, NewRefusesANameThatExistsInAnyCaseOrThatTheStoreCannotHold) {
    // A null message means that just the number of messages is checked, not the wording. The first
    // name differs from "Monochrome" only in case, and its message quotes the spelling that was
    // typed.
    const struct {
        const char16_t* name;
        const char16_t* message;
    } cases[] = {
        {u"monochrome", u"'monochrome' already exists."},
        {u"", nullptr},
        {u"   ", nullptr},
        {u"Say \"hi\"", nullptr},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(NarrowText(entry.name));
        GlobalPagesDialog dialog(*config.Get(), kColorTree);
        bool editorSeen = false;
        DialogDriver driver([&](HWND window, int) -> std::optional<int> {
            if (IsNamePrompt(window)) {
                SetText(Item(window, NewColorSchemeDialog::kNameId), entry.name);
                return IDOK;
            }
            if (IsSchemeEditor(window)) {
                // The editor must not open for a refused name. Should it open all the same, OK
                // lets the scheme be added, so the two counts of 8 fail along with the flag.
                editorSeen = true;
                return IDOK;
            }
            dialog.Show(IDD_GLOBAL_COLOR_SCHEMES);
            Click(dialog.On(IDD_GLOBAL_COLOR_SCHEMES, IDC_GCS_NEW));
            // Counts the entries on the page, while the check after the dialog counts the schemes
            // in the configuration; a refused name may reach neither.
            EXPECT_EQ(SchemeEntries(Schemes(dialog)).size(), 8u);
            return IDOK;
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_FALSE(editorSeen);
        // One message for each name, neither none nor a repeat. ASSERT stops the test here because
        // the next step reads messages[0].
        ASSERT_EQ(driver.messages.size(), 1u);
        if (entry.message != nullptr) {
            EXPECT_EQ(driver.messages[0], entry.message);
        }
        EXPECT_EQ(config->GetColorSchemes().GetCount(), 8);
    }
}

TEST_F(GlobalColorPagesTest, ANewSchemeCopiesTheSelectedOneAndIsStoredWhenThePageIsLeft) {
    // A copy taken before any dialog runs, to compare with both the list in memory and the stored
    // one at the end.
    const ColorScheme traditional = config->GetColorSchemes().Find(u"Traditional").GetValue();
    // Cancel in the editor adds nothing; OK without an edit adds the copy.
    for (const int editorAnswer : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(editorAnswer);
        GlobalPagesDialog dialog(*config.Get(), kColorTree);
        DialogDriver driver([&](HWND window, int) -> std::optional<int> {
            // New goes through two dialogs in turn, the name prompt and then the editor. The
            // prompt is confirmed in both runs, so only the editor's answer decides whether a
            // scheme is added.
            if (IsNamePrompt(window)) {
                SetText(Item(window, NewColorSchemeDialog::kNameId), u"Green Room");
                return IDOK;
            }
            if (IsSchemeEditor(window)) {
                return editorAnswer;
            }
            dialog.Show(IDD_GLOBAL_COLOR_SCHEMES);
            Click(dialog.On(IDD_GLOBAL_COLOR_SCHEMES, IDC_GCS_NEW));
            const bool added = editorAnswer == IDOK;
            // An added scheme takes the selection; after Cancel it stays on the scheme that New
            // would have copied.
            EXPECT_EQ(SelectedSchemeEntry(Schemes(dialog)), added ? u"Green Room" : u"Traditional");
            // Showing another page is what leaves the scheme page and sets off the store. The
            // fixture's 8 schemes become 9 when the editor was confirmed and stay 8 when it was
            // cancelled.
            dialog.Show(IDD_GLOBAL_TERMINAL);
            // Stored at once, before the dialog ends.
            EXPECT_EQ(StoredSchemes().size(), added ? 9u : 8u);
            return IDCANCEL;
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        // The caller's roll-back keeps what the page stored.
        config->Rollback();
    }
    // Read after Rollback, so a scheme that lived only among the unsaved changes would be gone by
    // now. The fresh list below checks the store in the same way.
    const ProfileColorSchemeList& schemes = config->GetColorSchemes();
    ASSERT_TRUE(schemes.Exists(u"Green Room"));
    EXPECT_EQ(schemes.Find(u"Green Room").GetValue(), traditional);
    ProfileColorSchemeList stored;
    stored.Load();
    EXPECT_EQ(stored.Find(u"Green Room").GetValue(), traditional);
}

TEST_F(GlobalColorPagesTest, AnEditedSchemeReplacesItsOldRecordAndAnUneditedOneStoresNothing) {
    const ColorScheme before = config->GetColorSchemes().Find(u"Yellow / Black").GetValue();
    // The run without an edit comes first, so it starts from the untouched fixture and any change
    // in the folder would be its own.
    for (const bool edit : {false, true}) {
        SCOPED_TRACE(edit);
        // Taken in each run before the dialog opens, so Changes() reports what this run wrote and
        // nothing from the run before.
        const ConfigSnapshot folder(Native("config"));
        GlobalPagesDialog dialog(*config.Get(), kColorTree);
        DialogDriver driver([&](HWND window, int) -> std::optional<int> {
            if (IsSchemeEditor(window)) {
                if (edit) {
                    // Toggling one check box is enough to make the scheme differ from its old
                    // record.
                    Click(Item(window, ColorSchemesDialog::kOverstrikeBoldId));
                }
                return IDOK;
            }
            dialog.Show(IDD_GLOBAL_COLOR_SCHEMES);
            ChooseScheme(Schemes(dialog), u"Yellow / Black");
            Click(dialog.On(IDD_GLOBAL_COLOR_SCHEMES, IDC_GCS_EDIT));
            return IDOK;
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        // Without an edit the changes must be empty (true == !false); with one they must not be
        // (false == !true). OK alone is no reason to write.
        EXPECT_EQ(folder.Changes().empty(), !edit);
    }
    ProfileColorSchemeList stored;
    stored.Load();
    // Two conditions together: the stored record is no longer the old one, and it equals the one
    // in memory, so the edit reached both places.
    EXPECT_FALSE(stored.Find(u"Yellow / Black").GetValue() == before);
    EXPECT_EQ(stored.Find(u"Yellow / Black").GetValue(),
              config->GetColorSchemes().Find(u"Yellow / Black").GetValue());
}

TEST_F(GlobalColorPagesTest, DeleteAsksAndThenSelectsTheFirstScheme) {
    // Cancel has to come first, since the OK run removes "White / Black" for good and would leave
    // the other run nothing to select.
    for (const int answer : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(answer);
        GlobalPagesDialog dialog(*config.Get(), kColorTree);
        DialogDriver driver([&](HWND, int) -> std::optional<int> {
            dialog.Show(IDD_GLOBAL_COLOR_SCHEMES);
            ChooseScheme(Schemes(dialog), u"White / Black");
            Click(dialog.On(IDD_GLOBAL_COLOR_SCHEMES, IDC_GCS_DELETE));
            EXPECT_EQ(SelectedSchemeEntry(Schemes(dialog)),
                      answer == IDOK ? u"Black / Cyan" : u"White / Black");
            return IDOK;
        });
        // Answers the question box that Delete brings up. It may be set after the driver is made,
        // as the box appears only during DoModal.
        driver.messageAnswer = answer;
        EXPECT_EQ(dialog.DoModal(), IDOK);
        // The driver is new in each run, so exactly one question is expected whichever way it is
        // answered.
        EXPECT_EQ(driver.messages,
                  (std::vector<std::u16string>{u"Sessions using this color scheme will default "
                                               u"to Monochrome\n\nDo you still want to delete?"}));
        EXPECT_EQ(config->GetColorSchemes().Exists(u"White / Black"), answer == IDCANCEL);
    }
    ProfileColorSchemeList stored;
    stored.Load();
    EXPECT_FALSE(stored.Exists(u"White / Black"));
}

TEST_F(GlobalColorPagesTest, LoweringASliderFromOpaqueTurnsTransparencyOn) {
    // Transparency goes on when a bar leaves 255: 255 to 200 turns it on, 200 to 100 does not,
    // although it is lower. In the last case the active bar is asked for 0 and ends at 15, while
    // the inactive value may be 0.
    const struct {
        const char* name;
        int active, inactive;  // stored
        int slidActive, slidInactive;
        bool transparency;
    } cases[] = {
        {"inactive lowered from opaque", 255, 255, 255, 200, true},
        {"active lowered from opaque", 255, 255, 100, 255, true},
        {"lowered further", 200, 200, 100, 100, false},
        {"left opaque", 255, 255, 255, 255, false},
        {"active below its least", 255, 0, 0, 0, true},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Reset in each case, because an earlier one may have stored true and would hide a page
        // that fails to turn it on or does so wrongly.
        config->Set(opt::global::AlphaTransparency, false);
        config->Set(opt::global::ActiveWindowAlphaTransparency, entry.active);
        config->Set(opt::global::InactiveWindowAlphaTransparency, entry.inactive);
        GlobalPagesDialog dialog(*config.Get(), kColorTree);
        DialogDriver driver([&](HWND, int) -> std::optional<int> {
            dialog.Show(IDD_GLOBAL_COLOR_SCHEMES);
            // Both bars get a scroll message even if the position is the stored one. A message
            // that leaves a bar at 255 must not count as lowering it.
            SlideTo(dialog.On(IDD_GLOBAL_COLOR_SCHEMES, IDC_GCS_ACTIVE), entry.slidActive);
            SlideTo(dialog.On(IDD_GLOBAL_COLOR_SCHEMES, IDC_GCS_INACTIVE), entry.slidInactive);
            // The active window's value has a floor of 15, so it never fades out completely: 0
            // gives 15, and 100 stays 100. The label has to show the value that will be stored,
            // not the one asked for.
            const int active = std::max(entry.slidActive, 15);
            EXPECT_EQ(TextOf(dialog.On(IDD_GLOBAL_COLOR_SCHEMES, IDC_GCS_ACTIVE_VALUE)),
                      WideText(std::to_string(active)));
            EXPECT_EQ(TextOf(dialog.On(IDD_GLOBAL_COLOR_SCHEMES, IDC_GCS_INACTIVE_VALUE)),
                      WideText(std::to_string(entry.slidInactive)));
            return IDOK;
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(config->Get(opt::global::AlphaTransparency), entry.transparency);
        EXPECT_EQ(config->Get(opt::global::ActiveWindowAlphaTransparency),
                  std::max(entry.slidActive, 15));
        EXPECT_EQ(config->Get(opt::global::InactiveWindowAlphaTransparency), entry.slidInactive);
    }
}

TEST_F(GlobalColorPagesTest, AnsiColoursArePickedAndEachDefaultRestoresOnlyItsHalf) {
    // All entries get one value that differs from the defaults checked below, so a colour that a
    // button left alone can be told from one it restored.
    CustomColors odd{};
    for (COLORREF& color : odd.colors) {
        color = 0x123456;
    }
    // The normal button restores colours 0 to 7 and leaves 8 to 15, the bold button the reverse.
    // Each row therefore expects a default at one end and 0x123456 at the other.
    const struct {
        const char* name;
        UINT button;
        COLORREF first, last;  // colours 0 and 15 stored
    } cases[] = {
        {"normal", IDC_GAC_NORMAL_DEFAULT, 0x000000, 0x123456},
        {"bold", IDC_GAC_BOLD_DEFAULT, 0x123456, 0xFFFFFF},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        config->Set(opt::global::AnsiColorRgb, odd);
        GlobalPagesDialog dialog(*config.Get(), kColorTree);
        DialogDriver driver([&](HWND, int) -> std::optional<int> {
            dialog.Show(IDD_GLOBAL_ANSI_COLOR);
            Click(dialog.On(IDD_GLOBAL_ANSI_COLOR, entry.button));
            return IDOK;
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        const CustomColors stored = config->Get(opt::global::AnsiColorRgb);
        EXPECT_EQ(stored.colors[0], entry.first);
        // Colours 7 and 8 lie on either side of the border between the halves and catch a range
        // that is off by one. After the normal button they are 0xC0C0C0 and 0x123456, after the
        // bold one 0x123456 and 0x808080.
        EXPECT_EQ(stored.colors[7], entry.first == 0 ? 0xC0C0C0u : 0x123456u);
        EXPECT_EQ(stored.colors[8], entry.last == 0x123456 ? 0x123456u : 0x808080u);
        EXPECT_EQ(stored.colors[15], entry.last);
    }

    // A swatch picks its colour; Cancel in the chooser keeps it.
    config->Set(opt::global::AnsiColorRgb, odd);
    GlobalPagesDialog dialog(*config.Get(), kColorTree);
    DialogDriver driver([&](HWND, int) -> std::optional<int> {
        dialog.Show(IDD_GLOBAL_ANSI_COLOR);
        driver.commonAnswer = IDOK;
        // The colour the chooser hands back, as a decimal COLORREF. Red is in the low byte, so 255
        // is pure red.
        driver.commonReply = u"255";
        // The swatches have consecutive ids in the order of the colours, so the offset 9 is the
        // index read from `stored` below.
        Click(dialog.On(IDD_GLOBAL_ANSI_COLOR, IDC_GAC_FIRST_SWATCH + 9));
        // Only the answer changes; the reply is still 255. Colour 2 would become 255 if the page
        // took the chooser's colour without looking at how it was closed.
        driver.commonAnswer = IDCANCEL;
        Click(dialog.On(IDD_GLOBAL_ANSI_COLOR, IDC_GAC_FIRST_SWATCH + 2));
        return IDOK;
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    const CustomColors stored = config->Get(opt::global::AnsiColorRgb);
    EXPECT_EQ(stored.colors[9], 255u);
    EXPECT_EQ(stored.colors[2], 0x123456u);
}

}  // namespace
