// File names of the transfers: conversion, reduction and the checks of remote names.
#include "terminal/session/transfer/transfer_names.h"

#include <algorithm>
#include <memory>

#include "platform/code_page_codec.h"
#include "terminal/emulation/encoding_transformer.h"

namespace {

// Turns a file name into wire bytes and back, and takes apart the text that announces a file. Both
// conversions work on a clone of the session's transformer, so the half-read or unsent state of
// the session's own stream does not mix with the name. The parser returns the name as raw bytes;
// decoding, reduction to the last path part and the acceptance check are separate calls, and that
// check rejects separators, so reduction has to come before it.
bool IsControlCharacter(char16_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// The number (in the base) at the front of the text, blanks skipped, when there is one;
// the text then starts behind it.
std::optional<std::uint64_t> TakeNumber(std::string_view& text, unsigned base) {
    std::size_t at = text.find_first_not_of(' ');
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t first = at;
    std::uint64_t value = 0;
    // Stops at the first character that is no digit of the base, so in base 8 an '8' ends the
    // number. From " 12 17" in base 10 it takes 12 and leaves " 17" for the next call.
    for (; at < text.size() && text[at] >= '0' && static_cast<unsigned>(text[at] - '0') < base;
         ++at) {
        value = value * base + static_cast<unsigned>(text[at] - '0');
    }
    if (at == first) {
        // Without a digit the text stays as it was, leading blanks included.
        return std::nullopt;
    }
    text.remove_prefix(at);
    return value;
}

// Appends a character as UTF-16 (U+FFFD for what is no character).
void AppendCodePoint(std::u16string& text, char32_t ch) {
    char16_t units[2];
    platform::DecodeOutput out{units, 2};
    out.PutCodePoint(ch);
    text.append(units, std::min<std::size_t>(out.count, 2));
}

}  // namespace

std::string NameToBytes(IEncodingTransformer& transformer, std::u16string_view name) {
    const std::unique_ptr<IEncodingTransformer> converter = transformer.Clone();
    converter->ClearBytes();
    std::string bytes;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // A character at a time, so that one the transformer cannot convert is left out.
        const std::size_t length =
            (platform::IsHighSurrogate(name[i]) && i + 1 < name.size()) ? 2 : 1;
        converter->PutText(name.substr(i, length));
        // Steps over the second half of a surrogate pair, which has gone out with the first.
        i += length - 1;
    }
    converter->TakeBytes(bytes);
    return bytes;
}

std::u16string BytesToName(IEncodingTransformer& transformer, std::string_view bytes) {
    const std::unique_ptr<IEncodingTransformer> converter = transformer.Clone();
    converter->ResetInput();
    std::u16string name;
    for (const char byte : bytes) {
        const auto value = static_cast<platform::BYTE>(byte);
        // A refused byte does not continue the pending sequence: that sequence is dropped and the
        // byte is tried again as the start of a new one. A sequence still unfinished at the end
        // adds nothing to the name.
        if (!converter->PushByte(value)) {
            converter->ResetInput();
            converter->PushByte(value);
        }
        char32_t ch = 0;
        if (converter->GetChar(ch)) {
            AppendCodePoint(name, ch);
            converter->ResetInput();
        }
    }
    return name;
}

std::u16string_view LastPathPart(std::u16string_view path) {
    const std::size_t separator = path.find_last_of(u"/\\");
    return separator == std::u16string_view::npos ? path : path.substr(separator + 1);
}

bool IsAcceptableRemoteName(std::u16string_view name) {
    return !name.empty() && name != u"." && name != u".." &&
           std::none_of(name.begin(), name.end(), IsControlCharacter) &&
           name.find_first_of(u"/\\") == std::u16string_view::npos;
}

std::u16string ShownName(std::u16string_view name) {
    std::u16string shown;
    std::copy_if(name.begin(), name.end(), std::back_inserter(shown),
                 [](char16_t c) { return !IsControlCharacter(c); });
    return shown;
}

FileAnnouncement ReadFileAnnouncement(std::string_view data) {
    FileAnnouncement announcement;
    const std::size_t nameEnd = std::min(data.find('\0'), data.size());
    // A view into `data`, so the caller's buffer must outlive the announcement.
    announcement.nameBytes = data.substr(0, nameEnd);
    if (nameEnd == data.size()) {
        return announcement;
    }
    std::string_view fields = data.substr(nameEnd + 1);
    fields = fields.substr(0, fields.find('\0'));
    announcement.size = TakeNumber(fields, 10);
    // The fields are known by position only, so a time is looked for only behind a size. Fields
    // "1024 17" give size 1024 and time 15 (octal 17).
    if (announcement.size) {
        announcement.modified = static_cast<std::int64_t>(TakeNumber(fields, 8).value_or(0));
    }
    return announcement;
}
