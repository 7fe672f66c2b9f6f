// The application: the one WinApp object of the process, itself the user-interface thread
// object of the thread that runs it (usually the main thread).
//
// RunApplication runs it on the calling thread (whose message queue it makes first, so
// that threads started by InitInstance can post to it): InitApplication, InitInstance,
// then the message loop (Run) until WM_QUIT; when InitApplication or InitInstance fails,
// ExitInstance runs at once. The result is the exit code. Command routing ends at the
// application: the frames route what nothing else handled to AfxGetApp()'s map.
//
// The application also keeps the document templates it was given (and deletes them) and
// the show command of the first window.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/framework/app_state.h"
#include "platform/framework/win_thread.h"

namespace platform {

class DocTemplate;

class WinApp : public WinThread {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    // Becomes the process's application; a second living one is a programming error.
    explicit WinApp(const char16_t* name = u"");
    ~WinApp() override;

    int RunApplication();
    virtual bool InitApplication();

    void AddDocTemplate(std::unique_ptr<DocTemplate> docTemplate);
    const std::vector<std::unique_ptr<DocTemplate>>& DocTemplates() const { return templates_; }

    std::u16string appName;
    int showCommand = SW_SHOWNORMAL;

private:
    std::vector<std::unique_ptr<DocTemplate>> templates_;
};

}  // namespace platform
