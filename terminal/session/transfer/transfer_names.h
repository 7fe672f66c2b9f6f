// File names on the wire: a name turns into the bytes a header carries through the
// session's encoding transformer and back, a path gives the name it is sent under, and a
// name the remote chose is checked before a file is made for it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/strings.h"

class IEncodingTransformer;

// The bytes of a name as the session's transformer sends text (the transformer itself is
// left as it was). Characters it cannot convert are left out.
std::string NameToBytes(IEncodingTransformer& transformer, std::u16string_view name);
// The text of received name bytes as the session's transformer reads them.
std::u16string BytesToName(IEncodingTransformer& transformer, std::string_view bytes);

// The last part of a path, after its last '/' or '\' (a remote may use either).
std::u16string_view LastPathPart(std::u16string_view path);
// True when a name the remote chose (already reduced to its last part) may name a file:
// not empty, not "." or "..", and free of control characters.
bool IsAcceptableRemoteName(std::u16string_view name);
// The name with its control characters left out, for the progress line.
std::u16string ShownName(std::u16string_view name);

// What a Ymodem header block or a Zmodem ZFILE subpacket announces: the name bytes up to
// the first NUL, then (when given) the decimal size and the octal modification time in
// seconds since 1970, separated by spaces.
struct FileAnnouncement {
    std::string_view nameBytes;
    std::optional<std::uint64_t> size;
    std::int64_t modified = 0;
};
FileAnnouncement ReadFileAnnouncement(std::string_view data);
