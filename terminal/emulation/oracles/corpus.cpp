// Reading the corpus files and checking renderings against the listed divergences.
#include "terminal/emulation/oracles/corpus.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace oracles {
namespace {

// Lines of a text file without comments ('#' to the end) and blank lines, with their
// line numbers.
std::vector<std::pair<int, std::string>> DataLines(const std::filesystem::path& file,
                                                   std::string* error) {
    std::vector<std::pair<int, std::string>> lines;
    std::ifstream in(file);
    // An unreadable file gives the same empty list as a file with only comments. Both readers then
    // loop over nothing and return empty, so the error text is the only sign that tells the two
    // cases apart.
    if (!in) {
        *error = "cannot read " + file.string();
        return lines;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before the skip below, so a reported number is the line's real place in the
        // file, comments and blank lines included.
        ++number;
        // A '#' starts a comment only as the first character of the line; further along it is
        // data. The blank test comes first, so line[0] is read only when the line has characters.
        if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#') {
            continue;
        }
        lines.emplace_back(number, line);
    }
    return lines;
}

// Gives the prefix of an error text, such as "manifest.txt:12: ", without the folder.
std::string Where(const std::filesystem::path& file, int line) {
    return file.filename().string() + ":" + std::to_string(line) + ": ";
}

// Writes first and last only when the whole text is valid: "row:5" gives 5 and 5, "rows:3-7" gives
// 3 and 7. Rows count from 0, like the indexes in CheckRendering.
bool ParseRows(const std::string& text, int* first, int* last) {
    // "row:N" or "rows:A-B"
    int a = 0;
    int b = 0;
    char dash = 0;
    if (text.rfind("row:", 0) == 0) {
        std::istringstream in(text.substr(4));
        // Reaching the end of the text while reading the number proves that nothing follows it, so
        // "row:5x" is refused.
        if (in >> a && in.eof() && a >= 0) {
            *first = *last = a;
            return true;
        }
    } else if (text.rfind("rows:", 0) == 0) {
        std::istringstream in(text.substr(5));
        if (in >> a >> dash >> b && dash == '-' && in.eof() && a >= 0 && b >= a) {
            *first = a;
            *last = b;
            return true;
        }
    }
    return false;
}

}  // namespace

std::filesystem::path CorpusFolder() {
    return ONDREL_EMULATION_CORPUS_DIR;
}

// All or nothing: the first bad line drops the streams read before it and returns an empty list
// with the error set.
std::vector<CorpusStream> ReadManifest(const std::filesystem::path& file, std::string* error) {
    std::vector<CorpusStream> streams;
    for (const auto& [number, line] : DataLines(file, error)) {
        std::istringstream fields(line);
        CorpusStream stream;
        std::string length;
        // Fields are separated by white space, so none can contain a blank. A size below 1 is
        // refused here, which keeps the last column in CheckRendering at 0 or more.
        if (!(fields >> stream.name >> stream.file >> stream.term >> stream.emulation >>
              stream.rows >> stream.cols >> stream.encoding >> length) ||
            stream.rows <= 0 || stream.cols <= 0 ||
            (stream.encoding != "utf-8" && stream.encoding != "ansi")) {
            *error = Where(file, number) +
                     "expected: name file TERM emulation rows cols "
                     "encoding (utf-8|ansi) length (bytes|all)";
            return {};
        }
        // With "all" the length keeps its default of -1, which ReadStream takes as no cut.
        if (length != "all") {
            std::istringstream in(length);
            if (!(in >> stream.length) || !in.eof() || stream.length < 0) {
                *error = Where(file, number) + "bad length " + length;
                return {};
            }
        }
        streams.push_back(std::move(stream));
    }
    return streams;
}

std::vector<Divergence> ReadDivergences(const std::filesystem::path& file, std::string* error) {
    std::vector<Divergence> divergences;
    for (const auto& [number, line] : DataLines(file, error)) {
        std::istringstream fields(line);
        Divergence divergence;
        std::string what;
        if (!(fields >> divergence.stream >> divergence.oracle >> what)) {
            *error = Where(file, number) + "expected: stream oracle what reason";
            return {};
        }
        // Skips the blanks after the third field and takes the rest of the line, so a reason may
        // contain spaces. If nothing is left the reason stays empty and is refused below.
        std::getline(fields >> std::ws, divergence.reason);
        // A cursor entry leaves both rows at -1; its flag, not its rows, decides what it matches.
        if (what == "cursor") {
            divergence.cursor = true;
        } else if (!ParseRows(what, &divergence.firstRow, &divergence.lastRow)) {
            *error = Where(file, number) + "expected cursor, row:N or rows:A-B, not " + what;
            return {};
        }
        if (divergence.reason.empty()) {
            *error = Where(file, number) + "a divergence needs its reason";
            return {};
        }
        divergences.push_back(std::move(divergence));
    }
    return divergences;
}

std::optional<std::string> ReadStream(const std::filesystem::path& folder,
                                      const CorpusStream& stream) {
    // Binary mode keeps carriage returns and control bytes exactly as recorded.
    std::ifstream in(folder / stream.file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (stream.length >= 0) {
        // A file shorter than the manifest's length counts as unreadable; resize would otherwise
        // pad the stream with zero bytes.
        if (static_cast<std::size_t>(stream.length) > bytes.size()) {
            return std::nullopt;
        }
        bytes.resize(static_cast<std::size_t>(stream.length));
    }
    return bytes;
}

// First narrows the divergences to this stream and oracle, then compares rows and cursor, marking
// each entry that excuses a real difference. Entries left unmarked at the end are reported as
// outdated.
std::vector<std::string> CheckRendering(const CorpusStream& stream, std::string_view oracle,
                                        const OracleScreen& ours, const OracleScreen& theirs,
                                        const std::vector<Divergence>& divergences) {
    std::vector<const Divergence*> listed;
    for (const Divergence& divergence : divergences) {
        if (divergence.stream == stream.name && divergence.oracle == oracle) {
            listed.push_back(&divergence);
        }
    }
    std::vector<bool> used(listed.size(), false);
    // A negative row asks about the cursor. The loop does not stop at the first match, so
    // overlapping entries are all marked as used.
    auto isListed = [&](int row) {
        bool found = false;
        for (std::size_t i = 0; i < listed.size(); ++i) {
            const Divergence& divergence = *listed[i];
            if (row < 0 ? divergence.cursor
                        : !divergence.cursor && row >= divergence.firstRow &&
                              row <= divergence.lastRow) {
                used[i] = true;
                found = true;
            }
        }
        return found;
    };

    std::vector<std::string> problems;
    const std::string who =
        stream.name + " (" + stream.emulation + " against " + std::string(oracle) + "): ";
    // Runs to the longer rendering and takes missing rows as empty, so a rendering without rows
    // still differs wherever the other one has text.
    const std::size_t rows = std::max(ours.lines.size(), theirs.lines.size());
    for (std::size_t row = 0; row < rows; ++row) {
        const std::string mine = row < ours.lines.size() ? ours.lines[row] : std::string();
        const std::string other = row < theirs.lines.size() ? theirs.lines[row] : std::string();
        // The order matters: isListed marks entries as used, so it may run only once the rows are
        // known to differ. Otherwise an outdated entry would never be reported.
        if (mine != other && !isListed(static_cast<int>(row))) {
            problems.push_back(who + "row " + std::to_string(row) + " differs\n  ours:   |" + mine +
                               "|\n  oracle: |" + other + "|");
        }
    }
    // With 80 columns a cursor at 80 is compared as 79, so a pending wrap on one side equals the
    // last column on the other.
    const int lastCol = stream.cols - 1;
    const int myCol = std::min(ours.cursorCol, lastCol);
    const int otherCol = std::min(theirs.cursorCol, lastCol);
    if ((ours.cursorRow != theirs.cursorRow || myCol != otherCol) && !isListed(-1)) {
        problems.push_back(who + "cursor differs: ours " + std::to_string(ours.cursorRow) + " " +
                           std::to_string(myCol) + ", oracle " + std::to_string(theirs.cursorRow) +
                           " " + std::to_string(otherCol));
    }
    // A range counts as used once one of its rows differs: rows 3-7 stay valid if only row 4 still
    // does.
    for (std::size_t i = 0; i < listed.size(); ++i) {
        if (!used[i]) {
            const Divergence& divergence = *listed[i];
            problems.push_back(who + "listed divergence no longer occurs: " +
                               (divergence.cursor ? std::string("cursor")
                                                  : "rows " + std::to_string(divergence.firstRow) +
                                                        "-" + std::to_string(divergence.lastRow)) +
                               " (" + divergence.reason + ")");
        }
    }
    return problems;
}

}  // namespace oracles
