// DocumentTools: what the frame's key and button tools ask of the window
// (IFrameToolsDocument): the active session's key map, its button functions and button bar,
// its public-key assistant, and connecting in a tab.
//
// A part of the window's document (term_doc.h), which owns it; every call comes on the window's
// thread.
#pragma once

#include <string>

#include "terminal/session/host/frame_tools_document.h"

class TermDoc;

class DocumentTools final : public IFrameToolsDocument {
public:
    explicit DocumentTools(TermDoc& document) : document_(document) {}
    DocumentTools(const DocumentTools&) = delete;
    DocumentTools& operator=(const DocumentTools&) = delete;

    IPublicKeyAssistant* GetPublicKeyAssistant() override;
    bool GetActiveKeymap(std::u16string& name, std::u16string& file) override;
    void LoadActiveCustomKeymap(const std::u16string& file) override;
    bool RunButtonFunction(int code, const std::u16string& text) override;
    void SetActiveButtonBarName(const std::u16string& name) override;

    // The rest of the role, played by the document's other parts.
    bool ConnectInTab(ISessionConfig& config, bool forceNewTab,
                      const std::u16string& title) override;

private:
    TermDoc& document_;
};
