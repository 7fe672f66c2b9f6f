// What the terminal display asks of its neighbours: the shown session (its screen, cursor
// settings, palette, connection state and terminal options), the global options, the
// program's command line, and the colour-scheme record.
//
// All calls come on the user-interface thread of the window that shows the session.
#pragma once

#include <array>
#include <cstddef>
#include <memory>

#include "foundation/strings.h"
#include "platform/types.h"
#include "platform/unknown.h"
#include "terminal/emulation/display/term_surface.h"
#include "terminal/emulation/display/word_bounds.h"

class SessionViewState;
class TermScreen;

// A colour scheme as the display uses it (the configuration's ColorScheme record, which
// the program copies into it; its own name keeps the two apart in one program): four flag
// bytes, then eight foreground and eight background colours,
// each indexed by the cell attribute bits bold (1), underline (2) and blink (4): 0 normal,
// 1 bold, 2 underline, 3 bold underline, 4 blink, 5 blink bold, 6 blink underline, 7 blink
// bold underline. Stored as these 68 bytes, little-endian.
struct TermColorScheme {
    static constexpr int kColorCount = 8;

    platform::BYTE advanced = 0;
    platform::BYTE overstrikeBold = 1;
    platform::BYTE showUnderline = 1;
    platform::BYTE enableBlink = 1;
    COLORREF foreground[kColorCount] = {MakeColor(192, 192, 192), MakeColor(255, 255, 255),
                                        MakeColor(192, 192, 192), MakeColor(255, 255, 255),
                                        MakeColor(192, 192, 192), MakeColor(255, 255, 255),
                                        MakeColor(192, 192, 192), MakeColor(255, 255, 255)};
    COLORREF background[kColorCount] = {};

    bool operator==(const TermColorScheme&) const = default;
};
static_assert(sizeof(TermColorScheme) == 68, "the stored colour-scheme record is 68 bytes");

// Cursor styles ("Cursor Style").
constexpr int TERM_CURSOR_BLOCK = 0;
constexpr int TERM_CURSOR_SHORT_BLOCK = 1;
constexpr int TERM_CURSOR_UNDERLINE = 2;
constexpr int TERM_CURSOR_VERTICAL_BAR = 3;
constexpr int TERM_CURSOR_WIDE_VERTICAL_BAR = 4;

// Resize modes ("Resize Mode").
constexpr int TERM_RESIZE_SYNC_VIEW = 0;   // the window size decides rows and columns
constexpr int TERM_RESIZE_SCALE_FONT = 1;  // the font is chosen to fit rows and columns
constexpr int TERM_RESIZE_RETAIN = 2;      // size and font stay; rows that do not fit hide

// A user font map: the UTF-16 character that each byte value draws as.
using UserFontMap = std::array<char16_t, 256>;

// The session's 256 colours (16 base colours, the 6x6x6 cube and the grey ramp).
using DisplayPalette = std::array<COLORREF, 256>;

// The terminal options of the shown session that the display reads, filled in one call
// where they are needed (the colour mode is the screen's own).
struct DisplaySessionOptions {
    int rows = 24;                           // "Rows"
    int columns = 80;                        // "Cols"
    int resizeMode = TERM_RESIZE_SYNC_VIEW;  // "Resize Mode"
    bool scrollToBottomOnOutput = true;      // "Scroll To Bottom On Output"
    bool useCursorColor = false;             // "Use Cursor Color"
    COLORREF cursorColor = 0;                // "Cursor Color"
    bool blinkingCursor = true;              // "Blinking Cursor"
    int cursorStyle = TERM_CURSOR_BLOCK;     // "Cursor Style"

    // --- selection, copy, mouse and URLs ---
    bool copyTranslatesLineDrawing = false;  // "Copy Translates ANSI Line Drawing Characters"
    bool shiftForcesLocalMouse = false;      // "Shift Forces Local Mouse Operations"
};

// The shown session, held by the display through a counted reference. Its word classes
// (IWordBounds: the first and last column of the run of cells around a column whose bytes
// share one character class) are what the selection extends a word selection to.
class IDisplaySession : public platform::IUnknown, public IWordBounds {
public:
    // The session's screen; it lives as long as the session.
    virtual TermScreen& GetScreen() = 0;
    // What the display keeps of the session while its tab is hidden; as long-lived.
    virtual SessionViewState& GetViewState() = 0;

    // True while the session holds a connection object; IsConnected while it is connected.
    virtual bool HasConnection() = 0;
    virtual bool IsConnected() = 0;

    // While paused the session takes no received data into the interpreter.
    virtual void SetInputPaused(bool paused) = 0;

    // The cursor settings that the session keeps for the display.
    virtual bool GetCursorBlink() = 0;
    virtual void SetCursorBlink(bool on) = 0;
    virtual int GetCursorStyle() = 0;
    virtual void SetCursorStyle(int style) = 0;

    // The colours of the palette, copied: the display takes them once per drawing pass.
    virtual void GetPalette(DisplayPalette& palette) = 0;

    // The terminal options (see DisplaySessionOptions).
    virtual void GetDisplayOptions(DisplaySessionOptions& options) = 0;
    // "Color Scheme": the name of the session's colour scheme.
    virtual YUnicodeString GetColorSchemeName() = 0;
    // The table loaded from the file named by "User Font Map", or null when the session has
    // none (or the file could not be read). Loading reads the file: the display asks once
    // per session and option change, never per paint.
    virtual std::shared_ptr<const UserFontMap> LoadUserFontMap() = 0;
    // Writes the current rows and columns of a maximised window into the configuration.
    virtual void SaveCurrentSize(int rows, int columns) = 0;

    // The caption for the frame.
    virtual YUnicodeString GetWindowTitle() = 0;
    // The name of the session's user button bar.
    virtual YUnicodeString GetButtonBarName() = 0;
    // The new-output mark of the session's tab.
    virtual platform::BYTE GetTabStatusFlag() = 0;
    virtual void SetTabStatusFlag(platform::BYTE value) = 0;

    // --- selection, copy, mouse and URLs ---

    // The user has locked the session: no mouse report is sent.
    virtual bool IsLocked() = 0;
    // Writes bytes to the connection as they are (mouse reports).
    virtual void SendRaw(const char* bytes, std::size_t length) = 0;
    // The host's mouse-reporting mode: 0, 9, 1000, 1001-1003; 0 without a connection.
    virtual int GetMouseTrackingMode() = 0;

protected:
    ~IDisplaySession() = default;
};

// The global options the display reads, at the moment it needs them.
class IDisplayOptions {
public:
    virtual ~IDisplayOptions() = default;

    // "Use System Caret".
    virtual bool GetUseSystemCaret() = 0;
    // "Focus Does Not Affect Blink".
    virtual bool GetFocusDoesNotAffectBlink() = 0;
    // A copy of the named scheme of "Color Schemes", or of "Monochrome" when none has
    // that name.
    virtual TermColorScheme FindColorScheme(const YUnicodeString& name) = 0;

    // --- selection, copy, mouse and URLs ---

    virtual bool GetCopyOnSelect() = 0;          // "Copy On Select"
    virtual bool GetPasteOnMiddleButton() = 0;   // "Paste On Middle Button"
    virtual bool GetPasteOnRightButton() = 0;    // "Paste On Right Button"
    virtual bool GetRightClickPopupShown() = 0;  // "Right Click Popup Shown"
};

// What the display asks of the program's command line.
class IDisplayCommandLine {
public:
    virtual ~IDisplayCommandLine() = default;

    // The maximum column count (132 to 1024), the line capacity of every screen.
    virtual int GetMaxCols() = 0;
    // The scheme named with /COLOR_SCHEME, which overrides every session's; empty when none.
    virtual YUnicodeString GetColorSchemeName() = 0;

    // --- selection, copy, mouse and URLs ---

    // /NOSELECT: mouse selection is disabled.
    virtual bool IsNoSelect() = 0;
};

// --- selection, copy, mouse and URLs ---

// The application's browser opener. The text is host-written: the opener checks its
// scheme and hands it to the platform's launcher as one argument, never through a shell.
class IUrlOpener {
public:
    virtual ~IUrlOpener() = default;

    // True when the browser was started.
    virtual bool OpenUrlInBrowser(const YUnicodeString& url) = 0;
};
