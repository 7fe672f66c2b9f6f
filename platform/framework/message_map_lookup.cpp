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

// What a lookup asks, packed into words that compare and hash at once.
struct LookupKey {
    const MessageMap* map = nullptr;  // null: a free slot
    std::uint64_t kindAndMessage = 0;
    std::uint64_t codeAndId = 0;

    bool operator==(const LookupKey&) const = default;
};

struct KeptLookup {
    LookupKey key;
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

// The calling thread's table, made on its first lookup and freed when the thread ends. The
// lookups that come after that (from the destructors of other objects of the thread) search
// without keeping.
thread_local KeptLookups* threadLookups = nullptr;
thread_local bool threadEnded = false;

struct ThreadLookupsOwner {
    std::unique_ptr<KeptLookups> lookups;

    ~ThreadLookupsOwner() {
        threadLookups = nullptr;
        threadEnded = true;
    }
};

std::size_t FirstLookupSlot(const LookupKey& key) {
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15u;
    std::uint64_t hash = reinterpret_cast<std::uintptr_t>(key.map) ^ key.kindAndMessage;
    hash = (hash * kMultiplier) ^ key.codeAndId;
    hash *= kMultiplier;
    return static_cast<std::size_t>(hash >> (64 - std::countr_zero(kLookupSlots)));
}

std::size_t NextLookupSlot(std::size_t slot) {
    return (slot + 1) % kLookupSlots;
}

[[gnu::noinline]] const MessageMapEntry* SearchAndKeep(const LookupKey& key) {
    const auto kind = static_cast<MapEntryKind>(key.kindAndMessage >> 32);
    const auto message = static_cast<UINT>(key.kindAndMessage);
    const auto code = static_cast<UINT>(key.codeAndId >> 32);
    const auto id = static_cast<UINT>(key.codeAndId);
    const MessageMapEntry* entry = SearchMapChain(key.map, kind, message, code, id);
    if (threadEnded) {
        return entry;
    }
    if (threadLookups == nullptr) {
        thread_local ThreadLookupsOwner owner;
        owner.lookups = std::make_unique<KeptLookups>();
        threadLookups = owner.lookups.get();
    }
    KeptLookups& kept = *threadLookups;
    if (kept.used == kMostKeptLookups) {
        kept.slots.fill(KeptLookup{});
        kept.used = 0;
    }
    std::size_t slot = FirstLookupSlot(key);
    while (kept.slots[slot].key.map != nullptr) {
        slot = NextLookupSlot(slot);
    }
    kept.slots[slot] = KeptLookup{key, entry};
    ++kept.used;
    return entry;
}

}  // namespace

const MessageMapEntry* LookUpMessageMap(const MessageMap* map, MapEntryKind kind, UINT message,
                                        UINT code, UINT id) {
    if (map == nullptr) {
        return nullptr;
    }
    const LookupKey key{map, (static_cast<std::uint64_t>(kind) << 32) | message,
                        (static_cast<std::uint64_t>(code) << 32) | id};
    if (const KeptLookups* kept = threadLookups) {
        for (std::size_t slot = FirstLookupSlot(key);; slot = NextLookupSlot(slot)) {
            const KeptLookup& lookup = kept->slots[slot];
            if (lookup.key == key) {
                return lookup.entry;
            }
            if (lookup.key.map == nullptr) {
                break;
            }
        }
    }
    return SearchAndKeep(key);
}

}  // namespace platform
