// A terminal session as the display sees it.
#include "terminal/view/session_display.h"

#include <algorithm>

#include "linkdesk/config/session_config.h"
#include "linkdesk/config/terminal_config.h"
#include "terminal/session/term_session.h"

namespace {

// The configuration, or a default one while the session has none.
const SessionConfig& ConfigOf(TermSession& session) {
    // Made on first use and never deleted, so the reference returned stays valid. It is shared by
    // every session without a configuration, hence const.
    static const SessionConfig* const defaults = new SessionConfig(YUnicodeString(), nullptr);
    const SessionConfig* config = session.GetSessionConfigObject();
    return config != nullptr ? *config : *defaults;
}

}  // namespace

// The constructor is private, so a display can only be made here and starts out in a counted
// pointer.
YUnknownPointer<SessionDisplay> SessionDisplay::Create(TermSession& session) {
    YUnknownPointer<SessionDisplay> display;
    display.Attach(new SessionDisplay(session));
    return display;
}

SessionDisplay::SessionDisplay(TermSession& session) : session_(&session) {}

TermScreen& SessionDisplay::GetScreen() {
    return session_->GetScreen();
}

bool SessionDisplay::HasConnection() {
    // The existence of a stream is enough here, whatever its state; IsConnected asks the session
    // instead.
    return session_->GetStream().Get() != nullptr;
}

bool SessionDisplay::IsConnected() {
    return session_->IsConnected();
}

void SessionDisplay::SetInputPaused(bool paused) {
    session_->SetInputPaused(paused);
}

bool SessionDisplay::GetCursorBlink() {
    // Blink and style are kept in the session's own cursor, not in this object, so a value set
    // here is the session's from then on.
    return session_->Window().Cursor().GetBlink();
}

void SessionDisplay::SetCursorBlink(bool on) {
    session_->Window().Cursor().SetBlink(on);
}

int SessionDisplay::GetCursorStyle() {
    return session_->Window().Cursor().GetStyle();
}

void SessionDisplay::SetCursorStyle(int style) {
    session_->Window().Cursor().SetStyle(style);
}

void SessionDisplay::GetPalette(DisplayPalette& palette) {
    // Asked for each run the display draws: the entries are copied at once.
    static_assert(std::tuple_size_v<DisplayPalette> == SessionPalette::kSize);
    const auto colors = session_->Window().GetPaletteColors();
    // The copy has no bounds check of its own; the static_assert above ties the two sizes
    // together.
    std::copy(colors.begin(), colors.end(), palette.begin());
}

void SessionDisplay::GetDisplayOptions(DisplaySessionOptions& options) {
    // All the options below come from this one object, so a session without a configuration gets a
    // full set of defaults, never a mixture.
    const SessionConfig& config = ConfigOf(*session_.Get());
    options.rows = config.Get(opt::Rows);
    options.columns = config.Get(opt::Cols);
    options.resizeMode = config.Get(opt::ResizeMode);
    options.scrollToBottomOnOutput = config.Get(opt::ScrollToBottomOnOutput);
    options.useCursorColor = config.Get(opt::UseCursorColor);
    options.cursorColor = static_cast<COLORREF>(config.Get(opt::CursorColor));
    options.blinkingCursor = config.Get(opt::BlinkingCursor);
    options.cursorStyle = config.Get(opt::CursorStyle);
    options.copyTranslatesLineDrawing = config.Get(opt::CopyTranslatesAnsiLineDrawingCharacters);
    options.shiftForcesLocalMouse = config.GetShiftForcesLocalMouse();
}

YUnicodeString SessionDisplay::GetColorSchemeName() {
    // Without a configuration this is the scheme name of the default one.
    return ConfigOf(*session_.Get()).Get(opt::ColorScheme);
}

std::shared_ptr<const UserFontMap> SessionDisplay::LoadUserFontMap() {
    const SessionConfig& config = ConfigOf(*session_.Get());
    const YUnicodeString path = config.Get(opt::UserFontMap);
    if (path.IsEmpty()) {
        // No path means no map, so the caller must be ready for null.
        return nullptr;
    }
    // The stored path may need expanding, so it is never loaded as it stands.
    return TerminalConfig::LoadUserFontMap(config.ExpandPath(path));
}

void SessionDisplay::SaveCurrentSize(int rows, int columns) {
    SessionConfig* config = session_->GetSessionConfigObject();
    // Writing does not go through ConfigOf: a size stored in the shared defaults would turn up in
    // every other session without a configuration. With none, the size is simply not saved.
    if (config != nullptr) {
        config->Set(opt::Rows, rows);
        config->Set(opt::Cols, columns);
    }
}

YUnicodeString SessionDisplay::GetWindowTitle() {
    const std::u16string title = session_->Window().GetWindowTitle();
    return ToYUnicodeString(title);
}

YUnicodeString SessionDisplay::GetButtonBarName() {
    return ConfigOf(*session_.Get()).Get(opt::UserButtonBarName);
}

platform::BYTE SessionDisplay::GetTabStatusFlag() {
    // The flag is only ever reported as 0 or 1, although SetTabStatusFlag takes any nonzero value
    // as set; writing 5 and reading back gives 1.
    return session_->Window().HasNewOutput() ? 1 : 0;
}

void SessionDisplay::SetTabStatusFlag(platform::BYTE value) {
    session_->Window().SetNewOutput(value != 0);
}

bool SessionDisplay::IsLocked() {
    return session_->Window().IsLocked();
}

int SessionDisplay::GetWordStart(int row, int column) {
    return session_->Window().FindWordStart(row, column);
}

int SessionDisplay::GetWordEnd(int row, int column) {
    return session_->Window().FindWordEnd(row, column);
}

void SessionDisplay::SendRaw(const char* bytes, std::size_t length) {
    ITermSession& face = *session_.Get();
    // The session takes an int, so the length must fit one.
    face.SendBytesDirect(bytes, static_cast<int>(length));
}

int SessionDisplay::GetMouseTrackingMode() {
    TermEmulator* emulator = session_->GetEmulator();
    // The emulator may be null, so it is tested first. A disconnected session reports 0 even if
    // its emulator still holds a mode, so a mode set by the host does not outlast the connection.
    return emulator != nullptr && session_->IsConnected() ? emulator->GetMouseTrackingMode() : 0;
}
