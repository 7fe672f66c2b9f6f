// YProfileBlowfishString: a password option ("Monitor Password") whose value is a
// YBlowfishString: the password as secure text, with the form it was stored in.
//
// Reading takes either stored form: the sealed "CAPI:" form (profile_capi_string.h) or the
// Blowfish form (blowfish_string.h). Writing always seals: the Blowfish form can be opened
// by anyone who has the program, so it is no longer written, and a password read in it is
// rewritten sealed by the next save, changed or not. Reading never rewrites the stored
// value; a form that cannot be decoded leaves the text empty, is reported to the
// trace file (0xE1040047 or the unsealing errors) and is never replaced by an empty value.
// A failed seal writes nothing and keeps the option modified.
//
// Init always leaves the option unmodified: an absent password is not written unless it is
// changed or the save is forced. Get gives the last stored form, never the password; Set
// is refused (0xE104006A), since a stored form given from outside would otherwise either
// be ignored or stored twice encrypted. Parse and the one-argument Init decode what they
// read, as Init does.
#pragma once

#include "linkdesk/values/blowfish_string.h"
#include "profile/profile2.h"

class YProfileBlowfishString : public YProfile2<YBlowfishString, YProfileSz> {
public:
    // The source and the cipher type go to the current value only.
    YProfileBlowfishString(IRandomSource* source, int cipherType);

    bool Init(YProfileKey* key, const char16_t* name, const YUnicodeString& defaultText);
    bool Init(YProfileKey* key, const YUnicodeString& defaultText);
    // Loads and decodes the stored value; false when there is none.
    bool Init(YProfileKey* key) { return YProfile2::Init(key); }

    void SetText(const char16_t* text) { value_.SetText(text); }
    const YUnicodeString& GetText() const { return value_; }
    // Gives the source to the current and the previous value.
    void SetRandomSource(IRandomSource* source);
    void SetCipherType(int type) { value_.SetCipherType(type); }

    bool Parse(const YString& text, IParser* parser, IReportMessageParams* report) override;
    bool Save(YProfileKey* key, bool force) override;
    bool Get(platform::VARIANT& out, IReportMessageParams* report) const override;
    bool Set(const platform::VARIANT& in, IReportMessageParams* report) override;

    // True while the text is empty because the stored form could not be decoded.
    bool IsUndecodable() const { return undecodable_; }

protected:
    bool LoadBinaryData(YProfileKey* key) override;

private:
    // The text of a stored form into the current value; the failure is traced.
    void Decode(const YUnicodeString& stored);

    bool undecodable_ = false;
};
