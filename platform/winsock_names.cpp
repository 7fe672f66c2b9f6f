// Name services over the system's resolver (getaddrinfo and getnameinfo, which are
// thread-safe) and the IDN conversion over libidn2, loaded when first needed.
#include "platform/winsock_names.h"

#include <dlfcn.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/socket_object.h"
#include "platform/text.h"

namespace platform {
namespace {

// Answers name lookups by running the system resolver and rebuilding its results in the platform's
// records and numbers. getaddrinfo returns a heap-allocated list that the caller releases with
// freeaddrinfo, while gethostbyname and gethostbyaddr fill one entry per thread, which the next
// successful lookup on that thread overwrites. getaddrinfo and getnameinfo return their error code
// directly; the host-entry calls and IdnToAscii put it in the last error. IDN conversion runs
// through function pointers taken from libidn2.
DWORD LookupErrorFromEai(int code) {
    switch (code) {
        case 0:
            return 0;
        case EAI_NONAME:
            return WSAHOST_NOT_FOUND;
        case EAI_AGAIN:
            return WSATRY_AGAIN;
        case EAI_FAIL:
            return WSANO_RECOVERY;
        case EAI_NODATA:
        case EAI_ADDRFAMILY:
            return WSANO_DATA;
        case EAI_FAMILY:
            return WSAEAFNOSUPPORT;
        case EAI_MEMORY:
            return ERROR_NOT_ENOUGH_MEMORY;
        case EAI_SERVICE:
            return WSATYPE_NOT_FOUND;
        case EAI_SOCKTYPE:
            return WSAESOCKTNOSUPPORT;
        case EAI_BADFLAGS:
            return WSAEINVAL;
        // The real cause is in errno here, so callers convert the code before making any other
        // call that could change it.
        case EAI_SYSTEM:
            return SocketErrorFromErrno(errno);
        default:
            return WSANO_RECOVERY;
    }
}

// Flags other than these three are dropped without an error.
int NativeAddrinfoFlags(int flags) {
    return ((flags & AI_PASSIVE) != 0 ? native::kAiPassive : 0) |
           ((flags & AI_CANONNAME) != 0 ? native::kAiCanonName : 0) |
           ((flags & AI_NUMERICHOST) != 0 ? native::kAiNumericHost : 0);
}

// One node of the platform's list in a single allocation: the record, the address and,
// for the first node, the canonical name.
ADDRINFOA* NewNode(const addrinfo& source, const char* canonicalName) {
    sockaddr_storage native{};
    if (source.ai_addr == nullptr || source.ai_addrlen > sizeof(native)) {
        return nullptr;
    }
    std::memcpy(&native, source.ai_addr, source.ai_addrlen);
    SOCKADDR_STORAGE address{};
    int length = sizeof(address);
    // An address that is neither IPv4 nor IPv6 fails here, and the null result tells getaddrinfo
    // to leave the entry out.
    if (FromNativeAddress(native, source.ai_addrlen, reinterpret_cast<SOCKADDR*>(&address),
                          &length) != 0) {
        return nullptr;
    }
    const size_t nameBytes = canonicalName != nullptr ? std::strlen(canonicalName) + 1 : 0;
    // calloc zeroes the block, so ai_next and, without a name, ai_canonname are already null. The
    // address slot always has the size of SOCKADDR_STORAGE, which puts the name at a fixed offset
    // whatever the family.
    auto* block = static_cast<char*>(
        std::calloc(1, sizeof(ADDRINFOA) + sizeof(SOCKADDR_STORAGE) + nameBytes));
    if (block == nullptr) {
        return nullptr;
    }
    auto* node = reinterpret_cast<ADDRINFOA*>(block);
    node->ai_flags = 0;
    // This is already the platform's family number, because FromNativeAddress rewrote it.
    node->ai_family = address.ss_family;
    node->ai_socktype = source.ai_socktype == ::SOCK_DGRAM ? SOCK_DGRAM : SOCK_STREAM;
    node->ai_protocol = source.ai_protocol;
    node->ai_addrlen = static_cast<SIZE_T>(length);
    node->ai_addr = reinterpret_cast<SOCKADDR*>(block + sizeof(ADDRINFOA));
    std::memcpy(node->ai_addr, &address, static_cast<size_t>(length));
    if (nameBytes != 0) {
        node->ai_canonname = block + sizeof(ADDRINFOA) + sizeof(SOCKADDR_STORAGE);
        std::memcpy(node->ai_canonname, canonicalName, nameBytes);
    }
    return node;
}

// The entry that gethostbyname and gethostbyaddr hand out, one per thread.
struct ThreadHostEntry {
    // Holds raw pointers into the members below, so it is valid only until one of them changes.
    HOSTENT entry{};
    std::string name;
    std::vector<std::string> aliases;
    std::vector<char*> aliasPointers;
    std::vector<IN_ADDR> addresses;
    std::vector<char*> addressPointers;

    // Rebuilds both pointer tables and links them into the entry. It must run after the strings
    // and addresses are final, since growing a vector moves its elements and would leave the
    // pointers dangling. Each table ends with a null: two addresses give three pointers, and no
    // aliases give a table holding just the null.
    HOSTENT* Publish() {
        aliasPointers.clear();
        for (std::string& alias : aliases) {
            aliasPointers.push_back(alias.data());
        }
        aliasPointers.push_back(nullptr);
        addressPointers.clear();
        for (IN_ADDR& address : addresses) {
            addressPointers.push_back(reinterpret_cast<char*>(&address));
        }
        addressPointers.push_back(nullptr);
        entry.h_name = name.data();
        entry.h_aliases = aliasPointers.data();
        entry.h_addrtype = AF_INET;
        entry.h_length = sizeof(IN_ADDR);
        entry.h_addr_list = addressPointers.data();
        return &entry;
    }
};

// Shared by gethostbyname and gethostbyaddr, so a result from one is replaced by a later success
// of the other on the same thread. Other threads are unaffected.
thread_local ThreadHostEntry threadHostEntry;

// libidn2's conversion, loaded once; null when the library is not installed.
using IdnToAsciiFunction = int (*)(const char* input, char** output, int flags);
using IdnFreeFunction = void (*)(void* pointer);
struct IdnLibrary {
    IdnToAsciiFunction toAscii = nullptr;
    IdnFreeFunction free = nullptr;
    IdnLibrary() {
        // The library is never unloaded, which keeps the function pointers valid for the life of
        // the process.
        void* library = ::dlopen("libidn2.so.0", RTLD_NOW | RTLD_LOCAL);
        if (library != nullptr) {
            // Either symbol may be absent and come back null, so IdnToAscii checks both before
            // using them.
            toAscii = reinterpret_cast<IdnToAsciiFunction>(::dlsym(library, "idn2_to_ascii_8z"));
            free = reinterpret_cast<IdnFreeFunction>(::dlsym(library, "idn2_free"));
        }
    }
};

}  // namespace

int getaddrinfo(const char* node, const char* service, const ADDRINFOA* hints, ADDRINFOA** result) {
    if (result == nullptr) {
        return static_cast<int>(WSAEINVAL);
    }
    *result = nullptr;
    addrinfo nativeHints{};
    if (hints != nullptr) {
        const int family = NativeFamily(hints->ai_family);
        if (family < 0) {
            return static_cast<int>(WSAEAFNOSUPPORT);
        }
        nativeHints.ai_family = family;
        nativeHints.ai_flags = NativeAddrinfoFlags(hints->ai_flags);
        // A type other than stream or datagram becomes 0, which asks the resolver for any type.
        nativeHints.ai_socktype = hints->ai_socktype == SOCK_DGRAM    ? ::SOCK_DGRAM
                                  : hints->ai_socktype == SOCK_STREAM ? ::SOCK_STREAM
                                                                      : 0;
        nativeHints.ai_protocol = hints->ai_protocol;
    }
    addrinfo* found = nullptr;
    // Without hints the system gets a null pointer and not the zeroed record, because the
    // resolver's defaults for the two can differ.
    const int code =
        ::getaddrinfo(node, service, hints != nullptr ? &nativeHints : nullptr, &found);
    if (code != 0) {
        return static_cast<int>(LookupErrorFromEai(code));
    }
    // Points at the link to be filled next: first the caller's result, then the ai_next of the
    // last node added. Entries that NewNode rejects therefore leave no gap, and the resolver's
    // order is kept.
    ADDRINFOA** tail = result;
    for (const addrinfo* item = found; item != nullptr; item = item->ai_next) {
        ADDRINFOA* converted = NewNode(*item, item == found ? item->ai_canonname : nullptr);
        if (converted != nullptr) {
            *tail = converted;
            tail = &converted->ai_next;
        }
    }
    ::freeaddrinfo(found);
    // The resolver may succeed while no entry could be converted; an empty list counts as no data,
    // so success always comes with at least one node.
    return *result != nullptr ? 0 : static_cast<int>(WSANO_DATA);
}

// Takes only lists built by getaddrinfo above, where one free releases the record, address and
// name together. A null list is accepted.
void freeaddrinfo(ADDRINFOA* list) {
    while (list != nullptr) {
        // The link is read before the node that holds it is freed.
        ADDRINFOA* next = list->ai_next;
        std::free(list);
        list = next;
    }
}

int getnameinfo(const SOCKADDR* address, int length, char* host, DWORD hostLength, char* service,
                DWORD serviceLength, int flags) {
    sockaddr_storage native{};
    socklen_t nativeLength = 0;
    if (const DWORD error = ToNativeAddress(address, length, native, nativeLength); error != 0) {
        return static_cast<int>(error);
    }
    const int nativeFlags = ((flags & NI_NUMERICHOST) != 0 ? native::kNiNumericHost : 0) |
                            ((flags & NI_NAMEREQD) != 0 ? native::kNiNameReqd : 0) |
                            ((flags & NI_NUMERICSERV) != 0 ? native::kNiNumericServ : 0);
    // A null buffer is passed with length 0, which tells the system that this part is not wanted.
    const int code = ::getnameinfo(reinterpret_cast<sockaddr*>(&native), nativeLength, host,
                                   host != nullptr ? hostLength : 0, service,
                                   service != nullptr ? serviceLength : 0, nativeFlags);
    return static_cast<int>(LookupErrorFromEai(code));
}

HOSTENT* gethostbyname(const char* name) {
    if (name == nullptr) {
        SetLastError(WSAEFAULT);
        return nullptr;
    }
    // These hints go straight to the system, so they use its own numbers. Fixing one socket type
    // keeps an address from being listed once per type.
    addrinfo hints{};
    hints.ai_family = PF_INET;
    hints.ai_socktype = ::SOCK_STREAM;
    hints.ai_flags = native::kAiCanonName;
    addrinfo* found = nullptr;
    if (const int code = ::getaddrinfo(name, nullptr, &hints, &found); code != 0) {
        SetLastError(LookupErrorFromEai(code));
        return nullptr;
    }
    ThreadHostEntry& entry = threadHostEntry;
    // The names and addresses are copied into the thread's entry, since the resolver's list is
    // freed before returning. A failed lookup returns earlier and leaves the previous entry
    // intact.
    entry.name = found->ai_canonname != nullptr ? found->ai_canonname : name;
    entry.aliases.clear();
    entry.addresses.clear();
    for (const addrinfo* item = found; item != nullptr; item = item->ai_next) {
        if (item->ai_family == PF_INET && item->ai_addrlen >= sizeof(sockaddr_in)) {
            entry.addresses.push_back(
                {reinterpret_cast<const sockaddr_in*>(item->ai_addr)->sin_addr.s_addr});
        }
    }
    ::freeaddrinfo(found);
    // When the canonical name differs from the one asked for, the latter becomes the only alias;
    // when they are equal, the alias list stays empty.
    if (entry.name != name) {
        entry.aliases.push_back(name);
    }
    return entry.Publish();
}

HOSTENT* gethostbyaddr(const char* address, int length, int type) {
    // Only 4-byte IPv4 addresses are taken: null gives WSAEFAULT, while a wrong type or length
    // gives WSAEAFNOSUPPORT.
    if (address == nullptr || type != AF_INET || length != static_cast<int>(sizeof(IN_ADDR))) {
        SetLastError(address == nullptr ? WSAEFAULT : WSAEAFNOSUPPORT);
        return nullptr;
    }
    SOCKADDR_IN record{};
    record.sin_family = AF_INET;
    std::memcpy(&record.sin_addr, address, sizeof(IN_ADDR));
    char host[NI_MAXHOST];
    // This is the platform's getnameinfo, so the record carries the platform's family number.
    // NI_NAMEREQD makes an address without a name fail instead of returning its digits as the host
    // name.
    if (const int code = getnameinfo(reinterpret_cast<SOCKADDR*>(&record), sizeof(record), host,
                                     sizeof(host), nullptr, 0, NI_NAMEREQD);
        code != 0) {
        SetLastError(static_cast<DWORD>(code));
        return nullptr;
    }
    ThreadHostEntry& entry = threadHostEntry;
    entry.name = host;
    entry.aliases.clear();
    entry.addresses.assign(1, record.sin_addr);
    return entry.Publish();
}

int IdnToAscii(DWORD, const char16_t* unicode, int length, char16_t* ascii, int capacity) {
    // Loaded on the first call, once even with several threads. If loading fails, later calls do
    // not retry and report ERROR_NOT_SUPPORTED.
    static const IdnLibrary library;
    if (library.toAscii == nullptr || library.free == nullptr) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return 0;
    }
    if (unicode == nullptr || ascii == nullptr || capacity <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A negative length means the text ends at its terminating zero; otherwise exactly that many
    // units are taken.
    const std::u16string_view text =
        length < 0 ? std::u16string_view(unicode)
                   : std::u16string_view(unicode, static_cast<size_t>(length));
    const std::string utf8 = FromUtf16(text, CP_UTF8);
    char* output = nullptr;
    // Flag 0: the library's default processing (non-transitional, with NFC).
    if (library.toAscii(utf8.c_str(), &output, 0) != 0 || output == nullptr) {
        SetLastError(ERROR_INVALID_NAME);
        return 0;
    }
    const std::u16string converted = ToUtf16(output, CP_UTF8);
    // The library allocated the text, so its own function must release it, and only after the
    // conversion above has copied it.
    library.free(output);
    // Equality fails too, because the terminating zero needs a place: a 5-character result needs a
    // capacity of 6. The returned length leaves the terminator out.
    if (static_cast<int>(converted.size()) >= capacity) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(ascii, converted.c_str(), (converted.size() + 1) * sizeof(char16_t));
    return static_cast<int>(converted.size());
}

}  // namespace platform
