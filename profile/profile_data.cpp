// The base of stored options and the string and record storage kinds.
#include "profile/profile_data.h"

#include "foundation/messages.h"
#include "profile/profile_store.h"

// --- YProfileData ----------------------------------------------------------------------------

YProfileData& YProfileData::operator=(const YProfileData& other) {
    // The copy stops at the name: a derived option must copy its own value. The flag is set
    // whatever the other's flag says, whereas the defaulted copy constructor takes the flag over
    // as it is.
    name_ = other.name_;
    modified_ = true;
    return *this;
}

YProfileData::~YProfileData() = default;

bool YProfileData::Parse(const YString&, IParser*, IReportMessageParams*) {
    return false;
}

bool YProfileData::ValueToVariant(platform::VARIANT*, const void*, std::size_t,
                                  IReportMessageParams* report) const {
    Report(report, YRK_E_BINARY_OPTION_NOT_SUPPORTED);
    return false;
}

bool YProfileData::Get(platform::VARIANT&, IReportMessageParams* report) const {
    Report(report, YRK_E_BINARY_OPTION_NOT_SUPPORTED);
    return false;
}

bool YProfileData::VariantToValue(const platform::VARIANT*, void*, std::size_t,
                                  IReportMessageParams* report) {
    Report(report, YRK_E_BINARY_OPTION_NOT_SUPPORTED);
    return false;
}

bool YProfileData::Set(const platform::VARIANT&, IReportMessageParams* report) {
    // The kinds below override only ValueToVariant and VariantToValue, so Get and Set still end in
    // this refusal unless a further derived class overrides them.
    Report(report, YRK_E_BINARY_OPTION_NOT_SUPPORTED);
    return false;
}

void YProfileData::SaveHook(YProfileKey*, bool) {}

void YProfileData::Report(IReportMessageParams* report, platform::DWORD id) const {
    if (!report) {
        return;
    }
    report->Reset(id);
    report->AddInsert(static_cast<const char16_t*>(name_));
}

// A failed write sets the flag even on an option that was unmodified and saved only because of
// force. Success means that the key accepted the value; a file back end may still hold it until
// Flush.
bool YProfileData::FinishSave(bool written) {
    modified_ = !written;
    return written;
}

// --- YProfileSz ------------------------------------------------------------------------------

bool YProfileSz::ValueToVariant(platform::VARIANT* out, const void* value, std::size_t,
                                IReportMessageParams* report) const {
    // Null arguments are reported as a plain system code, without the option name that Report
    // would insert.
    if (!out || !value) {
        if (report) {
            report->Reset(static_cast<platform::DWORD>(platform::E_INVALIDARG));
        }
        return false;
    }
    // The caller must pass a YUnicodeString here; the size argument is ignored because the string
    // knows its length.
    const auto& text = *static_cast<const YUnicodeString*>(value);
    platform::BSTR copy =
        platform::SysAllocStringLen(text, static_cast<platform::UINT>(text.GetLength()));
    if (!copy) {
        if (report) {
            report->Reset(static_cast<platform::DWORD>(platform::E_OUTOFMEMORY));
        }
        return false;
    }
    // The caller now owns the BSTR and releases it with VariantClear. The old content of out is
    // overwritten, not released, so out must not own anything on entry. On failure it is left
    // untouched.
    out->vt = platform::VT_BSTR;
    out->bstrVal = copy;
    return true;
}

bool YProfileSz::VariantToValue(const platform::VARIANT* in, void* value, std::size_t,
                                IReportMessageParams* report) {
    platform::VARIANT converted;
    // VariantChangeType releases what its destination holds, so the destination must start as
    // VT_EMPTY.
    platform::VariantInit(&converted);
    if (!in || !value ||
        platform::FAILED(platform::VariantChangeType(&converted, in, 0, platform::VT_BSTR))) {
        Report(report, YRK_E_INVALID_OPTION_VALUE);
        return false;
    }
    *static_cast<YUnicodeString*>(value) = YUnicodeString(
        converted.bstrVal, static_cast<int>(platform::SysStringLen(converted.bstrVal)));
    // Frees the string the conversion allocated, so it must follow the last use of bstrVal.
    platform::VariantClear(&converted);
    return true;
}

bool YProfileSz::ParseString(YUnicodeString& value, const YString& text, IParser* parser,
                             IReportMessageParams* report) {
    if (!parser) {
        return false;
    }
    YString result;
    // The parser writes into a local, so a failed read cannot disturb the caller's value.
    if (parser->ReadValue(result, text, report, 1)) {
        value = YUnicodeString(result);
        return true;
    }
    // Text without braces is not a list: it is the value as it stands.
    if (report && report->GetCode() == YRK_E_LIST_MISSING_OPEN_BRACE) {
        // The id in the report is what tells plain text from a real parse failure, so this branch
        // needs a report. For the text abc, the parser's refusal is cleared and abc becomes the
        // value.
        report->Reset(0);
        value = YUnicodeString(text);
        return true;
    }
    return false;
}

bool YProfileSz::LoadString(YProfileKey& key, const YUnicodeString& name, YUnicodeString& value) {
    return key.GetString(name, value);
}

bool YProfileSz::SaveString(YProfileKey& key, const YUnicodeString& name,
                            const YUnicodeString& value) {
    return FinishSave(key.SetString(name, value));
}

// --- YProfileBinary --------------------------------------------------------------------------

bool YProfileBinary::ParseBinary(void*, platform::DWORD, const YString&, IParser*,
                                 IReportMessageParams*) {
    return false;
}

bool YProfileBinary::LoadBinary(YProfileKey& key, const YUnicodeString& name, void* value,
                                platform::DWORD& size) {
    // A back end may fill a buffer too small and succeed (the XML store does): a stored
    // value longer than the record still does not load.
    const platform::DWORD capacity = size;
    // GetBinary overwrites size, hence the saved capacity and the order of the two tests. With a
    // 16-byte record, a stored length of 20 fails, while 12 passes and leaves the last four bytes
    // as the caller set them.
    return key.GetBinary(name, value, size) && size <= capacity;
}

bool YProfileBinary::SaveBinary(YProfileKey& key, const YUnicodeString& name, const void* value,
                                platform::DWORD size) {
    return FinishSave(key.SetBinary(name, value, size));
}
