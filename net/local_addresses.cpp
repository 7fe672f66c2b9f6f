// The local address lists over the socket library's adapter functions.
#include "net/local_addresses.h"

#include <cstring>
#include <memory>

#include "net/winsock_startup.h"

namespace net {
namespace {

// Calls a list function with a growing buffer: first without one, then with the size it
// asks for. ERROR_SUCCESS with the buffer filled, or the failure.
template <class Call>
platform::ULONG CallGrowing(std::unique_ptr<std::max_align_t[]>& buffer, Call call) {
    platform::ULONG size = 0;
    platform::ULONG result = call(nullptr, &size);
    // Any other first result is returned as it is, with the buffer still null; callers that then
    // see success walk an empty list.
    if (result == platform::ERROR_BUFFER_OVERFLOW) {
        // Allocated in max_align_t units so that the records placed in it are aligned. The added
        // unit covers the remainder: with 16-byte units, a size of 100 gives 7 units, or 112
        // bytes.
        buffer.reset(new std::max_align_t[size / sizeof(std::max_align_t) + 1]);
        // This result is final: if the list outgrew the buffer between the two calls, the overflow
        // is returned as a failure.
        result = call(buffer.get(), &size);
    }
    return result;
}

// Only global and unique-local IPv6 addresses name this computer from elsewhere.
bool IsReachableIpv6(const platform::SOCKADDR* address, int length) {
    if (length < static_cast<int>(sizeof(platform::SOCKADDR_IN6))) {
        return false;
    }
    const BYTE* bytes = reinterpret_cast<const platform::SOCKADDR_IN6*>(address)->sin6_addr.u.Byte;
    // Tests fe80::/10, whose last two prefix bits are the top of the second byte: FE 9A masks to
    // 0x80 and is link-local, FE C0 masks to 0xC0 and is not.
    const bool linkLocal = bytes[0] == 0xFE && (bytes[1] & 0xC0) == 0x80;
    const bool multicast = bytes[0] == 0xFF;
    return !linkLocal && !multicast;
}

void AddAdapters(const platform::IP_ADAPTER_ADDRESSES* adapter, YAdaptersAddresses& lists) {
    for (; adapter != nullptr; adapter = adapter->Next) {
        for (auto* unicast = adapter->FirstUnicastAddress; unicast != nullptr;
             unicast = unicast->Next) {
            const platform::SOCKADDR* record = unicast->Address.lpSockaddr;
            const int length = unicast->Address.iSockaddrLength;
            if (record == nullptr ||
                (record->sa_family == platform::AF_INET6 && !IsReachableIpv6(record, length))) {
                continue;
            }
            YUnknownPointer<IInternetAddress> address(CreateAddressFromSockaddr(record, length),
                                                      true);
            // The pointer is tested before it is followed, since the factory may return null.
            if (address.IsValid() && !address->IsLoopback()) {
                lists.addresses.push_back(address);
            }
        }
        // One entry per adapter, whether or not any of its addresses were kept, so the two lists
        // do not match index by index.
        YMacAddress mac{};
        // A hardware address longer than the field is cut to fit, which keeps the copy inside
        // mac.address.
        mac.length = std::min<platform::DWORD>(adapter->PhysicalAddressLength, sizeof(mac.address));
        std::memcpy(mac.address, adapter->PhysicalAddress, mac.length);
        lists.macAddresses.push_back(mac);
    }
}

}  // namespace

// Appends to the lists without clearing them; each failure returns before anything is added.
bool GetLocalAddresses(int family, YAdaptersAddresses& lists) {
    const YSocketLibrary& library = SocketLibrary();
    std::unique_ptr<std::max_align_t[]> buffer;
    // The older list is used only when this function is absent; if it is present but fails, there
    // is no second try.
    if (library.GetAdaptersAddresses != nullptr) {
        constexpr platform::ULONG kFlags =
            platform::GAA_FLAG_SKIP_ANYCAST | platform::GAA_FLAG_SKIP_MULTICAST |
            platform::GAA_FLAG_SKIP_DNS_SERVER | platform::GAA_FLAG_SKIP_FRIENDLY_NAME;
        const auto result = CallGrowing(buffer, [&](void* data, platform::ULONG* size) {
            return library.GetAdaptersAddresses(
                static_cast<platform::ULONG>(family), kFlags, nullptr,
                static_cast<platform::IP_ADAPTER_ADDRESSES*>(data), size);
        });
        if (result != platform::ERROR_SUCCESS) {
            return false;
        }
        // The records link to each other by pointers into the buffer, so it must outlive this
        // walk.
        AddAdapters(reinterpret_cast<const platform::IP_ADAPTER_ADDRESSES*>(buffer.get()), lists);
        return true;
    }
    if ((family != platform::AF_INET && family != platform::AF_UNSPEC) ||
        library.GetAdaptersInfo == nullptr) {
        return false;
    }
    const auto result = CallGrowing(buffer, [&](void* data, platform::ULONG* size) {
        return library.GetAdaptersInfo(static_cast<platform::IP_ADAPTER_INFO*>(data), size);
    });
    if (result != platform::ERROR_SUCCESS) {
        return false;
    }
    for (auto* adapter = reinterpret_cast<const platform::IP_ADAPTER_INFO*>(buffer.get());
         adapter != nullptr; adapter = adapter->Next) {
        for (const platform::IP_ADDR_STRING* item = &adapter->IpAddressList; item != nullptr;
             item = item->Next) {
            // One byte longer than the field and zeroed, so the text is terminated even if the
            // field is full.
            char text[sizeof(item->IpAddress.String) + 1] = {};
            std::memcpy(text, item->IpAddress.String, sizeof(item->IpAddress.String));
            YUnknownPointer<IInternetAddress> address(CreateAddressFromText(text), true);
            if (address.IsValid()) {
                lists.addresses.push_back(address);
            }
        }
    }
    return true;
}

IInternetAddress* GetFirstLocalAddress(int family) {
    YAdaptersAddresses lists;
    if (!GetLocalAddresses(family, lists) || lists.addresses.empty()) {
        return nullptr;
    }
    IInternetAddress* first = lists.addresses.front().Get();
    // The list drops its own reference when it goes out of scope at the return; without this one
    // the caller could get a destroyed object.
    first->AddRef();
    return first;
}

}  // namespace net
