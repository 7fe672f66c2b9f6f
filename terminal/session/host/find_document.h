// IFindDocument: what the frame's find dialog asks of the window's document: searching the
// active screen, where a search starts, and holding the active session's input while the
// dialog is open. NullFindDocument finds nothing.
//
// Every call comes on the window's thread.
#pragma once

#include <string>

#include "platform/types.h"

class IFindDocument {
public:
    // Searches the active screen from row and column (negative rows: the scrollback) for
    // the text with TERM_FIND_... flags; a hit moves row and column past it and the view
    // selects and shows it. False when nothing was found.
    virtual bool Find(const std::u16string& text, platform::DWORD flags, int& row, int& column) = 0;
    // The active screen's first line index (0, or negative into the scrollback).
    virtual int GetFirstLineIndex() = 0;
    // The active screen's last row and that row's last used column, where a search upwards
    // starts.
    virtual void GetLastPosition(int& row, int& column) = 0;
    // Holds (or lets through again) what the active session receives, while the find
    // dialog is open.
    virtual void SetActiveInputPaused(bool paused) = 0;

protected:
    ~IFindDocument() = default;
};

// A document without a screen to search.
class NullFindDocument : public IFindDocument {
public:
    virtual ~NullFindDocument() = default;

    bool Find(const std::u16string&, platform::DWORD, int&, int&) override { return false; }
    int GetFirstLineIndex() override { return 0; }
    void GetLastPosition(int& row, int& column) override {
        row = 0;
        column = 0;
    }
    void SetActiveInputPaused(bool) override {}
};
