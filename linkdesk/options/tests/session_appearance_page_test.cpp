// The session's Appearance page driven headless: the encoding list and the vt100 rule, the
// font and line-drawing rules, new and edited colour schemes saved at once through the
// global configuration (and kept over a Cancel), the scheme list's extra entry, and the
// cursor controls.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "linkdesk/config/color_scheme_list.h"
#include "linkdesk/options/color_scheme_dialogs.h"
#include "linkdesk/options/pages/session_appearance_page.h"
#include "linkdesk/options/tests/session_page_fixture.h"
#include "linkdesk/session_terminal_pages_resources.h"

using namespace platform;
using namespace dialogtest;

namespace {

YLogFont Font(const char16_t* face, LONG height, LONG weight = 400, BYTE italic = 0,
              BYTE charSet = 0) {
    YLogFont font{};
    // copy writes no terminator; the zeroed structure and the limit of LF_FACESIZE - 1 leave one
    // in place, and a longer face name is cut.
    std::u16string(face).copy(font.lfFaceName, LF_FACESIZE - 1);
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfItalic = italic;
    font.lfCharSet = charSet;
    // Tenths of a point at 96 dots per inch, with the sign dropped and the fraction cut: -13 gives
    // 9360 / 96 = 97, and -16 gives 120.
    font.lfPointSize = static_cast<LONG>((height < 0 ? -height : height) * 720 / 96);
    return font;
}

// Reads the raw file, so that a test sees what is on disk and not what a scheme list reports. A
// file that cannot be opened gives an empty text, in which no name is found.
std::string StoredSchemes(const std::filesystem::path& folder) {
    std::ifstream file(folder / "Color Schemes.ini", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class SessionAppearancePageTest : public SessionPageTest {
protected:
    int Selected(HWND list) { return static_cast<int>(SendMessageW(list, CB_GETCURSEL, 0, 0)); }
    std::u16string SelectedText(HWND list) { return ComboItemText(list, Selected(list)); }
};

// A face counts as vt100 when it contains that lower-case text anywhere: "my vt100 font" gets the
// short list, while "VT100" keeps the full one.
TEST(SessionAppearanceRules, Vt100FacesOfferDefaultAndNoneWithTheStoredOne) {
    const std::vector<std::u16string> all{u"Default", u"EUC-JP", u"UTF-8",
                                          u"KOI8-R",  u"OEM",    u"None"};
    EXPECT_EQ(EncodingEntries(u"Courier New", u"UTF-8"), all);
    // The stored encoding is already one of the two entries, so it is not added a second time.
    EXPECT_EQ(EncodingEntries(u"vt100", u"Default"),
              (std::vector<std::u16string>{u"Default", u"None"}));
    EXPECT_EQ(EncodingEntries(u"my vt100 font", u"UTF-8"),
              (std::vector<std::u16string>{u"Default", u"None", u"UTF-8"}));
    EXPECT_EQ(EncodingEntries(u"VT100", u"UTF-8"), all);
}

// Each case changes one property of the shown font, so a failure points at the comparison that
// broke. The face is compared with its case: "courier" is another font than "Courier".
TEST(SessionAppearanceRules, AChosenFontDiffersBySizeWeightItalicCharsetOrFace) {
    const YLogFont shown = Font(u"Courier", -13);
    EXPECT_FALSE(FontChoiceDiffers(shown, Font(u"Courier", -13), 96));
    // The height's sign says how it is measured, not the size.
    EXPECT_FALSE(FontChoiceDiffers(shown, Font(u"Courier", 13), 96));
    // 16 pixels make 120 tenths of a point, against 97 for the shown 13.
    EXPECT_TRUE(FontChoiceDiffers(shown, Font(u"Courier", -16), 96));
    EXPECT_TRUE(FontChoiceDiffers(shown, Font(u"Courier", -13, 700), 96));
    EXPECT_TRUE(FontChoiceDiffers(shown, Font(u"Courier", -13, 400, 1), 96));
    EXPECT_TRUE(FontChoiceDiffers(shown, Font(u"Courier", -13, 400, 0, 1), 96));
    EXPECT_TRUE(FontChoiceDiffers(shown, Font(u"courier", -13), 96));
}

// The third argument counts only when the second is true: with vt100 first, Courier makes lines
// drawable only once the flag is set. Neither vt100 nor Terminal counts as able to draw them, and
// one capable font in use is enough.
TEST(SessionAppearanceRules, LinesAreDrawnWhenAFontInUseCanDrawThem) {
    const YLogFont vt100 = Font(u"vt100", -15);
    const YLogFont terminal = Font(u"Terminal", -15);
    const YLogFont courier = Font(u"Courier", -15);
    EXPECT_FALSE(FontsDrawLines(vt100, false, courier));
    EXPECT_TRUE(FontsDrawLines(vt100, true, courier));
    EXPECT_FALSE(FontsDrawLines(vt100, true, terminal));
    EXPECT_TRUE(FontsDrawLines(courier, false, vt100));
}

// A vt100 font with an encoding other than Default or None cannot be saved; the stored one
// is offered as a third entry.
TEST_F(SessionAppearancePageTest, AVt100FontRefusesOtherEncodings) {
    // The options start in a combination the page refuses to store, so the first OK has to fail.
    Terminal().Set(opt::NormalFont, Font(u"vt100", -15));
    Terminal().Set(opt::OutputTransformerName, YUnicodeString(u"UTF-8"));
    // The callback runs again, with the next attempt number, when an OK leaves the page open. The
    // first attempt presses OK on the stored UTF-8; the second corrects it.
    const LONG_PTR result = RunPage(kSessionAppearancePage, [&](HWND page, int attempt) {
        const HWND encodings = Item(page, IDC_SLOOK_ENCODING);
        if (attempt == 1) {
            EXPECT_EQ(ComboEntries(encodings),
                      (std::vector<std::u16string>{u"Default", u"None", u"UTF-8"}));
            EXPECT_EQ(SelectedText(encodings), u"UTF-8");
            return std::optional<int>(IDOK);
        }
        // The refused OK has put the focus on the control at fault. Entry 1 is "None", which the
        // page accepts.
        EXPECT_EQ(GetFocus(), encodings);
        ChooseEntry(encodings, 1);
        return std::optional<int>(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    // Exactly one message: the second OK passed without a complaint.
    EXPECT_EQ(messages, std::vector<std::u16string>{
                            u"Only Default and None are valid character encodings for vt100 "
                            u"fonts."});
    EXPECT_EQ(Terminal().Get(opt::OutputTransformerName), YUnicodeString(u"None"));
}

// A scheme made with New is saved with the page (to the store and the global list), and a
// Cancel of the dialog afterwards (its caller's roll-back) keeps it; a dialog cancelled
// before the page stored saves nothing.
TEST_F(SessionAppearancePageTest, ANewSchemeIsSavedAtOnceWhenThePageStores) {
    // Each pass has a scheme name of its own, so what one pass saves cannot satisfy or spoil the
    // checks of the other.
    for (const int end : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(end);
        const std::u16string name = end == IDOK ? u"Harbour" : u"Lagoon";
        // Both checkpoints mark the state that the roll-backs below return to, as a caller does
        // around a dialog it may cancel.
        config_->Checkpoint();
        Session().Checkpoint();
        // Answers the windows opened on top of the page: the one asking for a name gets it, and
        // any other is closed with OK.
        nested = [&](HWND window, int) -> std::optional<int> {
            if (TextOf(window) == u"New Color Scheme") {
                SetText(Item(window, NewColorSchemeDialog::kNameId), name);
            }
            return std::optional<int>(IDOK);
        };
        RunPage(kSessionAppearancePage, [&](HWND page, int) {
            Click(Item(page, IDC_SLOOK_NEW_SCHEME));
            // The new scheme is listed and selected in both passes, before anything is stored, so
            // it lives in the page's working copy until then.
            EXPECT_EQ(SelectedText(Item(page, IDC_SLOOK_SCHEME)), name);
            return std::optional<int>(end);
        });
        // Rolled back even after OK: the saved scheme must survive this, while the session's
        // choice of scheme returns to "Monochrome".
        config_->Rollback();
        Session().Rollback();
        const std::string stored = StoredSchemes(std::filesystem::path(Native("config")));
        // Copying character by character is enough because both names are plain ASCII.
        const std::string narrow(name.begin(), name.end());
        EXPECT_EQ(stored.find("\"" + narrow + "\"") != std::string::npos, end == IDOK);
        EXPECT_EQ(config_->GetColorSchemes().Exists(name.c_str()), end == IDOK);
        EXPECT_EQ(Terminal().Get(opt::ColorScheme), YUnicodeString(u"Monochrome"));
    }
}

// Saving merges into the list as stored and as published now, so that a scheme another
// window added meanwhile survives.
TEST_F(SessionAppearancePageTest, PublishingKeepsSchemesAddedElsewhere) {
    // Plays the other window: it writes to the store through a list of its own and does not go
    // through config_.
    ProfileColorSchemeList elsewhere;
    elsewhere.Load();
    YReportMessageParams report;
    ASSERT_TRUE(elsewhere.Add(
        ProfileColorScheme(YUnicodeString(u"Elsewhere"), ColorScheme(0x123456, 0x654321)),
        &report));
    ASSERT_TRUE(elsewhere.Save(nullptr, false));

    ProfileColorSchemeList edited;
    edited.Assign(config_->GetColorSchemes());
    ASSERT_TRUE(
        edited.Add(ProfileColorScheme(YUnicodeString(u"Mine"), ColorScheme(1, 2)), &report));
    // A window of this thread hears the announcement, naming the sender.
    WNDCLASSW listening{};
    listening.lpfnWndProc = DefWindowProcW;
    listening.lpszClassName = u"Ondrel Scheme Listener";
    RegisterClassW(&listening);
    // A window without a parent is top-level, the kind that a broadcast reaches.
    const HWND listener = CreateWindowExW(0, listening.lpszClassName, u"", WS_POPUP, 0, 0, 10, 10,
                                          nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(listener, nullptr);
    // Only a value to recognise in lParam; no window has to exist behind it.
    const HWND sender = reinterpret_cast<HWND>(0x1234);
    ASSERT_TRUE(PublishColorSchemes(*config_.Get(), edited, {u"Mine"}, sender));
    const UINT change = GlobalConfig::GetGlobalConfigChangeMessage();
    MSG heard{};
    // PeekMessageW does not wait and finds only posted messages, so the announcement must be in
    // the queue by the time PublishColorSchemes returns. The equal bounds skip every other message
    // but WM_QUIT.
    ASSERT_TRUE(PeekMessageW(&heard, listener, change, change, PM_REMOVE));
    EXPECT_EQ(heard.lParam, reinterpret_cast<LPARAM>(sender));
    DestroyWindow(listener);

    // A fresh list shows what the store holds, apart from what config_ keeps in memory; both must
    // know the new scheme.
    ProfileColorSchemeList reread;
    reread.Load();
    EXPECT_TRUE(reread.Exists(u"Elsewhere"));
    EXPECT_TRUE(reread.Exists(u"Mine"));
    EXPECT_TRUE(config_->GetColorSchemes().Exists(u"Mine"));
    EXPECT_FALSE(config_->GetColorSchemes().IsModified());
}

// Edit changes the chosen scheme in the working copy; storing the page saves it.
TEST_F(SessionAppearancePageTest, AnEditedSchemeIsSavedWithThePage) {
    // Taken before the page runs, since storing the page replaces the scheme in the global list.
    const ColorScheme before = config_->GetColorSchemes().Find(u"Yellow / Black").GetValue();
    nested = [&](HWND window, int) -> std::optional<int> {
        Click(Item(window, ColorSchemesDialog::kOverstrikeBoldId));
        return std::optional<int>(IDOK);
    };
    RunPage(kSessionAppearancePage, [&](HWND page, int) {
        const HWND schemes = Item(page, IDC_SLOOK_SCHEME);
        const std::vector<std::u16string> names = ComboEntries(schemes);
        // The position is looked up by name, so the test does not depend on the order of the
        // schemes.
        ChooseEntry(schemes,
                    static_cast<int>(std::find(names.begin(), names.end(), u"Yellow / Black") -
                                     names.begin()));
        Click(Item(page, IDC_SLOOK_EDIT_SCHEME));
        EXPECT_EQ(SelectedText(schemes), u"Yellow / Black");
        return std::optional<int>(IDOK);
    });
    ProfileColorSchemeList stored;
    stored.Load();
    const ColorScheme after = stored.Find(u"Yellow / Black").GetValue();
    // The click toggles the setting, so the test asks only for a difference and not for a fixed
    // value.
    EXPECT_NE(after.flags[1], before.flags[1]);
    EXPECT_EQ(config_->GetColorSchemes().Find(u"Yellow / Black").GetValue(), after);
    EXPECT_EQ(Terminal().Get(opt::ColorScheme), YUnicodeString(u"Yellow / Black"));
}

TEST_F(SessionAppearancePageTest, NewWithAnExistingNameOnlySaysSo) {
    nested = [&](HWND window, int) -> std::optional<int> {
        // Differs from the existing "Monochrome" in case only, and is still refused as a
        // duplicate.
        SetText(Item(window, NewColorSchemeDialog::kNameId), u"monochrome");
        return std::optional<int>(IDOK);
    };
    RunPage(kSessionAppearancePage, [&](HWND page, int) {
        const std::vector<std::u16string> before = ComboEntries(Item(page, IDC_SLOOK_SCHEME));
        Click(Item(page, IDC_SLOOK_NEW_SCHEME));
        EXPECT_EQ(ComboEntries(Item(page, IDC_SLOOK_SCHEME)), before);
        return std::optional<int>(IDOK);
    });
    EXPECT_EQ(messages, std::vector<std::u16string>{u"'monochrome' already exists."});
}

// A scheme no longer in the list stays the session's; "Windows" cannot be edited.
TEST_F(SessionAppearancePageTest, TheSchemeListKeepsAnUnknownSchemeAndWindowsIsNotEditable) {
    Terminal().Set(opt::ColorScheme, YUnicodeString(u"Vanished"));
    // Makes "Vanished" the baseline, so that IsModified at the end reports only what the page
    // itself wrote.
    Session().Checkpoint();
    RunPage(kSessionAppearancePage, [&](HWND page, int) {
        const HWND schemes = Item(page, IDC_SLOOK_SCHEME);
        EXPECT_EQ(SelectedText(schemes), u"Vanished");
        EXPECT_TRUE(IsWindowEnabled(Item(page, IDC_SLOOK_EDIT_SCHEME)));
        const std::vector<std::u16string> names = ComboEntries(schemes);
        const auto windows = std::find(names.begin(), names.end(), u"Windows");
        // The check of the Edit button runs only when the list offers "Windows".
        if (windows != names.end()) {
            ChooseEntry(schemes, static_cast<int>(windows - names.begin()));
            EXPECT_FALSE(IsWindowEnabled(Item(page, IDC_SLOOK_EDIT_SCHEME)));
            // Back to the first choice, because OK stores whatever is selected and the session
            // must end unmodified.
            ChooseEntry(schemes,
                        static_cast<int>(std::find(names.begin(), names.end(), u"Vanished") -
                                         names.begin()));
        }
        return std::optional<int>(IDOK);
    });
    EXPECT_EQ(Terminal().Get(opt::ColorScheme), YUnicodeString(u"Vanished"));
    EXPECT_FALSE(Session().IsModified());
}

TEST_F(SessionAppearancePageTest, TheSystemCaretDisablesTheCursorsColourAndBlinking) {
    // The colour button is also disabled while this option is off; turning it on leaves the system
    // caret as the only cause.
    Terminal().Set(opt::UseCursorColor, true);
    for (const int systemCaret : {0, 1}) {
        SCOPED_TRACE(systemCaret);
        config_->Set(opt::global::UseSystemCaret, systemCaret);
        RunPage(kSessionAppearancePage, [&](HWND page, int) {
            for (UINT id :
                 {IDC_SLOOK_USE_CURSOR_COLOR, IDC_SLOOK_CURSOR_COLOR, IDC_SLOOK_BLINKING}) {
                EXPECT_EQ(IsWindowEnabled(Item(page, id)) != FALSE, systemCaret == 0) << id;
            }
            return std::optional<int>(IDCANCEL);
        });
    }
}

// The cursor colour comes from the colour dialog over the global custom colours and is
// stored with the page.
TEST_F(SessionAppearancePageTest, TheCursorColourIsChosenAndStored) {
    commonAnswer = IDOK;
    // The scripted answer of the colour dialog, the colour as a decimal number; 255 is pure red in
    // a COLORREF.
    commonReply = u"255";
    RunPage(kSessionAppearancePage, [&](HWND page, int) {
        EXPECT_FALSE(IsWindowEnabled(Item(page, IDC_SLOOK_CURSOR_COLOR)));
        Click(Item(page, IDC_SLOOK_USE_CURSOR_COLOR));
        EXPECT_TRUE(IsWindowEnabled(Item(page, IDC_SLOOK_CURSOR_COLOR)));
        Click(Item(page, IDC_SLOOK_CURSOR_COLOR));
        // The colour dialog has closed with OK, yet the option is unchanged: the page holds the
        // colour until it is stored itself.
        EXPECT_EQ(Terminal().Get(opt::CursorColor), 0);
        return std::optional<int>(IDOK);
    });
    EXPECT_EQ(commonDialogs.size(), 1u);
    EXPECT_TRUE(Terminal().Get(opt::UseCursorColor));
    EXPECT_EQ(Terminal().Get(opt::CursorColor), 255);
}

// The same font chosen again changes nothing, not even the line-drawing box; a vt100 font
// clears the box and narrows the encodings.
TEST_F(SessionAppearancePageTest, ChoosingFontsAppliesTheLineDrawingRule) {
    Terminal().Set(opt::NormalFont, Font(u"Courier", -13));
    Terminal().Set(opt::UseUnicodeLineDrawing, false);
    commonAnswer = IDOK;
    // 100 tenths of a point are 13.3 pixels at 96 dots per inch, which matches the stored height
    // of 13, so this counts as the same font.
    commonReply = u"Courier\n100\n400\n0";
    RunPage(kSessionAppearancePage, [&](HWND page, int) {
        Click(Item(page, IDC_SLOOK_NORMAL_FONT));
        // Courier can draw lines, so a box still clear shows that the rule was not applied to an
        // unchanged font.
        EXPECT_FALSE(IsChecked(Item(page, IDC_SLOOK_LINE_DRAWING)));
        running->commonReply = u"vt100\n110\n400\n0";
        // Ticked by hand so that the rule has something to clear. BM_SETCHECK changes the state
        // without sending a click to the page.
        SendMessageW(Item(page, IDC_SLOOK_LINE_DRAWING), BM_SETCHECK, BST_CHECKED, 0);
        Click(Item(page, IDC_SLOOK_NORMAL_FONT));
        EXPECT_FALSE(IsChecked(Item(page, IDC_SLOOK_LINE_DRAWING)));
        EXPECT_EQ(ComboEntries(Item(page, IDC_SLOOK_ENCODING)),
                  (std::vector<std::u16string>{u"Default", u"None"}));
        return std::optional<int>(IDOK);
    });
    EXPECT_EQ(commonDialogs.size(), 2u);
    EXPECT_EQ(std::u16string(Terminal().Get(opt::NormalFont).lfFaceName), u"vt100");
    // The size comes from the second line of the scripted reply, in tenths of a point.
    EXPECT_EQ(Terminal().Get(opt::NormalFont).lfPointSize, 110);
    EXPECT_FALSE(Terminal().Get(opt::UseUnicodeLineDrawing));
}

}  // namespace
