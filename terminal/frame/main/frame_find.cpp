// The frame's find dialog and its search through the document.
#include "terminal/frame/main/frame_find.h"

#include <string>

#include "platform/framework/app_state.h"
#include "platform/window/window.h"
#include "terminal/session/host/find_document.h"

using namespace platform;

// Runs a single modeless find dialog and turns its reports into searches of the document handed
// in. Show lends the dialog record_ and text_, so this object must outlive it, and arms
// newSearch_; OnReport then sets row_ and column_ once and passes them to each Find. The owner
// must route this registered message to OnReport, because the closing report is what clears
// dialog_ and resumes input.
UINT FrameFind::Message() {
    static const UINT message = RegisterWindowMessageW(FINDMSGSTRINGW);
    return message;
}

void FrameFind::Show(HWND owner, IFindDocument* document) {
    if (dialog_ != nullptr) {
        BringWindowToTop(dialog_);
        return;
    }
    owner_ = owner;
    record_ = FINDREPLACEW{};
    record_.lStructSize = sizeof(record_);
    record_.hwndOwner = owner_;
    record_.Flags = flags_ & kKeptFlags;
    // The dialog writes into text_ itself, so the last search text is still there at the next
    // opening.
    record_.lpstrFindWhat = text_.data();
    record_.wFindWhatLen = static_cast<WORD>(text_.size());
    dialog_ = FindTextW(&record_);
    if (dialog_ == nullptr) {
        return;
    }
    // Pausing waits until the dialog exists, since only its closing report resumes the input.
    if (document != nullptr) {
        document->SetActiveInputPaused(true);
    }
    newSearch_ = true;
}

void FrameFind::OnReport(IFindDocument* document, const FINDREPLACEW& record) {
    if ((record.Flags & FR_DIALOGTERM) != 0) {
        flags_ = record.Flags & kKeptFlags;
        dialog_ = nullptr;
        if (document != nullptr) {
            document->SetActiveInputPaused(false);
        }
        return;
    }
    // Tested after the closing report, so that dialog_ is cleared even without a document.
    if (document == nullptr) {
        return;
    }
    if (newSearch_) {
        newSearch_ = false;
        if ((record.Flags & FR_DOWN) != 0) {
            row_ = document->GetFirstLineIndex();
            column_ = 0;
        } else {
            document->GetLastPosition(row_, column_);
        }
    }
    if ((record.Flags & FR_FINDNEXT) != 0 &&
        !document->Find(std::u16string(record.lpstrFindWhat), record.Flags & kKeptFlags, row_,
                        column_)) {
        MessageBoxW(dialog_ != nullptr ? dialog_ : owner_, u"End of buffer reached",
                    AfxGetAppName().c_str(), MB_OK | MB_ICONINFORMATION);
    }
}
