// YProfileCapiString: a string option sealed for the current user by the data-protection
// calls (platform/crypto/data_protection.h), the form in which every secret of the
// configuration is written.
//
// Stored form: the empty string for an empty text; otherwise "CAPI:" followed by the
// sealed blob as upper-case hexadecimal digits. The blob seals the text as UTF-16LE with a
// zero unit, with the description "YProfileCapiString". Unprotect takes the form with or
// without the prefix and digits of either case.
//
// Failures go to the trace file ("%1\n" of the report's text) and to the option's last
// error, never to the user: 0xE1040045 (sealing failed: value name, system text),
// 0xE1040046 (unsealing failed: another user's or an altered blob, a missing or refused
// key; value name, system text), 0xE1040047 (corrupted: an odd digit count or a character
// that is not a digit; value name). The result is then the empty string.
//
// A secret that cannot be unsealed is never lost by saving: Init leaves it stored, and
// Save does not replace it with the empty value it loaded as. A failed seal writes nothing
// and leaves the option modified, so that a later Save tries again.
#pragma once

#include "foundation/report.h"
#include "profile/profile2.h"

// The prefix of the sealed form, also used by the options that read it.
inline constexpr char16_t kCapiPrefix[] = u"CAPI:";

// Whether a stored text is in the sealed form (begins with the prefix exactly).
bool IsCapiForm(const YUnicodeString& stored);

class YProfileCapiString : public YProfile2<YUnicodeString, YProfileSz> {
public:
    using YProfile2::operator=;

    // The sealed form of the text; empty for an empty text or on failure (last error).
    YUnicodeString Protect(const YUnicodeString& text);
    // The text (secure) of a sealed form; empty for an empty form or on failure.
    YUnicodeString Unprotect(const YUnicodeString& stored);
    // As above, telling an empty secret from a failure: false (text unchanged) on failure.
    bool Unprotect(const YUnicodeString& stored, YUnicodeString& text);

    // Sets the name; a stored value is unsealed (the option then is unmodified, also when
    // unsealing failed); an absent one takes the default and is marked modified.
    bool Init(YProfileKey* key, const char16_t* name, const YUnicodeString& defaultText);
    bool Save(YProfileKey* key, bool force) override;

    // The report of the last Protect or Unprotect: code 0 after a success.
    const YReportMessageParams& GetLastErrorParams() const { return lastError_; }
    // True while the value holds nothing because its stored form could not be unsealed.
    bool IsUndecodable() const { return undecodable_; }

private:
    void Fail(platform::DWORD code, platform::DWORD systemError);

    YReportMessageParams lastError_;
    bool undecodable_ = false;
};

// How a secret option's save ended.
enum class SecretSave {
    kUnchanged,    // unchanged and not forced, or the stored form could not be decoded here
                   // and the value was left empty: what is stored stays as it is
    kWritten,      // the text sealed for the user (empty for an empty text) was written
    kWriteFailed,  // the sealed text could not be written: the option stays modified
    kSealFailed,   // the text could not be sealed: nothing written, the option stays modified
};

// Saves `option`'s secret `text` by the rule every such option shares: seals it with
// `sealer`, whose report then holds the outcome (a failure is traced), and writes it to `key`
// (a null key fails the save). A write clears `undecodable`; `stored` is the form written.
SecretSave SaveSecretOption(YProfileSz& option, YProfileKey* key, YProfileCapiString& sealer,
                            const YUnicodeString& text, bool changed, bool force, bool& undecodable,
                            YUnicodeString& stored);
// The same with a sealer of its own for the option.
SecretSave SaveSecretOption(YProfileSz& option, YProfileKey* key, const YUnicodeString& text,
                            bool changed, bool force, bool& undecodable, YUnicodeString& stored);
// Traces that the older form of the secret `name` is damaged (0xE1040047).
void TraceUndecodableSecret(const YUnicodeString& name);

// What a secret option's stored form read as.
struct SecretRead {
    YUnicodeString text;       // the plain text (secure); empty when undecodable
    bool sealed = false;       // the stored form was the sealed one
    bool undecodable = false;  // it could not be decoded here (the failure is traced)
};

// Reads a secret option's stored form by the rule every such option shares, the twin of
// SaveSecretOption: the sealed form is unsealed for the user; any other form is the
// option's own older form, which `decodeOlder` (stored, bool* decoded) -> text reads.
template <class DecodeOlder>
SecretRead LoadSecretOption(const YUnicodeString& name, const YUnicodeString& stored,
                            DecodeOlder&& decodeOlder) {
    SecretRead read;
    read.text.MakeSecure();
    if (IsCapiForm(stored)) {
        YProfileCapiString sealer;
        sealer.SetName(name);
        read.sealed = true;
        read.undecodable = !sealer.Unprotect(stored, read.text);
        return read;
    }
    bool decoded = true;
    read.text = decodeOlder(stored, &decoded);
    read.undecodable = !decoded;
    if (!decoded) {
        TraceUndecodableSecret(name);
    }
    return read;
}
// Reads a secret option by the rule every such option shares (its Init): sets the name and
// makes the value buffers secure; a value stored in `key` is handed to `decode`, which sets
// the value from it, and the option is unmodified; an absent one takes the default and is
// marked modified. The value is then also the previous one.
template <class Decode>
bool InitSecretOption(YProfileSz& option, YUnicodeString& value, YUnicodeString& previous,
                      YProfileKey* key, const char16_t* name, const YUnicodeString& defaultText,
                      Decode&& decode) {
    option.SetName(name);
    value.MakeSecure();
    previous.MakeSecure();
    YUnicodeString stored;
    if (key != nullptr && YProfileSz::LoadString(*key, option.GetName(), stored)) {
        decode(stored);
        option.SetModified(false);
    } else {
        value = defaultText;
        option.SetModified(true);
    }
    previous = value;
    return true;
}
// True when the save got as far as the store: the option's value is then the saved one.
inline bool SecretSaveReachedStore(SecretSave result) {
    return result == SecretSave::kWritten || result == SecretSave::kWriteFailed;
}
// True when nothing failed.
inline bool SecretSaveSucceeded(SecretSave result) {
    return result == SecretSave::kUnchanged || result == SecretSave::kWritten;
}
