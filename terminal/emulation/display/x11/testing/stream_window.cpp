// The emulation, its display in an X11 view, and feeding it a stream.
#include "terminal/emulation/display/x11/testing/stream_window.h"

#include <chrono>

#include "platform/window/message_queue.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_timers.h"
#include "terminal/emulation/display/x11/testing/window_capture.h"
#include "terminal/emulation/fixed_palette.h"
#include "terminal/emulation/testing/emulator_factory.h"

namespace {

// Joins a terminal emulation to its display in an X11 view and drives both from plain bytes. Open
// checks the emulation name, builds the object and shows the window; Feed then takes the stream
// block by block, and ShowFed brings out what the surface still holds back. The emulation and the
// display share one TermScreen, owned by the display session, which is how text written by the one
// reaches the other. CaptureShown builds on ShowFed and WaitIdle to read the window back once it
// has settled.
constexpr int kLineCapacity = 1024;
constexpr auto kCaptureLimit = std::chrono::seconds(10);
constexpr auto kCapturePause = std::chrono::milliseconds(40);

FakeDisplaySessionSettings DisplaySettings(const StreamWindowSettings& settings) {
    FakeDisplaySessionSettings display;
    display.rows = settings.rows;
    display.columns = settings.columns;
    display.lineCapacity = kLineCapacity;
    display.scrollback = settings.scrollback;
    return display;
}

FakeSessionSettings EmulationSettings(const StreamWindowSettings& settings) {
    FakeSessionSettings emulation;
    emulation.rows = settings.rows;
    emulation.columns = settings.columns;
    emulation.encoding = settings.encoding;
    return emulation;
}

}  // namespace

COLORREF StandardPaletteColor(int index) {
    static constexpr COLORREF kSystem[16] = {
        MakeColor(0, 0, 0),      MakeColor(205, 0, 0),     MakeColor(0, 205, 0),
        MakeColor(205, 205, 0),  MakeColor(0, 0, 238),     MakeColor(205, 0, 205),
        MakeColor(0, 205, 205),  MakeColor(229, 229, 229), MakeColor(127, 127, 127),
        MakeColor(255, 0, 0),    MakeColor(0, 255, 0),     MakeColor(255, 255, 0),
        MakeColor(92, 92, 255),  MakeColor(255, 0, 255),   MakeColor(0, 255, 255),
        MakeColor(255, 255, 255)};
    // A negative index is taken as 0, black. Entries from kFirstFixedPaletteEntry on are computed
    // by FixedPaletteColor instead of being listed here.
    if (index < kFirstFixedPaletteEntry) {
        return kSystem[index < 0 ? 0 : index];
    }
    const PaletteRgb color = FixedPaletteColor(index);
    return MakeColor(color.red, color.green, color.blue);
}

std::unique_ptr<StreamWindow> StreamWindow::Open(const StreamWindowSettings& settings,
                                                 std::string& error) {
    if (!IsEmulationName(settings.emulation)) {
        error = "unknown emulation: " + settings.emulation;
        return nullptr;
    }
    std::unique_ptr<StreamWindow> window(new StreamWindow(settings));
    if (window->view_.Window() == nullptr) {
        error = "cannot make a window";
        return nullptr;
    }
    // Shown only after the constructor has attached the handler, since the view passes size and
    // paint messages on only while it has one.
    window->view_.Show(window->ClientWidth(), window->ClientHeight());
    return window;
}

// The initialisers rely on the order of the members in the class: session_ keeps a reference to
// the screen of displaySession_, so the display session must be built before it and destroyed
// after it.
StreamWindow::StreamWindow(const StreamWindowSettings& settings)
    : settings_(settings),
      displaySession_(FakeDisplaySession::Create(DisplaySettings(settings))),
      session_(EmulationSettings(settings), displaySession_->GetScreen()),
      view_(u"termview") {
    emulator_ = CreateEmulator(settings.emulation, session_);
    // A steady cursor: what the window shows does not depend on when it is read.
    displaySession_->options.blinkingCursor = false;
    displaySession_->cursorBlink = false;
    for (int i = 0; i < 256; ++i) {
        displaySession_->palette[static_cast<std::size_t>(i)] = StandardPaletteColor(i);
    }
    commandLine_.maxCols = kLineCapacity;
    handler_ = std::make_unique<TermEventHandler>(view_.Roles(), 1252, options_, commandLine_);
    handler_->Painter().SetUnicodeLineDrawing(true);
    view_.SetHandler(handler_.get());
    // Only the rows and columns change; the scrollback capacity is read from the screen and passed
    // back as it was.
    view_.onResizeTerminal = [this](int rows, int columns) {
        Screen().Resize(rows, columns, Screen().GetScrollbackCapacity());
        return true;
    };
    handler_->SetSession(displaySession_.Get());
    handler_->Painter().SetColorScheme(TermColorScheme{});
    handler_->SetClientWidth(ClientWidth());
    handler_->SetClientHeight(ClientHeight());
}

StreamWindow::~StreamWindow() {
    // The view was given a plain pointer to the handler, so that pointer is cleared before the
    // handler is destroyed.
    view_.SetHandler(nullptr);
    handler_.reset();
}

int StreamWindow::ClientWidth() {
    return view_.Surface().GetFontMetric(TERM_METRIC_LEFT_MARGIN) +
           settings_.columns * view_.Surface().GetFontMetric(TERM_METRIC_WIDTH_NORMAL);
}

int StreamWindow::ClientHeight() {
    return settings_.rows * view_.Surface().GetFontMetric(TERM_METRIC_LINE_HEIGHT);
}

void StreamWindow::Feed(std::string_view bytes) {
    // The surface paints the block at once or with the next frame.
    WindowTermSurface& surface = view_.Surface();
    surface.BeginReceivedOutput();
    // The cursor is updated on both sides of the interpreter run and inside the same receive pass,
    // so its changes are painted together with those of the text.
    handler_->UpdateCursor(false);
    session_.Feed(bytes);
    emulator_->RunReceived(session_);
    handler_->UpdateCursor(true);
    surface.EndReceivedOutput();
    // Limits how often messages are dispatched while data streams in: with blocks 5 ms apart,
    // about one in four gets here. The time is read again after dispatching, so slow painting does
    // not use up the next interval.
    if (std::chrono::steady_clock::now() - lastDispatched_ >= kFrameInterval) {
        DispatchWaiting();
        lastDispatched_ = std::chrono::steady_clock::now();
    }
}

void StreamWindow::ShowFed() {
    view_.Surface().ShowKeptOutput();
    DispatchWaiting();
    lastDispatched_ = std::chrono::steady_clock::now();
}

bool StreamWindow::DispatchWaiting() {
    platform::MSG message{};
    while (platform::PeekMessageW(&message, nullptr, 0, 0, platform::PM_REMOVE)) {
        if (message.message == platform::WM_QUIT) {
            return false;
        }
        platform::TranslateMessage(&message);
        platform::DispatchMessageW(&message);
    }
    return view_.Window() != nullptr;
}

bool StreamWindow::WaitIdle(std::chrono::milliseconds pause) {
    // A thread timer's tick ends the wait; the wait itself lets the thread show its frames.
    const platform::UINT_PTR timer =
        platform::SetTimer(nullptr, 0, static_cast<platform::UINT>(pause.count()), nullptr);
    platform::MSG message{};
    bool running = true;
    while (running) {
        // GetMessageW gives 0 for WM_QUIT and -1 for an error; both end the wait and make the
        // result false.
        running = platform::GetMessageW(&message, nullptr, 0, 0) > 0;
        if (!running || (message.message == platform::WM_TIMER && message.hwnd == nullptr &&
                         message.wParam == timer)) {
            break;
        }
        platform::TranslateMessage(&message);
        platform::DispatchMessageW(&message);
    }
    // The timer would go on ticking after its first message, so it is stopped on every way out of
    // the loop.
    platform::KillTimer(nullptr, timer);
    return running && view_.Window() != nullptr;
}

std::vector<platform::DWORD> StreamWindow::CaptureShown(const std::string& displayName) {
    ShowFed();
    const auto deadline = std::chrono::steady_clock::now() + kCaptureLimit;
    std::vector<platform::DWORD> previous;
    while (std::chrono::steady_clock::now() < deadline && WaitIdle(kCapturePause)) {
        std::vector<platform::DWORD> pixels =
            CaptureWindowPixels(displayName, view_.Window(), ClientWidth(), ClientHeight());
        // One read may catch a half-painted window, so two equal reads in a row are required:
        // reads A, B, B return at the third. A failed read is empty and can never count as a
        // match.
        if (!pixels.empty() && pixels == previous) {
            return pixels;
        }
        previous = std::move(pixels);
    }
    return {};
}
