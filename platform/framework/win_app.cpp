// The application object and its start-up and shutdown.
#include "platform/framework/win_app.h"

#include <atomic>
#include <stdexcept>

#include "platform/framework/doc_template.h"

namespace platform {
namespace {

std::atomic<WinApp*> currentApp{nullptr};
// Kept apart from the application so that a guard may set it before the application exists.
std::atomic<HINSTANCE> resourceModule{nullptr};

}  // namespace

const MessageMap* WinApp::ThisMessageMap() {
    static const MessageMap map{&WinThread::ThisMessageMap, nullptr, 0};
    return &map;
}

WinApp::WinApp(const char16_t* name) : appName(name != nullptr ? name : u"") {
    WinApp* expected = nullptr;
    if (!currentApp.compare_exchange_strong(expected, this)) {
        throw std::logic_error("a second application object");
    }
    autoDelete = false;
}

WinApp::~WinApp() {
    templates_.clear();
    currentApp.store(nullptr);
    if (AfxGetThread() == this) {
        SetCurrentThreadObject(nullptr);
    }
}

bool WinApp::InitApplication() {
    return true;
}

int WinApp::RunApplication() {
    void* const outer = GetCurrentThreadObject();
    SetCurrentThreadObject(this);
    // The queue exists before the threads started by InitInstance can post to it.
    MSG ignored{};
    PeekMessageW(&ignored, nullptr, 0, 0, PM_NOREMOVE);
    int exitCode = 0;
    if (!InitApplication() || !InitInstance()) {
        exitCode = ExitInstance();
    } else {
        exitCode = Run();
    }
    SetCurrentThreadObject(outer);
    return exitCode;
}

void WinApp::AddDocTemplate(std::unique_ptr<DocTemplate> docTemplate) {
    templates_.push_back(std::move(docTemplate));
}

WinApp* AfxGetApp() {
    return currentApp.load();
}

std::u16string AfxGetAppName() {
    WinApp* app = AfxGetApp();
    return app != nullptr ? app->appName : std::u16string();
}

HINSTANCE AfxGetResourceHandle() {
    return resourceModule.load();
}

void AfxSetResourceHandle(HINSTANCE module) {
    resourceModule.store(module);
}

}  // namespace platform
