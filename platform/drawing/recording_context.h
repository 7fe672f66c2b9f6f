// The recording back end: a device context that appends one log line per primitive, with
// the state it drew with, and measures text with fixed metrics (drawing_backends.h).
#pragma once

#include <memory>
#include <string>

#include "platform/drawing/drawing_backends.h"
#include "platform/drawing/drawing_context.h"

namespace platform {

class RecordingContext : public DrawingContext {
public:
    // `memoryNumber` 0: a window's context of the given size (kFrame: over the whole
    // window); otherwise memory context N.
    static constexpr int kFrame = -1;
    RecordingContext(std::shared_ptr<DrawingLog> log, SIZE size, int memoryNumber);

    std::unique_ptr<DrawingContext> MakeMemoryContext() override;

    void PaintFill(const RECT& rect, COLORREF color) override;
    void PaintInvert(const RECT& rect) override;
    void PaintLines(const std::vector<POINT>& points, const PenObject& pen) override;
    void PaintPolygon(const std::vector<POINT>& points, const PenObject& pen,
                      const BrushObject& brush) override;
    void PaintEllipse(const RECT& bounds, const PenObject& pen, const BrushObject& brush) override;
    void PaintText(POINT origin, std::u16string_view text, const LOGFONTW& font, COLORREF color,
                   const std::vector<int>& advances) override;
    void PaintBlock(const RECT& dest, DrawingContext* source, const RECT& sourceRect, DWORD rop,
                    COLORREF pattern) override;
    void PaintImage(POINT dest, const PixelImage& image, const RECT& part, COLORREF blend,
                    int percent) override;

    TEXTMETRICW Metrics(const LOGFONTW& font) override;
    int TextWidth(const LOGFONTW& font, std::u16string_view text) override;
    std::u16string FaceOf(const LOGFONTW& font) override;

    // "window", "frame" or "memory N".
    std::string Name() const;

private:
    void Append(const std::string& line);

    std::shared_ptr<DrawingLog> log_;
    int memoryNumber_;
};

}  // namespace platform
