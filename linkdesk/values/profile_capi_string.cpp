// The sealed string option over the data-protection calls.
#include "linkdesk/values/profile_capi_string.h"

#include "foundation/messages.h"
#include "foundation/trace.h"
#include "linkdesk/values/secret_bytes.h"
#include "platform/crypto/data_protection.h"
#include "platform/errors.h"
#include "platform/security_memory.h"

using namespace platform;

namespace {

// Seals configuration secrets with the data-protection calls and holds the save rule that secret
// options share. Protect turns text into bytes, seals them and spells the blob in hexadecimal;
// Unprotect goes the other way. Both reset lastError_ on entry, so a caller has to read the
// outcome before the next call. SaveSecretOption first decides whether a write is due, then seals,
// then stores, and its result tells the option whether to move its previous value on.
constexpr char16_t kBlobDescription[] = u"YProfileCapiString";
constexpr int kPrefixLength = 5;

// Frees a blob that the data-protection calls handed out, wiping it first.
void FreeBlob(DATA_BLOB& blob) {
    if (blob.pbData != nullptr) {
        explicit_bzero(blob.pbData, blob.cbData);
        LocalFree(blob.pbData);
    }
    // Clearing the pointer makes a second call on the same blob do nothing.
    blob = DATA_BLOB{0, nullptr};
}

}  // namespace

bool IsCapiForm(const YUnicodeString& stored) {
    // A sealed blob without the prefix fails this test, so LoadSecretOption hands it to the older
    // decoder although Unprotect would accept it.
    return stored.Left(kPrefixLength) == kCapiPrefix;
}

void YProfileCapiString::Fail(DWORD code, DWORD systemError) {
    lastError_.Reset(code);
    lastError_.AddInsert(static_cast<const char16_t*>(GetName()));
    // A corrupt form is found before any system call is made, so its report carries the value name
    // alone; the other codes add the system's text.
    if (code != YRK_E_PROTECTED_DATA_CORRUPT) {
        const YReportMessageParams system(systemError);
        lastError_.AddInsert(system.GetSingleLineText());
    }
    Trace(u"%1\n", YUnicodeString(lastError_.GetText()));
}

YUnicodeString YProfileCapiString::Protect(const YUnicodeString& text) {
    // An empty text also returns an empty result, so code 0 is what separates it from a failure.
    lastError_.Reset(0);
    if (text.IsEmpty()) {
        return YUnicodeString();
    }
    // Two bytes for each unit and two more for the ending zero unit: "ab" takes 6 bytes.
    WipedBytes clear(2 * static_cast<std::size_t>(text.GetLength()) + 2);
    for (int i = 0; i < text.GetLength(); ++i) {
        // The low byte goes first whatever the machine's byte order: 0x20AC becomes AC 20.
        clear[2 * i] = static_cast<BYTE>(text.GetAt(i) & 0xFF);
        clear[2 * i + 1] = static_cast<BYTE>(text.GetAt(i) >> 8);
    }
    DATA_BLOB in{static_cast<DWORD>(clear.size()), clear.data()};
    DATA_BLOB out{0, nullptr};
    if (!CryptProtectData(&in, kBlobDescription, nullptr, nullptr, nullptr,
                          CRYPTPROTECT_UI_FORBIDDEN, &out)) {
        Fail(YRK_E_PROTECT_DATA_FAILED, GetLastError());
        return YUnicodeString();
    }
    YUnicodeString stored = HexText(kCapiPrefix, out.pbData, out.cbData, true);
    FreeBlob(out);
    return stored;
}

YUnicodeString YProfileCapiString::Unprotect(const YUnicodeString& stored) {
    lastError_.Reset(0);
    YUnicodeString text(u"", 0, true);
    if (stored.IsEmpty()) {
        return text;
    }
    const int skip = IsCapiForm(stored) ? kPrefixLength : 0;
    const std::size_t digits = static_cast<std::size_t>(stored.GetLength() - skip);
    WipedBytes sealed;
    // Two digits make one byte, so "CAPI:0AFF" has 9 - 5 = 4 digits and gives 2 bytes, while an
    // odd count is refused before reading.
    if (digits % 2 != 0 ||
        !ReadHexPairs(static_cast<const char16_t*>(stored) + skip, digits / 2, sealed)) {
        Fail(YRK_E_PROTECTED_DATA_CORRUPT, 0);
        return text;
    }
    DATA_BLOB in{static_cast<DWORD>(sealed.size()), sealed.data()};
    DATA_BLOB out{0, nullptr};
    if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                            &out)) {
        Fail(YRK_E_UNPROTECT_DATA_FAILED, GetLastError());
        return text;
    }
    // The text runs to its first zero unit, within the blob.
    const std::size_t available = out.cbData / 2;
    std::size_t units = 0;
    while (units < available && (out.pbData[2 * units] | out.pbData[2 * units + 1]) != 0) {
        ++units;
    }
    char16_t* characters = text.GetBuffer(static_cast<int>(units));
    for (std::size_t i = 0; i < units; ++i) {
        characters[i] = static_cast<char16_t>(out.pbData[2 * i] | (out.pbData[2 * i + 1] << 8));
    }
    text.ReleaseBuffer(static_cast<int>(units));
    FreeBlob(out);
    return text;
}

bool YProfileCapiString::Unprotect(const YUnicodeString& stored, YUnicodeString& text) {
    const YUnicodeString unsealed = Unprotect(stored);
    // The code is tested rather than the text, because an empty stored form is a success with an
    // empty result.
    if (lastError_.GetCode() != 0) {
        return false;
    }
    text = unsealed;
    return true;
}

bool YProfileCapiString::Init(YProfileKey* key, const char16_t* name,
                              const YUnicodeString& defaultText) {
    undecodable_ = false;
    return InitSecretOption(*this, value_, previous_, key, name, defaultText,
                            [this](const YUnicodeString& stored) {
                                value_ = Unprotect(stored);
                                undecodable_ = !stored.IsEmpty() && lastError_.GetCode() != 0;
                            });
}

bool YProfileCapiString::Save(YProfileKey* key, bool force) {
    YUnicodeString stored;
    const SecretSave result = SaveSecretOption(*this, key, *this, value_, value_ != previous_,
                                               force, undecodable_, stored);
    // A failed write also moves previous_ on; the modified flag set by SaveSecretOption is then
    // what makes the next Save try again.
    if (SecretSaveReachedStore(result)) {
        previous_ = value_;
    }
    return SecretSaveSucceeded(result);
}

SecretSave SaveSecretOption(YProfileSz& option, YProfileKey* key, YProfileCapiString& sealer,
                            const YUnicodeString& text, bool changed, bool force, bool& undecodable,
                            YUnicodeString& stored) {
    if (!force && !option.IsModifiedFlag() && !changed) {
        return SecretSave::kUnchanged;
    }
    // Even a forced save stops here, as it would put an empty value over a secret that may still
    // be readable elsewhere. A new text or a real change passes.
    if (undecodable && !changed && text.IsEmpty()) {
        return SecretSave::kUnchanged;
    }
    stored = sealer.Protect(text);
    // Protect gives an empty form for a non-empty text only when it failed, so nothing may be
    // written.
    if (!text.IsEmpty() && stored.IsEmpty()) {
        option.SetModified(true);
        return SecretSave::kSealFailed;
    }
    if (key == nullptr || !option.SaveString(*key, option.GetName(), stored)) {
        option.SetModified(true);
        return SecretSave::kWriteFailed;
    }
    undecodable = false;
    return SecretSave::kWritten;
}

SecretSave SaveSecretOption(YProfileSz& option, YProfileKey* key, const YUnicodeString& text,
                            bool changed, bool force, bool& undecodable, YUnicodeString& stored) {
    YProfileCapiString sealer;
    // The sealer puts its own name into failure reports, so it needs the option's name before
    // sealing.
    sealer.SetName(option.GetName());
    return SaveSecretOption(option, key, sealer, text, changed, force, undecodable, stored);
}

void TraceUndecodableSecret(const YUnicodeString& name) {
    YReportMessageParams report(YRK_E_PROTECTED_DATA_CORRUPT);
    report.AddInsert(static_cast<const char16_t*>(name));
    Trace(u"%1\n", YUnicodeString(report.GetText()));
}
