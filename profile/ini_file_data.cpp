// The line kinds of the INI values file: their gets and how each writes its lines.
#include "profile/ini_file_data.h"

#include <cstring>

#include "platform/hex_digits.h"

using platform::BYTE;
using platform::DWORD;

namespace {

// Bytes per hex line of a binary value.
constexpr std::size_t kBytesPerLine = 32;

// `letter`:"name"= as the first line of every value starts.
void AppendHead(YUnicodeString& text, char16_t letter, const YUnicodeString& name) {
    text.Append(letter);
    text.Append(u":\"");
    text.Append(name);
    text.Append(u"\"=");
}

// Eight lower-case hex digits, zero-padded.
void AppendNumber(YUnicodeString& text, DWORD value) {
    // The top digit goes first: 26 (0x1a) is written as 0000001a. The shifted value is passed
    // unmasked, so LowerHexDigit has to look at its low four bits alone.
    for (int shift = 28; shift >= 0; shift -= 4) {
        text.Append(platform::LowerHexDigit(value >> shift));
    }
}

void AppendLineEnd(YUnicodeString& text) {
    text.Append(u"\r\n");
}

}  // namespace

// The base gets fail without touching their output. A kind overrides only its own get, so asking a
// D value for a string returns false rather than converting it.
bool YIniFileData::GetMultiString(YStringArray&) const {
    return false;
}

bool YIniFileData::GetBinary(void*, DWORD&) const {
    return false;
}

bool YIniFileData::GetString(YUnicodeString&) const {
    return false;
}

bool YIniFileData::GetDword(DWORD&) const {
    return false;
}

bool YIniFileDataDword::GetDword(DWORD& value) const {
    value = value_;
    return true;
}

void YIniFileDataDword::Write(YUnicodeString& text, const YUnicodeString& name) const {
    AppendHead(text, u'D', name);
    AppendNumber(text, value_);
    AppendLineEnd(text);
}

bool YIniFileDataString::GetString(YUnicodeString& value) const {
    value = value_;
    return true;
}

// The text goes in raw, with no closing quote or escaping, so a line break in it would split the
// line. YIniFileKey::SetString checks the text with IsStorableText before it makes this object.
void YIniFileDataString::Write(YUnicodeString& text, const YUnicodeString& name) const {
    AppendHead(text, u'S', name);
    text.Append(value_);
    AppendLineEnd(text);
}

YIniFileDataBinary::YIniFileDataBinary(const void* data, DWORD size) {
    if (size != 0) {
        const auto* bytes = static_cast<const BYTE*>(data);
        bytes_.assign(bytes, bytes + size);
    }
}

// A null buffer asks for the length alone. With 5 bytes stored, a size of 4 fails and stays 4,
// while a size of 8 copies 5 bytes and becomes 5.
bool YIniFileDataBinary::GetBinary(void* buffer, DWORD& size) const {
    const auto length = static_cast<DWORD>(bytes_.size());
    if (buffer != nullptr) {
        if (length > size) {
            return false;
        }
        // An empty vector may give a null data(), which memcpy must not get even for zero bytes.
        if (length != 0) {
            std::memcpy(buffer, bytes_.data(), length);
        }
    }
    size = length;
    return true;
}

void YIniFileDataBinary::Write(YUnicodeString& text, const YUnicodeString& name) const {
    AppendHead(text, u'B', name);
    AppendNumber(text, static_cast<DWORD>(bytes_.size()));
    AppendLineEnd(text);
    for (std::size_t index = 0; index < bytes_.size(); ++index) {
        text.Append(u' ');
        text.Append(platform::LowerHexDigit(bytes_[index] >> 4));
        text.Append(platform::LowerHexDigit(bytes_[index]));
        // One test covers both ends, so 64 bytes make two full lines and no blank third, and 40
        // bytes make lines of 32 and 8. Empty data has the head line alone, with count 00000000.
        if (index % kBytesPerLine == kBytesPerLine - 1 || index + 1 == bytes_.size()) {
            AppendLineEnd(text);
        }
    }
}

bool YIniFileDataStringSz::GetMultiString(YStringArray& list) const {
    list = list_;
    return true;
}

void YIniFileDataStringSz::Write(YUnicodeString& text, const YUnicodeString& name) const {
    AppendHead(text, u'Z', name);
    AppendNumber(text, static_cast<DWORD>(list_.GetSize()));
    AppendLineEnd(text);
    // The leading space keeps an empty string visible as a line of its own, so the lines match the
    // count in the head.
    for (int index = 0; index < list_.GetSize(); ++index) {
        text.Append(u' ');
        text.Append(list_[index]);
        AppendLineEnd(text);
    }
}

// The name is ignored because the kept lines already hold their full text, less the line ends
// added here.
void YIniFileDataUnparsed::Write(YUnicodeString& text, const YUnicodeString&) const {
    for (const YUnicodeString& line : lines_) {
        text.Append(line);
        AppendLineEnd(text);
    }
}
