// Fuzzes the readers of key maps with the same bytes twice: as a ".key" file and as the
// stored form of a session key map. Neither may crash or write outside the map, and what
// each read must come back unchanged through its writer: a map read from a file is saved
// and read again without errors, a stored form is encoded and decoded again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include <stdlib.h>

#include "linkdesk/config/profile_keymap.h"
#include "linkdesk/keymap/keymap.h"
#include "platform/fuzz/fuzz_support.h"
#include "platform/text.h"

namespace {

// Longer inputs show nothing new and slow the run.
constexpr std::size_t kMaxInput = 1 << 16;

using fuzz::Check;

const std::string& FuzzFolder() {
    return fuzz::TemporaryFolder("keymap_fuzz");
}

std::u16string FuzzPath(const char* name) {
    return platform::ToUtf16(FuzzFolder() + "/" + name, platform::CP_UTF8);
}

bool HasSurrogates(const std::u16string& text) {
    for (const char16_t c : text) {
        if (c >= 0xD800 && c <= 0xDFFF) {
            return true;
        }
    }
    return false;
}

// The entries a writer keeps: every code, and the texts of SEND, RUN and LAUNCH (other
// functions are written without their text).
void CheckSameEntries(const Keymap& written, const Keymap& read) {
    const Keymap own(written);  // without the parent
    const Keymap readOwn(read);
    for (int i = 0; i < IKeymap::kKeyCount; ++i) {
        const int code = own.GetKeyCode(i);
        Check(readOwn.GetKeyCode(i) == code);
        const std::u16string text = own.GetKeyValue(i);
        if (code >= IKeymap::kFunctionSend && code <= IKeymap::kFunctionLaunch &&
            !HasSurrogates(text)) {
            Check(readOwn.GetKeyValue(i) == text);
        }
    }
}

void FuzzKeyFile(const std::uint8_t* data, std::size_t size) {
    std::ofstream(FuzzFolder() + "/in.key", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    Keymap map;
    if (!map.Load(FuzzPath("in.key"), nullptr)) {
        return;
    }
    Check(map.Save(FuzzPath("out.key"), true));
    Keymap again;
    Check(again.Load(FuzzPath("out.key"), nullptr));
    CheckSameEntries(map, again);
}

void FuzzStoredForm(const std::uint8_t* data, std::size_t size) {
    ProfileKeymap map;
    map.Decode(data, size);
    const std::string stored = ProfileKeymap::Encode(map);
    ProfileKeymap again;
    Check(again.Decode(reinterpret_cast<const unsigned char*>(stored.data()), stored.size()));
    for (int i = 0; i < IKeymap::kKeyCount; ++i) {
        Check(again.GetKeyCode(i) == map.GetKeyCode(i));
        if (map.GetKeyCode(i) != 0 && !HasSurrogates(map.GetKeyValue(i))) {
            Check(again.GetKeyValue(i) == map.GetKeyValue(i));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxInput) {
        return 0;
    }
    FuzzKeyFile(data, size);
    FuzzStoredForm(data, size);
    return 0;
}
