// A display that records every notification of a screen as one line of text
// ("scrolledUp 10", "cells 0 0..4"), so that tests can check what the display was told.
#pragma once

#include <string>
#include <vector>

#include "terminal/emulation/screen/term_display.h"

class RecordingDisplay final : public ITermDisplay {
public:
    void RedrawCells(int row, int firstColumn, int lastColumn) override;
    void RedrawRange(int firstRow, int firstColumn, int lastRow, int lastColumn) override;
    void UpdateCursor(bool show) override;
    void ScrolledUp(int count) override;
    void ScrolledDown() override;
    void ScrollbackChanged() override;
    void LinesInserted(int row, int count) override;
    void LinesDeleted(int row, int count) override;
    void RedrawRows(int firstRow, int lastRow) override;
    void RedrawAll() override;
    void BeginBatch() override { calls.emplace_back("batch begin"); }
    void EndBatch() override { calls.emplace_back("batch end"); }

    // The lines that start with the prefix ("scrolledUp").
    std::vector<std::string> Matching(const std::string& prefix) const;
    // The lines recorded so far, which are then forgotten.
    std::vector<std::string> Take();

    std::vector<std::string> calls;
};
