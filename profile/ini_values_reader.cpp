// Reading the INI values file: one value per first line, with the following lines of
// binary and multi-string values; lines that do not read are kept as they were.
#include <optional>

#include "platform/hex_digits.h"
#include "platform/text.h"
#include "profile/ini_values_file.h"

using platform::BYTE;
using platform::DWORD;

namespace {

// The lines of the source, with room to put back the one line that ended a value.
class LineReader {
public:
    explicit LineReader(IIniLineSource& source) : source_(source) {}

    bool Next(YUnicodeString& line) {
        if (pending_) {
            line = *pending_;
            pending_.reset();
            return true;
        }
        return source_.ReadLine(line);
    }
    void PutBack(const YUnicodeString& line) { pending_ = line; }

private:
    IIniLineSource& source_;
    std::optional<YUnicodeString> pending_;
};

// The first line of a value: kind letter, name and the text after '='.
struct Head {
    char16_t kind = 0;
    YUnicodeString name;
    YUnicodeString rest;
};

bool ParseHead(const YUnicodeString& line, Head& head) {
    if (line.GetLength() <= 4 || line.GetAt(1) != u':' || line.GetAt(2) != u'"') {
        return false;
    }
    const int quote = line.Find(u'"', 3);
    if (quote < 0 || quote + 1 >= line.GetLength() || line.GetAt(quote + 1) != u'=') {
        return false;
    }
    head.kind = line.GetAt(0);
    if (head.kind != u'D' && head.kind != u'S' && head.kind != u'B' && head.kind != u'Z') {
        return false;
    }
    head.name = line.Mid(3, quote - 3);
    head.rest = line.Mid(quote + 2);
    return true;
}

// Exactly eight hex digits.
bool ParseNumber(const YUnicodeString& text, DWORD& value) {
    if (text.GetLength() != 8) {
        return false;
    }
    value = 0;
    for (int index = 0; index < 8; ++index) {
        const int digit = platform::HexDigitValue(text.GetAt(index));
        if (digit < 0) {
            return false;
        }
        value = (value << 4) | static_cast<DWORD>(digit);
    }
    return true;
}

// Takes the hex pairs of one line until the count is reached (the rest of the line is then
// ignored); false when the line holds anything but white space and whole hex pairs before
// that point. Nothing is taken from a line that fails.
bool TakeHexLine(const YUnicodeString& line, DWORD count, std::vector<BYTE>& bytes) {
    const std::size_t start = bytes.size();
    const int length = line.GetLength();
    for (int index = 0; index < length && bytes.size() < count;) {
        if (platform::iswspace(line.GetAt(index))) {
            ++index;
            continue;
        }
        const int high = platform::HexDigitValue(line.GetAt(index));
        const int low = index + 1 < length ? platform::HexDigitValue(line.GetAt(index + 1)) : -1;
        if (high < 0 || low < 0) {
            bytes.resize(start);
            return false;
        }
        bytes.push_back(static_cast<BYTE>(high << 4 | low));
        index += 2;
    }
    return true;
}

// The bytes grow as they arrive, so a count larger than the file never allocates more than
// the file holds.
std::unique_ptr<YIniFileData> ReadBinary(LineReader& reader, const YUnicodeString& rest,
                                         std::vector<YUnicodeString>& taken) {
    DWORD count = 0;
    if (!ParseNumber(rest, count)) {
        return nullptr;
    }
    std::vector<BYTE> bytes;
    YUnicodeString line;
    while (bytes.size() < count) {
        if (!reader.Next(line)) {
            return nullptr;
        }
        if (!TakeHexLine(line, count, bytes)) {
            reader.PutBack(line);
            return nullptr;
        }
        taken.push_back(line);
    }
    return std::make_unique<YIniFileDataBinary>(std::move(bytes));
}

std::unique_ptr<YIniFileData> ReadMultiString(LineReader& reader, const YUnicodeString& rest,
                                              std::vector<YUnicodeString>& taken) {
    DWORD count = 0;
    if (!ParseNumber(rest, count)) {
        return nullptr;
    }
    YStringArray items;
    YUnicodeString line;
    for (DWORD item = 0; item < count; ++item) {
        if (!reader.Next(line)) {
            return nullptr;
        }
        if (line.IsEmpty() || line.GetAt(0) != u' ') {
            reader.PutBack(line);
            return nullptr;
        }
        items.Add(line.Mid(1));
        taken.push_back(line);
    }
    return std::make_unique<YIniFileDataStringSz>(items);
}

std::unique_ptr<YIniFileData> ReadValue(LineReader& reader, const Head& head,
                                        std::vector<YUnicodeString>& taken) {
    switch (head.kind) {
        case u'D': {
            DWORD value = 0;
            if (!ParseNumber(head.rest, value)) {
                return nullptr;
            }
            return std::make_unique<YIniFileDataDword>(value);
        }
        case u'S':
            return std::make_unique<YIniFileDataString>(head.rest);
        case u'B':
            return ReadBinary(reader, head.rest, taken);
        default:
            return ReadMultiString(reader, head.rest, taken);
    }
}

}  // namespace

void ReadIniValues(IIniLineSource& source, YIniFileValues& values) {
    LineReader reader(source);
    YUnicodeString line;
    // Whether the last value read was a multi-string: lines kept after it are written with
    // the multi-strings.
    bool afterMultiString = false;
    while (reader.Next(line)) {
        // The lines a value took after its first; most values take none.
        std::vector<YUnicodeString> taken;
        Head head;
        std::unique_ptr<YIniFileData> data;
        if (ParseHead(line, head)) {
            data = ReadValue(reader, head, taken);
        }
        if (data == nullptr) {
            taken.insert(taken.begin(), line);
            values.AppendUnparsed(std::move(taken), afterMultiString);
            continue;
        }
        afterMultiString = data->IsWrittenLast();
        if (!head.name.IsEmpty()) {
            values.Set(head.name, std::move(data));
        }
    }
}
