// Product words and the running product's id (see protocol_products.h).
#include "linkdesk/config/protocol_products.h"

#include <atomic>

namespace {

// Turns product ids into product words and keeps one atomic id for the process, so reading it on
// one thread while another stores it is no data race.
std::atomic<int> currentAppProductId{-1};

}  // namespace

YUnicodeString GetProductName(int productId) {
    switch (productId) {
        case kProductOndrel:
            return u"Ondrel";
        case kProductQuelltern:
            return u"Quelltern";
        case kProductFerrowin:
            return u"Ferrowin";
        // kProductGaspwen (7) has no case, so it gives an empty string, as the unset id -1 does.
        default:
            return YUnicodeString();
    }
}

void SetCurrentAppProductID(int productId) {
    currentAppProductId = productId;
}

int GetCurrentAppProductID() {
    return currentAppProductId;
}
