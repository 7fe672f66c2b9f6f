// The download offer for a sibling's plug-in of another version (see
// protocol_download_offer.h): what is offered and the download page.
#include "linkdesk/config/protocol_download_offer.h"

#include <cstdint>
#include <cstdio>

#include "foundation/file.h"
#include "foundation/folders.h"
#include "linkdesk/config/protocol_products.h"
#include "linkdesk/config/protocol_table.h"

namespace {

// Decides which of two mismatched products should be upgraded, and builds the question put to the
// user with a download address for that product. The file times of the plug-in and of the running
// program settle the choice, and the product name and the interface identifier both follow from
// it. The address carries them as query values, with the name escaped byte by byte.
constexpr char16_t kDownloadPage[] = u"https://www.yorlith.com/go.php";

std::uint64_t OfferFileTimeValue(const platform::FILETIME& time) {
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // High 1 and low 2 give 4294967298.
    return (std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
}

// Keeps letters, digits and "-._~"; escapes every other UTF-16 unit's bytes as %XX.
std::u16string EscapeQueryValue(const YUnicodeString& value) {
    std::u16string escaped;
    // Escaping works on UTF-8 bytes, so one character can give several escapes: a space becomes
    // %20 and "é" becomes %C3%A9.
    const YString utf8(value, -1, platform::CP_UTF8);
    for (const char c : std::string_view(utf8, static_cast<std::size_t>(utf8.GetLength()))) {
        // Plain char may be signed; without the cast, byte C3 would be negative and print as more
        // than two digits.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
            byte == '~') {
            escaped.push_back(byte);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", byte);
            // Takes the percent sign and two digits and leaves out the terminating 0.
            escaped.append(hex, hex + 3);
        }
    }
    return escaped;
}

}  // namespace

DownloadOfferChoice OfferProtocolDownload(const ConnectProtocolTableElement& element,
                                          const platform::GUID& tableGuid,
                                          const platform::GUID& libraryGuid,
                                          const YUnicodeString& appName) {
    const YFileStatus library(element.libraryPath);
    const YFileStatus program(GetModuleFileNamePath());
    if (!library.Exists() || !program.Exists()) {
        return DownloadOfferChoice::GivenUp;
    }
    const YUnicodeString rowProduct = GetProductName(static_cast<int>(element.productId));
    // Equal times count as not newer, so the plug-in's product is then the one to upgrade.
    const bool libraryNewer = OfferFileTimeValue(library.GetLastWriteTime()) >
                              OfferFileTimeValue(program.GetLastWriteTime());
    const YUnicodeString upgradeProduct = libraryNewer ? appName : rowProduct;
    // The identifier is that of the side which stays: a program to be upgraded must match the
    // plug-in's identifier, a plug-in to be upgraded must match the table's.
    const platform::GUID& guid = libraryNewer ? libraryGuid : tableGuid;
    ProtocolDownloadOffer offer;
    offer.caption = appName;
    offer.rowProduct = rowProduct;
    offer.upgradeProduct = upgradeProduct;
    offer.sessionKind =
        element.productId == kProductFerrowin ? u"file transfer" : u"terminal emulation";
    offer.downloadUrl = MakeProtocolDownloadUrl(upgradeProduct, guid).c_str();
    return GetUserPrompts().OfferProtocolDownload(offer);
}

std::u16string MakeProtocolDownloadUrl(const YUnicodeString& product, const platform::GUID& guid) {
    // The text has 32 digits and 4 hyphens, 36 characters plus the terminating 0. The identifier
    // of the current interface prints as 07a83692-0d14-4f07-9d09-1f1378e8e948.
    char digits[40];
    std::snprintf(digits, sizeof digits, "%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                  static_cast<unsigned>(guid.Data1), guid.Data2, guid.Data3, guid.Data4[0],
                  guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5],
                  guid.Data4[6], guid.Data4[7]);
    std::u16string url = kDownloadPage;
    // Only the product needs escaping, as it may hold spaces or "&"; the digits and hyphens of the
    // identifier pass through a query unchanged.
    url += u"?pid=" + EscapeQueryValue(product) + u"&guid=";
    url.append(digits, digits + 36);
    return url;
}
