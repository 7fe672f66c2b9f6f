// Fuzzes the XML loader with arbitrary bytes, as a damaged or hostile settings document
// gives them.
//
// Checks: a refused document says why and leaves no tree; a document that loads is written
// in a form that loads again, and writing it once more changes nothing (nothing is lost
// or changed by a save after the first one, which may only normalise line ends).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/xml/xml_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace platform;
    XmlDocument document;
    if (!document.LoadXml(std::string_view(reinterpret_cast<const char*>(data), size))) {
        if (!document.IsNull() || document.GetParseError().code == 0 ||
            document.GetParseError().reason.empty()) {
            std::abort();
        }
        return 0;
    }
    const std::string first = document.GetXml();
    XmlDocument again;
    if (!again.LoadXml(first)) {
        std::abort();
    }
    const std::string second = again.GetXml();
    XmlDocument third;
    if (!third.LoadXml(second) || third.GetXml() != second) {
        std::abort();
    }
    return 0;
}
