// Composing a window's picture beside copying its pixels once: a terminal view of 1600 x 1000
// pixels over the whole client area of its frame, as a stream redraws it each frame.
// "CopyView" copies the view's rows into the picture, the least a frame can cost;
// "ComposeView" composes the frame and the view into it. Their ratio is the composition's
// cost in copies of the view: near 1 when what the view covers is left out, above 2 when
// the frame is laid beneath it first.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>

#include "platform/drawing/gdi_object_table.h"
#include "platform/drawing/window_composition.h"
#include "platform/window/window.h"

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 1000;

// A top-level window with one child over all of its client area, each with opaque pixels.
class ViewOverFrame {
public:
    ViewOverFrame() {
        platform::WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &platform::DefWindowProcW;
        windowClass.lpszClassName = u"Composition Bench Window";
        platform::RegisterClassW(&windowClass);
        top_ = platform::CreateWindowExW(0, u"Composition Bench Window", u"",
                                         platform::WS_POPUP | platform::WS_VISIBLE, 0, 0, kWidth,
                                         kHeight, nullptr, nullptr, nullptr, nullptr);
        view_ = platform::CreateWindowExW(0, u"Composition Bench Window", u"",
                                          platform::WS_CHILD | platform::WS_VISIBLE, 0, 0, kWidth,
                                          kHeight, top_, nullptr, nullptr, nullptr);
        pixels_[top_] = std::make_shared<platform::PixelImage>(kWidth, kHeight, 0xFFFFFFFFu);
        pixels_[view_] = std::make_shared<platform::PixelImage>(kWidth, kHeight, 0xFF203040u);
    }
    ~ViewOverFrame() { platform::DestroyWindow(top_); }
    ViewOverFrame(const ViewOverFrame&) = delete;
    ViewOverFrame& operator=(const ViewOverFrame&) = delete;

    void Compose(platform::PixelImage& picture) const {
        platform::ComposeWindowPixels(
            top_, platform::POINT{0, 0}, platform::RECT{0, 0, kWidth, kHeight},
            platform::RowsOf(picture),
            [this](platform::HWND window,
                   bool frame) -> std::shared_ptr<const platform::PixelImage> {
                auto found = pixels_.find(window);
                return frame || found == pixels_.end() ? nullptr : found->second;
            });
    }
    const platform::PixelImage& View() const { return *pixels_.at(view_); }

private:
    platform::HWND top_ = nullptr;
    platform::HWND view_ = nullptr;
    std::map<platform::HWND, std::shared_ptr<platform::PixelImage>> pixels_;
};

void CopyView(benchmark::State& state) {
    const ViewOverFrame windows;
    platform::PixelImage picture(kWidth, kHeight, 0);
    for (auto _ : state) {
        std::copy(windows.View().pixels.begin(), windows.View().pixels.end(),
                  picture.pixels.begin());
        benchmark::DoNotOptimize(picture.pixels.data());
    }
}
BENCHMARK(CopyView)->Unit(benchmark::kMicrosecond);

void ComposeView(benchmark::State& state) {
    const ViewOverFrame windows;
    platform::PixelImage picture(kWidth, kHeight, 0);
    for (auto _ : state) {
        windows.Compose(picture);
        benchmark::DoNotOptimize(picture.pixels.data());
    }
}
BENCHMARK(ComposeView)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
