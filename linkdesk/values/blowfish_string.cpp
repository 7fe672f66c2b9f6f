// The stored-password form: encryption under type 0, decryption under all three types.
#include "linkdesk/values/blowfish_string.h"

#include "linkdesk/values/blowfish_ciphers.h"
#include "linkdesk/values/blowfish_envelope.h"

namespace {

// Turns password text into its stored form and back, sealing under cipher type 0 alone and opening
// under the type the object holds. Encrypt seals the text through the envelope with the random
// source and writes the bytes as hexadecimal after the prefix. Decrypt checks the shape of the
// form, reads its digits and hands the bytes to OpenWithType. Both work on their argument, not on
// the object's own text.
constexpr char16_t kWidePrefix = u'u';

// The text of the sealed bytes under the cipher type's class.
bool OpenWithType(int type, const WipedBytes& sealed, bool wide, YUnicodeString& text) {
    StoredPasswordKeys keys;
    GetStoredPasswordKeys(keys);
    // The stored form does not name its cipher type, so the object must already hold the right
    // one. An unknown type returns false, which Decrypt reports as undecodable.
    switch (type) {
        case kCipherBlowfish: {
            YCipherBlowfish inner;
            YCipherBlowfish outer;
            return blowfish_envelope::Open(inner, outer, keys, sealed, wide, text);
        }
        case kCipherBlowfishSsh1: {
            YDeprecatedCipherBlowfishSSH1 inner;
            YDeprecatedCipherBlowfishSSH1 outer;
            return blowfish_envelope::Open(inner, outer, keys, sealed, wide, text);
        }
        case kCipherBlowfishDeprecated: {
            YDeprecatedCipherBlowfish inner(16);
            YDeprecatedCipherBlowfish outer(16);
            return blowfish_envelope::Open(inner, outer, keys, sealed, wide, text);
        }
        default:
            return false;
    }
}

}  // namespace

YBlowfishString::YBlowfishString() : YUnicodeString(u"", 0, true) {}

// The base starts as an empty secure string and the text is assigned afterwards, so the secure
// flag is set here and does not rest on the base's copy constructor.
YBlowfishString::YBlowfishString(const YBlowfishString& other)
    : YUnicodeString(u"", 0, true),
      stored_(other.stored_),
      cipherType_(other.cipherType_),
      random_(other.random_) {
    YUnicodeString::operator=(other);
}

YBlowfishString& YBlowfishString::operator=(const YBlowfishString& other) {
    YUnicodeString::operator=(other);
    stored_ = other.stored_;
    cipherType_ = other.cipherType_;
    random_ = other.random_;
    return *this;
}

YBlowfishString::~YBlowfishString() = default;

void YBlowfishString::SetText(const char16_t* text) {
    YUnicodeString::operator=(text);
}

void YBlowfishString::SetRandomSource(IRandomSource* source) {
    random_ = source;
}

void YBlowfishString::SetCipherType(int type) {
    cipherType_ = type;
}

YUnicodeString YBlowfishString::Encrypt(const YUnicodeString& text) const {
    // Tested before any key is fetched. The empty result is the only sign of a refusal, so a
    // caller must look for it before storing anything.
    if (cipherType_ != kCipherBlowfish || !random_.IsValid()) {
        return YUnicodeString();
    }
    StoredPasswordKeys keys;
    GetStoredPasswordKeys(keys);
    YCipherBlowfish inner;
    YCipherBlowfish outer;
    WipedBytes sealed;
    if (!blowfish_envelope::Seal(inner, outer, keys, *random_.Get(), text, sealed)) {
        return YUnicodeString();
    }
    const char16_t prefix[] = {kWidePrefix, 0};
    return HexText(prefix, sealed.data(), sealed.size(), false);
}

YUnicodeString YBlowfishString::Decrypt(const YUnicodeString& stored, bool* decoded) {
    // Recorded before any check, so a form that fails to decode can still be read back through
    // GetStoredForm.
    stored_ = stored;
    if (decoded != nullptr) {
        *decoded = true;
    }
    YUnicodeString text(u"", 0, true);
    if (stored.IsEmpty()) {
        return text;
    }
    const bool wide = stored.GetAt(0) == kWidePrefix;
    const char16_t* digits = static_cast<const char16_t*>(stored) + (wide ? 1 : 0);
    // Halving drops a lone last digit: "u" and 33 digits give 33 / 2 = 16 bytes.
    const std::size_t n = static_cast<std::size_t>(stored.GetLength() - (wide ? 1 : 0)) / 2;
    WipedBytes sealed;
    // The size tests come first, so no cipher runs on a wrong length: 20 bytes fail the multiple
    // of 8, and 8 bytes fail the minimum.
    const bool opened = n % 8 == 0 && n >= 16 && ReadHexPairs(digits, n, sealed) &&
                        OpenWithType(cipherType_, sealed, wide, text);
    if (!opened) {
        text.Empty();
        if (decoded != nullptr) {
            *decoded = false;
        }
    }
    return text;
}
