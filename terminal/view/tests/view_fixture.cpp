// The view tests' frame, view and recorded paints.
#include "terminal/view/tests/view_fixture.h"

#include <gtest/gtest.h>

#include "platform/framework/runtime_class.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"
#include "platform/window/window_test_hooks.h"

void ViewFixture::SetUp() {
    SessionFixture::SetUp();
    log_ = std::make_shared<platform::DrawingLog>();
    previousFactory_ = platform::SetDeviceContextFactory(platform::RecordingContextFactory(log_));
}

void ViewFixture::TearDown() {
    if (frameWindow_ != nullptr && platform::IsWindow(frameWindow_)) {
        platform::DestroyWindow(frameWindow_);
    }
    platform::PumpUntilIdle();
    platform::SetDeviceContextFactory(previousFactory_);
    SessionFixture::TearDown();
}

void ViewFixture::OpenView(platform::Document& document) {
    // The documents of the tests belong to their fixtures.
    document.autoDelete = false;
    frame_ = new platform::FrameWnd;
    platform::CreateContext context;
    context.newViewClass = platform::RuntimeClass::Of<TermView>();
    context.currentDoc = &document;
    ASSERT_TRUE(frame_->LoadFrame(0, platform::WS_OVERLAPPEDWINDOW, nullptr, &context));
    frameWindow_ = frame_->GetSafeHwnd();
    platform::SetWindowPos(frameWindow_, nullptr, 0, 0, 800, 600,
                           platform::SWP_NOMOVE | platform::SWP_NOZORDER);
    ASSERT_FALSE(document.GetViews().empty());
    view_ = dynamic_cast<TermView*>(document.GetViews().front());
    ASSERT_NE(view_, nullptr);
    frame_->SetActiveView(view_);
    platform::ShowWindow(frameWindow_, platform::SW_SHOWNORMAL);
    Pump();
}

void ViewFixture::Pump() {
    platform::PumpUntilIdle();
}

std::vector<std::string> ViewFixture::TakeDrawnText() {
    std::vector<std::string> runs;
    for (const std::string& line : log_->lines) {
        if (line.rfind("text ", 0) == 0) {
            const std::size_t open = line.find('"');
            const std::size_t close = line.find('"', open + 1);
            runs.push_back(line.substr(open + 1, close - open - 1));
        }
    }
    log_->lines.clear();
    return runs;
}
