// A session's settings in the window.
#include "terminal/document/window_settings.h"

#include <algorithm>

#include "foundation/strings.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/options/printer_selection.h"
#include "platform/framework/resources.h"
#include "platform/text.h"
#include "terminal/document/term_doc.h"
#include "terminal/frame/terminal_frame_registration.h"
#include "terminal/session/connection/term_stream.h"
#include "terminal/view/view_fonts.h"

namespace {

// The fewest rows a window shows.
constexpr int kMinimumRows = 5;
// The frame's shortcut tables: without and with "CUA Copy Paste".
constexpr platform::UINT kStandardAccelerators = 128;
constexpr platform::UINT kCuaAccelerators = 131;

// With force, any setting counts as changed and its mark is not read; otherwise the option's
// modified mark decides. Callers that have already tested force pass false to ask for the mark
// alone.
template <class Key>
bool Changed(const SessionConfig& config, Key key, bool force) {
    return force || config.Option(key).IsModified();
}

// The screen takes no more than the terminal settings allow (a session file is outside
// input: a huge size must not make every tab allocate a huge screen), and at least
// kMinimumRows rows.
void ClampTerminalSize(int& rows, int& columns) {
    // Both values are changed in place; 2 rows become 5, for example.
    rows = std::clamp(rows, kMinimumRows, TerminalConfig::kMaxRows);
    columns = std::clamp(columns, TerminalConfig::kMinCols, TerminalConfig::kMaxCols);
}

// Zero is a valid size. A negative value would become 0 here, so SetTerminalSize, where negative
// means "keep the present size", has to deal with it before calling this.
int ClampScrollback(int lines) {
    return std::clamp(lines, 0, TerminalConfig::kMaxScrollback);
}

// Copies by length, so the result does not rely on a terminating zero and stays valid after the
// converted string is gone.
std::string Narrow(const YUnicodeString& text) {
    const YString narrow(text);
    return std::string(static_cast<const char*>(narrow), narrow.GetLength());
}

}  // namespace

// Hands each setting to the part of the window or session that uses it. With force the steps
// guarded by Changed run regardless of the marks; without it, the modified marks decide. Steps
// that affect the layout set relayout, so that the views get one resize-mode update near the end.
// The result is that flag, not success or failure.
bool WindowSettings::ApplySessionSettings(TermSession& session, SessionConfig& config, bool force,
                                          bool geometryFromConfig) {
    bool relayout = false;
    // A session may have no stream, and then only this step is skipped.
    if (const YUnknownPointer<TermStream> stream = session.GetStream(); stream.IsValid()) {
        stream->OnSettingsChanged();
    }
    if (Changed(config, opt::DisableResize, force)) {
        // A window that may not be resized offers no maximise box.
        document_.window_->SetMaximizeBox(!config.GetResolved(opt::DisableResize));
    }
    document_.window_->SetAlwaysOnTop(config.Get(opt::AlwaysOnTop));
    if (Changed(config, opt::MinimizeToTray, force)) {
        document_.window_->UpdateTrayMode();
    }
    if ((Changed(config, opt::UseTitleBar, force) || Changed(config, opt::TitleBar, force)) &&
        session.IsConnected()) {
        const std::u16string label = config.Get(opt::UseTitleBar)
                                         ? document_.titles_.FormatTitle(config, u"", u"")
                                         : document_.titles_.MakeTabLabel(session, u"");
        session.Window().SetTitle(label, true, false);
        // The tab and the frame take the title back from the session's window instead of using the
        // label directly, because the window may keep another title, such as one the user has
        // given.
        document_.windowTabs_.SetTabText(session, session.Window().GetTitle());
        document_.titles_.SetWindowTitle(session.Window().GetWindowTitle());
    }
    if (Changed(config, opt::Emulation, force)) {
        if (TermEmulator* emulator = session.GetEmulator()) {
            emulator->SelectEmulation(Narrow(config.Get(opt::Emulation)));
        }
    }
    const bool colorChanged = Changed(config, opt::AnsiColor, force) ||
                              Changed(config, opt::ColorSchemeOverridesAnsiColor, force);
    // Changed is true whenever force is, so the first half holds for any forced call. Without
    // force, a modified emulation alone does not set the colour mode again; one of the two colour
    // options must be modified.
    if ((force && Changed(config, opt::Emulation, force)) || colorChanged) {
        session.GetScreen().SetColorMode(config.Get(opt::AnsiColor),
                                         config.Get(opt::ColorSchemeOverridesAnsiColor));
        relayout = true;
    }
    if (Changed(config, opt::ScrollToClear, force)) {
        session.GetScreen().SetScrollToClear(config.Get(opt::ScrollToClear));
    }
    bool fontChanged = force || Changed(config, opt::NormalFont, false) ||
                       Changed(config, opt::NarrowFont, false) ||
                       Changed(config, opt::UseNarrowFont, false) ||
                       Changed(config, opt::ResizeMode, false) ||
                       Changed(config, opt::OutputTransformerName, false);
    if (fontChanged) {
        UpdateViews(TermDoc::kUpdateFont, 0);
        relayout = true;
    }
    if (force || Changed(config, opt::OutputTransformerName, false)) {
        session.SetTransformerByName(config.Get(opt::OutputTransformerName));
        fontChanged = true;
    }
    // Has to follow the transformer step, because the check sets the font's code page on whichever
    // transformer the session has by then.
    if (fontChanged) {
        CheckFontCharset(session, config, config.Get(opt::NormalFont));
    }
    // The placement saved for the session, or its fixed position.
    if (force && (GetGlobalConfig()->Get(opt::global::SaveSessionWindowState) != 0 ||
                  config.Get(opt::UsePosition))) {
        document_.window_->SetWindowPlacementFromConfig(config.Get(opt::UsePosition));
    }
    // The geometry all tabs share.
    const int configRows = config.Get(opt::Rows);
    const int configColumns = config.Get(opt::Cols);
    TermScreen& screen = session.GetScreen();
    const bool sameSize = configRows == screen.GetRows() && configColumns == screen.GetColumns();
    // A screen that differs from the settings is reason enough, even with nothing modified. If the
    // settings say 24 by 80, the screen is 30 by 100 and geometryFromConfig is false, 30 by 100 is
    // passed on again together with the configured scrollback.
    if (force || !sameSize || Changed(config, opt::ResizeMode, false) ||
        Changed(config, opt::Scrollback, false) || Changed(config, opt::UseNarrowFont, false)) {
        int rows = geometryFromConfig ? configRows : screen.GetRows();
        int columns = geometryFromConfig ? configColumns : screen.GetColumns();
        // In a maximised window with resize mode 0 the screen's present size wins, even when the
        // caller asked for the size in the settings.
        if (document_.window_->IsMaximized() && config.Get(opt::ResizeMode) == 0) {
            rows = screen.GetRows();
            columns = screen.GetColumns();
        }
        // This reaches the sessions of all tabs, not only the one whose settings are being
        // applied.
        SetTerminalSize(rows, columns, config.Get(opt::Scrollback));
        relayout = true;
    }
    if (Changed(config, opt::ColorScheme, force)) {
        UpdateViews(TermDoc::kUpdateColorScheme, 0, ToU16String(config.Get(opt::ColorScheme)));
    }
    // The key map of the emulation, and of the file of a "Custom" one.
    const bool custom = config.Get(opt::Emulation).CompareNoCase(u"Custom") == 0;
    // A changed key map file alone causes a reload only when the emulation is "Custom", in any mix
    // of upper and lower case.
    if (force || Changed(config, opt::Emulation, false) ||
        (custom && Changed(config, opt::KeymapFilename, false))) {
        session.Keymaps().LoadKeymap(config.Get(opt::Emulation), config.Get(opt::KeymapFilename),
                                     session.GetHost());
    }
    {
        const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
        // A null session config leaves the choice to the global settings. Neither this nor the
        // button map is guarded by Changed, so a session whose settings are unmodified still
        // brings its own printer and button bar with it.
        SelectConfiguredPrinter(global.Get(),
                                config.Get(opt::UseGlobalPrintSettings) ? nullptr : &config);
    }
    document_.window_->SelectButtonMap(ToU16String(config.Get(opt::UserButtonBarName)));
    // Sent after the font, colour and size steps, so the views lay themselves out once with all of
    // them in place.
    if (relayout) {
        UpdateViews(TermDoc::kUpdateResizeMode, config.Get(opt::ResizeMode));
    }
    if ((force || Changed(config, opt::UseWordDelimiterChars, false) ||
         Changed(config, opt::WordDelimiterChars, false)) &&
        config.Get(opt::UseWordDelimiterChars)) {
        session.Window().SetWordDelimiters(ToU16String(config.Get(opt::WordDelimiterChars)));
    }
    return relayout;
}

// Gives all tabs the same size, limited to the allowed range, and does nothing without a session.
// The values also go into the opening config, where ResizeToWindowGeometry finds them. A negative
// scrollback keeps the first tab's capacity for all tabs and leaves the stored one alone.
void WindowSettings::SetTerminalSize(int rows, int columns, int scrollback) {
    if (document_.GetSessionCount() == 0) {
        return;
    }
    ClampTerminalSize(rows, columns);
    // Null when there is no opening config or it is of another type; the open sessions are resized
    // all the same.
    auto* opening = dynamic_cast<SessionConfig*>(document_.openingConfig_.Get());
    if (scrollback < 0) {
        scrollback = document_.SessionOf(0).GetScreen().GetScrollbackCapacity();
    } else {
        scrollback = ClampScrollback(scrollback);
        if (opening != nullptr) {
            opening->Set(opt::Scrollback, scrollback);
        }
    }
    // A maximised window's size is not stored, so the opening config keeps the size of the normal
    // window.
    if (opening != nullptr && !document_.window_->IsMaximized()) {
        opening->GetTerminalConfig().SetRowsCols(rows, columns);
    }
    const bool fullScreen = document_.window_->IsFullScreen();
    for (int i = 0; i < document_.GetSessionCount(); ++i) {
        TermSession& session = document_.SessionOf(i);
        session.Resize(rows, columns, scrollback, session.IsConnected() && !fullScreen);
    }
}

// Brings one session to the size its window uses. That is the opening config's size or, in a
// maximised window, the size of the first other tab, since SetTerminalSize does not store a
// maximised size. If the session is the only tab, the config's size stands; without an opening
// config nothing happens.
void WindowSettings::ResizeToWindowGeometry(TermSession& session) {
    auto* opening = dynamic_cast<SessionConfig*>(document_.openingConfig_.Get());
    if (opening == nullptr) {
        return;
    }
    int rows = opening->Get(opt::Rows);
    int columns = opening->Get(opt::Cols);
    if (document_.window_->IsMaximized()) {
        for (int i = 0; i < document_.GetSessionCount(); ++i) {
            if (&document_.SessionOf(i) != &session) {
                rows = document_.SessionOf(i).GetScreen().GetRows();
                columns = document_.SessionOf(i).GetScreen().GetColumns();
                break;
            }
        }
    }
    // The config's size need not have come through SetTerminalSize, so it is limited here as well.
    ClampTerminalSize(rows, columns);
    session.Resize(rows, columns, ClampScrollback(opening->Get(opt::Scrollback)),
                   session.IsConnected());
}

// Compares with the first tab only: if that already has the width, neither the mode nor the views
// are touched.
void WindowSettings::SetColumns(int columns) {
    if (document_.GetSessionCount() == 0 ||
        document_.SessionOf(0).GetScreen().GetColumns() == columns) {
        return;
    }
    // Set before the font update, so that a view asking IsColumnMode132 while it handles the
    // update gets the new mode. Any width other than 132 clears it.
    columnMode132_ = columns == 132;
    UpdateViews(TermDoc::kUpdateFont, 0);
    // The font of the new width (the narrow one in 132 columns with "Use Narrow Font").
    TermSession& first = document_.SessionOf(0);
    if (SessionConfig* config = first.GetSessionConfigObject()) {
        const bool narrow = columnMode132_ && config->Get(opt::UseNarrowFont);
        CheckFontCharset(first, *config, config->Get(narrow ? opt::NarrowFont : opt::NormalFont));
        UpdateViews(TermDoc::kUpdateResizeMode, config->Get(opt::ResizeMode));
    }
    // Only the active session's screen is switched here; the views learn the width from the last
    // update.
    if (TermSession* active = document_.GetActiveSession()) {
        active->GetScreen().SetColumnMode(columns);
    }
    UpdateViews(TermDoc::kUpdateColumns, columns);
}

// UpdateAllViews passes on just the kind, so the value and name are stored first for the views to
// fetch with GetViewUpdate. The next update overwrites them, so a view has to read them while it
// handles this one.
void WindowSettings::UpdateViews(int kind, int value, const std::u16string& name) {
    viewUpdateKind_ = kind;
    viewUpdateValue_ = value;
    viewUpdateName_ = name;
    document_.UpdateAllViews(nullptr, kind);
}

// Reading does not use the update up, so several views can each fetch the same one.
int WindowSettings::GetViewUpdate(int& value, std::u16string& name) {
    value = viewUpdateValue_;
    name = viewUpdateName_;
    return viewUpdateKind_;
}

bool WindowSettings::ResizeTerminal(int rows, int columns) {
    if (document_.GetSessionCount() == 0) {
        return false;
    }
    // The -1 asks SetTerminalSize to keep the scrollback, so only rows and columns change.
    SetTerminalSize(rows, columns, -1);
    return true;
}

// Applies what is marked as modified and keeps the screen's present size. False means either that
// the session has no config or that nothing called for a new layout.
bool WindowSettings::ApplySessionSettings(TermSession& session) {
    SessionConfig* config = session.GetSessionConfigObject();
    return config != nullptr && ApplySessionSettings(session, *config, false, false);
}

void WindowSettings::ReloadDefaultAccelerator() {
    UpdateDefaultAccelerator();
}

// Builds the shortcuts for the active session's config: the frame's table for the chosen kind
// first, then the window's custom ones.
void WindowSettings::UpdateDefaultAccelerator() {
    SessionConfig* config = document_.GetActiveSessionConfig();
    if (config == nullptr) {
        return;
    }
    const int kind = config->Get(opt::CuaCopyPaste) ? 1 : 0;
    TerminalConfig& terminal = config->GetTerminalConfig();
    // Both tests are needed. The kind belongs to the document and the mark to the config, so a
    // config that has not been marked yet causes a rebuild even when the kind is the same.
    if (kind == document_.acceleratorKind_ && terminal.AcceleratorsBuilt()) {
        return;
    }
    std::vector<platform::ACCEL> entries;
    RegisterTerminalFrameResources();
    // If the table is not found, the list holds just the custom shortcuts.
    if (const platform::AcceleratorTable* table = platform::FindAcceleratorTable(
            nullptr, kind != 0 ? kCuaAccelerators : kStandardAccelerators)) {
        entries.assign(table->entries, table->entries + table->count);
    }
    for (const platform::ACCEL& custom : document_.window_->GetCustomAccelerators()) {
        entries.push_back(custom);
    }
    document_.window_->SetAccelerators(entries);
    // The kind and the mark are recorded after the window has the new table, so the early return
    // above matches what is in use.
    document_.acceleratorKind_ = kind;
    terminal.SetAcceleratorsBuilt(true);
}

// Sets the code page of the font's charset on the session's transformer. A charset that gives code
// page 0 falls back to the system's ANSI code page. If the transformer refuses, a warning names
// the font and the transformer, and the font is left as chosen.
void WindowSettings::CheckFontCharset(TermSession& session, SessionConfig& config,
                                      const platform::LOGFONTW& font) {
    platform::UINT codePage = CodePageOfCharset(font.lfCharSet);
    if (codePage == 0) {
        codePage = platform::GetACP();
    }
    if (session.GetTransformer().SetCodePage(codePage)) {
        return;
    }
    // The face name need not end with a zero: it is read within its field.
    const char16_t* face = font.lfFaceName;
    const std::u16string faceName(face, std::find(face, face + platform::LF_FACESIZE, u'\0'));
    YReportMessageParams warning(TermDoc::kFontCharsetReport);
    // The name is passed as a pointer into a local string, which has to live until Report has
    // returned.
    warning.AddInsert(faceName.c_str());
    warning.AddInsert(static_cast<const char16_t*>(config.Get(opt::OutputTransformerName)));
    document_.services_->Report(warning);
}

void WindowSettings::SetColumns80() {
    SetColumns(80);
}

void WindowSettings::SetColumns132() {
    SetColumns(132);
}

// Tells the mode SetColumns last set. SetTerminalSize does not touch it, so a window resized to
// 132 columns that way does not count.
bool WindowSettings::IsColumnMode132() {
    return columnMode132_;
}

int WindowSettings::GetAcceleratorKind() const {
    return document_.acceleratorKind_;
}

// Clears the kind alone; the value and name keep their old contents, so a caller of GetViewUpdate
// has to look at the kind first.
void WindowSettings::ForgetViewUpdate() {
    viewUpdateKind_ = TermDoc::kUpdateNone;
}
