// The adapter lists over getifaddrs: interfaces grouped by name in the system's order,
// hardware addresses from their packet entries, addresses from their IPv4 and IPv6 entries.
#include "platform/adapters.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/socket_object.h"

namespace platform {
namespace {

// One interface as gathered from its several getifaddrs entries, before anything is written to a
// caller's buffer. `addresses` and `lengths` run in parallel: lengths[i] is the byte length of
// addresses[i], so both must grow together.
struct AdapterRecord {
    std::string name;
    DWORD index = 0;
    bool up = false;
    BYTE hardware[MAX_ADAPTER_ADDRESS_LENGTH] = {};
    DWORD hardwareLength = 0;
    std::vector<SOCKADDR_STORAGE> addresses;
    std::vector<int> lengths;
};

// Finds the record by a linear search on the name, or appends a new one, which keeps the records
// in the order the names first appear. The reference points into the vector, so a later call that
// appends can invalidate it; use it only until the next call.
AdapterRecord& RecordOf(std::vector<AdapterRecord>& adapters, const char* name) {
    for (AdapterRecord& adapter : adapters) {
        if (adapter.name == name) {
            return adapter;
        }
    }
    adapters.push_back({});
    adapters.back().name = name;
    adapters.back().index = ::if_nametoindex(name);
    return adapters.back();
}

// The system's interfaces with their addresses of the family (native AF_UNSPEC for both).
bool ReadAdapters(int nativeFamily, std::vector<AdapterRecord>& adapters) {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) {
        return false;
    }
    for (const ifaddrs* item = list; item != nullptr; item = item->ifa_next) {
        if (item->ifa_name == nullptr) {
            continue;
        }
        // The record is made before any address is looked at, so an interface with no address of
        // the wanted family is still listed.
        AdapterRecord& adapter = RecordOf(adapters, item->ifa_name);
        adapter.up = (item->ifa_flags & IFF_UP) != 0 && (item->ifa_flags & IFF_RUNNING) != 0;
        if (item->ifa_addr == nullptr) {
            continue;
        }
        const int family = item->ifa_addr->sa_family;
        // Handled ahead of the family filter, so the hardware address is filled in even when only
        // IPv4 or IPv6 was asked for.
        if (family == AF_PACKET) {
            const auto* link = reinterpret_cast<const sockaddr_ll*>(item->ifa_addr);
            // A longer address is dropped whole, not cut: a length of 6 copies 6 bytes, a length
            // of 20 becomes 0 and copies none.
            adapter.hardwareLength =
                link->sll_halen <= MAX_ADAPTER_ADDRESS_LENGTH ? link->sll_halen : 0;
            std::memcpy(adapter.hardware, link->sll_addr, adapter.hardwareLength);
            continue;
        }
        if ((family != PF_INET && family != PF_INET6) ||
            (nativeFamily != PF_UNSPEC && family != nativeFamily)) {
            continue;
        }
        sockaddr_storage native{};
        const socklen_t nativeLength =
            family == PF_INET ? sizeof(sockaddr_in) : sizeof(sockaddr_in6);
        // Copies just the size that belongs to the family, since the entry need not have a full
        // sockaddr_storage behind it.
        std::memcpy(&native, item->ifa_addr, nativeLength);
        SOCKADDR_STORAGE address{};
        int length = sizeof(address);
        if (FromNativeAddress(native, nativeLength, reinterpret_cast<SOCKADDR*>(&address),
                              &length) == 0) {
            // An address that can't be converted is left out, and the interface keeps its others.
            adapter.addresses.push_back(address);
            adapter.lengths.push_back(length);
        }
    }
    ::freeifaddrs(list);
    return true;
}

// Hands out aligned pieces of the caller's buffer.
class BlockWriter {
public:
    explicit BlockWriter(BYTE* base) : base_(base) {}
    template <class T>
    T* Take(size_t bytes = sizeof(T)) {
        // Rounds the offset up to the strictest alignment. With an alignment of 16, a piece of 5
        // bytes at offset 0 leaves used_ at 5, and the next piece starts at 16. Only offsets are
        // rounded, so the pieces are aligned only if the base is.
        used_ = (used_ + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
        // Without a base the result is null but the offset still advances, which is how the
        // measuring pass gets its total.
        T* piece = base_ != nullptr ? reinterpret_cast<T*>(base_ + used_) : nullptr;
        used_ += bytes;
        return piece;
    }
    size_t Used() const { return used_; }

private:
    BYTE* base_;
    size_t used_ = 0;
};

// Lays the adapters out in `base` (or only measures them when base is null).
size_t LayOutAddresses(const std::vector<AdapterRecord>& adapters, BYTE* base) {
    BlockWriter writer(base);
    IP_ADAPTER_ADDRESSES* previous = nullptr;
    for (const AdapterRecord& adapter : adapters) {
        // The calls to Take must come in the same order and with the same sizes in both passes, or
        // the measured size would not match what is written.
        auto* entry = writer.Take<IP_ADAPTER_ADDRESSES>();
        char* name = writer.Take<char>(adapter.name.size() + 1);
        std::vector<IP_ADAPTER_UNICAST_ADDRESS*> unicast;
        for (size_t i = 0; i < adapter.addresses.size(); ++i) {
            auto* item = writer.Take<IP_ADAPTER_UNICAST_ADDRESS>();
            auto* address = writer.Take<SOCKADDR>(static_cast<size_t>(adapter.lengths[i]));
            if (base != nullptr) {
                std::memcpy(address, &adapter.addresses[i],
                            static_cast<size_t>(adapter.lengths[i]));
                *item = {nullptr, {address, adapter.lengths[i]}};
                unicast.push_back(item);
            }
        }
        if (base == nullptr) {
            continue;
        }
        std::memcpy(name, adapter.name.c_str(), adapter.name.size() + 1);
        std::memset(entry, 0, sizeof(*entry));
        entry->AdapterName = name;
        // Written as i + 1 < size() because size() - 1 would wrap around for an adapter without
        // addresses.
        for (size_t i = 0; i + 1 < unicast.size(); ++i) {
            unicast[i]->Next = unicast[i + 1];
        }
        entry->FirstUnicastAddress = unicast.empty() ? nullptr : unicast.front();
        std::memcpy(entry->PhysicalAddress, adapter.hardware, sizeof(adapter.hardware));
        entry->PhysicalAddressLength = adapter.hardwareLength;
        entry->OperStatus = adapter.up ? IfOperStatusUp : IfOperStatusDown;
        entry->IfIndex = adapter.index;
        if (previous != nullptr) {
            previous->Next = entry;
        }
        previous = entry;
    }
    return writer.Used();
}

// The common part of both calls: measure, check the caller's size, then lay out.
template <class LayOut>
ULONG FillAdapters(const std::vector<AdapterRecord>& adapters, void* buffer, ULONG* size,
                   LayOut layOut) {
    if (adapters.empty()) {
        return ERROR_NO_DATA;
    }
    // The layout function serves as its own measure, so the size can't drift from the layout.
    const size_t needed = layOut(adapters, nullptr);
    if (buffer == nullptr || *size < needed) {
        *size = static_cast<ULONG>(needed);
        return ERROR_BUFFER_OVERFLOW;
    }
    // The layouts rely on this zeroing: it ends the linked lists with null Next pointers and
    // leaves unset fields, such as IpMask, empty.
    std::memset(buffer, 0, needed);
    layOut(adapters, static_cast<BYTE*>(buffer));
    return ERROR_SUCCESS;
}

// Lays out the older records, in which the first address sits inside the entry itself. An adapter
// with three addresses therefore takes two extra IP_ADDR_STRING pieces, and one with none or one
// takes no extra.
size_t LayOutInfo(const std::vector<AdapterRecord>& adapters, BYTE* base) {
    BlockWriter writer(base);
    IP_ADAPTER_INFO* previous = nullptr;
    for (const AdapterRecord& adapter : adapters) {
        auto* entry = writer.Take<IP_ADAPTER_INFO>();
        IP_ADDR_STRING* last = nullptr;
        for (size_t i = 0; i < adapter.addresses.size(); ++i) {
            IP_ADDR_STRING* item = i == 0 ? nullptr : writer.Take<IP_ADDR_STRING>();
            if (base == nullptr) {
                continue;
            }
            if (item == nullptr) {
                item = &entry->IpAddressList;
            }
            // The cast holds because GetAdaptersInfo gathers its records with PF_INET, so no IPv6
            // address gets here.
            const auto& address = reinterpret_cast<const SOCKADDR_IN&>(adapter.addresses[i]);
            ::inet_ntop(PF_INET, &address.sin_addr, item->IpAddress.String,
                        sizeof(item->IpAddress.String));
            if (last != nullptr) {
                last->Next = item;
            }
            last = item;
        }
        if (base == nullptr) {
            continue;
        }
        if (adapter.addresses.empty()) {
            std::strcpy(entry->IpAddressList.IpAddress.String, "0.0.0.0");
        }
        // Copies at most 259 of the 260 bytes; the last stays zero from FillAdapters and ends the
        // name.
        std::strncpy(entry->AdapterName, adapter.name.c_str(), sizeof(entry->AdapterName) - 1);
        entry->AddressLength = adapter.hardwareLength;
        std::memcpy(entry->Address, adapter.hardware, sizeof(adapter.hardware));
        entry->Index = adapter.index;
        if (previous != nullptr) {
            previous->Next = entry;
        }
        previous = entry;
    }
    return writer.Used();
}

}  // namespace

// The flags and the reserved pointer are ignored. The interfaces are read afresh on each call, so
// the size needed may have grown since the call that reported it, and a caller should be ready to
// see ERROR_BUFFER_OVERFLOW again.
ULONG GetAdaptersAddresses(ULONG family, ULONG, void*, IP_ADAPTER_ADDRESSES* addresses,
                           ULONG* size) {
    const int nativeFamily = NativeFamily(static_cast<int>(family));
    if (size == nullptr || nativeFamily < 0) {
        return ERROR_INVALID_PARAMETER;
    }
    std::vector<AdapterRecord> adapters;
    // Whatever made getifaddrs fail, the caller sees this one error.
    if (!ReadAdapters(nativeFamily, adapters)) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    return FillAdapters(adapters, addresses, size, LayOutAddresses);
}

// Shares the reading and the size protocol with GetAdaptersAddresses, but gathers IPv4 only and
// writes the older layout.
ULONG GetAdaptersInfo(IP_ADAPTER_INFO* adapters, ULONG* size) {
    if (size == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    std::vector<AdapterRecord> records;
    if (!ReadAdapters(PF_INET, records)) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    return FillAdapters(records, adapters, size, LayOutInfo);
}

}  // namespace platform
