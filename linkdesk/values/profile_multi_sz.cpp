// The string-list kind: its stored form and its array VARIANT form.
#include "linkdesk/values/profile_multi_sz.h"

#include "foundation/messages.h"
#include "profile/profile_store.h"

namespace {

// Releases an array's data access on every path.
class ArrayAccess {
public:
    // When access fails, data_ stays null: the destructor then has nothing to release, and
    // Elements() returns null for the caller to test.
    explicit ArrayAccess(platform::SAFEARRAY* array) : array_(array) {
        if (platform::FAILED(platform::SafeArrayAccessData(array_, &data_))) {
            data_ = nullptr;
        }
    }
    ~ArrayAccess() {
        if (data_) {
            platform::SafeArrayUnaccessData(array_);
        }
    }
    // A copy would release the same access a second time when it ends.
    ArrayAccess(const ArrayAccess&) = delete;
    ArrayAccess& operator=(const ArrayAccess&) = delete;
    platform::VARIANT* Elements() const { return static_cast<platform::VARIANT*>(data_); }

private:
    platform::SAFEARRAY* array_;
    void* data_ = nullptr;
};

}  // namespace

// Counts are compared first, so the loop can index both arrays with the same i.
bool operator==(const YStringArray& a, const YStringArray& b) {
    if (a.GetSize() != b.GetSize()) {
        return false;
    }
    for (int i = 0; i < a.GetSize(); ++i) {
        if (!(a[i] == b[i])) {
            return false;
        }
    }
    return true;
}

bool YProfileMultiSz::ListToVariant(platform::VARIANT* out, const YStringArray* list,
                                    IReportMessageParams* report) const {
    if (!out || !list) {
        return false;
    }
    platform::SAFEARRAY* array = platform::SafeArrayCreateVector(
        platform::VT_VARIANT, 0, static_cast<platform::ULONG>(list->GetSize()));
    bool made = array != nullptr;
    if (made) {
        // This inner scope ends the data access before the failure path below destroys the array;
        // an array that is still locked cannot be destroyed.
        ArrayAccess access(array);
        for (int i = 0; made && i < list->GetSize(); ++i) {
            platform::VARIANT& element = access.Elements()[i];
            // An empty text gives a zero-length string, not null, so null here means only that
            // memory ran out.
            element.bstrVal = platform::SysAllocStringLen(
                (*list)[i], static_cast<platform::UINT>((*list)[i].GetLength()));
            // The type is set only once the string exists, so destroying a half-filled array frees
            // just the strings made so far.
            element.vt = element.bstrVal ? platform::VT_BSTR : platform::VT_EMPTY;
            made = element.bstrVal != nullptr;
        }
    }
    if (!made) {
        platform::SafeArrayDestroy(array);
        if (report) {
            report->Reset(static_cast<platform::DWORD>(platform::E_OUTOFMEMORY));
        }
        return false;
    }
    // The output is written only on success. VariantInit frees nothing, so the caller passes a
    // VARIANT that owns nothing, and afterwards owns the array and its strings.
    platform::VariantInit(out);
    out->vt = platform::VT_ARRAY | platform::VT_VARIANT;
    out->parray = array;
    return true;
}

bool YProfileMultiSz::ValueToVariant(platform::VARIANT* out, const void* value, std::size_t,
                                     IReportMessageParams* report) const {
    return ListToVariant(out, static_cast<const YStringArray*>(value), report);
}

bool YProfileMultiSz::VariantToValue(const platform::VARIANT* in, void* value, std::size_t,
                                     IReportMessageParams* report) {
    // One level of reference is followed. A null pvarVal is caught by the test of `in` that comes
    // next.
    if (in && in->vt == (platform::VT_BYREF | platform::VT_VARIANT)) {
        in = in->pvarVal;
    }
    // A single string or an array with another element type is refused here, before any element is
    // read.
    if (!in || !value || in->vt != (platform::VT_ARRAY | platform::VT_VARIANT) || !in->parray) {
        Report(report, YRK_E_INVALID_OPTION_VALUE);
        return false;
    }
    // Every element is converted aside first: one that fails leaves the list unchanged.
    YStringArray texts;
    ArrayAccess access(in->parray);
    // The count does not depend on the lower bound: an array with bounds 1 to 3 gives 3 and is
    // read at offsets 0 to 2.
    const platform::ULONG count = in->parray->rgsabound[0].cElements;
    for (platform::ULONG i = 0; i < count; ++i) {
        platform::VARIANT text;
        platform::VariantInit(&text);
        // The conversion writes to a separate VARIANT, so the caller's array is not altered; a
        // VT_I4 element 5 is added as the text "5".
        if (!access.Elements() || platform::FAILED(platform::VariantChangeType(
                                      &text, &access.Elements()[i], 0, platform::VT_BSTR))) {
            Report(report, YRK_E_INVALID_OPTION_VALUE);
            return false;
        }
        texts.Add(
            YUnicodeString(text.bstrVal, static_cast<int>(platform::SysStringLen(text.bstrVal))));
        // The converted string is released in each round, and only after Add has taken its text.
        platform::VariantClear(&text);
    }
    *static_cast<YStringArray*>(value) = texts;
    return true;
}

// Without a parser the result is false and nothing is reported.
bool YProfileMultiSz::ParseList(YStringArray& value, const YString& text, IParser* parser,
                                IReportMessageParams* report) {
    return parser && parser->ReadList(value, text, report, listParse_ ? 0 : 1);
}

bool YProfileMultiSz::LoadList(YProfileKey& key, const YUnicodeString& name, YStringArray& value) {
    YStringArray loaded;
    if (!key.GetMultiString(name, loaded)) {
        return false;
    }
    value = loaded;
    return true;
}

bool YProfileMultiSz::SaveList(YProfileKey& key, const YUnicodeString& name,
                               const YStringArray& value) {
    return FinishSave(key.SetMultiString(name, value));
}
