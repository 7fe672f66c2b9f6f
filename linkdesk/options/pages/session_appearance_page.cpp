// The Appearance page: the colour scheme with its editor, the fonts with their samples and
// the font dialog, the encoding list, the line-drawing rule and the cursor.
#include "linkdesk/options/pages/session_appearance_page.h"

#include <memory>
#include <string>

#include "foundation/locks.h"
#include "linkdesk/config/color_scheme_list.h"
#include "linkdesk/config/session_database.h"
#include "linkdesk/options/color_scheme_dialogs.h"
#include "linkdesk/options/color_schemes_ctrl.h"
#include "linkdesk/options/control_helpers.h"
#include "linkdesk/options/descriptor_page.h"
#include "linkdesk/options/option_page_checks.h"
#include "linkdesk/options/pages/page_control_state.h"
#include "linkdesk/options/pages/session_terminal_pages.h"
#include "linkdesk/options/session_terminal_value_sets.h"
#include "linkdesk/session_terminal_pages_resources.h"
#include "linkdesk/values/application_name.h"
#include "platform/controls/button.h"
#include "platform/controls/combo_box.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/drawing/text_output.h"
#include "platform/framework/common_dialogs.h"
#include "platform/framework/data_exchange.h"
#include "platform/framework/dialog_controls.h"
#include "platform/framework/message_box.h"
#include "platform/text.h"
#include "platform/window/message_queue.h"
#include "platform/window/window.h"

using namespace platform;
using page_controls::IsChecked;

namespace {

// The screen's vertical resolution, in which font heights are given.
constexpr int kScreenDotsPerInch = 96;

// The order here is the order in which the list shows the entries.
constexpr const char16_t* kEncodings[] = {u"Default", u"EUC-JP", u"UTF-8",
                                          u"KOI8-R",  u"OEM",    u"None"};

// Matches the lower-case text anywhere in the face name. Both the entries offered and the check on
// leaving the page rest on this one test.
bool HoldsVt100(const std::u16string& face) {
    return face.find(u"vt100") != std::u16string::npos;
}

std::u16string FaceNameOf(const LOGFONTW& font) {
    std::u16string face(font.lfFaceName);
    return face;
}

// Heights may be negative or positive, so the magnitude is used, and half the divisor is added to
// round to the nearest point. At 96 dots, -16 gives (1152 + 48) / 96 = 12 points. dotsPerInch must
// not be zero.
int PointsOfHeight(LONG height, int dotsPerInch) {
    const long magnitude = height < 0 ? -height : height;
    return static_cast<int>((72 * magnitude + dotsPerInch / 2) / dotsPerInch);
}

// Scheme names are compared without regard to case throughout the page, so two spellings of a name
// mean one scheme.
bool SameSchemeName(const YUnicodeString& a, const std::u16string& b) {
    return CompareNoCase(ToU16String(a), b) == 0;
}

int SchemeIndex(const ProfileColorSchemeList& list, const std::u16string& name) {
    for (int i = 0; i < list.GetCount(); ++i) {
        if (SameSchemeName(list.GetAt(i).GetName(), name)) {
            return i;
        }
    }
    return -1;
}

// Puts the scheme into the list: over the scheme of its name, else at the end.
void PutScheme(ProfileColorSchemeList& list, const ProfileColorScheme& scheme) {
    // Rebuilt from name and value alone, so nothing else the source object may hold is carried
    // into the target list.
    const ProfileColorScheme fresh(scheme.GetName(), scheme.GetValue());
    const int index = SchemeIndex(list, ToU16String(scheme.GetName()));
    YReportMessageParams report;
    if (index >= 0) {
        list.SetAt(index, fresh, &report);
    } else {
        list.Add(fresh, &report);
    }
}

// "Use Unicode Line Drawing" of the session "Default".
bool DefaultSessionDrawsLines() {
    SessionDatabase database;
    YUnknownPointer<ISessionConfig> found(database.Lookup(YUnicodeString(u"Default")), true);
    auto* session = dynamic_cast<SessionConfig*>(found.Get());
    // Counts as on when the session cannot be found or is of another type, so a missing "Default"
    // does not switch line drawing off.
    return session == nullptr || session->GetTerminalConfig().Get(opt::UseUnicodeLineDrawing);
}

// Everything of the page but its plain check boxes and the cursor style: the scheme list and
// its buttons, the fonts and their samples, the encoding, the line-drawing rule and the
// cursor colour.
class AppearanceControl : public PageCustomControl {
public:
    // The session must be present, as its terminal options are bound by reference. The global
    // configuration may be null, and the methods here test for that before they dereference it.
    explicit AppearanceControl(const PageRecords& records)
        : terminal_(records.session->GetTerminalConfig()),
          global_(records.global),
          blinkInterval_(static_cast<int>(records.blinkInterval)) {}

    // Copies the options into members that the dialogs and the samples then work on. Nothing goes
    // back to the options before Store, so an abandoned page leaves these five unchanged.
    void Take() override {
        normal_ = terminal_.Get(opt::NormalFont);
        narrow_ = terminal_.Get(opt::NarrowFont);
        scheme_ = ToU16String(terminal_.Get(opt::ColorScheme));
        encoding_ = ToU16String(terminal_.Get(opt::OutputTransformerName));
        cursorColor_ = static_cast<COLORREF>(terminal_.Get(opt::CursorColor));
    }

    void Exchange(DataExchange* exchange) override {
        Wnd& page = *exchange->dialog;
        if (!exchange->saveAndValidate) {
            // The working copy is made at the first showing and then kept, so schemes edited or
            // added here survive leaving the page and returning to it.
            if (!working_) {
                working_ = std::make_unique<ProfileColorSchemeList>();
                if (global_ != nullptr) {
                    working_->Assign(global_->GetColorSchemes());
                }
            }
            FillSchemes(page);
            // Passing false makes the option's encoding win over whatever the list had selected
            // from an earlier showing.
            RefreshEncodings(page, false);
            ShowNarrow(page);
            ApplyCursorEnabling(page);
            return;
        }
        const HWND schemes = page.GetDlgItem(IDC_SLOOK_SCHEME);
        const LRESULT chosen = SendMessageW(schemes, CB_GETCURSEL, 0, 0);
        // A negative index means that nothing is selected; the name taken earlier is then kept.
        if (chosen >= 0) {
            scheme_ = ComboItemText(schemes, static_cast<int>(chosen));
        }
        const HWND encodings = exchange->PrepareCtrl(IDC_SLOOK_ENCODING);
        const LRESULT encoding = SendMessageW(encodings, CB_GETCURSEL, 0, 0);
        if (encoding >= 0) {
            encoding_ = ComboItemText(encodings, static_cast<int>(encoding));
        }
        // The list alone does not enforce this rule. Changing from another font to a vt100 one
        // while UTF-8 is chosen leaves UTF-8 listed and selected, and the page is then held until
        // Default or None is picked.
        if (HoldsVt100(FaceNameOf(normal_)) && encoding_ != u"Default" && encoding_ != u"None") {
            exchange->Fail(u"Only Default and None are valid character encodings for vt100 fonts.");
            return;
        }
        // Fetched while the page's window is at hand, because Store receives no window but needs
        // one as the sender of the broadcast.
        sender_ = GetAncestor(page.GetSafeHwnd(), GA_ROOT);
    }

    void Store() override {
        SetIfChanged(opt::NormalFont, normal_);
        SetIfChanged(opt::NarrowFont, narrow_);
        // Compared without case, unlike the other values, so a mere difference in spelling does
        // not rewrite the option.
        if (!SameSchemeName(terminal_.Get(opt::ColorScheme), scheme_)) {
            terminal_.Set(opt::ColorScheme, ToYUnicodeString(scheme_));
        }
        SetIfChanged(opt::OutputTransformerName, ToYUnicodeString(encoding_));
        SetIfChanged(opt::CursorColor, static_cast<int>(cursorColor_));
        // Global schemes are touched only if some were edited or added. Clearing the names keeps a
        // later Store from publishing them again.
        if (!changedSchemes_.empty() && global_ != nullptr) {
            PublishColorSchemes(*global_, *working_, changedSchemes_, sender_);
            changedSchemes_.clear();
        }
    }

    // Answers true for the buttons dealt with entirely here. The scheme list and the two check
    // boxes get false after their side effects; the check boxes are also plain rows of the page.
    bool OnCommand(YOptionPage& page, WPARAM wParam, LPARAM) override {
        const UINT id = LOWORD(wParam);
        const WORD code = HIWORD(wParam);
        if (id == IDC_SLOOK_SCHEME && code == CBN_SELCHANGE) {
            ChosenSchemeChanged(page);
            return false;
        }
        if (code != BN_CLICKED) {
            return false;
        }
        switch (id) {
            case IDC_SLOOK_EDIT_SCHEME:
                EditScheme(page);
                return true;
            case IDC_SLOOK_NEW_SCHEME:
                NewScheme(page);
                return true;
            case IDC_SLOOK_NORMAL_FONT:
                ChooseNormalFont(page);
                return true;
            case IDC_SLOOK_NARROW_FONT:
                ChooseNarrowFont(page);
                return true;
            case IDC_SLOOK_USE_NARROW: {
                // The click has already flipped the box, so its negated state is the one before
                // the click. That tells whether the fonts could draw lines until now.
                const bool couldDraw = FontsInUseDrawLines(page, !IsChecked(page, id));
                ShowNarrow(page);
                // The rule runs when the box is checked, as it may have to go off, or when no font
                // could draw lines before, as it may now come on. A box the user cleared while the
                // fonts could draw lines stays cleared.
                if (IsChecked(page, IDC_SLOOK_LINE_DRAWING) || !couldDraw) {
                    ApplyLineDrawingRule(page);
                }
                return false;
            }
            case IDC_SLOOK_USE_CURSOR_COLOR:
                ApplyCursorEnabling(page);
                return false;
            case IDC_SLOOK_CURSOR_COLOR:
                ChooseCursorColor();
                return true;
            default:
                return false;
        }
    }

    // Claims only the two font samples. Each is drawn from the member font, so a newly chosen font
    // shows before it is stored.
    bool OnDrawItem(const void* drawItem) override {
        const auto* item = static_cast<const DRAWITEMSTRUCT*>(drawItem);
        if (item->CtlID == IDC_SLOOK_NORMAL_SAMPLE) {
            DrawSample(*item, normal_);
            return true;
        }
        if (item->CtlID == IDC_SLOOK_NARROW_SAMPLE) {
            DrawSample(*item, narrow_);
            return true;
        }
        return false;
    }

private:
    template <class Key, class Value>
    void SetIfChanged(Key key, const Value& value) {
        // Writes only on a real difference, so that storing an untouched page sets none of these
        // options.
        if (!(terminal_.Get(key) == value)) {
            terminal_.Set(key, value);
        }
    }

    // Needs the working copy, which exists from the first showing on; DrawSample tests for it
    // because it may be asked to paint earlier.
    ProfileColorScheme ChosenScheme() const { return working_->Find(scheme_.c_str()); }

    // The working copy's names (sorted by the list) with a stored name it lacks as an extra
    // entry; the session's scheme selected by its whole name.
    void FillSchemes(const Wnd& page) {
        const HWND list = page.GetDlgItem(IDC_SLOOK_SCHEME);
        SendMessageW(list, CB_RESETCONTENT, 0, 0);
        for (int i = 0; i < working_->GetCount(); ++i) {
            const std::u16string name = ToU16String(working_->GetAt(i).GetName());
            SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        }
        // Without the extra entry, a session naming a scheme that is no longer in the list would
        // show no selection and its name would be hidden from the user.
        if (SchemeIndex(*working_, scheme_) < 0 && !scheme_.empty()) {
            SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(scheme_.c_str()));
        }
        SelectScheme(page, scheme_);
    }
    void SelectScheme(const Wnd& page, const std::u16string& name) {
        const HWND list = page.GetDlgItem(IDC_SLOOK_SCHEME);
        const auto count = static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            // Whole names are compared one by one, since a search by prefix could stop at a longer
            // name that merely begins the same way.
            if (CompareNoCase(ComboItemText(list, i), name) == 0) {
                SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
                // Takes over the list's spelling, which may differ in case from the name asked
                // for. If no entry matches, both the selection and scheme_ stay as they are.
                scheme_ = ComboItemText(list, i);
                break;
            }
        }
        ShowChosenScheme(page);
    }
    void ChosenSchemeChanged(const Wnd& page) {
        const HWND list = page.GetDlgItem(IDC_SLOOK_SCHEME);
        const LRESULT chosen = SendMessageW(list, CB_GETCURSEL, 0, 0);
        if (chosen >= 0) {
            scheme_ = ComboItemText(list, static_cast<int>(chosen));
        }
        ShowChosenScheme(page);
    }
    void ShowChosenScheme(const Wnd& page) const {
        // The scheme "Windows" can be chosen but not edited, though it can still be the starting
        // point of a new one.
        EnableWindow(page.GetDlgItem(IDC_SLOOK_EDIT_SCHEME),
                     CompareNoCase(scheme_, u"Windows") != 0 ? TRUE : FALSE);
        // The samples are painted in the scheme's colours, so each change of scheme makes both out
        // of date.
        Repaint(page, IDC_SLOOK_NORMAL_SAMPLE);
        Repaint(page, IDC_SLOOK_NARROW_SAMPLE);
    }
    static void Repaint(const Wnd& page, UINT id) {
        InvalidateRect(page.GetDlgItem(id), nullptr, TRUE);
    }

    void EditScheme(Wnd& page) {
        const ProfileColorScheme scheme = ChosenScheme();
        ColorSchemesDialog dialog(scheme, global_, static_cast<UINT>(blinkInterval_));
        // Pressing OK without changing a colour counts as no edit, so the scheme is not marked for
        // publishing.
        if (dialog.DoModal() != IDOK || dialog.editedScheme.GetValue() == scheme.GetValue()) {
            return;
        }
        const int index = SchemeIndex(*working_, ToU16String(scheme.GetName()));
        ProfileColorScheme edited(scheme.GetName(), dialog.editedScheme.GetValue());
        YReportMessageParams report;
        working_->SetAt(index >= 0 ? index : 0, edited, &report);
        // A scheme edited twice is listed twice. That does no harm: publishing looks the name up
        // in the working copy and puts the same final value both times.
        changedSchemes_.push_back(ToU16String(edited.GetName()));
        SelectScheme(page, ToU16String(edited.GetName()));
    }

    void NewScheme(Wnd& page) {
        NewColorSchemeDialog prompt(&page);
        if (prompt.DoModal() != IDOK) {
            return;
        }
        const std::u16string name = ToU16String(prompt.name);
        // The name is checked before the editor opens, so the user does not pick colours for a
        // name that cannot be used.
        if (working_->Exists(name.c_str())) {
            const std::u16string text = u"'" + name + u"' already exists.";
            MessageBoxW(page.GetSafeHwnd(), text.c_str(),
                        ToU16String(GetLibraryApplicationName()).c_str(), MB_OK);
            return;
        }
        // A new scheme starts with the colours of the one now selected. It joins the working copy
        // only after OK, so cancelling the editor drops the name as well.
        const ProfileColorScheme copy(prompt.name, ChosenScheme().GetValue());
        ColorSchemesDialog dialog(copy, global_, static_cast<UINT>(blinkInterval_));
        if (dialog.DoModal() != IDOK) {
            return;
        }
        YReportMessageParams report;
        if (!working_->Add(ProfileColorScheme(prompt.name, dialog.editedScheme.GetValue()),
                           &report)) {
            MessageBoxW(page.GetSafeHwnd(), report.GetText(),
                        ToU16String(GetLibraryApplicationName()).c_str(), MB_OK | MB_ICONWARNING);
            return;
        }
        // Reached only once the list has accepted the scheme. The combo box needs the entry before
        // SelectScheme can find it.
        changedSchemes_.push_back(name);
        const HWND list = page.GetDlgItem(IDC_SLOOK_SCHEME);
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        SelectScheme(page, name);
    }

    // The font dialog on screen fonts of fixed pitch, starting from `font`.
    static bool ChooseFont(const Wnd& page, YLogFont& font) {
        // The dialog works on a copy, so cancelling leaves the caller's font untouched.
        LOGFONTW chosen = font;
        CHOOSEFONTW record{sizeof(CHOOSEFONTW),
                           page.GetSafeHwnd(),
                           nullptr,
                           &chosen,
                           font.lfPointSize,
                           CF_SCREENFONTS | CF_FIXEDPITCHONLY | CF_INITTOLOGFONTSTRUCT,
                           0,
                           0,
                           0};
        if (ChooseFontW(&record) == FALSE) {
            return false;
        }
        // The assignment covers only the LOGFONTW part of the font; the point size lies outside it
        // and is copied separately.
        static_cast<LOGFONTW&>(font) = chosen;
        font.lfPointSize = record.iPointSize;
        return true;
    }
    void ChooseNormalFont(const Wnd& page) {
        YLogFont chosen = normal_;
        // Picking a font that looks the same as the current one ends here, which leaves the
        // line-drawing box and the encodings undisturbed.
        if (!ChooseFont(page, chosen) || !FontChoiceDiffers(normal_, chosen, kScreenDotsPerInch)) {
            return;
        }
        // Must be read before normal_ is replaced, because the answer describes the fonts in use
        // up to now.
        const bool couldDraw = FontsInUseDrawLines(page, IsChecked(page, IDC_SLOOK_USE_NARROW));
        normal_ = chosen;
        Repaint(page, IDC_SLOOK_NORMAL_SAMPLE);
        if (IsChecked(page, IDC_SLOOK_LINE_DRAWING) || !couldDraw) {
            ApplyLineDrawingRule(page);
        }
        // Comes after normal_ is set, since the face name decides which encodings are offered.
        // True keeps the user's current pick rather than the one last taken.
        RefreshEncodings(page, true);
    }
    void ChooseNarrowFont(const Wnd& page) {
        // Asked before the dialog, which writes straight into narrow_ when the user confirms. The
        // encodings are not refilled, as they depend on the normal font alone.
        const bool couldDraw = FontsInUseDrawLines(page, IsChecked(page, IDC_SLOOK_USE_NARROW));
        if (!ChooseFont(page, narrow_)) {
            return;
        }
        Repaint(page, IDC_SLOOK_NARROW_SAMPLE);
        if (IsChecked(page, IDC_SLOOK_LINE_DRAWING) || !couldDraw) {
            ApplyLineDrawingRule(page);
        }
    }

    bool FontsInUseDrawLines(const Wnd&, bool useNarrow) const {
        return FontsDrawLines(normal_, useNarrow, narrow_);
    }
    // Unchecked when no font in use draws lines; else as the session "Default" has it.
    void ApplyLineDrawingRule(const Wnd& page) const {
        // The session "Default" is looked up only if a font in use can draw lines; otherwise the
        // first test already settles the answer.
        const bool on = FontsInUseDrawLines(page, IsChecked(page, IDC_SLOOK_USE_NARROW)) &&
                        DefaultSessionDrawsLines();
        SendMessageW(page.GetDlgItem(IDC_SLOOK_LINE_DRAWING), BM_SETCHECK,
                     on ? BST_CHECKED : BST_UNCHECKED, 0);
    }

    // Fills the encodings for the normal font, keeping the chosen one (as the list shows it
    // after a font change, as the options hold it when the page is shown).
    void RefreshEncodings(const Wnd& page, bool keepShown) {
        const HWND list = page.GetDlgItem(IDC_SLOOK_ENCODING);
        const LRESULT chosen = SendMessageW(list, CB_GETCURSEL, 0, 0);
        // The shown pick is saved first because refilling replaces the list's entries, and
        // encoding_ then decides both the extra entry and the selection.
        if (keepShown && chosen >= 0) {
            encoding_ = ComboItemText(list, static_cast<int>(chosen));
        }
        const std::vector<std::u16string> entries = EncodingEntries(FaceNameOf(normal_), encoding_);
        FillComboBox(list, entries, encoding_);
    }

    void ShowNarrow(const Wnd& page) const {
        const bool on = IsChecked(page, IDC_SLOOK_USE_NARROW);
        // The narrow font itself is kept while the box is off, so switching it on again brings
        // back the same choice.
        ShowWindow(page.GetDlgItem(IDC_SLOOK_NARROW_SAMPLE), on ? SW_SHOW : SW_HIDE);
        EnableWindow(page.GetDlgItem(IDC_SLOOK_NARROW_FONT), on ? TRUE : FALSE);
    }

    // With the system caret the cursor's colour and blinking are the system's.
    void ApplyCursorEnabling(const Wnd& page) const {
        // Without a global configuration the system caret counts as not in use, which leaves the
        // cursor controls available.
        const bool systemCaret =
            global_ != nullptr && global_->Get(opt::global::UseSystemCaret) != 0;
        EnableWindow(page.GetDlgItem(IDC_SLOOK_USE_CURSOR_COLOR), systemCaret ? FALSE : TRUE);
        EnableWindow(page.GetDlgItem(IDC_SLOOK_BLINKING), systemCaret ? FALSE : TRUE);
        // The colour button needs two conditions: no system caret, and the box for a cursor colour
        // checked.
        EnableWindow(page.GetDlgItem(IDC_SLOOK_CURSOR_COLOR),
                     !systemCaret && IsChecked(page, IDC_SLOOK_USE_CURSOR_COLOR) ? TRUE : FALSE);
    }
    void ChooseCursorColor() {
        if (global_ == nullptr) {
            return;
        }
        // The palette is edited as a copy and discarded on cancel. On OK it goes into the global
        // configuration at once, whereas the cursor colour waits in cursorColor_ for Store.
        CustomColors custom = global_->Get(opt::global::CustomColorSet);
        bool chosen = false;
        const COLORREF color = ChooseColorWithCustomColors(cursorColor_, custom.colors, &chosen);
        if (chosen) {
            cursorColor_ = color;
            global_->Set(opt::global::CustomColorSet, custom);
        }
    }

    // The sample: the control in the scheme's normal background, "FACE Npt" in the font in
    // the scheme's normal colours.
    void DrawSample(const DRAWITEMSTRUCT& item, const YLogFont& font) const {
        // A sample may be painted before the first exchange has made the working copy; default
        // colours stand in then.
        const ColorScheme colors = working_ ? ChosenScheme().GetValue() : ColorScheme();
        FillSolidRect(item.hDC, item.rcItem, colors.background[0]);
        const HFONT handle = CreateFontIndirectW(&font);
        const HGDIOBJ previous = SelectObject(item.hDC, handle);
        TEXTMETRICW metrics{};
        GetTextMetricsW(item.hDC, &metrics);
        const int lineHeight = metrics.tmHeight + metrics.tmExternalLeading;
        // The point size is held in tenths and rounded to whole points: 120 gives 12, and 95 gives
        // (95 + 5) / 10 = 10.
        const std::string points = std::to_string((font.lfPointSize + 5) / 10);
        const std::u16string text =
            FaceNameOf(font) + u" " + std::u16string(points.begin(), points.end()) + u"pt";
        // Centres the line vertically: a 40-pixel control and a 16-pixel line leave 12 pixels
        // above the text.
        const int y = item.rcItem.top + (item.rcItem.bottom - item.rcItem.top - lineHeight) / 2;
        DrawSampleText(item.hDC, colors.foreground[0], colors.background[0], 0, 3, y,
                       metrics.tmAveCharWidth, lineHeight, text.c_str(),
                       static_cast<int>(text.size()));
        // The earlier font goes back into the device context first, because a font must not be
        // deleted while it is still selected.
        SelectObject(item.hDC, previous);
        DeleteObject(handle);
    }

    TerminalConfig& terminal_;
    GlobalConfig* global_;
    int blinkInterval_;
    // normal_ and narrow_ are the fonts as chosen on the page, which may be ahead of the options
    // until Store.
    YLogFont normal_{};
    YLogFont narrow_{};
    std::u16string scheme_;
    std::u16string encoding_;
    COLORREF cursorColor_ = 0;
    // The page's own copy of the schemes, null until the page is first shown. Edits stay in it
    // until Store publishes them.
    std::unique_ptr<ProfileColorSchemeList> working_;
    // Names rather than positions, as adding a scheme to the sorted list can shift the positions.
    std::vector<std::u16string> changedSchemes_;
    HWND sender_ = nullptr;
};

std::unique_ptr<PageCustomControl> MakeAppearance(const PageRecords& records, const CustomRow&) {
    return std::make_unique<AppearanceControl>(records);
}

// These rows are shown and stored by the descriptor base. AppearanceControl reads some of the same
// check boxes directly from their windows to apply its rules.
constexpr PageRowOf<TerminalScope> kSessionAppearanceRows[] = {
    CheckRow(IDC_SLOOK_USE_NARROW, opt::UseNarrowFont),
    CheckRow(IDC_SLOOK_LINE_DRAWING, opt::UseUnicodeLineDrawing),
    ValueListRow(IDC_SLOOK_CURSOR_STYLE, opt::CursorStyle, kCursorStyles),
    CheckRow(IDC_SLOOK_USE_CURSOR_COLOR, opt::UseCursorColor),
    CheckRow(IDC_SLOOK_BLINKING, opt::BlinkingCursor),
};

// One custom row stands for the whole control: it is registered under the scheme list's id but
// also looks after the fonts, the encoding and the cursor colour.
constexpr CustomRow kSessionAppearanceCustomRows[] = {
    CustomRow{IDC_SLOOK_SCHEME, opt::ColorScheme.index, &MakeAppearance},
};

constexpr PageRowGroup kSessionAppearanceGroups[] = {RowsOf<kSessionAppearanceRows>()};

}  // namespace

std::vector<std::u16string> EncodingEntries(const std::u16string& faceName,
                                            const std::u16string& stored) {
    if (!HoldsVt100(faceName)) {
        return {std::begin(kEncodings), std::end(kEncodings)};
    }
    std::vector<std::u16string> entries{u"Default", u"None"};
    // A stored encoding that does not suit a vt100 font is still listed, so the user sees what is
    // set. With "UTF-8" stored the result is Default, None, UTF-8; with "None" stored it is just
    // Default, None.
    if (!stored.empty() && stored != u"Default" && stored != u"None") {
        entries.push_back(stored);
    }
    return entries;
}

// Sizes are compared in rounded points, not raw heights. At 96 dots, heights -14 and -15 both come
// to 11 points and count as the same size.
bool FontChoiceDiffers(const YLogFont& shown, const YLogFont& chosen, int dotsPerInch) {
    return PointsOfHeight(shown.lfHeight, dotsPerInch) !=
               PointsOfHeight(chosen.lfHeight, dotsPerInch) ||
           shown.lfWeight != chosen.lfWeight || shown.lfItalic != chosen.lfItalic ||
           shown.lfCharSet != chosen.lfCharSet || FaceNameOf(shown) != FaceNameOf(chosen);
}

// One capable font is enough, and the narrow font counts only while it is in use.
bool FontsDrawLines(const YLogFont& normal, bool useNarrow, const YLogFont& narrow) {
    return TerminalConfig::IsUnicodeLineDrawValid(normal) ||
           (useNarrow && TerminalConfig::IsUnicodeLineDrawValid(narrow));
}

bool PublishColorSchemes(GlobalConfig& global, const ProfileColorSchemeList& edited,
                         const std::vector<std::u16string>& names, HWND sender) {
    bool saved = false;
    {
        // The lock covers loading, merging and saving as one step, so other holders of it cannot
        // change the schemes in between.
        YLock guard(&GlobalConfigLock());
        ProfileColorSchemeList stored;
        // The saved list is read afresh and only the named schemes are put into it. Schemes saved
        // meanwhile from elsewhere therefore survive, which writing out the page's whole copy
        // would not ensure.
        stored.Load();
        ProfileColorSchemeList& current = global.GetColorSchemes();
        for (const std::u16string& name : names) {
            const int index = SchemeIndex(edited, name);
            // A name that the edited list does not hold is passed over and the rest are still
            // published.
            if (index < 0) {
                continue;
            }
            const ProfileColorScheme scheme = edited.GetAt(index);
            PutScheme(stored, scheme);
            // The same scheme goes into the list in memory, so the running program and the saved
            // list agree on the named schemes.
            PutScheme(current, scheme);
        }
        saved = stored.Save(nullptr, false);
        current.Checkpoint();
    }
    // Posted after the inner block has released the lock, and also when saving failed, because the
    // list in memory has changed either way. Only the return value tells whether the save
    // succeeded.
    PostBroadcastFromWindow(GlobalConfig::GetGlobalConfigChangeMessage(), 0, sender);
    return saved;
}

const PageDescriptor kSessionAppearancePage{.templateId = IDD_SESSION_APPEARANCE,
                                            .rows = kSessionAppearanceGroups,
                                            .customRows = kSessionAppearanceCustomRows,
                                            .parent = &kSessionTerminalPage};
