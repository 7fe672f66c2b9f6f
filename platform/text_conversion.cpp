// The conversions between code pages and UTF-16: the platform's calls with their size
// rules, and the whole-text forms.
#include <climits>
#include <cstring>

#include "platform/code_page_codec.h"
#include "platform/errors.h"
#include "platform/text.h"

namespace platform {
namespace {

int Fail(DWORD error) {
    SetLastError(error);
    return 0;
}

// Source and destination arguments as the platform checks them: a source of -1 or a
// positive length, a destination of size 0 (a size query) or a real buffer.
bool ArgumentsValid(const void* source, int sourceLength, const void* destination,
                    int destinationSize) {
    return source != nullptr && sourceLength != 0 && sourceLength >= -1 && destinationSize >= 0 &&
           (destinationSize == 0 || destination != nullptr);
}

// The result of a conversion that produced `count` units into a destination of `size`.
int Result(std::size_t count, int size) {
    if (count > static_cast<std::size_t>(INT_MAX) ||
        (size > 0 && count > static_cast<std::size_t>(size))) {
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    }
    return static_cast<int>(count);
}

// A whole-text conversion into a string sized for the longest result the codecs give,
// maximumPerUnit units per source unit; sized again should a result ever be longer.
template <typename Output, typename Target, typename Source, typename Convert>
Target ConvertWhole(Source source, std::size_t maximumPerUnit, Convert convert) {
    Target result(source.size() * maximumPerUnit, {});
    for (;;) {
        Output out;
        out.data = result.data();
        out.capacity = result.size();
        convert(source, out);
        if (out.count <= out.capacity) {
            result.resize(out.count);
            return result;
        }
        result.assign(out.count, {});
    }
}

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD flags, const char* source, int sourceBytes,
                        char16_t* destination, int destinationUnits) {
    if (!ArgumentsValid(source, sourceBytes, destination, destinationUnits)) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    const CodePageCodec* codec = FindCodePageCodec(codePage);
    if (codec == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    const std::size_t length =
        sourceBytes == -1 ? std::strlen(source) + 1 : static_cast<std::size_t>(sourceBytes);
    DecodeOutput out;
    out.data = destination;
    out.capacity = static_cast<std::size_t>(destinationUnits);
    codec->Decode(std::string_view(source, length), out);
    if ((flags & MB_ERR_INVALID_CHARS) != 0 && out.invalidInput) {
        return Fail(ERROR_NO_UNICODE_TRANSLATION);
    }
    return Result(out.count, destinationUnits);
}

int WideCharToMultiByte(UINT codePage, DWORD /*flags*/, const char16_t* source, int sourceUnits,
                        char* destination, int destinationBytes, const char* defaultChar,
                        BOOL* usedDefaultChar) {
    if (!ArgumentsValid(source, sourceUnits, destination, destinationBytes)) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    const CodePageCodec* codec = FindCodePageCodec(codePage);
    if (codec == nullptr ||
        (!codec->AcceptsDefaultChar() && (defaultChar != nullptr || usedDefaultChar != nullptr))) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    const std::size_t length =
        sourceUnits == -1 ? wcslen(source) + 1 : static_cast<std::size_t>(sourceUnits);
    EncodeOutput out;
    out.data = destination;
    out.capacity = static_cast<std::size_t>(destinationBytes);
    if (defaultChar != nullptr) {
        out.defaultChar = *defaultChar;
    }
    codec->Encode(std::u16string_view(source, length), out);
    if (usedDefaultChar != nullptr) {
        *usedDefaultChar = out.usedDefaultChar ? TRUE : FALSE;
    }
    return Result(out.count, destinationBytes);
}

std::u16string ToUtf16(std::string_view text, UINT codePage) {
    const CodePageCodec* codec = FindCodePageCodec(codePage);
    if (codec == nullptr) {
        return {};
    }
    // Every codec writes at most one UTF-16 unit per byte.
    return ConvertWhole<DecodeOutput, std::u16string>(
        text, 1, [codec](std::string_view bytes, DecodeOutput& out) { codec->Decode(bytes, out); });
}

std::string FromUtf16(std::u16string_view text, UINT codePage) {
    const CodePageCodec* codec = FindCodePageCodec(codePage);
    if (codec == nullptr) {
        return {};
    }
    // UTF-8 needs the most: three bytes for a unit of the BMP, four for a surrogate pair.
    return ConvertWhole<EncodeOutput, std::string>(
        text, 3,
        [codec](std::u16string_view units, EncodeOutput& out) { codec->Encode(units, out); });
}

}  // namespace platform
