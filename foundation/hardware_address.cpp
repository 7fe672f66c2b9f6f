// Formats a hardware address as dash-separated hexadecimal pairs.
#include "foundation/hardware_address.h"

#include <algorithm>
#include <iterator>

// Builds the text pair by pair, putting the dash before every pair but the first so none trails;
// 02X pads small bytes, so 0x0A becomes "0A".
YUnicodeString FormatHardwareAddress(const YMacAddress& address) {
    const auto count = std::min<platform::DWORD>(address.length, std::size(address.address));
    YUnicodeString text;
    YUnicodeString pair;
    for (platform::DWORD index = 0; index < count; ++index) {
        if (index != 0) {
            text += u'-';
        }
        pair.Format(u"%1!02X!", static_cast<unsigned>(address.address[index]));
        text += pair;
    }
    return text;
}
