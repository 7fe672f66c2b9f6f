// The recording view and the fakes of the display's services.
#include "terminal/emulation/display/testing/recording_view.h"

#include <algorithm>

#include "platform/format.h"
#include "platform/text.h"
#include "terminal/emulation/display/term_event_handler.h"

namespace {

// Stands in for the display's window and session in tests, keeping the effects of calls in plain
// fields, text logs and a grid of slots. Drawing calls pass through ForSlots, which clips for
// paint contexts and maps pixels to slots, while invalidated and scrolled-in areas wait in invalid
// until UpdateWindow hands their bounding box to the handler's Paint. Caret, timer, capture and
// status calls update state that a test can inspect, and many requests to the frame are only
// logged. The fake session supplies a screen, options and a palette built from one settings
// object, and notes calls that change or misuse it in events.
std::string RectText(const TermRect& rect) {
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
           std::to_string(rect.right) + "," + std::to_string(rect.bottom);
}

// The result may be inverted when the inputs do not overlap; ForSlots relies on SlotsOf to reject
// that, and ScrollWindow checks it with IsEmpty.
TermRect Intersect(const TermRect& a, const TermRect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

std::string Utf8(const YUnicodeString& text) {
    return platform::FromUtf16(std::u16string_view(text, std::size_t(text.GetLength())),
                               platform::CP_UTF8);
}

}  // namespace

// A device context: a plain client context, or the context of a Paint with its clip box.
struct RecordingView::Context {
    // Decides whether clip applies at all; UpdateWindow sets it after creating the context, so
    // contexts from CreateClientDC start unclipped.
    bool paint = false;
    TermRect clip;
    bool simpleClip = true;
    int font = 0;
    int savedFont = -1;
};

// Requests below 1 become 1 in both directions. A 10 x 4 view gets 40 slots and a client area of 3
// + 80 = 83 by 64 pixels.
RecordingView::RecordingView(int columns, int rows)
    : columns_(std::max(columns, 1)),
      rows_(std::max(rows, 1)),
      canvas_(std::size_t(columns_) * std::size_t(rows_)) {
    clientWidth = kLeftMargin + columns_ * kCellWidth;
    clientHeight = rows_ * kCellHeight;
}

RecordingView::~RecordingView() = default;

const CanvasCell& RecordingView::Cell(int column, int row) const {
    static const CanvasCell outside;
    // Out-of-range positions yield the shared blank cell instead of indexing the vector.
    if (column < 0 || column >= columns_ || row < 0 || row >= rows_)
        return outside;
    return canvas_[std::size_t(row) * std::size_t(columns_) + std::size_t(column)];
}

// Callers must stay within the canvas; ForSlots and ScrollWindow do so by looping over a range
// from SlotsOf.
CanvasCell& RecordingView::MutableCell(int column, int row) {
    return canvas_[std::size_t(row) * std::size_t(columns_) + std::size_t(column)];
}

// Reads through Cell, so a row off the canvas gives a string of columns_ spaces rather than an
// error.
std::string RecordingView::RowText(int row) const {
    std::string text;
    for (int column = 0; column < columns_; ++column) {
        const char16_t glyph = Cell(column, row).glyph;
        text += platform::FromUtf16(std::u16string_view(&glyph, 1), platform::CP_UTF8);
    }
    return text;
}

void RecordingView::ClearCanvas() {
    std::fill(canvas_.begin(), canvas_.end(), CanvasCell());
}

std::vector<std::string> RecordingView::Matching(const std::string& prefix) const {
    std::vector<std::string> result;
    // A call shorter than the prefix does not match, and an empty prefix matches all calls.
    // "InvalidateRect" finds both the "all" form and the entries with coordinates. Entries keep
    // the order in which they were made.
    for (const std::string& call : calls)
        if (call.compare(0, prefix.size(), prefix) == 0)
            result.push_back(call);
    return result;
}

// Clears the two text logs only; the canvas, the pending rectangles, the paints and the counters
// keep their values.
void RecordingView::ClearLog() {
    calls.clear();
    runs.clear();
}

RecordingView::SlotRange RecordingView::SlotsOf(const TermRect& area) const {
    // A slot belongs to the area when its top-left pixel does.
    SlotRange slots;
    // The default range has its last indexes below its first ones, so loops over it do nothing.
    if (area.IsEmpty())
        return slots;
    slots.firstColumn =
        std::max(0, FloorDivide(area.left - leftMargin + kCellWidth - 1, kCellWidth));
    slots.lastColumn = std::min(columns_ - 1, FloorDivide(area.right - 1 - leftMargin, kCellWidth));
    // Rows follow the same rule without a margin: y from 0 to 32 gives rows 0 to (32 - 1) / 16 =
    // 1, while y from 1 to 32 gives only row 1, because row 0 starts above the area.
    slots.firstRow = std::max(0, FloorDivide(area.top + kCellHeight - 1, kCellHeight));
    slots.lastRow = std::min(rows_ - 1, FloorDivide(area.bottom - 1, kCellHeight));
    return slots;
}

template <class Fn>
void RecordingView::ForSlots(const TermRect& rect, const Context* context, Fn fn) {
    TermRect area = rect;
    // Clipping happens in pixels before the conversion to slots, so a slot whose top-left pixel
    // lies outside the clip is left alone even if the clip covers part of it.
    if (context != nullptr && context->paint)
        area = Intersect(area, context->clip);
    const SlotRange slots = SlotsOf(area);
    for (int row = slots.firstRow; row <= slots.lastRow; ++row)
        for (int column = slots.firstColumn; column <= slots.lastColumn; ++column)
            fn(MutableCell(column, row));
}

TermDC RecordingView::CreateClientDC() {
    // The Context is heap-allocated and owned by contexts_, and its address serves as the handle.
    // Growth of the vector moves the owning pointers but not the contexts, so handles already
    // given out stay valid.
    contexts_.push_back(std::make_unique<Context>());
    ++openContexts;
    return reinterpret_cast<TermDC>(contexts_.back().get());
}

void RecordingView::ReleaseClientDC(TermDC dc) {
    auto* context = reinterpret_cast<Context*>(dc);
    // Finds the context by address and frees it, which ends the life of the handle.
    std::erase_if(contexts_,
                  [context](const std::unique_ptr<Context>& c) { return c.get() == context; });
    --openContexts;
}

void RecordingView::SelectTermFont(TermDC dc, int index) {
    auto* context = reinterpret_cast<Context*>(dc);
    // The save is one level deep: selecting 1 and then 2 on a new context leaves 1 as the saved
    // font, and RestoreFont returns to 1, not 0.
    context->savedFont = context->font;
    context->font = index;
    selectedFont = index;
}

void RecordingView::RestoreFont(TermDC dc) {
    auto* context = reinterpret_cast<Context*>(dc);
    // With nothing saved the current font stays, so a second RestoreFont in a row changes nothing
    // on the context.
    if (context->savedFont >= 0)
        context->font = context->savedFont;
    context->savedFont = -1;
    selectedFont = context->font;
}

void RecordingView::DrawRun(TermDC dc, COLORREF fg, COLORREF bg, int flags, int x, int y,
                            int cellWidth, int cellHeight, const char16_t* text, int count,
                            bool wide) {
    const auto* context = reinterpret_cast<const Context*>(dc);
    const int slotRow = FloorDivide(y, kCellHeight);
    const int slotColumn = FloorDivide(x - leftMargin, kCellWidth);
    // Logged before clipping and with the full text, so a run partly or wholly outside the clip
    // still counts as drawn in runs.
    runs.push_back(
        "run " + std::to_string(slotRow) + " " + std::to_string(slotColumn) + " " +
        std::to_string(count) + " " +
        platform::FromUtf16(std::u16string_view(text, std::size_t(count)), platform::CP_UTF8));
    const int slotsPerCell = std::max(1, cellWidth / kCellWidth);
    for (int i = 0; i < count; ++i) {
        const TermRect cell{x + i * cellWidth, y, x + (i + 1) * cellWidth, y + cellHeight};
        int slot = 0;
        // The slot counter runs on across slot rows. For a cell 16 pixels wide and 32 high it goes
        // 0, 1 in the upper row and 2, 3 in the lower; modulo 2 this puts the glyph in the left
        // slot of both rows.
        ForSlots(cell, context, [&](CanvasCell& c) {
            // The glyph stands in the cell's first slot; the others show its background.
            c.glyph = slot++ % slotsPerCell == 0 ? text[i] : u' ';
            c.foreground = fg;
            c.background = bg;
            c.flags = flags;
            c.wide = wide;
            c.drawn = true;
        });
    }
}

void RecordingView::DrawTextRunA(TermDC dc, COLORREF fg, COLORREF bg, int flags, int x, int y,
                                 int cellWidth, int cellHeight, const char* text, int count) {
    // Bytes are shown as the Latin-1 characters of their values.
    std::u16string wide(std::size_t(std::max(count, 0)), u' ');
    for (int i = 0; i < count; ++i)
        wide[std::size_t(i)] = char16_t(static_cast<unsigned char>(text[i]));
    // The text reaches DrawRun in UTF-16 either way; the last argument is what lets a test tell
    // byte runs from wide runs in the canvas cells.
    DrawRun(dc, fg, bg, flags, x, y, cellWidth, cellHeight, wide.data(), count, false);
}

void RecordingView::DrawTextRunW(TermDC dc, COLORREF fg, COLORREF bg, int flags, int x, int y,
                                 int cellWidth, int cellHeight, const char16_t* text, int count) {
    DrawRun(dc, fg, bg, flags, x, y, cellWidth, cellHeight, text, count, true);
}

void RecordingView::FillSolidRect(TermDC dc, const TermRect& rect, COLORREF color) {
    Log("FillSolidRect " + RectText(rect) + " " + std::to_string(color));
    ForSlots(rect, reinterpret_cast<const Context*>(dc), [&](CanvasCell& c) {
        // A fill wipes the slot back to its defaults before colouring it, so text drawn there
        // earlier does not survive in RowText.
        c = CanvasCell();
        c.background = color;
        c.drawn = true;
    });
}

int RecordingView::GetFontMetric(int index) {
    if (index >= 0 && index < 4)
        return cellWidths[index];
    if (index == TERM_METRIC_LINE_HEIGHT)
        return lineHeight;
    if (index == TERM_METRIC_LEFT_MARGIN)
        return leftMargin;
    return 0;
}

void RecordingView::CreateCaret(int width, int height) {
    Log("CreateCaret " + std::to_string(width) + "x" + std::to_string(height));
    caret.created = true;
    // A new caret starts hidden and needs ShowCaret. Its position is left as it was, so
    // SetCaretPos may come before or after creation.
    caret.visible = false;
    caret.width = width;
    caret.height = height;
}

void RecordingView::DestroyCaret() {
    Log("DestroyCaret");
    // Resets position and size along with the created flag, so a later ShowCaret has no effect
    // until the caret is created again.
    caret = Caret();
}

void RecordingView::SetCaretPos(int x, int y) {
    caret.x = x;
    caret.y = y;
}

void RecordingView::ShowCaret() {
    // Showing is a plain flag and not a count: one ShowCaret undoes any number of HideCaret calls.
    caret.visible = caret.created;
}

void RecordingView::HideCaret() {
    caret.visible = false;
}

void RecordingView::SetStatusText(const char16_t* text) {
    // Null means idle, while an empty string is a real, empty message. GetStatusText returns empty
    // text for both, so only statusIdle separates them.
    statusIdle = text == nullptr;
    statusText = text == nullptr ? std::u16string() : std::u16string(text);
}

YUnicodeString RecordingView::GetStatusText() {
    return YUnicodeString(statusText.c_str(), int(statusText.size()));
}

void RecordingView::CopyTextA(std::string_view text) {
    Log("CopyTextA");
    clipboard.assign(text);
}

void RecordingView::StartAutoScrollTimer() {
    autoScrollTimer = true;
}
void RecordingView::StopAutoScrollTimer() {
    autoScrollTimer = false;
}

void RecordingView::StartBlinkTimer() {
    // Only a change of state is logged, so repeated starts leave a single entry; StopBlinkTimer
    // works the same way.
    if (!blinkTimer)
        Log("StartBlinkTimer");
    blinkTimer = true;
}

void RecordingView::StopBlinkTimer() {
    if (blinkTimer)
        Log("StopBlinkTimer");
    blinkTimer = false;
}

void RecordingView::InvalidateRect(const TermRect* rect) {
    // Null stands for the whole client area as it is now, so a test that changes clientWidth or
    // clientHeight also changes what gets queued.
    const TermRect area = rect != nullptr ? *rect : ClientRect();
    Log(rect != nullptr ? "InvalidateRect " + RectText(area) : "InvalidateRect all");
    if (!area.IsEmpty())
        invalid.push_back(area);
}

void RecordingView::UpdateWindow() {
    Log("UpdateWindow");
    if (invalid.empty() || handler_ == nullptr) {
        invalid.clear();
        return;
    }
    // Grows one box around all pending rectangles. {0,0,10,10} and {0,20,10,30} give {0,0,10,30},
    // which neither equals, so the clip is reported as not simple; adding {0,0,10,30} itself would
    // make it simple.
    TermRect box = invalid.front();
    for (const TermRect& rect : invalid) {
        box.left = std::min(box.left, rect.left);
        box.top = std::min(box.top, rect.top);
        box.right = std::max(box.right, rect.right);
        box.bottom = std::max(box.bottom, rect.bottom);
    }
    // One rectangle holding all the others is a simple region.
    const bool simple = std::any_of(invalid.begin(), invalid.end(),
                                    [&box](const TermRect& rect) { return rect == box; });
    // Must come before Paint: anything the handler invalidates while painting is then kept for the
    // next call instead of being wiped.
    invalid.clear();
    TermDC dc = CreateClientDC();
    auto* context = reinterpret_cast<Context*>(dc);
    context->paint = true;
    context->clip = box;
    context->simpleClip = simple;
    paints.push_back(box);
    handler_->Paint(dc);
    // The context lives only for the duration of Paint, so the handler must not keep the handle.
    ReleaseClientDC(dc);
}

void RecordingView::ScrollWindow(int dx, int dy, const TermRect* rect, const TermRect* clip) {
    Log("ScrollWindow " + std::to_string(dx) + "," + std::to_string(dy) +
        (rect != nullptr ? " " + RectText(*rect) : std::string()));
    TermRect area = rect != nullptr ? Intersect(*rect, ClientRect()) : ClientRect();
    // The clip narrows both the slots moved and the strips invalidated, but it does not appear in
    // the log entry.
    if (clip != nullptr)
        area = Intersect(area, *clip);
    if (area.IsEmpty())
        return;
    // Move the slots of the area by whole slots (the display scrolls by whole cells).
    const int columnShift = dx / kCellWidth;
    const int rowShift = dy / kCellHeight;
    // The snapshot keeps the result independent of loop order, since a slot may be overwritten
    // before another one needs its old content.
    const std::vector<CanvasCell> before = canvas_;
    const SlotRange slots = SlotsOf(area);
    for (int row = slots.firstRow; row <= slots.lastRow; ++row)
        for (int column = slots.firstColumn; column <= slots.lastColumn; ++column) {
            const int fromRow = row - rowShift;
            const int fromColumn = column - columnShift;
            const bool inside = fromRow >= slots.firstRow && fromRow <= slots.lastRow &&
                                fromColumn >= slots.firstColumn && fromColumn <= slots.lastColumn;
            // Content is never pulled in from outside the area: a target whose source lies beyond
            // its edges becomes blank. With dx = 16 the column shift is 2, so the first two
            // columns of the area are blanked and the third takes the first.
            MutableCell(column, row) =
                inside
                    ? before[std::size_t(fromRow) * std::size_t(columns_) + std::size_t(fromColumn)]
                    : CanvasCell();
        }
    // What the move uncovered is invalid.
    if (dy > 0)
        invalid.push_back({area.left, area.top, area.right, std::min(area.bottom, area.top + dy)});
    else if (dy < 0)
        invalid.push_back(
            {area.left, std::max(area.top, area.bottom + dy), area.right, area.bottom});
    // The min and max keep a strip within the area when the distance exceeds its size. Horizontal
    // and vertical strips are queued separately and may overlap in a corner.
    if (dx > 0)
        invalid.push_back({area.left, area.top, std::min(area.right, area.left + dx), area.bottom});
    else if (dx < 0)
        invalid.push_back(
            {std::max(area.left, area.right + dx), area.top, area.right, area.bottom});
}

void RecordingView::SetVerticalScrollPos(int position) {
    Log("SetVerticalScrollPos " + std::to_string(position));
    verticalScrollPos = position;
}

void RecordingView::UpdateVerticalScrollBar() {
    ++verticalRangeUpdates;
}
void RecordingView::UpdateHorizontalScrollBar() {
    ++horizontalRangeUpdates;
}

void RecordingView::SetHorizontalScrollPos(int position) {
    Log("SetHorizontalScrollPos " + std::to_string(position));
    horizontalScrollPos = position;
}

bool RecordingView::GetSimpleClipBox(TermDC dc, TermRect& rect) {
    const auto* context = reinterpret_cast<const Context*>(dc);
    // Paint contexts report the merged box and whether one rectangle made it up; other contexts
    // report the client area.
    if (context->paint) {
        rect = context->clip;
        return context->simpleClip;
    }
    rect = ClientRect();
    return true;
}

bool RecordingView::CheckButtonChord(platform::UINT& flags, int, int, bool) {
    // When chord is not set, flags is left untouched.
    if (!chord)
        return false;
    // The pair acts as the middle button.
    flags = (flags & ~platform::UINT(0x03)) | 0x10;
    return true;
}

void RecordingView::SetCapture() {
    captured = true;
}
void RecordingView::ReleaseCapture() {
    captured = false;
}

void RecordingView::Paste(IDisplaySession*, std::u16string_view prefix) {
    // Logs the prefix alone; neither the session nor the clipboard field is touched.
    Log("Paste " + platform::FromUtf16(prefix, platform::CP_UTF8));
}

void RecordingView::TrackContextMenu(int x, int y) {
    Log("TrackContextMenu " + std::to_string(x) + "," + std::to_string(y));
}

void RecordingView::ShowRightClickPopupDialog() {
    Log("ShowRightClickPopupDialog");
}

void RecordingView::ResizeFrameToTerminal(int width, int height, int flag) {
    Log("ResizeFrameToTerminal " + std::to_string(width) + "x" + std::to_string(height) + " " +
        std::to_string(flag));
}

void RecordingView::FitFontToSize(int width, int height) {
    Log("FitFontToSize " + std::to_string(width) + "x" + std::to_string(height));
}

void RecordingView::GetAvailableTerminalSize(int& width, int& height) {
    // Answers from fields that a test can set and does not derive the size from the canvas or the
    // client area.
    width = maxClientWidth;
    height = maxClientHeight;
}

void RecordingView::RecreateFontsFromDocument() {
    Log("RecreateFontsFromDocument");
}
void RecordingView::UpdateFrameIcon() {
    Log("UpdateFrameIcon");
}

void RecordingView::SelectButtonMap(const YUnicodeString& name) {
    Log("SelectButtonMap " + Utf8(name));
}

bool RecordingView::ResizeTerminal(int rows, int columns) {
    // Logged as rows x columns, whereas ResizeFrameToTerminal logs width x height. The entry is
    // written before the callback runs, so calls made by the callback follow it.
    Log("ResizeTerminal " + std::to_string(rows) + "x" + std::to_string(columns));
    // The callback decides whether the resize succeeds; without one it counts as accepted.
    return onResizeTerminal ? onResizeTerminal(rows, columns) : true;
}

void RecordingView::SetFrameTitle(const YUnicodeString& text) {
    Log("SetFrameTitle " + Utf8(text));
}

void RecordingView::FlashFrame() {
    Log("FlashFrame");
}

// --- FakeDisplaySession -----------------------------------------------------------------------

YUnknownPointer<FakeDisplaySession> FakeDisplaySession::Create(
    const FakeDisplaySessionSettings& settings) {
    return YUnknownPointer<FakeDisplaySession>(new FakeDisplaySession(settings), true);
}

FakeDisplaySession::FakeDisplaySession(const FakeDisplaySessionSettings& settings)
    : screen_(settings.rows, settings.columns, settings.lineCapacity, settings.scrollback,
              settings.colorArrays, settings.schemeOverrides) {
    // The options repeat the size given to screen_, so both agree when the session starts.
    options.rows = settings.rows;
    options.columns = settings.columns;
    palette.resize(256);
    for (int i = 0; i < 256; ++i)
        palette[std::size_t(i)] = DefaultPalette(i);
}

void FakeDisplaySession::SetInputPaused(bool paused) {
    inputPaused = paused;
    // Adds an event on each call, even if the paused state does not change, so redundant calls are
    // visible to a test.
    events.push_back(paused ? "pause" : "resume");
}

COLORREF FakeDisplaySession::GetPaletteColor(int index) {
    // The display must never ask outside the palette.
    if (index < 0 || index >= int(palette.size())) {
        // A bad index leaves an event and returns 0, so a test can detect the mistake without an
        // out-of-range read.
        events.push_back("bad palette index " + std::to_string(index));
        return 0;
    }
    return palette[std::size_t(index)];
}

std::shared_ptr<const UserFontMap> FakeDisplaySession::LoadUserFontMap() {
    // Counts requests, which lets a test check how often the map is loaded; the map itself is
    // shared, not copied.
    ++fontMapLoads;
    return userFontMap;
}

void FakeDisplaySession::SaveCurrentSize(int rows, int columns) {
    events.push_back("saved " + std::to_string(rows) + "x" + std::to_string(columns));
}

namespace {

// Groups characters for word selection: blanks are class 1, and ASCII letters, digits and
// underscore are class 2. Any other byte is a class of its own, so "--" is one word but "-+" is
// two. The offset of 256 keeps those classes apart from 1 and 2: '-' (45) gives 301.
int WordClass(platform::BYTE ch) {
    if (ch == ' ' || ch == 0 || ch == '\t')
        return 1;
    if ((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
        ch == '_')
        return 2;
    return 256 + ch;
}

}  // namespace

// Walks left while the class stays that of the starting cell. In "ab cd", column 4 leads to 3 and
// column 2, the blank, stays at 2. The row must be one for which the screen has a line.
int FakeDisplaySession::GetWordStart(int row, int column) {
    const TermLine* line = screen_.GetLine(row);
    const int cls = WordClass(line->GetChar(column));
    while (column > 0 && WordClass(line->GetChar(column - 1)) == cls)
        --column;
    return column;
}

int FakeDisplaySession::GetWordEnd(int row, int column) {
    const TermLine* line = screen_.GetLine(row);
    const int cls = WordClass(line->GetChar(column));
    // Stops at the last cell of the line. The result is the word's last column itself, not the one
    // after it: in "ab cd", column 0 gives 1.
    while (column + 1 < line->GetCellCount() && WordClass(line->GetChar(column + 1)) == cls)
        ++column;
    return column;
}

// --- FakeDisplayOptions ---------------------------------------------------------------------

ColorScheme FakeDisplayOptions::FindColorScheme(const YUnicodeString& name) {
    // The whole list is searched for the name, ignoring case, before any fallback; a single
    // combined loop could return Monochrome ahead of a later exact match. If a name occurs twice,
    // the first entry wins.
    for (const auto& [schemeName, scheme] : schemes)
        if (schemeName.CompareNoCase(name) == 0)
            return scheme;
    for (const auto& [schemeName, scheme] : schemes)
        if (schemeName.CompareNoCase(u"Monochrome") == 0)
            return scheme;
    // Reached only if neither the requested name nor Monochrome is in the list.
    return ColorScheme();
}
