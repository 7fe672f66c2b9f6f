// Reading script case files.
#include "platform/scripting/testing/script_cases.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/text.h"

namespace scripting_testing {

// Reads test programs and their expectations from text files. ReadScriptCases works line by line:
// the current section decides what an indented line means, while an unindented keyword changes the
// section or starts a case. Script lines gather in one buffer, which finishScript stores in the
// last case when its script section ends. A line that is not understood discards the cases read so
// far.
std::vector<ScriptCase> ReadScriptCases(const std::string& path, std::string* problem) {
    std::ifstream file(path);
    if (!file) {
        *problem = "cannot open " + path;
        return {};
    }
    enum class Section { kNone, kScript, kOutput, kCalls };
    std::vector<ScriptCase> cases;
    Section section = Section::kNone;
    std::string line;
    int number = 0;
    std::string script;
    auto finishScript = [&] {
        // The buffer is stored only from a script section: at "calls" after "output" it is already
        // empty and would wipe the case's script.
        if (!cases.empty() && section == Section::kScript) {
            // Drops the last line's end and any trailing blank lines: "a\r\n\r\n" becomes "a".
            while (script.size() >= 2 && script.compare(script.size() - 2, 2, "\r\n") == 0) {
                script.resize(script.size() - 2);
            }
            cases.back().script = platform::ToUtf16(script, platform::CP_UTF8);
        }
        script.clear();
    };
    while (std::getline(file, line)) {
        ++number;
        // Lets files with CRLF line ends match the keywords too.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const bool indented = line.rfind("  ", 0) == 0;
        if (indented && section == Section::kScript) {
            script += line.substr(2) + "\r\n";
            continue;
        }
        if (indented && (section == Section::kOutput || section == Section::kCalls)) {
            std::string text = line.substr(2);
            // Removes one outer pair of quotes, so "" yields an empty expected line; a blank line
            // in the file cannot, as it is skipped below.
            if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
                text = text.substr(1, text.size() - 2);
            }
            (section == Section::kOutput ? cases.back().output : *cases.back().calls)
                .push_back(text);
            continue;
        }
        if (line.empty()) {
            // Blank lines inside a script are kept, or the line numbers of later errors would
            // shift.
            if (section == Section::kScript) {
                script += "\r\n";
            }
            continue;
        }
        if (line.rfind("case ", 0) == 0) {
            finishScript();
            cases.push_back(ScriptCase{line.substr(5), number, {}, {}, std::nullopt, std::nullopt});
            section = Section::kScript;
            continue;
        }
        if (line[0] == '#') {
            continue;  // scripts are indented: a comment never is
        }
        if (line == "output" && !cases.empty()) {
            finishScript();
            section = Section::kOutput;
            continue;
        }
        if (line == "calls" && !cases.empty()) {
            finishScript();
            // Set even when no lines follow: an empty list is an expectation, an unset one means
            // the calls are not checked.
            cases.back().calls.emplace();
            section = Section::kCalls;
            continue;
        }
        if (line.rfind("error ", 0) == 0 && !cases.empty()) {
            finishScript();
            cases.back().error = line.substr(6);
            // An indented line after this has no section to go to and is reported as not
            // understood.
            section = Section::kNone;
            continue;
        }
        *problem = path + ":" + std::to_string(number) + ": not understood: " + line;
        return {};
    }
    finishScript();
    return cases;
}

}  // namespace scripting_testing

namespace scripting_testing {

std::vector<std::string> ScriptCaseFiles(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code error;
    // A folder that cannot be opened sets error and yields no entries, so the result is an empty
    // list.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".txt") {
            files.push_back(entry.path().string());
        }
    }
    // The iteration order of a directory is unspecified, so the name order has to be made here.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace scripting_testing
