// DocumentFind: what the find dialog asks of the window (IFindDocument): searching the active
// screen and holding its input while the dialog is open.
//
// A part of the window's document (term_doc.h), which owns it; every call comes on the window's
// thread.
#pragma once

#include <string>

#include "terminal/session/host/find_document.h"

class TermDoc;

class DocumentFind final : public IFindDocument {
public:
    explicit DocumentFind(TermDoc& document) : document_(document) {}
    DocumentFind(const DocumentFind&) = delete;
    DocumentFind& operator=(const DocumentFind&) = delete;

    bool Find(const std::u16string& text, platform::DWORD flags, int& row, int& column) override;
    void GetLastPosition(int& row, int& column) override;
    void SetActiveInputPaused(bool paused) override;
    int GetFirstLineIndex() override;

private:
    TermDoc& document_;
};
