// Helpers of the drawing tests: contexts of either back end bound to handles for one test,
// and font requests.
#pragma once

#include <memory>
#include <string>

#include "platform/drawing/drawing_backends.h"
#include "platform/drawing/gdi_objects.h"

namespace platform::test {

// A context bound to a handle until the guard goes.
class BoundContext {
public:
    explicit BoundContext(std::unique_ptr<DeviceContext> context)
        : context_(std::move(context)), dc_(BindDeviceContext(context_.get())) {}
    BoundContext(const BoundContext&) = delete;
    BoundContext& operator=(const BoundContext&) = delete;
    ~BoundContext() { UnbindDeviceContext(dc_); }

    HDC Get() const { return dc_; }

private:
    std::unique_ptr<DeviceContext> context_;
    HDC dc_;
};

inline LOGFONTW FontOf(const std::u16string& face, LONG height, LONG weight = FW_NORMAL) {
    LOGFONTW request{};
    request.lfHeight = height;
    request.lfWeight = weight;
    request.lfCharSet = DEFAULT_CHARSET;
    face.copy(request.lfFaceName, LF_FACESIZE - 1);
    return request;
}

inline HFONT MakeFont(const std::u16string& face, LONG height, LONG weight = FW_NORMAL) {
    const LOGFONTW request = FontOf(face, height, weight);
    return CreateFontIndirectW(&request);
}

}  // namespace platform::test
