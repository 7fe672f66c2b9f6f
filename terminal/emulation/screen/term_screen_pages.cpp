// TermScreen: the saved (alternate) screen and the eight screen pages. Both keep deep
// copies of the visible lines; the scrollback is shared by all of them.
#include <algorithm>

#include "terminal/emulation/screen/term_screen.h"

void TermScreen::SaveScreen() {
    FlushRun();
    SettleRows();
    savedScreen_.clear();
    savedScreen_.resize(static_cast<std::size_t>(rows_));
    for (int row = 0; row < rows_; ++row) {
        savedScreen_[static_cast<std::size_t>(row)] = std::make_unique<TermLine>(*EnsureSlot(row));
    }
}

void TermScreen::RestoreScreen() {
    FlushRun();
    SettleRows();
    if (savedScreen_.empty() || !savedScreen_[0]) {
        return;
    }
    const int count = std::min(rows_, static_cast<int>(savedScreen_.size()));
    for (int row = 0; row < count; ++row) {
        std::unique_ptr<TermLine>& saved = savedScreen_[static_cast<std::size_t>(row)];
        if (!saved) {
            continue;
        }
        // The colour mode may have changed since the copy was made.
        saved->SetColorArrays(colorArrays_);
        TermLine*& slot = EnsureSlot(row);
        delete slot;
        slot = saved.release();
    }
    ++changes_;
    display_->RedrawAll();
}

void TermScreen::SwitchPage(int index) {
    FlushRun();
    SettleRows();
    if (index < 0 || index >= TERM_PAGE_COUNT) {
        return;
    }

    // Keep the visible screen and the cursor in the page being left.
    std::unique_ptr<TermPage>& current = pages_[currentPage_];
    if (!current) {
        current = std::make_unique<TermPage>();
    }
    current->lines.resize(static_cast<std::size_t>(rows_));
    for (int row = 0; row < rows_; ++row) {
        current->lines[static_cast<std::size_t>(row)] =
            std::make_unique<TermLine>(*EnsureSlot(row));
    }
    current->cursorRow = cursorRow_;
    current->cursorColumn = cursorColumn_;

    currentPage_ = index;
    std::unique_ptr<TermPage>& page = pages_[currentPage_];
    if (!page) {
        page = std::make_unique<TermPage>();
    }
    page->lines.resize(static_cast<std::size_t>(rows_));
    for (auto& line : page->lines) {
        if (!line) {
            line.reset(NewLine());
            EraseLine(*line);
        }
        line->SetColorArrays(colorArrays_);
    }

    cursorRow_ = std::min(page->cursorRow, rows_ - 1);
    cursorColumn_ = std::clamp(page->cursorColumn, 0, columns_);
    for (int row = 0; row < rows_; ++row) {
        TermLine*& slot = EnsureSlot(row);
        delete slot;
        slot = page->lines[static_cast<std::size_t>(row)].release();
    }
    ++changes_;
    display_->RedrawAll();
}
