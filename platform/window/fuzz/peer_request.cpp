// Fuzzes the reading of a request another process sends to the windows this process
// shares: nothing may crash or read past the bytes, and a request that reads encodes back
// to the same bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/window/window_peer_protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::windowing::PeerRequest request;
    if (platform::windowing::DecodePeerRequest(data, size, &request)) {
        const std::vector<platform::BYTE> again = platform::windowing::EncodePeerRequest(request);
        if (again.size() != size || !std::equal(again.begin(), again.end(), data)) {
            std::abort();
        }
    }
    platform::windowing::PeerReply reply;
    platform::windowing::DecodePeerReply(data, size, &reply);
    return 0;
}
