// Fuzzes the reading of a request another process sends to the windows this process
// shares: nothing may crash or read past the bytes, and a request that reads encodes back
// to the same bytes, and whose length the service's reader tells from its header.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/window/window_peer_protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::windowing::PeerRequest request;
    // The length the reader waits for: never less than a header, and the whole input for
    // every request that reads.
    const std::optional<std::size_t> length = platform::windowing::PeerRequestLength(data, size);
    if (length && *length != 0 && *length < platform::windowing::kPeerRequestHeader) {
        std::abort();
    }
    if (platform::windowing::DecodePeerRequest(data, size, &request)) {
        const std::vector<platform::BYTE> again = platform::windowing::EncodePeerRequest(request);
        if (again.size() != size || !std::equal(again.begin(), again.end(), data) ||
            length != size) {
            std::abort();
        }
    }
    platform::windowing::PeerReply reply;
    platform::windowing::DecodePeerReply(data, size, &reply);
    return 0;
}
