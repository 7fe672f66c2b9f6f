// The rows of the termcap emulations dialog, computed without a window: for each entry of
// the termcap file, in file order, its first name (the text of its names field before the
// first '|', the whole field when there is none) and its aliases (the text after that '|',
// empty when there is none). An entry whose first name is one of the names already
// selected as emulations (exact comparison) has no row, so the dialog never offers a name
// twice.
#pragma once

#include <string>
#include <vector>

#include "foundation/strings.h"

struct TermcapEmulationRow {
    YUnicodeString name;
    YUnicodeString aliases;
};

class TermcapEmulationRows {
public:
    // `namesFields` as Termcap::GetEntryNames gives them.
    TermcapEmulationRows(const std::vector<std::string>& namesFields,
                         const std::vector<YUnicodeString>& selectedNames);

    const std::vector<TermcapEmulationRow>& Rows() const { return rows_; }

private:
    std::vector<TermcapEmulationRow> rows_;
};
