// Fuzz target: send strings from settings and key maps (UTF-16 text, two bytes a unit)
// expanded piece by piece; every piece must move forward and stay inside the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "terminal/session/send/send_string_escapes.h"

namespace {

class FuzzSendStringSources : public ISendStringSources {
public:
    std::u16string GetUserName() override { return u"user"; }
    std::u16string GetComputerName() override { return u"host"; }
    std::u16string GetFirstAddress(int) override { return u"192.0.2.1"; }
    std::u16string GetFirstHardwareAddress() override { return u"00-11-22-33-44-55"; }
    std::u16string GetSessionUserName() override { return u""; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::u16string text;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        text += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    }
    FuzzSendStringSources sources;
    std::u16string_view rest(text);
    while (!rest.empty()) {
        SendStringPiece piece = ExpandSendStringPiece(rest, sources);
        if (piece.consumed == 0 || piece.consumed > rest.size()) {
            std::abort();
        }
        rest.remove_prefix(piece.consumed);
    }
    return 0;
}
