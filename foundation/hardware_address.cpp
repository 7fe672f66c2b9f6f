// Formats a hardware address as dash-separated hexadecimal pairs.
#include "foundation/hardware_address.h"

#include <algorithm>
#include <iterator>

YUnicodeString FormatHardwareAddress(const YMacAddress& address) {
    constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    const auto count = std::min<platform::DWORD>(address.length, std::size(address.address));
    YUnicodeString text;
    for (platform::DWORD index = 0; index < count; ++index) {
        if (index != 0) {
            text += u'-';
        }
        text += kDigits[address.address[index] >> 4];
        text += kDigits[address.address[index] & 0x0F];
    }
    return text;
}
