// YBlowfishString: a password held as text, with its stored Blowfish form.
//
// The stored form is "u" followed by the lower-case hexadecimal digits of the sealed bytes
// of blowfish_envelope.h (1 + 2S characters, S a multiple of 8 and at least 16), under the
// keys of password_keys.h. Three cipher types exist: 0 (YCipherBlowfish, the only one
// written), and the deprecated 1 (YDeprecatedCipherBlowfishSSH1) and 2
// (YDeprecatedCipherBlowfish), which are read only. Decrypt also reads upper-case digits
// and the older narrow form without the "u" (ANSI code page text inside); a lone last
// digit is ignored.
//
// The text is a secure string (wiped when freed). A form that cannot be decoded (not
// hexadecimal, a byte count that is not a multiple of 8 or below 16, a damaged structure)
// gives the empty text and never garbage; the caller learns it from `decoded`.
#pragma once

#include "foundation/counted_object.h"
#include "foundation/strings.h"
#include "linkdesk/values/random_source.h"

class YBlowfishString : public YUnicodeString {
public:
    YBlowfishString();
    YBlowfishString(const YBlowfishString& other);
    YBlowfishString& operator=(const YBlowfishString& other);
    virtual ~YBlowfishString();

    virtual void SetText(const char16_t* text);
    // Holds the new source (counted) and releases the old one.
    virtual void SetRandomSource(IRandomSource* source);
    virtual void SetCipherType(int type);

    // The stored form of the text under cipher type 0. Empty, with nothing drawn or kept,
    // for types 1 and 2 (read only), unknown types, no random source or a failed one.
    YUnicodeString Encrypt(const YUnicodeString& text) const;
    // Records the form as the last stored form and returns its text (secure) under this
    // object's cipher type. `decoded` (may be null) is false when a non-empty form could not
    // be decoded; the text is then empty.
    YUnicodeString Decrypt(const YUnicodeString& stored, bool* decoded = nullptr);

    const YUnicodeString& GetStoredForm() const { return stored_; }
    void SetStoredForm(const YUnicodeString& stored) { stored_ = stored; }
    int GetCipherType() const { return cipherType_; }
    IRandomSource* GetRandomSource() const { return random_.Get(); }

private:
    YUnicodeString stored_;
    int cipherType_ = 0;
    YUnknownPointer<IRandomSource> random_;
};

// The cipher types.
inline constexpr int kCipherBlowfish = 0;
inline constexpr int kCipherBlowfishSsh1 = 1;
inline constexpr int kCipherBlowfishDeprecated = 2;
