// session_view: a program window's terminal view on the X server, showing a session whose
// connection is a local program (its standard input and output over a socket pair): the
// view alone, without the program's frame, to try it by hand.
//
//   session_view --rows R --cols C [--exit] -- PROGRAM [ARGUMENTS...]
//
// The window (titled "session_view") is R x C cells; typed keys go to the program and what
// it writes is shown. With --exit the tool ends (status 0) once the program has ended and
// everything it wrote is shown, else when the window is closed. Bad arguments: a message and
// status 2; no X server or no connection: a message and status 1.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "linkdesk/config/global_config.h"
#include "linkdesk/config/protocol_table.h"
#include "linkdesk/config/session_config.h"
#include "platform/framework/document.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/runtime_class.h"
#include "platform/framework/win_thread.h"
#include "platform/window/message_queue.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_styles.h"
#include "platform/x11/x11_backend.h"
#include "profile/ini_file_store.h"
#include "profile/profile_store.h"
#include "terminal/session/term_session.h"
#include "terminal/session/testing/pipe_term_stream.h"
#include "terminal/view/term_view.h"

namespace {

constexpr int kMaxRows = 500;
constexpr int kMaxCols = 1024;
constexpr char16_t kProtocol[] = u"LocalProgram";

std::vector<std::string>& ProgramArguments() {
    static std::vector<std::string> arguments;
    return arguments;
}

TermStream* MakeProgramConnection(ITermSession* session) {
    return new PipeTermStream(session, ProgramArguments());
}

int Usage(const std::string& problem) {
    std::fprintf(stderr,
                 "session_view: %s\nusage: session_view --rows R --cols C [--exit] -- PROGRAM "
                 "[ARGUMENTS...]\n",
                 problem.c_str());
    return 2;
}

YProfileStoreFactory*& StoreFactory() {
    static YProfileStoreFactory* factory = nullptr;
    return factory;
}

}  // namespace

int main(int argc, char** argv) {
    int rows = 0;
    int cols = 0;
    bool exitWhenDone = false;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--") {
            ++i;
            break;
        }
        if (argument == "--exit") {
            exitWhenDone = true;
        } else if ((argument == "--rows" || argument == "--cols") && i + 1 < argc) {
            (argument == "--rows" ? rows : cols) = std::atoi(argv[++i]);
        } else {
            return Usage("unknown option: " + std::string(argument));
        }
    }
    if (rows < 1 || rows > kMaxRows || cols < 1 || cols > kMaxCols || i >= argc) {
        return Usage("rows, columns and a program are needed");
    }
    ProgramArguments().assign(argv + i, argv + argc);
    if (!platform::StartX11Backend()) {
        std::fprintf(stderr, "session_view: no X server\n");
        return 1;
    }
    // A configuration folder of the run's own.
    char folderTemplate[] = "/tmp/session_view.XXXXXX";
    const char* folder = mkdtemp(folderTemplate);
    if (folder == nullptr) {
        return 1;
    }
    YIniFileStoreFactory store{YUnicodeString(folder)};
    StoreFactory() = &store;
    SetProfileStoreFactoryGetter([] { return StoreFactory(); });
    ConnectProtocolTableElement row;
    row.protocolName = kProtocol;
    row.createConnection = MakeProgramConnection;
    GetConnectProtocolTable().Add(row);

    platform::Document document;
    document.autoDelete = false;
    auto* frame = new platform::FrameWnd;
    platform::CreateContext context;
    context.newViewClass = platform::RuntimeClass::Of<TermView>();
    context.currentDoc = &document;
    if (!frame->LoadFrame(0, platform::WS_OVERLAPPEDWINDOW, nullptr, &context)) {
        return 1;
    }
    auto* view = dynamic_cast<TermView*>(document.GetViews().front());
    frame->SetActiveView(view);

    YUnknownPointer<SessionConfig> config;
    config.Attach(new SessionConfig(YUnicodeString(u"Bench"), nullptr));
    config->SetTerminalProtocol(kProtocol);
    config->Set(opt::Rows, rows);
    config->Set(opt::Cols, cols);
    config->Set(opt::AnsiColor, true);
    config->Set(opt::Emulation, YUnicodeString(u"Xterm"));
    config->Set(opt::VerticalScrollbar, YTriStateOff);
    YUnknownPointer<TermSession> session;
    session.Attach(new TermSession(nullptr, config.Get(), rows, cols));
    view->SetSession(session.Get());
    view->Frame().RecreateFontsFromDocument();
    // The frame around a client area of the terminal's size.
    platform::RECT outer{};
    platform::RECT inner{};
    platform::GetWindowRect(frame->GetSafeHwnd(), &outer);
    platform::GetClientRect(frame->GetSafeHwnd(), &inner);
    const int width = cols * view->Frame().Fonts().CellWidth() +
                      view->Surface().GetFontMetric(TERM_METRIC_LEFT_MARGIN) +
                      (outer.right - outer.left) - inner.right;
    const int height =
        rows * view->Frame().Fonts().CellHeight() + (outer.bottom - outer.top) - inner.bottom;
    platform::SetWindowPos(frame->GetSafeHwnd(), nullptr, 0, 0, width, height,
                           platform::SWP_NOMOVE | platform::SWP_NOZORDER);
    platform::ShowWindow(frame->GetSafeHwnd(), platform::SW_SHOWNORMAL);
    platform::SetFocus(view->GetSafeHwnd());
    if (!session->Connect()) {
        std::fprintf(stderr, "session_view: the program could not be started\n");
        return 1;
    }
    // The title the benchmark finds the window by.
    frame->SetWindowText(u"session_view");
    // The window thread's loop: messages, then the session's idle work while it has some.
    const platform::HWND frameWindow = frame->GetSafeHwnd();
    bool connected = false;
    for (;;) {
        platform::MSG message{};
        while (platform::PeekMessageW(&message, nullptr, 0, 0, platform::PM_REMOVE)) {
            if (!platform::AfxPreTranslateMessage(&message)) {
                platform::TranslateMessage(&message);
                platform::DispatchMessageW(&message);
            }
        }
        if (!platform::IsWindow(frameWindow)) {
            break;
        }
        connected = connected || session->IsConnected();
        // As the program's document serves the shown session: its output a frame at a time.
        view->BeginReceivedOutput();
        const bool worked = session->DoIdleWork();
        view->EndReceivedOutput();
        if (worked) {
            continue;
        }
        if (exitWhenDone && connected && !session->IsConnected()) {
            platform::UpdateWindow(view->GetSafeHwnd());
            break;
        }
        platform::WaitMessage();
    }
    if (platform::IsWindow(frameWindow)) {
        platform::DestroyWindow(frameWindow);
    }
    session->CloseDown(false);
    session = YUnknownPointer<TermSession>();
    std::filesystem::remove_all(folder);
    return 0;
}
