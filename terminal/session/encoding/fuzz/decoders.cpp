// Fuzzes the decoders of every encoding transformer with arbitrary received bytes.
//
// The first byte chooses the transformer (and its code page), the second where the input
// is split into two pieces and how many characters a run may hold. Checks: nothing reads
// or writes out of bounds (the sanitizers), the run-at-a-time conversion gives exactly
// what the byte-at-a-time calls give, and every character is a Unicode scalar value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "terminal/session/encoding/tests/decode_paths.h"
#include "terminal/session/encoding/transformer_by_name.h"

namespace {

struct FuzzKind {
    const char* name;
    platform::UINT codePage;  // 0: the transformer's own
};

constexpr FuzzKind kFuzzKinds[] = {
    {"UTF-8", 0}, {"UTF-8", 932}, {"KOI8-R", 0}, {"EUC-JP", 0},
    {"", 0},      {"", 932},      {"None", 0},   {"", 65001},
};

std::unique_ptr<IEncodingTransformer> FuzzTransformer(const FuzzKind& kind) {
    auto transformer = CreateTransformerByName(kind.name);
    if (kind.codePage != 0) {
        transformer->SetCodePage(kind.codePage);
    }
    return transformer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const FuzzKind& kind = kFuzzKinds[data[0] % std::size(kFuzzKinds)];
    const std::size_t room = 1 + data[1] % 16;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);
    const std::size_t split = bytes.empty() ? 0 : data[1] % (bytes.size() + 1);

    auto byteByByte = FuzzTransformer(kind);
    DecodingDriver expected(*byteByByte);
    expected.PushEach(bytes);

    auto runs = FuzzTransformer(kind);
    DecodingDriver actual(*runs);
    actual.PushPiece(bytes.substr(0, split), room);
    actual.PushPiece(bytes.substr(split), room);

    if (actual.Characters() != expected.Characters()) {
        std::abort();
    }
    for (const DecodedCharacter& character : expected.Characters()) {
        if (character.ch > 0x10FFFF || (character.ch >= 0xD800 && character.ch <= 0xDFFF) ||
            character.display.size() > 2 || character.length < 1) {
            std::abort();
        }
    }
    return 0;
}
