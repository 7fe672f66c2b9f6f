// The terminal view's tests: a frame window whose view is a TermView over a document of the
// tests, a session of the session tests' fixture connected through a fake connection, and
// every paint recorded (the drawing layer's recording back end: one line per primitive).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/drawing/drawing_backends.h"
#include "platform/framework/document.h"
#include "platform/framework/frame_wnd.h"
#include "terminal/session/tests/session_test_support.h"
#include "terminal/view/term_view.h"
#include "terminal/view/tests/fake_term_doc.h"

// A frame that records the commands it receives.
class RecordingFrame : public platform::FrameWnd {
public:
    bool OnCommand(platform::WPARAM wParam, platform::LPARAM lParam) override;
    std::vector<platform::UINT> commands;
};

class ViewFixture : public SessionFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The view's window is shown in a frame of 800 x 600 pixels.
    void OpenView(platform::Document& document);
    // A new connected session of the fixture, shown in the view and held as a tab of the
    // document.
    // `configure` may change the session's settings before it connects.
    FakeTermStream& ShowNewSession(const std::function<void(SessionConfig&)>& configure = {});
    // Dispatches what the thread has waiting (each message pre-translated as the program's
    // loop does), painting what became invalid.
    void Pump();
    // The text drawn since the last call, run by run, in the order drawn.
    std::vector<std::string> TakeDrawnText();

    // The window paints through the recording back end (tests on an X server say false
    // before SetUp).
    bool recordPaints_ = true;
    std::shared_ptr<platform::DrawingLog> log_;
    platform::DeviceContextFactory previousFactory_;
    RecordingFrame* frame_ = nullptr;
    platform::HWND frameWindow_ = nullptr;
    TermView* view_ = nullptr;
    platform::Document plainDocument_;
    FakeTermDoc document_;
};
