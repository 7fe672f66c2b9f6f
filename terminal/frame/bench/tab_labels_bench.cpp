// The tab bar under many tabs and long titles, headless, in a frame of 800 x 400:
// "OpenTabs" opens 50, 100 and 200 tabs one after the other, as sessions open; "LongTitles"
// gives one of eight tabs 10, 20 and 40 titles of 4,096 characters each, as a host that
// sends a title per line. Each should grow with its count, not with its square (the run
// fits both to O(N)): a tab's label is measured when its title changes, not on every change
// of any tab, and a long title is fitted with a few measurements.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "linkdesk/config/global_config.h"
#include "platform/drawing/drawing_backends.h"
#include "platform/framework/device_context.h"
#include "platform/window/window.h"
#include "platform/window/window_test_hooks.h"
#include "terminal/frame/tests/frame_test_document.h"

namespace {

// A frame over a document of `sessions` sessions, none of them shown as tabs yet, painted
// and measured by the raster back end (cairo and pango) as on a display.
class BenchFrame {
public:
    explicit BenchFrame(int sessions)
        : previous_(platform::SetDeviceContextFactory(windows_.Factory())) {
        RegisterFrameClass();
        for (int i = 0; i < sessions; ++i) {
            document_.AddSession(u"session " + Number(i));
        }
        frame_ = MakeFrame(document_);
    }
    ~BenchFrame() {
        if (frame_ != nullptr) {
            platform::DestroyWindow(frame_->GetSafeHwnd());
            platform::PumpUntilIdle();
        }
        platform::SetDeviceContextFactory(previous_);
    }
    BenchFrame(const BenchFrame&) = delete;
    BenchFrame& operator=(const BenchFrame&) = delete;

    static std::u16string Number(int value) {
        const std::string digits = std::to_string(value);
        return std::u16string(digits.begin(), digits.end());
    }

    platform::RasterWindows windows_;
    platform::DeviceContextFactory previous_;
    FrameTestDocument document_;
    MainFrame* frame_ = nullptr;
};

void OpenTabs(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<BenchFrame>(count);
        state.ResumeTiming();
        for (int i = 0; i < count; ++i) {
            bench->frame_->GetTabs().AddTab(bench->document_.Token(i),
                                            bench->document_.StateOf(i).title);
        }
        benchmark::DoNotOptimize(bench->frame_->GetTabs().GetTabBar().GetTabCount());
        state.PauseTiming();
        bench.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(count);
}
BENCHMARK(OpenTabs)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

void LongTitles(benchmark::State& state) {
    const int titles = static_cast<int>(state.range(0));
    BenchFrame bench(8);
    for (int i = 0; i < 8; ++i) {
        bench.frame_->GetTabs().AddTab(bench.document_.Token(i), bench.document_.StateOf(i).title);
    }
    int sent = 0;
    for (auto _ : state) {
        for (int i = 0; i < titles; ++i) {
            // Each title differs from the one before, as a host's prompt with a counter.
            std::u16string title = BenchFrame::Number(++sent) + u" ";
            title.resize(4096, u'w');
            bench.document_.StateOf(0).title = title;
            bench.frame_->GetTabs().GetTabBar().SetTabText(&bench.document_.Token(0), title);
        }
        benchmark::DoNotOptimize(bench.frame_->GetTabs().GetTabBar().GetTabText(0));
    }
    state.SetComplexityN(titles);
}
BENCHMARK(LongTitles)
    ->Arg(10)
    ->Arg(20)
    ->Arg(40)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
