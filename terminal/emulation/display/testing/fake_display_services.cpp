// The fakes of the display's services.
#include "terminal/emulation/display/testing/fake_display_services.h"

// --- FakeDisplaySession -----------------------------------------------------------------------

YUnknownPointer<FakeDisplaySession> FakeDisplaySession::Create(
    const FakeDisplaySessionSettings& settings) {
    return YUnknownPointer<FakeDisplaySession>(new FakeDisplaySession(settings), true);
}

FakeDisplaySession::FakeDisplaySession(const FakeDisplaySessionSettings& settings)
    : screen_(settings.rows, settings.columns, settings.lineCapacity, settings.scrollback,
              settings.colorArrays, settings.schemeOverrides) {
    // The options start out agreeing with the screen's size. They are separate fields, so changing
    // them later does not resize the screen.
    options.rows = settings.rows;
    options.columns = settings.columns;
    for (int i = 0; i < 256; ++i) {
        // Index 5, for example, becomes 0x00A00005, so a test can tell from a colour which entry
        // was used.
        palette[static_cast<std::size_t>(i)] = DefaultPalette(i);
    }
}

void FakeDisplaySession::SetInputPaused(bool paused) {
    inputPaused = paused;
    // Each call is recorded, even one that repeats the current state.
    events.push_back(paused ? "pause" : "resume");
}

void FakeDisplaySession::GetPalette(DisplayPalette& out) {
    ++paletteCopies;
    out = palette;
}

std::shared_ptr<const UserFontMap> FakeDisplaySession::LoadUserFontMap() {
    ++fontMapLoads;
    return userFontMap;
}

void FakeDisplaySession::SaveCurrentSize(int rows, int columns) {
    events.push_back("saved " + std::to_string(rows) + "x" + std::to_string(columns));
}

namespace {

int WordClass(platform::BYTE ch) {
    if (ch == ' ' || ch == 0 || ch == '\t') {
        return 1;
    }
    // Only ASCII letters and digits count as word characters; bytes from 0x80 up get a class of
    // their own below.
    if ((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
        ch == '_') {
        return 2;
    }
    // The offset keeps these classes clear of 1 and 2. '-' becomes 301, so "--" is one word while
    // "->" is two.
    return 256 + ch;
}

}  // namespace

int FakeDisplaySession::GetWordStart(int row, int column) {
    const TermLine* line = screen_.GetLine(row);
    const int cls = WordClass(line->GetChar(column));
    // The column test comes first, so no cell left of column 0 is read. In "ab cd", column 4 leads
    // back to 3.
    while (column > 0 && WordClass(line->GetChar(column - 1)) == cls) {
        --column;
    }
    return column;
}

int FakeDisplaySession::GetWordEnd(int row, int column) {
    const TermLine* line = screen_.GetLine(row);
    const int cls = WordClass(line->GetChar(column));
    // The result is the last cell of the word, inclusive: in "ab cd", column 0 gives 1. The cell
    // count stops a run that reaches the end of the line.
    while (column + 1 < line->GetCellCount() && WordClass(line->GetChar(column + 1)) == cls) {
        ++column;
    }
    return column;
}

// --- FakeDisplayOptions ---------------------------------------------------------------------

TermColorScheme FakeDisplayOptions::FindColorScheme(const YUnicodeString& name) {
    for (const auto& [schemeName, scheme] : schemes) {
        if (schemeName.CompareNoCase(name) == 0) {
            return scheme;
        }
    }
    // The fallback needs its own pass, because a "Monochrome" entry may stand before the requested
    // scheme in the list.
    for (const auto& [schemeName, scheme] : schemes) {
        if (schemeName.CompareNoCase(u"Monochrome") == 0) {
            return scheme;
        }
    }
    return TermColorScheme();
}
