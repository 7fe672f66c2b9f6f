// FrameFind: the frame's modeless find dialog. It opens with the text and options of the
// last one (down, whole word, match case), holds the active session's input while it is
// open, and searches the active screen for each "Find Next": downwards from the top of the
// scrollback, upwards from the end of the screen, each search going on from the last match.
#pragma once

#include <array>

#include "platform/framework/common_dialogs.h"

class IFindDocument;

class FrameFind {
public:
    FrameFind() = default;
    FrameFind(const FrameFind&) = delete;
    FrameFind& operator=(const FrameFind&) = delete;

    // The registered message by which the dialog reports to its owner.
    static platform::UINT Message();

    // Brings an open dialog to the top; otherwise opens one owned by `owner` and pauses
    // the document's active session's input.
    void Show(platform::HWND owner, IFindDocument* document);
    // Takes the dialog's report: the next match for "Find Next", the input resumed when
    // the dialog closes.
    void OnReport(IFindDocument* document, const platform::FINDREPLACEW& record);

    // The open dialog's window, or null.
    platform::HWND GetDialog() const { return dialog_; }

private:
    static constexpr platform::DWORD kKeptFlags =
        platform::FR_DOWN | platform::FR_WHOLEWORD | platform::FR_MATCHCASE;

    platform::HWND owner_ = nullptr;
    platform::HWND dialog_ = nullptr;
    platform::FINDREPLACEW record_{};
    platform::DWORD flags_ = platform::FR_DOWN;
    std::array<char16_t, 1024> text_{};
    bool newSearch_ = true;
    int row_ = 0;
    int column_ = 0;
};
