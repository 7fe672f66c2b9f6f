// The view tests' frame, view and recorded paints.
#include "terminal/view/tests/view_fixture.h"

#include <gtest/gtest.h>

#include "platform/framework/runtime_class.h"
#include "platform/framework/win_thread.h"
#include "platform/window/message_queue.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_styles.h"
#include "platform/window/window_test_hooks.h"

// Gives the view tests a real frame window and a message loop they drive by hand. SetUp redirects
// painting into log_, OpenView builds the frame and finds its view, and ShowNewSession connects a
// session and shows it there, so OpenView has to come first. Pump delivers the waiting messages,
// including the paints that TakeDrawnText later extracts from the log. TearDown destroys the
// window before it puts the earlier drawing factory back.
void ViewFixture::SetUp() {
    SessionFixture::SetUp();
    log_ = std::make_shared<platform::DrawingLog>();
    if (recordPaints_) {
        previousFactory_ =
            platform::SetDeviceContextFactory(platform::RecordingContextFactory(log_));
    }
}

void ViewFixture::TearDown() {
    // A test may have destroyed the frame already, so the handle is checked before it is used.
    if (frameWindow_ != nullptr && platform::IsWindow(frameWindow_)) {
        platform::DestroyWindow(frameWindow_);
    }
    // Messages left by the destruction are dispatched now, while the recording factory is still
    // installed, so that they do not reach the next test.
    Pump();
    if (recordPaints_) {
        platform::SetDeviceContextFactory(previousFactory_);
    }
    SessionFixture::TearDown();
}

void ViewFixture::OpenView(platform::Document& document) {
    // The documents of the tests belong to their fixtures.
    document.autoDelete = false;
    frame_ = new RecordingFrame;
    platform::CreateContext context;
    // The frame creates the view itself from this runtime class, which is why the view is
    // afterwards looked up in the document's list.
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
    platform::MSG message{};
    while (platform::PeekMessageW(&message, nullptr, 0, 0, platform::PM_REMOVE)) {
        if (message.message == platform::WM_QUIT) {
            // The quit message is posted again for an outer loop to see. Returning at once
            // matters, because this loop would otherwise fetch the reposted message forever.
            platform::PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        // A message consumed by pre-translation must not be dispatched as well, or it would be
        // handled twice.
        if (!platform::AfxPreTranslateMessage(&message)) {
            platform::TranslateMessage(&message);
            platform::DispatchMessageW(&message);
        }
    }
}

FakeTermStream& ViewFixture::ShowNewSession(const std::function<void(SessionConfig&)>& configure) {
    YUnknownPointer<SessionConfig> config;
    config.Attach(new SessionConfig(YUnicodeString(u"Test"), nullptr));
    config->SetTerminalProtocol(u"FakeProto");
    // Calling an empty std::function throws, and the default argument is an empty one.
    if (configure) {
        configure(*config.Get());
    }
    MakeSession(u"FakeProto", config.Get());
    FakeTermStream& stream = ConnectFake();
    document_.sessions.push_back(session_.Get());
    view_->SetSession(session_.Get());
    Pump();
    return stream;
}

bool RecordingFrame::OnCommand(platform::WPARAM wParam, platform::LPARAM lParam) {
    // Recorded before the base class runs, so commands it does not handle are listed too. The low
    // word is the command id.
    commands.push_back(static_cast<platform::UINT>(platform::LOWORD(wParam)));
    return platform::FrameWnd::OnCommand(wParam, lParam);
}

std::vector<std::string> ViewFixture::TakeDrawnText() {
    std::vector<std::string> runs;
    for (const std::string& line : log_->lines) {
        // rfind with position 0 tests for a prefix only. In a line such as text "abc" the quotes
        // are at 5 and 9, so substr(6, 3) yields abc.
        if (line.rfind("text ", 0) == 0) {
            const std::size_t open = line.find('"');
            const std::size_t close = line.find('"', open + 1);
            runs.push_back(line.substr(open + 1, close - open - 1));
        }
    }
    log_->lines.clear();
    return runs;
}
