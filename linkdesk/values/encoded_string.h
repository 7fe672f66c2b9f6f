// The encoded string form: text hidden from casual reading without any key, the way the
// firewall password ("Firewall Password") and the logon script ("Login Script V2", the
// older "Login Script") were stored.
//
// Encoded form of bytes b[0, m): four pad bytes p0-p3 as 8 lower-case hexadecimal digits,
// then b[i] XOR p[i mod 4] as two lower-case digits each (8 + 2m characters); the empty
// string for no bytes. A text is encoded as its bytes in the ANSI code page. The pad is
// stored beside the data, so anyone can decode the form: YProfileEncodedString therefore
// reads it but writes the sealed form of profile_capi_string.h.
//
// The older logon-script record (DecodeSimpleScript) is a text of this form whose bytes,
// after the two appended zero bytes are dropped, are a flag byte followed by pairs of
// zero-terminated strings, an expected text and the reply to send; the strings are UTF-16
// when the text ends in a lower-case "u" (not one of the digits), else ANSI.
//
// Decoders read no further than the count they are given. A form with a character that is
// not a digit is damaged: it decodes to nothing, never to other text.
#pragma once

#include "foundation/interfaces.h"
#include "foundation/string_array.h"
#include "foundation/strings.h"
#include "profile/profile2.h"

// The encoded form of the buffer's bytes, with a fresh pad from the library's random
// source; empty for no bytes or when the random source fails.
YUnicodeString EncodeXorBytes(IBuffer* bytes);

// Appends the bytes of the first `count` characters, followed by two zero bytes, to `out`.
// Pad digits missing from a text shorter than 8 characters count as 0, and so does the
// missing second digit of an odd count. False, with nothing appended, when a character is
// not a hexadecimal digit or the buffer cannot grow. A count of 0 empties the buffer.
bool DecodeXorBytes(const char16_t* digits, unsigned count, IBuffer* out);

// The encoded form of a text's ANSI bytes. A text that the ANSI code page cannot hold is
// refused: the result is empty and the report (may be null) gets
// ERROR_NO_UNICODE_TRANSLATION, since storing it altered would store another password.
YUnicodeString EncodeProfileString(const char16_t* text, IReportMessageParams* report = nullptr);

// The text (secure) of an encoded form, up to its first zero byte, from the ANSI code
// page. `decoded` (may be null) is false for a damaged form, which gives the empty text.
YUnicodeString DecodeProfileString(const char16_t* stored, bool* decoded = nullptr);

// Reads the stored form of the secret option `name` that is kept sealed or in the encoded
// form (LoadSecretOption, profile_capi_string.h, with DecodeProfileString for the older form).
struct SecretRead;
SecretRead LoadEncodedSecret(const YUnicodeString& name, const YUnicodeString& stored);

// Decodes the older logon-script record: *flags gets the flag byte (0 when there is
// none), and each expected text and reply are appended (secure) to expects and sends.
// Both lists are emptied first. A string that runs past the end of the record ends there;
// a damaged text gives no pairs.
void DecodeSimpleScript(const YUnicodeString& text, int* flags, YStringArray* expects,
                        YStringArray* sends);

// A string option stored in the encoded form or the sealed form; written sealed. A value
// read in the encoded form is rewritten sealed by the next save, changed or not; reading
// never writes. A stored value that cannot be decoded leaves the value empty (reported to
// the trace file) and is never replaced by that empty value.
class YProfileEncodedString : public YProfile2<YUnicodeString, YProfileSz> {
public:
    using YProfile2::operator=;

    // Sets the name; a stored value is decoded (unmodified), an absent one takes the
    // default and is marked modified, so that the next Save writes it.
    bool Init(YProfileKey* key, const char16_t* name, const char16_t* defaultText);
    // Writes when forced, flagged, changed or read in the encoded form: the empty string for
    // an empty value, the sealed form otherwise. A failed seal writes nothing and keeps the
    // option modified.
    bool Save(YProfileKey* key, bool force) override;

    bool IsUndecodable() const { return undecodable_; }

private:
    bool undecodable_ = false;
    // The stored value is in the encoded form, which the next save replaces.
    bool encodedForm_ = false;
};
