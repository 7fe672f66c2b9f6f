// The header of a script file: its leading lines of the form
//
//     #$language = "VBScript"
//     #$interface = "1.0"
//
// which name the script's engine and the version of the object model it was written for.
//
// The header is the run of leading lines that start with '#' (the line is not trimmed
// first); it ends at the end of the input, at an empty line or at the first line that does
// not start with '#', and that line belongs to the script text. Inside a header line the
// '#' is dropped and leading white space removed; a line that is then empty is skipped.
// Every other header line is '$', a keyword, '=' and a value in double quotes, with white
// space allowed around the keyword and the value; keywords compare without regard to case.
// A header may come from a sidecar file of its own ("<script>:header.txt"), in which case
// the script file holds only script text.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "foundation/report.h"

struct ScriptHeader {
    // The engine's language: the one the file's extension gave, or the header's.
    std::u16string language;
    std::u16string interfaceVersion = u"1.0";
    // 1 plus the number of header lines read.
    int lineCounter = 1;
    // The line that ended the header, the first line of the script text (none at the end of
    // the input).
    std::optional<std::u16string> firstScriptLine;
};

// Gives the next line of the header's source, without its line end; false at the end.
using ScriptLineSource = std::function<bool(std::u16string& line)>;

// Reads the header from `lines` into `header`, whose language holds the one the file's
// extension gave (empty when none). False with the report filled when a header line is
// malformed (0xE1000025 to 0xE1000028, %1 the line's number), when no language is known at
// the end (0xE1000029), or when the interface version is not "1.0" (0xE100002A, %1 the
// version).
bool ReadScriptHeader(const ScriptLineSource& lines, ScriptHeader& header,
                      YReportMessageParams& report);
