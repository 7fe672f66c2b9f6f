// msgtable: compiles a message-table source into a C++ table and a header of its ids.
//
//   msgtable SOURCE OUT_CPP OUT_H TABLE_NAME
//
// The source is UTF-8 text holding one entry per message:
//
//   # a comment (only between entries)
//   MessageId=0xE104004A
//   SymbolicName=YRK_E_INVALID_STRING_PARAMETER      (optional)
//   Invalid string parameter value.
//   .
//
// The text is every line up to a line holding a single "."; each of its lines ends with
// CR LF in the table. OUT_H declares `extern const platform::MessageTable TABLE_NAME;` and
// one constant per symbolic name; OUT_CPP holds the entries sorted by id, the texts as
// u"..." literals in pure ASCII (other characters as universal character names), so the
// result does not depend on the compiler's source character set.
//
// Any fault in the source (a bad or duplicate id, a bad or duplicate name, a missing
// terminator, invalid UTF-8) is reported as FILE:LINE: error: ... and the tool exits with
// status 1 without writing anything, which stops the build.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "utf16_literal.h"

namespace {

struct Message {
    std::uint32_t id = 0;
    std::string symbolicName;  // empty when the source gives none
    std::string text;          // body of its u"..." literal, each line ending in \r\n
    int line = 0;              // line of its MessageId
};

// A fault in the source: the line it is reported at and what is wrong.
struct SourceError {
    int line = 0;
    std::string message;
};

std::string Hex8(std::uint32_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%08X", static_cast<unsigned>(value));
    return buffer;
}

std::string_view Trim(std::string_view text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// "Key=value" with the given key (ASCII case ignored, blanks around both parts allowed).
std::optional<std::string_view> KeywordValue(std::string_view line, std::string_view key) {
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view name = Trim(line.substr(0, equals));
    const bool same =
        std::equal(name.begin(), name.end(), key.begin(), key.end(), [](char a, char b) {
            const auto fold = [](char c) {
                return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
            };
            return fold(a) == fold(b);
        });
    if (!same) {
        return std::nullopt;
    }
    return Trim(line.substr(equals + 1));
}

bool ParseId(std::string_view text, int line, std::uint32_t& id, SourceError& error) {
    const bool hasPrefix = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::string_view digits = hasPrefix ? text.substr(2) : std::string_view{};
    if (digits.empty() || digits.size() > 8 ||
        !std::all_of(digits.begin(), digits.end(),
                     [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; })) {
        error = {line, "bad message id '" + std::string(text) +
                           "' (expected 0x and 1 to 8 hexadecimal digits)"};
        return false;
    }
    id = static_cast<std::uint32_t>(std::stoul(std::string(digits), nullptr, 16));
    return true;
}

bool IsIdentifier(std::string_view name) {
    const auto isAlpha = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
    const auto isAlnum = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    return !name.empty() && (isAlpha(name[0]) || name[0] == '_') &&
           std::all_of(name.begin(), name.end(), [&](char c) { return isAlnum(c) || c == '_'; });
}

// Reads the entries in source order. False, with the error, at the first fault.
bool ParseSource(std::istream& input, std::vector<Message>& messages, SourceError& error) {
    std::optional<Message> current;  // the entry whose text is being read
    bool expectName = false;         // the line after MessageId may name the entry
    std::string line;
    std::u32string decoded;
    int lineNumber = 0;
    while (std::getline(input, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (lineNumber == 1 && line.starts_with("\xEF\xBB\xBF")) {
            line.erase(0, 3);
        }
        if (!tools::DecodeUtf8(line, decoded)) {
            error = {lineNumber, "invalid UTF-8"};
            return false;
        }
        if (current && expectName) {
            expectName = false;
            if (const auto name = KeywordValue(line, "SymbolicName")) {
                if (!IsIdentifier(*name)) {
                    error = {lineNumber, "bad symbolic name '" + std::string(*name) +
                                             "' (expected a C++ identifier)"};
                    return false;
                }
                current->symbolicName = *name;
                continue;
            }
        }
        if (current && line == ".") {
            if (current->text.empty()) {
                error = {current->line, "message " + Hex8(current->id) + " has no text"};
                return false;
            }
            messages.push_back(std::move(*current));
            current.reset();
        } else if (current) {
            tools::AppendLiteral(decoded, current->text);
            current->text += "\\r\\n";
        } else if (!Trim(line).empty() && !line.starts_with('#')) {
            const auto id = KeywordValue(line, "MessageId");
            if (!id) {
                error = {lineNumber, "expected MessageId=, a comment or a blank line"};
                return false;
            }
            current = Message{0, {}, {}, lineNumber};
            if (!ParseId(*id, lineNumber, current->id, error)) {
                return false;
            }
            expectName = true;
        }
    }
    if (current) {
        error = {current->line,
                 "message " + Hex8(current->id) + " has no terminating line holding a single '.'"};
        return false;
    }
    return true;
}

// Sorts by id. False, with the error, for a duplicate id or symbolic name (reported at the
// later of the two lines).
bool SortAndCheck(std::vector<Message>& messages, SourceError& error) {
    const auto duplicate = [&error](const Message& a, const Message& b, const std::string& what) {
        const Message& first = a.line < b.line ? a : b;
        const Message& second = a.line < b.line ? b : a;
        error = {second.line,
                 "duplicate " + what + " (first at line " + std::to_string(first.line) + ")"};
        return false;
    };
    std::vector<const Message*> named;
    for (const Message& message : messages) {
        if (!message.symbolicName.empty()) {
            named.push_back(&message);
        }
    }
    std::sort(named.begin(), named.end(),
              [](const Message* a, const Message* b) { return a->symbolicName < b->symbolicName; });
    for (std::size_t i = 1; i < named.size(); ++i) {
        if (named[i]->symbolicName == named[i - 1]->symbolicName) {
            return duplicate(*named[i], *named[i - 1], "symbolic name " + named[i]->symbolicName);
        }
    }
    std::sort(messages.begin(), messages.end(),
              [](const Message& a, const Message& b) { return a.id < b.id; });
    for (std::size_t i = 1; i < messages.size(); ++i) {
        if (messages[i].id == messages[i - 1].id) {
            return duplicate(messages[i], messages[i - 1], "message id " + Hex8(messages[i].id));
        }
    }
    return true;
}

std::string GenerateHeader(const std::vector<Message>& messages, const std::string& tableName) {
    std::ostringstream out;
    out << "// Generated by msgtable from a message-table source; do not edit.\n"
           "#pragma once\n\n"
           "#include \"platform/module.h\"\n\n"
        << "extern const platform::MessageTable " << tableName << ";\n\n";
    for (const Message& message : messages) {
        if (!message.symbolicName.empty()) {
            out << "constexpr platform::DWORD " << message.symbolicName << " = " << Hex8(message.id)
                << ";\n";
        }
    }
    return out.str();
}

std::string GenerateTable(const std::vector<Message>& messages, const std::string& tableName) {
    std::ostringstream out;
    out << "// Generated by msgtable from a message-table source; do not edit.\n"
           "#include \"platform/module.h\"\n\n";
    if (messages.empty()) {
        out << "extern const platform::MessageTable " << tableName << " = {nullptr, 0};\n";
        return out.str();
    }
    out << "namespace {\n\nconst platform::MessageTableEntry kEntries[] = {\n";
    for (const Message& message : messages) {
        out << "    {" << Hex8(message.id) << ", u\"" << message.text << "\"},\n";
    }
    out << "};\n\n}  // namespace\n\n"
        << "extern const platform::MessageTable " << tableName
        << " = {kEntries, sizeof kEntries / sizeof kEntries[0]};\n";
    return out.str();
}

bool WriteFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    out.close();
    if (!out) {
        std::cerr << path << ": error: cannot write the file\n";
        std::remove(path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: msgtable SOURCE OUT_CPP OUT_H TABLE_NAME\n";
        return 2;
    }
    const std::string source = argv[1];
    const std::string tableName = argv[4];
    if (!IsIdentifier(tableName)) {
        std::cerr << "msgtable: error: bad table name '" << tableName << "'\n";
        return 2;
    }
    std::ifstream input(source, std::ios::binary);
    if (!input) {
        std::cerr << source << ": error: cannot open the file\n";
        return 1;
    }
    std::vector<Message> messages;
    SourceError error;
    if (!ParseSource(input, messages, error) || !SortAndCheck(messages, error)) {
        std::cerr << source << ":" << error.line << ": error: " << error.message << "\n";
        return 1;
    }
    if (input.bad()) {
        std::cerr << source << ": error: cannot read the file\n";
        return 1;
    }
    if (!WriteFile(argv[2], GenerateTable(messages, tableName)) ||
        !WriteFile(argv[3], GenerateHeader(messages, tableName))) {
        std::remove(argv[2]);
        return 1;
    }
    return 0;
}
