// A session's settings applied to the window that shows it: its title, emulation, colours,
// encoding, fonts, key map, printer, user button bar and the geometry all tabs of the
// window share.
#include <algorithm>

#include "foundation/strings.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/options/printer_selection.h"
#include "platform/framework/resources.h"
#include "platform/text.h"
#include "terminal/document/term_doc.h"
#include "terminal/document/term_doc_tab.h"
#include "terminal/frame/terminal_frame_registration.h"
#include "terminal/session/connection/term_stream.h"
#include "terminal/view/view_fonts.h"

namespace {

// The fewest rows a window shows.
constexpr int kMinimumRows = 5;
// The frame's shortcut tables: without and with "CUA Copy Paste".
constexpr platform::UINT kStandardAccelerators = 128;
constexpr platform::UINT kCuaAccelerators = 131;

// With force the option counts as changed without being looked at, which lets one set of tests
// serve both a full application and an update of modified options.
template <class Key>
bool Changed(const SessionConfig& config, Key key, bool force) {
    return force || config.Option(key).IsModified();
}

// The screen takes no more than the terminal settings allow (a session file is outside
// input: a huge size must not make every tab allocate a huge screen), and at least
// kMinimumRows rows.
void ClampTerminalSize(int& rows, int& columns) {
    // A request for 2 rows becomes 5; a value within the limits passes unchanged.
    rows = std::clamp(rows, kMinimumRows, TerminalConfig::kMaxRows);
    columns = std::clamp(columns, TerminalConfig::kMinCols, TerminalConfig::kMaxCols);
}

int ClampScrollback(int lines) {
    return std::clamp(lines, 0, TerminalConfig::kMaxScrollback);
}

// The length is passed along with the pointer, so the copy does not depend on a terminating zero.
std::string Narrow(const YUnicodeString& text) {
    const YString narrow(text);
    return std::string(static_cast<const char*>(narrow), narrow.GetLength());
}

}  // namespace

// With force, options count as changed whether modified or not. With geometryFromConfig, rows and
// columns come from the configuration instead of the session's screen. The result is true when
// colours, fonts or geometry were applied again, in which case the views have also been told to
// lay themselves out anew.
bool TermDoc::ApplySessionSettings(TermSession& session, SessionConfig& config, bool force,
                                   bool geometryFromConfig) {
    bool relayout = false;
    if (const YUnknownPointer<TermStream> stream = session.GetStream(); stream.IsValid()) {
        stream->OnSettingsChanged();
    }
    if (Changed(config, opt::DisableResize, force)) {
        // A window that may not be resized offers no maximise box.
        window_->SetMaximizeBox(!config.GetResolved(opt::DisableResize));
    }
    window_->SetAlwaysOnTop(config.Get(opt::AlwaysOnTop));
    if (Changed(config, opt::MinimizeToTray, force)) {
        window_->UpdateTrayMode();
    }
    // The title is made only for a connected session. The session gets the label first, and the
    // tab and window then read their texts back from it, so all three agree.
    if ((Changed(config, opt::UseTitleBar, force) || Changed(config, opt::TitleBar, force)) &&
        session.IsConnected()) {
        const std::u16string label = config.Get(opt::UseTitleBar)
                                         ? titles_.FormatTitle(config, u"", u"")
                                         : titles_.MakeTabLabel(session, u"");
        session.Window().SetTitle(label, true, false);
        SetTabText(session, session.Window().GetTitle());
        titles_.SetWindowTitle(session.Window().GetWindowTitle());
    }
    if (Changed(config, opt::Emulation, force)) {
        if (TermEmulator* emulator = session.GetEmulator()) {
            emulator->SelectEmulation(Narrow(config.Get(opt::Emulation)));
        }
    }
    const bool colorChanged = Changed(config, opt::AnsiColor, force) ||
                              Changed(config, opt::ColorSchemeOverridesAnsiColor, force);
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
        UpdateViews(kUpdateFont, 0);
        relayout = true;
    }
    // The transformer has to be replaced before the character set check below, because
    // CheckFontCharset sets the font's code page on whichever transformer the session has at that
    // moment.
    if (force || Changed(config, opt::OutputTransformerName, false)) {
        session.SetTransformerByName(config.Get(opt::OutputTransformerName));
        fontChanged = true;
    }
    if (fontChanged) {
        CheckFontCharset(session, config, config.Get(opt::NormalFont));
    }
    // The placement saved for the session, or its fixed position.
    if (force && (GetGlobalConfig()->Get(opt::global::SaveSessionWindowState) != 0 ||
                  config.Get(opt::UsePosition))) {
        window_->SetWindowPlacementFromConfig(config.Get(opt::UsePosition));
    }
    // The geometry all tabs share.
    const int configRows = config.Get(opt::Rows);
    const int configColumns = config.Get(opt::Cols);
    TermScreen& screen = session.GetScreen();
    // A difference in size alone is enough to enter the block, even with geometryFromConfig off.
    // With 24 by 80 configured and a screen of 40 by 120, the block then runs with 40 by 120: the
    // screen keeps its size, and what is applied is the configured scrollback.
    const bool sameSize = configRows == screen.GetRows() && configColumns == screen.GetColumns();
    if (force || !sameSize || Changed(config, opt::ResizeMode, false) ||
        Changed(config, opt::Scrollback, false) || Changed(config, opt::UseNarrowFont, false)) {
        int rows = geometryFromConfig ? configRows : screen.GetRows();
        int columns = geometryFromConfig ? configColumns : screen.GetColumns();
        // In a maximised window with resize mode 0 the current screen size wins even over
        // geometryFromConfig.
        if (window_->IsMaximized() && config.Get(opt::ResizeMode) == 0) {
            rows = screen.GetRows();
            columns = screen.GetColumns();
        }
        SetTerminalSize(rows, columns, config.Get(opt::Scrollback));
        relayout = true;
    }
    if (Changed(config, opt::ColorScheme, force)) {
        UpdateViews(kUpdateColorScheme, 0, ToU16String(config.Get(opt::ColorScheme)));
    }
    // The key map of the emulation, and of the file of a "Custom" one.
    const bool custom = config.Get(opt::Emulation).CompareNoCase(u"Custom") == 0;
    // The key map file matters only to the "Custom" emulation, so a changed file name alone does
    // not reload the map for another emulation.
    if (force || Changed(config, opt::Emulation, false) ||
        (custom && Changed(config, opt::KeymapFilename, false))) {
        session.Keymaps().LoadKeymap(config.Get(opt::Emulation), config.Get(opt::KeymapFilename),
                                     session.GetHost());
    }
    {
        const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
        // A null session configuration stands for the global printer, the same convention
        // OnPrintSetup uses.
        SelectConfiguredPrinter(global.Get(),
                                config.Get(opt::UseGlobalPrintSettings) ? nullptr : &config);
    }
    window_->SelectButtonMap(ToU16String(config.Get(opt::UserButtonBarName)));
    // The layout message goes out once, after colours, font and size are all settled, rather than
    // after each of them.
    if (relayout) {
        UpdateViews(kUpdateResizeMode, config.Get(opt::ResizeMode));
    }
    if ((force || Changed(config, opt::UseWordDelimiterChars, false) ||
         Changed(config, opt::WordDelimiterChars, false)) &&
        config.Get(opt::UseWordDelimiterChars)) {
        session.Window().SetWordDelimiters(ToU16String(config.Get(opt::WordDelimiterChars)));
    }
    return relayout;
}

// Gives all tabs of the window the same size and scrollback. A negative scrollback means "keep":
// the capacity of the first tab is used for all and the opening configuration's scrollback is left
// alone. Zero or more is clamped and also stored there.
void TermDoc::SetTerminalSize(int rows, int columns, int scrollback) {
    if (GetSessionCount() == 0) {
        return;
    }
    ClampTerminalSize(rows, columns);
    // The cast gives null when there is no opening configuration or it is of another type. The
    // tabs are still resized then, but nothing is recorded.
    auto* opening = dynamic_cast<SessionConfig*>(openingConfig_.Get());
    if (scrollback < 0) {
        scrollback = SessionOf(0).GetScreen().GetScrollbackCapacity();
    } else {
        scrollback = ClampScrollback(scrollback);
        if (opening != nullptr) {
            opening->Set(opt::Scrollback, scrollback);
        }
    }
    // A maximised window's size is not recorded, so the opening configuration keeps the rows and
    // columns of the normal window. ResizeToWindowGeometry has to allow for that.
    if (opening != nullptr && !window_->IsMaximized()) {
        opening->GetTerminalConfig().SetRowsCols(rows, columns);
    }
    const bool fullScreen = window_->IsFullScreen();
    for (int i = 0; i < GetSessionCount(); ++i) {
        TermSession& session = SessionOf(i);
        session.Resize(rows, columns, scrollback, session.IsConnected() && !fullScreen);
    }
}

// Brings one session to the size the window's other tabs have. The opening configuration normally
// holds that size, but not while the window is maximised, so it is then read from the first other
// tab. With 24 by 80 stored and a maximised neighbour of 60 by 200, the session asks for 60 by
// 200. When it is the only tab, the stored size is used.
void TermDoc::ResizeToWindowGeometry(TermSession& session) {
    auto* opening = dynamic_cast<SessionConfig*>(openingConfig_.Get());
    if (opening == nullptr) {
        return;
    }
    int rows = opening->Get(opt::Rows);
    int columns = opening->Get(opt::Cols);
    if (window_->IsMaximized()) {
        for (int i = 0; i < GetSessionCount(); ++i) {
            // The session may already be among the tabs, as it is when AdoptSession calls, and its
            // own old size must not be taken for the window's.
            if (&SessionOf(i) != &session) {
                rows = SessionOf(i).GetScreen().GetRows();
                columns = SessionOf(i).GetScreen().GetColumns();
                break;
            }
        }
    }
    ClampTerminalSize(rows, columns);
    session.Resize(rows, columns, ClampScrollback(opening->Get(opt::Scrollback)),
                   session.IsConnected());
}

// The first tab's width stands for the whole window, as the tabs share their geometry; if it
// already matches, nothing is sent to the views.
void TermDoc::SetColumns(int columns) {
    if (GetSessionCount() == 0 || SessionOf(0).GetScreen().GetColumns() == columns) {
        return;
    }
    // The flag is set before the font update goes out, so that views handling it find the new mode
    // in place.
    columnMode132_ = columns == 132;
    UpdateViews(kUpdateFont, 0);
    // The font of the new width (the narrow one in 132 columns with "Use Narrow Font").
    TermSession& first = SessionOf(0);
    if (SessionConfig* config = first.GetSessionConfigObject()) {
        // At 132 columns with "Use Narrow Font" the narrow font's character set is checked; at 80,
        // or with the option off, the normal font's.
        const bool narrow = columnMode132_ && config->Get(opt::UseNarrowFont);
        CheckFontCharset(first, *config, config->Get(narrow ? opt::NarrowFont : opt::NormalFont));
        UpdateViews(kUpdateResizeMode, config->Get(opt::ResizeMode));
    }
    if (TermSession* active = GetActiveSession()) {
        active->GetScreen().SetColumnMode(columns);
    }
    UpdateViews(kUpdateColumns, columns);
}

// UpdateAllViews passes on only the kind, so the value and name are left in members for the views
// to fetch with GetViewUpdate. They must be fetched during the call, since the next UpdateViews
// overwrites them: SetColumns alone can send three in a row.
void TermDoc::UpdateViews(int kind, int value, const std::u16string& name) {
    viewUpdateKind_ = kind;
    viewUpdateValue_ = value;
    viewUpdateName_ = name;
    UpdateAllViews(nullptr, kind);
}

int TermDoc::GetViewUpdate(int& value, std::u16string& name) {
    value = viewUpdateValue_;
    name = viewUpdateName_;
    return viewUpdateKind_;
}

bool TermDoc::ResizeTerminal(int rows, int columns) {
    if (GetSessionCount() == 0) {
        return false;
    }
    // The -1 keeps the present scrollback. The result says only that there was a session to
    // resize; the size itself may have been clamped.
    SetTerminalSize(rows, columns, -1);
    return true;
}

// Applies only the modified options and keeps the screen's own size. False can mean either no
// configuration or no new layout.
bool TermDoc::ApplySessionSettings(TermSession& session) {
    SessionConfig* config = session.GetSessionConfigObject();
    return config != nullptr && ApplySessionSettings(session, *config, false, false);
}

void TermDoc::ReloadDefaultAccelerator() {
    UpdateDefaultAccelerator();
}

// Joins the built-in shortcuts for the active session's copy and paste style with the window's
// custom ones and installs them as one table.
void TermDoc::UpdateDefaultAccelerator() {
    SessionConfig* config = GetActiveSessionConfig();
    if (config == nullptr) {
        return;
    }
    const int kind = config->Get(opt::CuaCopyPaste) ? 1 : 0;
    TerminalConfig& terminal = config->GetTerminalConfig();
    // Both tests are needed: the kind changes when a tab with the other style becomes active,
    // while a cleared flag asks for a rebuild although the kind is the same.
    if (kind == acceleratorKind_ && terminal.AcceleratorsBuilt()) {
        return;
    }
    std::vector<platform::ACCEL> entries;
    RegisterTerminalFrameResources();
    if (const platform::AcceleratorTable* table = platform::FindAcceleratorTable(
            nullptr, kind != 0 ? kCuaAccelerators : kStandardAccelerators)) {
        entries.assign(table->entries, table->entries + table->count);
    }
    for (const platform::ACCEL& custom : window_->GetCustomAccelerators()) {
        entries.push_back(custom);
    }
    window_->SetAccelerators(entries);
    acceleratorKind_ = kind;
    terminal.SetAcceleratorsBuilt(true);
}

// Matches the session's transformer to the character set of the font. The warning, which names the
// font and the transformer, appears only when the transformer refuses the code page.
void TermDoc::CheckFontCharset(TermSession& session, SessionConfig& config,
                               const platform::LOGFONTW& font) {
    platform::UINT codePage = CodePageOfCharset(font.lfCharSet);
    // Zero means the character set has no code page of its own, so the system's ANSI code page is
    // tried.
    if (codePage == 0) {
        codePage = platform::GetACP();
    }
    if (session.GetTransformer().SetCodePage(codePage)) {
        return;
    }
    // The face name need not end with a zero: it is read within its field.
    const char16_t* face = font.lfFaceName;
    const std::u16string faceName(face, std::find(face, face + platform::LF_FACESIZE, u'\0'));
    YReportMessageParams warning(kFontCharsetReport);
    warning.AddInsert(faceName.c_str());
    warning.AddInsert(static_cast<const char16_t*>(config.Get(opt::OutputTransformerName)));
    services_->Report(warning);
}

bool TermDoc::GetActiveKeymap(std::u16string& name, std::u16string& file) {
    TermSession* session = GetActiveSession();
    SessionConfig* config = session != nullptr ? session->GetSessionConfigObject() : nullptr;
    // Without a session the configuration is null too, so the first test also protects the use of
    // session in the second.
    if (config == nullptr || session->Window().IsLocked()) {
        return false;
    }
    name = ToU16String(config->Get(opt::KeymapName));
    // The file is filled in, with its path expanded, only for the "Custom" key map; for others it
    // is returned empty.
    file = name == u"Custom" ? ToU16String(config->ExpandPath(config->Get(opt::KeymapFilename)))
                             : std::u16string();
    return true;
}

// Loads the file as a "Custom" map into the active session only; the configuration's key map
// options are not changed.
void TermDoc::LoadActiveCustomKeymap(const std::u16string& file) {
    if (TermSession* session = GetActiveSession()) {
        session->Keymaps().LoadKeymap(YUnicodeString(u"Custom"), ToYUnicodeString(file),
                                      session->GetHost());
    }
}

IPublicKeyAssistant* TermDoc::GetPublicKeyAssistant() {
    // The connection keeps its assistant while the session holds the connection.
    TermSession* session = GetActiveSession();
    if (session == nullptr || session->GetConnectionState() == 1) {
        return nullptr;
    }
    const YUnknownPointer<TermStream> stream = session->GetStream();
    return stream.IsValid() ? stream->GetPublicKeyAssistant() : nullptr;
}

bool TermDoc::RunButtonFunction(int code, const std::u16string& text) {
    TermSession* session = GetActiveSession();
    // A locked session takes no input from the button bar, so the function is refused before it
    // reaches the key handler.
    if (session == nullptr || session->Window().IsLocked()) {
        return false;
    }
    return session->Send().Keys().ExecuteKeyFunction(code, text, false);
}

void TermDoc::SetActiveButtonBarName(const std::u16string& name) {
    if (SessionConfig* config = GetActiveSessionConfig()) {
        // Only the option is written here. The bar itself is switched by SelectButtonMap when the
        // session's settings are applied.
        config->Set(opt::UserButtonBarName, ToYUnicodeString(name));
    }
}
