// DocumentScriptWindow: what a session's script asks of its window (IScriptWindow): the tabs,
// connecting, the frame, prompts, the clipboard, the view's selection and the program's script
// arguments.
//
// A part of the window's document (term_doc.h), which owns it; every call comes on the window's
// thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "terminal/document/document_services.h"
#include "terminal/document/tab_list_sessions.h"
#include "terminal/session/host/script_window.h"
#include "terminal/session/term_session.h"

class TermDoc;

class DocumentScriptWindow final : public TabListSessions<IScriptWindow> {
public:
    DocumentScriptWindow(TermDoc& document, const TabList& tabs)
        : TabListSessions<IScriptWindow>(tabs), document_(document) {}
    DocumentScriptWindow(const DocumentScriptWindow&) = delete;
    DocumentScriptWindow& operator=(const DocumentScriptWindow&) = delete;

    bool WasOpened() override;
    platform::HWND GetFrameWindow() override;
    bool PromptForText(const std::u16string& prompt, const std::u16string& title,
                       const std::u16string& defaultText, bool password,
                       std::u16string& answer) override;
    bool GetClipboardText(const std::u16string& formatName, std::u16string& text,
                          IReportMessageParams& report) override;
    bool SetClipboardText(const std::u16string& text, IReportMessageParams& report) override;
    std::u16string GetSelectedText(TermSession& session) override;
    std::vector<std::u16string> GetScriptArguments() override;
    std::u16string TakeScriptPath() override;
    bool ReadConnectArguments(const std::u16string& arguments,
                              std::vector<YUnknownPointer<ISessionConfig>>& configs) override;

    // The rest of the role, played by the document's other parts.
    bool IsActiveSession(const TermSession& session) override;
    void SetTabText(TermSession& session, const std::u16string& text) override;
    void ActivateSession(TermSession& session) override;
    bool HandleTabRequest(TermSession& requester, int code, ISessionConfig* config) override;
    void CloseTabAt(int index) override;
    bool ApplySessionSettings(TermSession& session) override;
    void QueueConnectInTab(ISessionConfig& config) override;

private:
    TermDoc& document_;
};
