// Test stand-ins for the terminal display: a recording ITermView with fixed metrics and a
// cell canvas, and fakes of the display's session, options and command line.
//
// The recording view maps every text and fill call back to cells, so that tests assert on
// glyphs and colours rather than pixels. Its canvas is a grid of slots 8 pixels wide and
// 16 high whose column 0 starts at the left margin: slot (column k, row r) covers
// x = 3 + 8k .. 3 + 8k + 7 and y = 16r .. 16r + 15 (a double-width cell covers two slots).
// Invalidated rectangles accumulate; UpdateWindow paints them through the attached
// handler's Paint with the clip box, and drawing on a paint context is clipped to it.
// ScrollWindow moves canvas slots and invalidates what it uncovers.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/counted_object.h"
#include "terminal/emulation/display/display_services.h"
#include "terminal/emulation/display/term_view.h"
#include "terminal/emulation/screen/term_screen.h"

class TermEventHandler;

// One slot of the canvas.
struct CanvasCell {
    char16_t glyph = u' ';
    COLORREF foreground = 0;
    COLORREF background = 0;
    int flags = 0;       // TERM_TEXT_... of the run that drew it
    bool wide = false;   // drawn with DrawTextRunW
    bool drawn = false;  // some call has drawn or filled it since the last ClearCanvas
};

// The answers a frame gives while the view is sized.
struct FrameStates {
    bool resizeToTerminal = false;
    bool placing = false;
    bool zoomed = false;
    bool zoomedAtSysCommand = false;
    bool shownMinimized = false;
    bool resizing = false;
};

class RecordingView : public ITermView {
public:
    static constexpr int kCellWidth = 8;
    static constexpr int kCellHeight = 16;
    static constexpr int kLeftMargin = 3;

    // A canvas of columns x rows slots; the client size starts as its pixel size.
    explicit RecordingView(int columns = 80, int rows = 24);
    ~RecordingView() override;

    // The handler whose Paint UpdateWindow calls (may be null: then nothing is painted).
    void SetHandler(TermEventHandler* handler) { handler_ = handler; }

    // --- The canvas -----------------------------------------------------------------------

    const CanvasCell& Cell(int column, int row) const;
    // The glyphs of a canvas row as UTF-8 (each wide glyph encoded), trailing blanks kept.
    std::string RowText(int row) const;
    // Forgets everything drawn (every slot blank, not drawn).
    void ClearCanvas();
    int CanvasColumns() const { return columns_; }
    int CanvasRows() const { return rows_; }

    // --- Metrics (settable to model another font, or none) -----------------------------------

    int cellWidths[4] = {kCellWidth, 2 * kCellWidth, 2 * kCellWidth, 2 * kCellWidth};
    int lineHeight = kCellHeight;
    int leftMargin = kLeftMargin;
    // The client area: what a null rectangle invalidates or scrolls.
    int clientWidth;
    int clientHeight;

    // --- Recorded state ---------------------------------------------------------------------

    // One line per call that is not a text run, e.g. "InvalidateRect 3,0,643,16",
    // "ScrollWindow 0,-16", "UpdateWindow", "SetVerticalScrollPos -5".
    std::vector<std::string> calls;
    // One line per text run: "run <slot row> <slot column> <count> <text as UTF-8>".
    std::vector<std::string> runs;
    // The calls that start with the prefix.
    std::vector<std::string> Matching(const std::string& prefix) const;
    // Forgets the recorded calls and runs.
    void ClearLog();

    // Rectangles invalidated and not yet painted.
    std::vector<TermRect> invalid;
    // Every Paint: its clip box.
    std::vector<TermRect> paints;

    struct Caret {
        bool created = false;
        bool visible = false;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    } caret;

    bool autoScrollTimer = false;
    bool blinkTimer = false;
    int verticalScrollPos = 0;
    int horizontalScrollPos = 0;
    int verticalRangeUpdates = 0;
    int horizontalRangeUpdates = 0;
    // The status text; statusIdle while the frame shows its idle text.
    std::u16string statusText;
    bool statusIdle = true;
    std::string clipboard;
    bool captured = false;
    int selectedFont = -1;
    int openContexts = 0;

    // --- Scriptable answers -------------------------------------------------------------------

    bool focusedAndConnected = true;
    // CheckButtonChord: whether the other button comes.
    bool chord = false;
    std::set<int> keysDown;
    FrameStates frame;
    int maxClientWidth = 1024;
    int maxClientHeight = 768;
    // ResizeTerminal: called when set; its answer is the view's (true when unset).
    std::function<bool(int rows, int columns)> onResizeTerminal;

    // --- ITermView ----------------------------------------------------------------------------

    TermDC CreateClientDC() override;
    void ReleaseClientDC(TermDC dc) override;
    void SelectTermFont(TermDC dc, int index) override;
    void RestoreFont(TermDC dc) override;
    void DrawTextRunA(TermDC dc, COLORREF fg, COLORREF bg, int flags, int x, int y, int cellWidth,
                      int cellHeight, const char* text, int count) override;
    void DrawTextRunW(TermDC dc, COLORREF fg, COLORREF bg, int flags, int x, int y, int cellWidth,
                      int cellHeight, const char16_t* text, int count) override;
    void FillSolidRect(TermDC dc, const TermRect& rect, COLORREF color) override;
    int GetLineHeight() override { return lineHeight; }
    int GetFontMetric(int index) override;
    void CreateCaret(int width, int height) override;
    void DestroyCaret() override;
    void SetCaretPos(int x, int y) override;
    void ShowCaret() override;
    void HideCaret() override;
    bool IsFocusedAndConnected() override { return focusedAndConnected; }
    void SetStatusText(const char16_t* text) override;
    YUnicodeString GetStatusText() override;
    void CopyTextA(std::string_view text) override;
    void StartAutoScrollTimer() override;
    void StopAutoScrollTimer() override;
    void StartBlinkTimer() override;
    void StopBlinkTimer() override;
    void InvalidateRect(const TermRect* rect) override;
    void UpdateWindow() override;
    void ScrollWindow(int dx, int dy, const TermRect* rect, const TermRect* clip) override;
    void SetVerticalScrollPos(int position) override;
    void UpdateVerticalScrollBar() override;
    void UpdateHorizontalScrollBar() override;
    void SetHorizontalScrollPos(int position) override;
    bool GetSimpleClipBox(TermDC dc, TermRect& rect) override;
    bool CheckButtonChord(platform::UINT& flags, int x, int y, bool right) override;
    void SetCapture() override;
    void ReleaseCapture() override;
    void Paste(IDisplaySession* session, std::u16string_view prefix) override;
    void TrackContextMenu(int x, int y) override;
    void ShowRightClickPopupDialog() override;
    bool IsKeyDown(int virtualKey) override { return keysDown.count(virtualKey) != 0; }
    bool IsFrameResizeToTerminal() override { return frame.resizeToTerminal; }
    bool IsFramePlacing() override { return frame.placing; }
    bool IsFrameZoomed() override { return frame.zoomed; }
    bool WasFrameZoomedAtSysCommand() override { return frame.zoomedAtSysCommand; }
    bool WasFrameShownMinimized() override { return frame.shownMinimized; }
    bool IsFrameResizing() override { return frame.resizing; }
    void ResizeFrameToTerminal(int width, int height, int flag) override;
    void FitFontToSize(int width, int height) override;
    void GetAvailableTerminalSize(int& width, int& height) override;
    void RecreateFontsFromDocument() override;
    void UpdateFrameIcon() override;
    void SelectButtonMap(const YUnicodeString& name) override;
    bool ResizeTerminal(int rows, int columns) override;
    void SetFrameTitle(const YUnicodeString& text) override;
    void FlashFrame() override;

private:
    struct Context;

    // The slots whose top-left pixel lies in an area (empty: first > last).
    struct SlotRange {
        int firstColumn = 0;
        int lastColumn = -1;
        int firstRow = 0;
        int lastRow = -1;
    };

    CanvasCell& MutableCell(int column, int row);
    SlotRange SlotsOf(const TermRect& area) const;
    TermRect ClientRect() const { return {0, 0, clientWidth, clientHeight}; }
    // Runs fn on every slot whose top-left pixel lies in the rectangle and in the clip.
    template <class Fn>
    void ForSlots(const TermRect& rect, const Context* context, Fn fn);
    void DrawRun(TermDC dc, COLORREF fg, COLORREF bg, int flags, int x, int y, int cellWidth,
                 int cellHeight, const char16_t* text, int count, bool wide);
    void Log(std::string line) { calls.push_back(std::move(line)); }

    int columns_;
    int rows_;
    std::vector<CanvasCell> canvas_;
    TermEventHandler* handler_ = nullptr;
    std::vector<std::unique_ptr<Context>> contexts_;
};

// --- Fakes of the display's services ------------------------------------------------------

struct FakeDisplaySessionSettings {
    int rows = 24;
    int columns = 80;
    int lineCapacity = 132;
    int scrollback = 100;
    bool colorArrays = true;
    bool schemeOverrides = false;
};

// A counted session that owns a screen; make it with Create.
class FakeDisplaySession final : public YUnknown<IDisplaySession> {
public:
    static YUnknownPointer<FakeDisplaySession> Create(
        const FakeDisplaySessionSettings& settings = {});

    // The palette colour that the fake gives an index: distinct for every index.
    static COLORREF DefaultPalette(int index) { return 0x00A00000u | COLORREF(index & 0xFF); }

    TermScreen& GetScreen() override { return screen_; }
    bool HasConnection() override { return hasConnection; }
    bool IsConnected() override { return connected; }
    void SetInputPaused(bool paused) override;
    bool IsInputPaused() override { return inputPaused; }
    bool GetCursorBlink() override { return cursorBlink; }
    void SetCursorBlink(bool on) override { cursorBlink = on; }
    int GetCursorStyle() override { return cursorStyle; }
    void SetCursorStyle(int style) override { cursorStyle = style; }
    COLORREF GetPaletteColor(int index) override;
    void GetDisplayOptions(DisplaySessionOptions& out) override { out = options; }
    YUnicodeString GetColorSchemeName() override { return colorSchemeName; }
    std::shared_ptr<const UserFontMap> LoadUserFontMap() override;
    void SaveCurrentSize(int rows, int columns) override;
    YUnicodeString GetWindowTitle() override { return windowTitle; }
    YUnicodeString GetButtonBarName() override { return buttonBarName; }
    platform::BYTE GetTabStatusFlag() override { return tabStatusFlag; }
    void SetTabStatusFlag(platform::BYTE value) override { tabStatusFlag = value; }
    bool IsLocked() override { return locked; }
    // Words are runs of letters, digits and '_', or of spaces; any other byte stands alone.
    int GetWordStart(int row, int column) override;
    int GetWordEnd(int row, int column) override;
    void SendRaw(const char* bytes, std::size_t length) override { sent.append(bytes, length); }
    int GetMouseTrackingMode() override { return mouseTrackingMode; }

    // Settable state.
    DisplaySessionOptions options;
    bool hasConnection = true;
    bool connected = true;
    bool inputPaused = false;
    bool cursorBlink = true;
    int cursorStyle = 0;
    std::vector<COLORREF> palette;
    YUnicodeString colorSchemeName;
    std::shared_ptr<const UserFontMap> userFontMap;
    YUnicodeString windowTitle;
    YUnicodeString buttonBarName;
    platform::BYTE tabStatusFlag = 0;
    bool locked = false;
    int mouseTrackingMode = 0;

    // Recorded: pause changes ("pause", "resume"), saved sizes ("30x100"), font-map loads.
    std::vector<std::string> events;
    std::string sent;
    int fontMapLoads = 0;

private:
    explicit FakeDisplaySession(const FakeDisplaySessionSettings& settings);

    TermScreen screen_;
};

class FakeDisplayOptions : public IDisplayOptions {
public:
    bool GetUseSystemCaret() override { return useSystemCaret; }
    bool GetFocusDoesNotAffectBlink() override { return focusDoesNotAffectBlink; }
    // The scheme of that name (case-insensitive), else the "Monochrome" entry, else the
    // default record.
    ColorScheme FindColorScheme(const YUnicodeString& name) override;
    bool GetCopyOnSelect() override { return copyOnSelect; }
    bool GetPasteOnMiddleButton() override { return pasteOnMiddleButton; }
    bool GetPasteOnRightButton() override { return pasteOnRightButton; }
    bool GetRightClickPopupShown() override { return rightClickPopupShown; }

    bool useSystemCaret = false;
    bool focusDoesNotAffectBlink = false;
    bool copyOnSelect = false;
    bool pasteOnMiddleButton = false;
    bool pasteOnRightButton = false;
    bool rightClickPopupShown = true;
    std::vector<std::pair<YUnicodeString, ColorScheme>> schemes;
};

class FakeDisplayCommandLine : public IDisplayCommandLine {
public:
    int GetMaxCols() override { return maxCols; }
    YUnicodeString GetColorSchemeName() override { return colorScheme; }
    bool IsNoSelect() override { return noSelect; }

    int maxCols = 132;
    YUnicodeString colorScheme;
    bool noSelect = false;
};
