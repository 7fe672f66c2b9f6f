// The password option: decoding either stored form, writing the sealed one.
#include "linkdesk/values/profile_blowfish_string.h"

#include "foundation/messages.h"
#include "linkdesk/values/profile_capi_string.h"

using namespace platform;

// Keeps a password as text together with the form it was stored in. Loading and parsing both go
// through Decode, which sets the text, the stored form and the undecodable flag that Save later
// relies on. Save compares the text with the previous value and looks at the stored form to decide
// whether a write is due, while Get hands out the stored form.
YProfileBlowfishString::YProfileBlowfishString(IRandomSource* source, int cipherType) {
    value_.SetRandomSource(source);
    value_.SetCipherType(cipherType);
}

void YProfileBlowfishString::SetRandomSource(IRandomSource* source) {
    value_.SetRandomSource(source);
    previous_.SetRandomSource(source);
}

void YProfileBlowfishString::Decode(const YUnicodeString& stored) {
    const SecretRead read =
        LoadSecretOption(GetName(), stored, [this](const YUnicodeString& older, bool* decoded) {
            return value_.Decrypt(older, decoded);
        });
    value_.SetText(read.text);
    // The lambda does not run for a sealed form, so value_ has not been given it yet. Get and the
    // form test in Save both read it from there.
    if (read.sealed) {
        value_.SetStoredForm(stored);
    }
    undecodable_ = read.undecodable;
}

bool YProfileBlowfishString::LoadBinaryData(YProfileKey* key) {
    YUnicodeString stored;
    if (key == nullptr || !YProfileSz::LoadString(*key, GetName(), stored)) {
        return false;
    }
    Decode(stored);
    return true;
}

bool YProfileBlowfishString::Init(YProfileKey* key, const char16_t* name,
                                  const YUnicodeString& defaultText) {
    SetName(name);
    return Init(key, defaultText);
}

bool YProfileBlowfishString::Init(YProfileKey* key, const YUnicodeString& defaultText) {
    value_.MakeSecure();
    // Decode does not run when nothing is stored, so a true left by an earlier load would
    // otherwise survive.
    undecodable_ = false;
    if (!LoadBinaryData(key)) {
        value_.SetText(defaultText);
    }
    previous_.SetText(value_);
    SetModified(false);
    return true;
}

bool YProfileBlowfishString::Parse(const YString& text, IParser* parser,
                                   IReportMessageParams* report) {
    YUnicodeString stored;
    if (!ParseString(stored, text, parser, report)) {
        return false;
    }
    Decode(stored);
    // This happens even after a failed decode: the empty text then counts as unchanged, and Save
    // leaves the stored value alone.
    previous_ = value_;
    SetModified(false);
    if (undecodable_) {
        Report(report, YRK_E_PROTECTED_DATA_CORRUPT);
        return false;
    }
    return true;
}

bool YProfileBlowfishString::Save(YProfileKey* key, bool force) {
    // A password read in the Blowfish form is due for its sealed form.
    const YUnicodeString& read = value_.GetStoredForm();
    // An undecodable form must not count here, since it would pass as a change and let the empty
    // text replace the stored password.
    const bool blowfishForm = !undecodable_ && !read.IsEmpty() && !IsCapiForm(read);
    YUnicodeString stored;
    const SecretSave result = SaveSecretOption(
        *this, key, value_, value_ != previous_ || blowfishForm, force, undecodable_, stored);
    if (result == SecretSave::kWritten) {
        // Once the sealed form is recorded, the next Save no longer sees a Blowfish form and does
        // not write again for that reason.
        value_.SetStoredForm(stored);
    }
    if (SecretSaveReachedStore(result)) {
        previous_.SetText(value_);
    }
    return SecretSaveSucceeded(result);
}

bool YProfileBlowfishString::Get(VARIANT& out, IReportMessageParams* report) const {
    const YUnicodeString stored = value_.GetStoredForm();
    return ValueToVariant(&out, &stored, sizeof stored, report);
}

bool YProfileBlowfishString::Set(const VARIANT&, IReportMessageParams* report) {
    Report(report, 0xE104006A);
    return false;
}
