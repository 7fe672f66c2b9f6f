// The recording drawing surface: a canvas of cell slots.
#include "terminal/emulation/display/testing/recording_surface.h"

#include <algorithm>

#include "platform/text.h"
#include "terminal/emulation/display/term_event_handler.h"

namespace {

// Turns pixel-based drawing calls into changes on an in-memory grid of slots, so that a test can
// read back what each slot shows. A caller obtains a context, passes it as the handle to the
// drawing calls and then releases it. Text and fills go through ForSlots, which applies the clip
// of a paint context, converts pixels to slots with SlotsOf and edits the slots found.
// InvalidateRect and ScrollWindow collect rectangles in invalid, and UpdateWindow merges them into
// one box and drives the handler's Paint with it. Runs and fills are logged before clipping, so
// the log shows what was asked for and the canvas what landed.
std::string RectText(const TermRect& rect) {
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
           std::to_string(rect.right) + "," + std::to_string(rect.bottom);
}

// Disjoint rectangles give an inverted result (left beyond right, or top beyond bottom) that is
// not normalised here, so callers must pass it through IsEmpty before using its edges.
TermRect Intersect(const TermRect& a, const TermRect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

}  // namespace

// A device context: a plain client context, or the context of a Paint with its clip box.
struct RecordingSurface::Context {
    bool paint = false;
    TermRect clip;
    bool simpleClip = true;
    int font = 0;
    // -1 means that nothing is saved; RestoreFont tests for it.
    int savedFont = -1;
};

// Sizes below 1 are raised to 1, so the canvas has at least one slot. The canvas size is computed
// from columns_ and rows_, which works because they are declared before canvas_. 80 x 25 slots
// give a client area of 3 + 80 * 8 = 643 by 25 * 16 = 400 pixels. The log is held by reference and
// must outlive the surface.
RecordingSurface::RecordingSurface(RecordingLog& log, int columns, int rows)
    : log_(log),
      columns_(std::max(columns, 1)),
      rows_(std::max(rows, 1)),
      canvas_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_)) {
    clientWidth = kLeftMargin + columns_ * kCellWidth;
    clientHeight = rows_ * kCellHeight;
}

RecordingSurface::~RecordingSurface() = default;

const CanvasCell& RecordingSurface::Cell(int column, int row) const {
    // Positions off the canvas share this one blank, undrawn cell, so a test may probe past the
    // edges without a bounds check of its own.
    static const CanvasCell outside;
    if (column < 0 || column >= columns_ || row < 0 || row >= rows_) {
        return outside;
    }
    return canvas_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                   static_cast<std::size_t>(column)];
}

// Does no bounds check, unlike Cell: the column and row must come from a SlotRange, which SlotsOf
// has already limited to the canvas.
CanvasCell& RecordingSurface::MutableCell(int column, int row) {
    return canvas_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                   static_cast<std::size_t>(column)];
}

std::string RecordingSurface::RowText(int row) const {
    std::string text;
    for (int column = 0; column < columns_; ++column) {
        const char16_t glyph = Cell(column, row).glyph;
        text += platform::FromUtf16(std::u16string_view(&glyph, 1), platform::CP_UTF8);
    }
    return text;
}

void RecordingSurface::ClearCanvas() {
    std::fill(canvas_.begin(), canvas_.end(), CanvasCell());
}

RecordingSurface::SlotRange RecordingSurface::SlotsOf(const TermRect& area) const {
    // A slot belongs to the area when its top-left pixel does.
    SlotRange slots;
    if (area.IsEmpty()) {
        return slots;
    }
    // Left and top round up and right and bottom round down, because only a slot's top-left pixel
    // counts. With a left margin of 3, x from 3 to 19 gives columns 0 to 1, while x from 4 to 19
    // gives only column 1, since column 0 starts at x = 3. The division must round down for
    // negative values too: right = 2 gives -2 / 8, which has to become -1 (no column) and not 0.
    slots.firstColumn =
        std::max(0, FloorDivide(area.left - leftMargin + kCellWidth - 1, kCellWidth));
    slots.lastColumn = std::min(columns_ - 1, FloorDivide(area.right - 1 - leftMargin, kCellWidth));
    slots.firstRow = std::max(0, FloorDivide(area.top + kCellHeight - 1, kCellHeight));
    slots.lastRow = std::min(rows_ - 1, FloorDivide(area.bottom - 1, kCellHeight));
    return slots;
}

template <class Fn>
void RecordingSurface::ForSlots(const TermRect& rect, const Context* context, Fn fn) {
    TermRect area = rect;
    // Only paint contexts are clipped; a plain client context, or a null one, reaches the whole
    // canvas.
    if (context != nullptr && context->paint) {
        area = Intersect(area, context->clip);
    }
    const SlotRange slots = SlotsOf(area);
    for (int row = slots.firstRow; row <= slots.lastRow; ++row) {
        for (int column = slots.firstColumn; column <= slots.lastColumn; ++column) {
            fn(MutableCell(column, row));
        }
    }
}

TermDC RecordingSurface::CreateClientDC() {
    // The handle is the address of the Context itself. Holding each one through a unique_ptr keeps
    // that address valid when the vector grows, for instance when Paint opens another context
    // while its own is in use.
    contexts_.push_back(std::make_unique<Context>());
    ++openContexts;
    return reinterpret_cast<TermDC>(contexts_.back().get());
}

void RecordingSurface::ReleaseClientDC(TermDC dc) {
    auto* context = reinterpret_cast<Context*>(dc);
    // Destroys the Context, so the handle must not be used afterwards. openContexts returns to 0
    // when creates and releases balance.
    std::erase_if(contexts_,
                  [context](const std::unique_ptr<Context>& c) { return c.get() == context; });
    --openContexts;
}

void RecordingSurface::SelectTermFont(TermDC dc, int index) {
    auto* context = reinterpret_cast<Context*>(dc);
    // Only one earlier font is remembered per context, so a second select before RestoreFont
    // replaces the saved index with the first selected one.
    context->savedFont = context->font;
    context->font = index;
    selectedFont = index;
}

void RecordingSurface::RestoreFont(TermDC dc) {
    auto* context = reinterpret_cast<Context*>(dc);
    if (context->savedFont >= 0) {
        context->font = context->savedFont;
    }
    context->savedFont = -1;
    selectedFont = context->font;
}

void RecordingSurface::DrawRun(TermDC dc, COLORREF fg, COLORREF bg, int flags, int x, int y,
                               int cellWidth, int cellHeight, const char16_t* text, int count,
                               bool wide) {
    const auto* context = reinterpret_cast<const Context*>(dc);
    const int slotRow = FloorDivide(y, kCellHeight);
    const int slotColumn = FloorDivide(x - leftMargin, kCellWidth);
    // One entry is logged per run, with its slot row, slot column, count and text, even if
    // clipping then keeps all of it off the canvas.
    log_.runs.push_back(
        "run " + std::to_string(slotRow) + " " + std::to_string(slotColumn) + " " +
        std::to_string(count) + " " +
        platform::FromUtf16(std::u16string_view(text, static_cast<std::size_t>(count)),
                            platform::CP_UTF8));
    // A cell 16 pixels wide spans 16 / 8 = 2 slots; the lower bound of 1 keeps the modulo below
    // from dividing by zero for cells narrower than a slot.
    const int slotsPerCell = std::max(1, cellWidth / kCellWidth);
    for (int i = 0; i < count; ++i) {
        // With x = 3 and 16-pixel cells, character 1 covers x from 19 to 35, which SlotsOf turns
        // into columns 2 and 3.
        const TermRect cell{x + i * cellWidth, y, x + (i + 1) * cellWidth, y + cellHeight};
        int slot = 0;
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

void RecordingSurface::DrawTextRunA(TermDC dc, COLORREF fg, COLORREF bg, int flags, int x, int y,
                                    int cellWidth, int cellHeight, const char* text, int count) {
    // Bytes are shown as the Latin-1 characters of their values.
    std::u16string wide(static_cast<std::size_t>(std::max(count, 0)), u' ');
    for (int i = 0; i < count; ++i) {
        // The step through unsigned char prevents sign extension: where char is signed, byte 0xE9
        // would otherwise become 0xFFE9 instead of 0x00E9.
        wide[static_cast<std::size_t>(i)] =
            static_cast<char16_t>(static_cast<unsigned char>(text[i]));
    }
    DrawRun(dc, fg, bg, flags, x, y, cellWidth, cellHeight, wide.data(), count, false);
}

void RecordingSurface::DrawTextRunW(TermDC dc, COLORREF fg, COLORREF bg, int flags, int x, int y,
                                    int cellWidth, int cellHeight, const char16_t* text,
                                    int count) {
    DrawRun(dc, fg, bg, flags, x, y, cellWidth, cellHeight, text, count, true);
}

void RecordingSurface::FillSolidRect(TermDC dc, const TermRect& rect, COLORREF color) {
    Log("FillSolidRect " + RectText(rect) + " " + std::to_string(color));
    ForSlots(rect, reinterpret_cast<const Context*>(dc), [&](CanvasCell& c) {
        // Resetting the slot first removes the glyph, foreground and flags of earlier text, so a
        // filled slot reads as a blank in the fill colour.
        c = CanvasCell();
        c.background = color;
        c.drawn = true;
    });
}

int RecordingSurface::GetFontMetric(int index) {
    ++metricReads;
    // Indexes 0 to 3 select a cell width; an index that matches no metric yields 0.
    if (index >= 0 && index < 4) {
        return cellWidths[index];
    }
    if (index == TERM_METRIC_LINE_HEIGHT) {
        return lineHeight;
    }
    if (index == TERM_METRIC_LEFT_MARGIN) {
        return leftMargin;
    }
    return 0;
}

void RecordingSurface::InvalidateRect(const TermRect* rect) {
    const TermRect area = rect != nullptr ? *rect : ClientRect();
    Log(rect != nullptr ? "InvalidateRect " + RectText(area) : "InvalidateRect all");
    // An empty rectangle is logged but not queued, so on its own it causes no Paint.
    if (!area.IsEmpty()) {
        invalid.push_back(area);
    }
}

void RecordingSurface::UpdateWindow() {
    Log("UpdateWindow");
    if (invalid.empty() || handler_ == nullptr) {
        // Without a handler the pending rectangles are dropped, so a handler attached later does
        // not receive them.
        invalid.clear();
        return;
    }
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
    // The list is emptied before Paint runs, so rectangles invalidated during painting stay queued
    // for the next UpdateWindow.
    invalid.clear();
    TermDC dc = CreateClientDC();
    auto* context = reinterpret_cast<Context*>(dc);
    context->paint = true;
    context->clip = box;
    context->simpleClip = simple;
    paints.push_back(box);
    handler_->Paint(dc);
    ReleaseClientDC(dc);
}

void RecordingSurface::ScrollWindow(int dx, int dy, const TermRect* rect, const TermRect* clip) {
    Log("ScrollWindow " + std::to_string(dx) + "," + std::to_string(dy) +
        (rect != nullptr ? " " + RectText(*rect) : std::string()));
    TermRect area = rect != nullptr ? Intersect(*rect, ClientRect()) : ClientRect();
    if (clip != nullptr) {
        area = Intersect(area, *clip);
    }
    if (area.IsEmpty()) {
        return;
    }
    // Move the slots of the area by whole slots (the display scrolls by whole cells).
    const int columnShift = dx / kCellWidth;
    const int rowShift = dy / kCellHeight;
    // Source slots are read from a copy because source and target overlap; moving down in place
    // would read rows that had just been overwritten.
    const std::vector<CanvasCell> before = canvas_;
    const SlotRange slots = SlotsOf(area);
    for (int row = slots.firstRow; row <= slots.lastRow; ++row) {
        for (int column = slots.firstColumn; column <= slots.lastColumn; ++column) {
            // Each target looks back to its source: with dy = -16 the row shift is -1, so row 0
            // takes row 1 and the last row of the area, whose source lies outside it, becomes
            // blank.
            const int fromRow = row - rowShift;
            const int fromColumn = column - columnShift;
            const bool inside = fromRow >= slots.firstRow && fromRow <= slots.lastRow &&
                                fromColumn >= slots.firstColumn && fromColumn <= slots.lastColumn;
            MutableCell(column, row) = inside ? before[static_cast<std::size_t>(fromRow) *
                                                           static_cast<std::size_t>(columns_) +
                                                       static_cast<std::size_t>(fromColumn)]
                                              : CanvasCell();
        }
    }
    // What the move uncovered is invalid.
    if (dy > 0) {
        invalid.push_back({area.left, area.top, area.right, std::min(area.bottom, area.top + dy)});
    } else if (dy < 0) {
        invalid.push_back(
            {area.left, std::max(area.top, area.bottom + dy), area.right, area.bottom});
    }
    // Tested apart from dy, so a diagonal scroll queues two strips. They go straight into invalid,
    // without an InvalidateRect entry in the log.
    if (dx > 0) {
        invalid.push_back({area.left, area.top, std::min(area.right, area.left + dx), area.bottom});
    } else if (dx < 0) {
        invalid.push_back(
            {std::max(area.left, area.right + dx), area.top, area.right, area.bottom});
    }
}

void RecordingSurface::SetVerticalScrollPos(int position) {
    Log("SetVerticalScrollPos " + std::to_string(position));
    verticalScrollPos = position;
}

void RecordingSurface::SetHorizontalScrollPos(int position) {
    Log("SetHorizontalScrollPos " + std::to_string(position));
    horizontalScrollPos = position;
}

bool RecordingSurface::GetSimpleClipBox(TermDC dc, TermRect& rect) {
    const auto* context = reinterpret_cast<const Context*>(dc);
    if (context->paint) {
        rect = context->clip;
        return context->simpleClip;
    }
    // A plain client context has no clip of its own and reports the whole client area as a simple
    // region.
    rect = ClientRect();
    return true;
}
