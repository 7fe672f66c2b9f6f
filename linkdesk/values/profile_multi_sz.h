// String-list options: stored as multi-string values, read from text by the caller's
// parser, and passed through automation as an array (VT_ARRAY | VT_VARIANT) of VT_BSTR
// elements.
//
// Set takes only such an array (also behind VT_BYREF | VT_VARIANT); every element must
// convert to a string, or the whole set is refused with 0xE104006B and the list keeps its
// contents. Get gives a new zero-based array, one element per text; it fails with
// E_OUTOFMEMORY in the report when the array or a string cannot be made.
#pragma once

#include "foundation/string_array.h"
#include "profile/profile2.h"

// Same count and equal texts (exact, case-sensitive) at every index.
bool operator==(const YStringArray& a, const YStringArray& b);

class YProfileMultiSz : public YProfileData {
public:
    // The list as an array VARIANT in `out`.
    virtual bool ListToVariant(platform::VARIANT* out, const YStringArray* list,
                               IReportMessageParams* report) const;
    // `value` is the YStringArray to fill.
    bool VariantToValue(const platform::VARIANT* in, void* value, std::size_t size,
                        IReportMessageParams* report) override;
    // Get goes to ListToVariant: `value` is the YStringArray.
    bool ValueToVariant(platform::VARIANT* out, const void* value, std::size_t size,
                        IReportMessageParams* report) const override;

    // The parser reads the text as a list (mode 0 while the list-parse flag is set, else 1).
    bool ParseList(YStringArray& value, const YString& text, IParser* parser,
                   IReportMessageParams* report);
    static bool LoadList(YProfileKey& key, const YUnicodeString& name, YStringArray& value);
    bool SaveList(YProfileKey& key, const YUnicodeString& name, const YStringArray& value);

protected:
    bool ParseData(YStringArray& value, const YString& text, IParser* parser,
                   IReportMessageParams* report) {
        return ParseList(value, text, parser, report);
    }
    // Read aside, so that a failed load leaves the list alone.
    static bool LoadData(YProfileKey& key, const YUnicodeString& name, YStringArray& value) {
        return LoadList(key, name, value);
    }
    bool SaveData(YProfileKey& key, const YUnicodeString& name, const YStringArray& value) {
        return SaveList(key, name, value);
    }

private:
    bool listParse_ = true;
};

using YProfileStringList = YProfile2<YStringArray, YProfileMultiSz>;
