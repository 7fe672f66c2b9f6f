// A display that records every notification of a screen.
#include "terminal/emulation/testing/recording_display.h"

namespace {

// Turns each screen notification into one line of text and appends it to a single list, so the
// order of different kinds of notification is kept. Tests look at the list directly, filter it
// with Matching, or use Take to empty it between steps.
std::string N(int value) {
    return std::to_string(value);
}

}  // namespace

void RecordingDisplay::RedrawCells(int row, int firstColumn, int lastColumn) {
    calls.push_back("cells " + N(row) + " " + N(firstColumn) + ".." + N(lastColumn));
}

void RecordingDisplay::RedrawRange(int firstRow, int firstColumn, int lastRow, int lastColumn) {
    // Row comes before column on both sides: "range 0,5..2,10" runs from row 0, column 5 to row 2,
    // column 10.
    calls.push_back("range " + N(firstRow) + "," + N(firstColumn) + ".." + N(lastRow) + "," +
                    N(lastColumn));
}

void RecordingDisplay::UpdateCursor(bool show) {
    calls.push_back(show ? "cursor on" : "cursor off");
}

void RecordingDisplay::ScrolledUp(int count) {
    calls.push_back("scrolledUp " + N(count));
}

void RecordingDisplay::ScrolledDown() {
    calls.push_back("scrolledDown");
}

void RecordingDisplay::ScrollbackChanged() {
    calls.push_back("scrollbackChanged");
}

void RecordingDisplay::LinesInserted(int row, int count) {
    calls.push_back("linesInserted " + N(row) + " " + N(count));
}

void RecordingDisplay::LinesDeleted(int row, int count) {
    calls.push_back("linesDeleted " + N(row) + " " + N(count));
}

void RecordingDisplay::RedrawRows(int firstRow, int lastRow) {
    calls.push_back("rows " + N(firstRow) + ".." + N(lastRow));
}

void RecordingDisplay::RedrawAll() {
    calls.push_back("all");
}

std::vector<std::string> RecordingDisplay::Matching(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& event : calls) {
        // An event shorter than the prefix compares unequal, and an empty prefix matches every
        // event. "scrolled" finds both "scrolledUp 3" and "scrolledDown".
        if (event.compare(0, prefix.size(), prefix) == 0) {
            out.push_back(event);
        }
    }
    return out;
}

std::vector<std::string> RecordingDisplay::Take() {
    std::vector<std::string> taken;
    // The swap leaves calls empty, so the next Take returns only what was recorded after this one.
    taken.swap(calls);
    return taken;
}
