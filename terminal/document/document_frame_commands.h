// DocumentFrameCommands: what the frame's commands ask of the window (IFrameCommandsDocument).
//
// A part of the window's document (term_doc.h), which owns it; every call comes on the window's
// thread.
#pragma once

#include "terminal/document/tab_list_sessions.h"
#include "terminal/session/host/frame_commands_document.h"

class TermDoc;

class DocumentFrameCommands final : public TabListSessions<IFrameCommandsDocument> {
public:
    DocumentFrameCommands(TermDoc& document, const TabList& tabs)
        : TabListSessions<IFrameCommandsDocument>(tabs), document_(document) {}
    DocumentFrameCommands(const DocumentFrameCommands&) = delete;
    DocumentFrameCommands& operator=(const DocumentFrameCommands&) = delete;

    // kind 1: some tab is not connected; kind 2: some tab is connected (locked tabs only
    // with includeLocked). False before the document was opened.
    bool AnySessionInState(int kind, bool includeLocked) override;

private:
    TermDoc& document_;
};
