// Stored options: the base YProfileData of every option, the parser interface through which
// options read themselves from text, and the storage kinds of strings (YProfileSz) and
// fixed-size records (YProfileBinary).
//
// An option knows its value name and a modified flag; YProfile2 (profile2.h) adds the
// current and previous value and the life cycle: load with a default, change, checkpoint,
// roll back, save only what changed. A storage kind supplies what differs between kinds:
// how a value is read from a key, written to it and parsed from text (the kind's static
// operations, also offered to YProfile2 under the uniform names LoadData, SaveData and
// ParseData), and how it converts to and from a VARIANT (the kind's overrides of
// ValueToVariant and VariantToValue). Configuration classes are YProfileData objects too:
// they forward each operation to their member options.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <limits>
#include <type_traits>

#include "foundation/interfaces.h"
#include "foundation/string_array.h"
#include "foundation/strings.h"
#include "platform/automation/variant.h"
#include "platform/types.h"

class YProfileKey;

// Reads option values from the text form of a settings file. Supplied by the callers of
// Parse (the store has no parser of its own); every result is true on success, with the
// failure's message id in the report otherwise. The string kind reads one value; the list
// and boolean kinds read the other two forms.
class IParser {
public:
    virtual ~IParser() = default;
    // A list in braces into `list`.
    virtual bool ReadList(YStringArray& list, const YString& text, IReportMessageParams* report,
                          int mode) = 0;
    // One value into `value` (the string kind passes mode 1). Fails with 0xE1040040 when
    // the text is not a list because its opening brace is missing: the string kind then
    // takes the text as it stands.
    virtual bool ReadValue(YString& value, const YString& text, IReportMessageParams* report,
                           int mode) = 0;
    // A boolean into `value`.
    virtual bool ReadBool(bool& value, const YString& text, IReportMessageParams* report) = 0;
};

class YProfileData {
public:
    YProfileData() = default;
    YProfileData(const YProfileData& other) = default;
    // Copies the other option's name and marks this one modified.
    YProfileData& operator=(const YProfileData& other);
    virtual ~YProfileData();

    // Turns text into the value; false for kinds without a text form.
    virtual bool Parse(const YString& text, IParser* parser, IReportMessageParams* report);
    // Writes the value under the value name when forced, flagged or changed. False when a
    // write failed; the option then stays marked modified, so a later Save retries.
    virtual bool Save(YProfileKey* key, bool force) = 0;
    // True when the value differs from the value at the last load, checkpoint or save.
    virtual bool IsModified() const = 0;
    virtual void Checkpoint() = 0;
    virtual void Rollback() = 0;
    // Copies the current value of an option of the same type; others are ignored.
    virtual void ApplyDelta(const YProfileData* source) = 0;
    // The option at `index`: an option answers itself, a configuration class its member.
    // Not const: the option it answers is one the caller may change.
    virtual YProfileData* Lookup(int index) = 0;

    // The value at `value` (`size` bytes) as a VARIANT, and back. The base refuses with
    // 0xE104006A.
    virtual bool ValueToVariant(platform::VARIANT* out, const void* value, std::size_t size,
                                IReportMessageParams* report) const;
    virtual bool Get(platform::VARIANT& out, IReportMessageParams* report) const;
    virtual bool VariantToValue(const platform::VARIANT* in, void* value, std::size_t size,
                                IReportMessageParams* report);
    virtual bool Set(const platform::VARIANT& in, IReportMessageParams* report);

    // Called first by a configuration class's Save; does nothing here.
    virtual void SaveHook(YProfileKey* key, bool force);
    virtual bool IsModifiedFlag() const { return modified_; }

    void SetModified(bool modified) { modified_ = modified; }
    const YUnicodeString& GetName() const { return name_; }
    void SetName(const YUnicodeString& name) { name_ = name; }

protected:
    // Resets the report (when there is one) to the message id with the value name as its
    // first insert.
    void Report(IReportMessageParams* report, platform::DWORD id) const;
    // Ends a kind's write: a successful write clears the modified flag, a failed one sets
    // it. Returns `written`.
    bool FinishSave(bool written);

private:
    YUnicodeString name_;
    bool modified_ = false;
};

// The string kind: stored as a string value; text through the parser; VARIANT as VT_BSTR.
class YProfileSz : public YProfileData {
public:
    bool ValueToVariant(platform::VARIANT* out, const void* value, std::size_t size,
                        IReportMessageParams* report) const override;
    // Converts with VariantChangeType to VT_BSTR; refuses with 0xE104006B.
    bool VariantToValue(const platform::VARIANT* in, void* value, std::size_t size,
                        IReportMessageParams* report) override;

    // The parser reads the text as one value. Text that is not a brace-enclosed list
    // (0xE1040040) is taken whole, with the report reset to 0.
    static bool ParseString(YUnicodeString& value, const YString& text, IParser* parser,
                            IReportMessageParams* report);
    static bool LoadString(YProfileKey& key, const YUnicodeString& name, YUnicodeString& value);
    bool SaveString(YProfileKey& key, const YUnicodeString& name, const YUnicodeString& value);

protected:
    static bool ParseData(YUnicodeString& value, const YString& text, IParser* parser,
                          IReportMessageParams* report) {
        return ParseString(value, text, parser, report);
    }
    // Read aside: a back end may change its output before it fails (a registry read may
    // empty the string), and a failed load leaves the option's value alone.
    static bool LoadData(YProfileKey& key, const YUnicodeString& name, YUnicodeString& value) {
        YUnicodeString loaded;
        if (!LoadString(key, name, loaded)) {
            return false;
        }
        value = loaded;
        return true;
    }
    bool SaveData(YProfileKey& key, const YUnicodeString& name, const YUnicodeString& value) {
        return SaveString(key, name, value);
    }
};

// The kind of fixed-size records: stored as a binary value of exactly the record's bytes;
// no text form and no VARIANT form. A stored value longer than the record does not load; a
// shorter one (an older, shorter form of the record) fills the start of the record, and
// the rest is zero.
class YProfileBinary : public YProfileData {
public:
    // Always false: a record has no text form.
    static bool ParseBinary(void* value, platform::DWORD size, const YString& text, IParser* parser,
                            IReportMessageParams* report);
    // `size` holds the record's size and receives the stored length.
    static bool LoadBinary(YProfileKey& key, const YUnicodeString& name, void* value,
                           platform::DWORD& size);
    bool SaveBinary(YProfileKey& key, const YUnicodeString& name, const void* value,
                    platform::DWORD size);

protected:
    template <class T>
    static constexpr platform::DWORD RecordSize() {
        static_assert(std::is_trivially_copyable_v<T>, "a binary option holds a plain record");
        static_assert(sizeof(T) <= std::numeric_limits<platform::DWORD>::max());
        return static_cast<platform::DWORD>(sizeof(T));
    }
    template <class T>
    static bool ParseData(T& value, const YString& text, IParser* parser,
                          IReportMessageParams* report) {
        return ParseBinary(&value, RecordSize<T>(), text, parser, report);
    }
    // Read into a zeroed buffer of the record's size, then copied whole: a shorter stored
    // value leaves zeros in the rest of the record, never bytes its construction left
    // undefined, and a failed read (the registry copies the bytes of a value of another
    // type before it fails) leaves the option's value alone.
    template <class T>
    static bool LoadData(YProfileKey& key, const YUnicodeString& name, T& value) {
        std::array<unsigned char, sizeof(T)> bytes{};
        platform::DWORD size = RecordSize<T>();
        if (!LoadBinary(key, name, bytes.data(), size)) {
            return false;
        }
        std::memcpy(static_cast<void*>(&value), bytes.data(), sizeof(T));
        return true;
    }
    template <class T>
    bool SaveData(YProfileKey& key, const YUnicodeString& name, const T& value) {
        return SaveBinary(key, name, &value, RecordSize<T>());
    }
};
