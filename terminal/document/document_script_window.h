// DocumentScriptWindow: what a session's script asks of its window (IScriptWindow): the tabs,
// new tabs, whether the window was opened, connect arguments, the frame, prompts, the clipboard
// and the view's selection. The script finds the document's other roles from it (closing and
// selecting tabs, settings, connecting in tabs, the command line's script).
//
// A part of the window's document (term_doc.h), which owns it; every call comes on the window's
// thread.
#pragma once

#include <string>
#include <vector>

#include "terminal/document/tab_list_sessions.h"
#include "terminal/session/host/document_roles.h"
#include "terminal/session/host/script_window.h"

class TermDoc;

class DocumentScriptWindow final : public TabListSessions<IScriptWindow>, public IDocumentPart {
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
    bool ReadConnectArguments(const std::u16string& arguments,
                              std::vector<YUnknownPointer<ISessionConfig>>& configs) override;

    bool HandleTabRequest(TermSession& requester, int code, ISessionConfig* config) override;

    // The script finds the rest of what it asks on the document's roles.
    IDocumentRoles& GetDocumentRoles() override;

private:
    TermDoc& document_;
};
