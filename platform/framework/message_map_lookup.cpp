// Message-map lookup: the linear search of a map chain and the per-thread cache of its answers
// (see message_map_lookup.h).
#include "platform/framework/message_map_lookup.h"

#include <array>
#include <bit>
#include <cstdint>
#include <memory>

namespace platform {
namespace {

bool EntryMatches(const MessageMapEntry& entry, MapEntryKind kind, UINT message, UINT code,
                  UINT id) {
    if (entry.kind != kind) {
        return false;
    }
    switch (kind) {
        case MapEntryKind::Message:
        case MapEntryKind::ThreadMessage:
        case MapEntryKind::ReflectedMessage:
            return entry.message == message;
        case MapEntryKind::ReflectedCommand:
        case MapEntryKind::ReflectedNotify:
            return entry.code == code;
        case MapEntryKind::Command:
        case MapEntryKind::UpdateCommand:
        case MapEntryKind::Notify:
            return entry.code == code && id >= entry.firstId && id <= entry.lastId;
    }
    return false;
}

// A class's own table first, then its base's, and so on: the first match wins.
const MessageMapEntry* SearchMapChain(const MessageMap* map, MapEntryKind kind, UINT message,
                                      UINT code, UINT id) {
    for (; map != nullptr; map = map->base != nullptr ? map->base() : nullptr) {
        for (std::size_t index = 0; index < map->count; ++index) {
            if (EntryMatches(map->entries[index], kind, message, code, id)) {
                return &map->entries[index];
            }
        }
    }
    return nullptr;
}

struct KeptLookup {
    const MessageMap* map = nullptr;  // null: a free slot
    UINT message = 0;
    UINT code = 0;
    UINT id = 0;
    MapEntryKind kind = MapEntryKind::Message;
    const MessageMapEntry* entry = nullptr;
};

// An open-addressed table with linear probing. A thread's windows see a few hundred distinct
// lookups; past kMostKeptLookups the table is emptied, which keeps a free slot for every probe.
constexpr std::size_t kLookupSlots = 1024;
constexpr std::size_t kMostKeptLookups = kLookupSlots * 3 / 4;
static_assert(std::has_single_bit(kLookupSlots));

struct KeptLookups {
    std::array<KeptLookup, kLookupSlots> slots{};
    std::size_t used = 0;
};

std::size_t FirstLookupSlot(const MessageMap* map, MapEntryKind kind, UINT message, UINT code,
                            UINT id) {
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15u;
    std::uint64_t hash = reinterpret_cast<std::uintptr_t>(map);
    hash = (hash ^ (static_cast<std::uint64_t>(kind) << 56) ^ message) * kMultiplier;
    hash = (hash ^ code ^ (static_cast<std::uint64_t>(id) << 32)) * kMultiplier;
    return static_cast<std::size_t>(hash >> (64 - std::countr_zero(kLookupSlots)));
}

}  // namespace

const MessageMapEntry* LookUpMessageMap(const MessageMap* map, MapEntryKind kind, UINT message,
                                        UINT code, UINT id) {
    if (map == nullptr) {
        return nullptr;
    }
    thread_local std::unique_ptr<KeptLookups> cache;
    if (cache == nullptr) {
        cache = std::make_unique<KeptLookups>();
    }
    const std::size_t first = FirstLookupSlot(map, kind, message, code, id);
    for (std::size_t slot = first;; slot = (slot + 1) % kLookupSlots) {
        const KeptLookup& answer = cache->slots[slot];
        if (answer.map == nullptr) {
            break;
        }
        if (answer.map == map && answer.kind == kind && answer.message == message &&
            answer.code == code && answer.id == id) {
            return answer.entry;
        }
    }
    const MessageMapEntry* entry = SearchMapChain(map, kind, message, code, id);
    if (cache->used == kMostKeptLookups) {
        cache->slots.fill(KeptLookup{});
        cache->used = 0;
    }
    std::size_t slot = first;
    while (cache->slots[slot].map != nullptr) {
        slot = (slot + 1) % kLookupSlots;
    }
    cache->slots[slot] = KeptLookup{map, message, code, id, kind, entry};
    ++cache->used;
    return entry;
}

}  // namespace platform
