// The drawing state of device contexts and the lookup of a handle's context.
#include "platform/drawing/drawing_context.h"

namespace platform {

// Holds the state a back end draws under and turns selected handles into plain values for it. The
// clip has three inputs: the surface's rectangle, the paint rectangle and the clip region.
// Whatever changes one of them here ends in UpdateClip, so a primitive can read Clip() without
// further work. Save and Restore keep the states as a stack with levels from 1, and Restore puts
// the clip region back through SetClipRegion so that the clip follows.
DrawingContext::DrawingContext(std::shared_ptr<PixelImage> surface, SIZE size, bool memory)
    : font(GetStockObject(DEFAULT_GUI_FONT)),
      pen(GetStockObject(BLACK_PEN)),
      brush(GetStockObject(WHITE_BRUSH)),
      surface_(std::move(surface)),
      size_(size),
      memory_(memory) {
    UpdateClip();
}

void DrawingContext::SetPaintClip(const RECT& paint) {
    paintClip_ = RegionSet(paint);
    UpdateClip();
}

void DrawingContext::SetClipRegion(std::optional<RegionSet> region) {
    clip_ = std::move(region);
    UpdateClip();
}

void DrawingContext::PlaceSurface(POINT origin) {
    origin_ = origin;
    UpdateClip();
}

HBITMAP DrawingContext::SelectBitmap(HBITMAP bitmap, std::shared_ptr<PixelImage> image) {
    HBITMAP previous = bitmap_;
    bitmap_ = bitmap;
    // The image must not be null, and its size is read before the move below empties the pointer.
    size_ = SIZE{image->width, image->height};
    surface_ = std::move(image);
    UpdateClip();
    return previous;
}

void DrawingContext::UpdateClip() {
    // With neither optional set the whole surface is drawable; a region that is set but empty
    // leaves nothing.
    drawable_ = RegionSet(SurfaceRect());
    if (paintClip_) {
        drawable_ = RegionSet::Combine(drawable_, *paintClip_, RegionSet::Operation::Intersect);
    }
    if (clip_) {
        drawable_ = RegionSet::Combine(drawable_, *clip_, RegionSet::Operation::Intersect);
    }
}

int DrawingContext::Save() {
    saved_.push_back(
        SavedState{font, pen, brush, position, clip_, textColor, backgroundColor, backgroundMode});
    return static_cast<int>(saved_.size());
}

bool DrawingContext::Restore(int level) {
    const int count = static_cast<int>(saved_.size());
    // Negative levels count back from the newest: with three states saved, -1 gives 3 and -3 gives
    // 1, while -4 gives 0 and is refused.
    const int target = level < 0 ? count + level + 1 : level;
    if (target < 1 || target > count) {
        return false;
    }
    SavedState state = std::move(saved_[target - 1]);
    // Drops the restored state and every newer one, which is why the state was moved out first.
    saved_.resize(target - 1);
    font = state.font;
    pen = state.pen;
    brush = state.brush;
    position = state.position;
    SetClipRegion(std::move(state.clip));
    textColor = state.textColor;
    backgroundColor = state.backgroundColor;
    backgroundMode = state.backgroundMode;
    return true;
}

LOGFONTW DrawingContext::Font() const {
    std::optional<GdiObject> object = FindGdiObject(font);
    // The handle may be gone or name another kind of object, and std::get would throw on the wrong
    // kind.
    if (object && std::holds_alternative<FontObject>(*object)) {
        return std::get<FontObject>(*object).request;
    }
    return DefaultFontRequest();
}

PenObject DrawingContext::Pen() const {
    std::optional<GdiObject> object = FindGdiObject(pen);
    if (object && std::holds_alternative<PenObject>(*object)) {
        return std::get<PenObject>(*object);
    }
    return PenObject{PS_SOLID, 0, RGB(0, 0, 0)};
}

BrushObject DrawingContext::Brush() const {
    std::optional<GdiObject> object = FindGdiObject(brush);
    if (object && std::holds_alternative<BrushObject>(*object)) {
        return std::get<BrushObject>(*object);
    }
    return BrushObject{false, RGB(255, 255, 255)};
}

TEXTMETRICW RequestedMetrics(const LOGFONTW& font) {
    TEXTMETRICW metrics{};
    metrics.tmWeight = font.lfWeight == 0 ? FW_NORMAL : font.lfWeight;
    metrics.tmDigitizedAspectX = 96;
    metrics.tmDigitizedAspectY = 96;
    metrics.tmFirstChar = 0x20;
    metrics.tmLastChar = 0xFFFC;
    metrics.tmDefaultChar = u'?';
    metrics.tmBreakChar = u' ';
    metrics.tmItalic = font.lfItalic;
    metrics.tmUnderlined = font.lfUnderline;
    metrics.tmStruckOut = font.lfStrikeOut;
    // The request gives only the family, in the high four bits. TMPF_FIXED_PITCH stays clear,
    // which despite its name marks a fixed-pitch font.
    metrics.tmPitchAndFamily =
        static_cast<BYTE>(TMPF_VECTOR | TMPF_TRUETYPE | (font.lfPitchAndFamily & 0xF0));
    metrics.tmCharSet = font.lfCharSet;
    return metrics;
}

DrawingContext* DrawingContextOf(HDC dc) {
    DeviceContext* context = DeviceContextFromHandle(dc);
    return context != nullptr ? context->AsDrawingContext() : nullptr;
}

}  // namespace platform
