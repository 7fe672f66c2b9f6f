// The two-layer envelope of the stored-password form, written once over the cipher class
// (blowfish_ciphers.h).
//
// Sealing: the text as UTF-16LE with a zero unit, padded with 2, 4, 6 or 8 random bytes to
// whole blocks (L bytes), is enciphered in CBC under the inner key; 4 random bytes are put
// in front and 4 behind (S = L + 8 bytes), and the whole is enciphered under the outer key.
// Both layers start from a zero initial vector. Random bytes are drawn in the order pad,
// front, back; when the source fails, nothing is sealed.
//
// Opening reverses the layers and reads the text up to its first zero: a zero unit (the
// wide form) or a zero byte (the older narrow form, in the ANSI code page). There is no
// integrity check, so the structure is checked instead: the wide form's zero unit must sit
// where its pad would begin (2 * characters + 2 + pad = S - 8, pad 2 to 8), and the narrow
// form's zero byte must lie within the inner bytes. A form that fails is damaged.
#pragma once

#include <cstdint>

#include "foundation/strings.h"
#include "linkdesk/values/password_keys.h"
#include "linkdesk/values/random_source.h"
#include "linkdesk/values/secret_bytes.h"

namespace blowfish_envelope {

inline constexpr platform::BYTE kZeroIv[8] = {};

// The sealed bytes of the text (S bytes); false when the random source fails.
template <class Cipher>
bool Seal(Cipher& inner, Cipher& outer, const StoredPasswordKeys& keys, IRandomSource& random,
          const YUnicodeString& text, WipedBytes& sealed) {
    const std::size_t l0 = 2 * static_cast<std::size_t>(text.GetLength()) + 2;
    const std::size_t pad = 8 - l0 % 8;
    const std::size_t l = l0 + pad;
    const std::size_t s = l + 8;
    WipedBytes work(s);
    for (int i = 0; i < text.GetLength(); ++i) {
        const char16_t unit = text.GetAt(i);
        work[2 * i] = static_cast<platform::BYTE>(unit & 0xFF);
        work[2 * i + 1] = static_cast<platform::BYTE>(unit >> 8);
    }
    if (!random.GenerateRandom(work.data() + l0, static_cast<platform::DWORD>(pad))) {
        return false;
    }
    inner.SetEncryptKey(kZeroIv, keys.inner.data());
    outer.SetEncryptKey(kZeroIv, keys.outer.data());
    WipedBytes layer(s);
    inner.Encrypt(layer.data(), static_cast<platform::DWORD>(l), work.data(),
                  static_cast<platform::DWORD>(l));
    for (std::size_t i = 0; i < l; ++i) {
        work[4 + i] = layer[i];
    }
    if (!random.GenerateRandom(work.data(), 4) || !random.GenerateRandom(work.data() + 4 + l, 4)) {
        return false;
    }
    sealed.Resize(s);
    outer.Encrypt(sealed.data(), static_cast<platform::DWORD>(s), work.data(),
                  static_cast<platform::DWORD>(s));
    return true;
}

// The text of sealed bytes (a multiple of 8, at least 16); false when the structure does
// not hold.
template <class Cipher>
bool Open(Cipher& inner, Cipher& outer, const StoredPasswordKeys& keys, const WipedBytes& sealed,
          bool wide, YUnicodeString& text) {
    const std::size_t n = sealed.size();
    inner.SetDecryptKey(kZeroIv, keys.inner.data());
    outer.SetDecryptKey(kZeroIv, keys.outer.data());
    WipedBytes layer(n);
    outer.Decrypt(layer.data(), static_cast<platform::DWORD>(n), sealed.data(),
                  static_cast<platform::DWORD>(n));
    const std::size_t innerBytes = n - 8;
    WipedBytes clear(innerBytes);
    inner.Decrypt(clear.data(), static_cast<platform::DWORD>(innerBytes), layer.data() + 4,
                  static_cast<platform::DWORD>(innerBytes));
    if (wide) {
        std::size_t units = 0;
        while (2 * units + 1 < innerBytes && (clear[2 * units] | clear[2 * units + 1]) != 0) {
            ++units;
        }
        const std::size_t used = 2 * units + 2;
        if (used > innerBytes || innerBytes - used < 2 || innerBytes - used > 8) {
            return false;
        }
        YUnicodeString result(u"", 0, true);
        char16_t* out = result.GetBuffer(static_cast<int>(units));
        for (std::size_t i = 0; i < units; ++i) {
            out[i] = static_cast<char16_t>(clear[2 * i] | (clear[2 * i + 1] << 8));
        }
        result.ReleaseBuffer(static_cast<int>(units));
        text = result;
        return true;
    }
    std::size_t length = 0;
    while (length < innerBytes && clear[length] != 0) {
        ++length;
    }
    if (length == innerBytes) {
        return false;
    }
    const YString narrow(reinterpret_cast<const char*>(clear.data()), static_cast<int>(length),
                         true);
    text = YUnicodeString(narrow);
    return true;
}

}  // namespace blowfish_envelope
