// YProfile2: an option with a value of type T, stored through the storage kind Data
// (YProfileSz, YProfileBinary, or a later kind built the same way).
//
// The option holds its current value and the previous one: the value at the last load,
// parse, checkpoint or save. IsModified compares the two; the modified flag remembers a
// change that a checkpoint folded into the previous value, and an option that Init found
// absent, until the next successful save.
//
// A stored value the option cannot read (another kind, a record of another size, a text
// that does not parse) is kept as stored until the option is changed: Init gives the
// default without marking it, and no save, forced or not, writes that default over it.
// Values of older or foreign versions thus survive saves of everything else.
//
// The kind supplies, for T, as protected members (static or not):
//   bool LoadData(YProfileKey&, const YUnicodeString& name, T& value);  // value kept on failure
//   bool SaveData(YProfileKey&, const YUnicodeString& name, const T& value);  // FinishSave
//   bool ParseData(T& value, const YString& text, IParser*, IReportMessageParams*);
// and its VARIANT conversions as overrides of ValueToVariant and VariantToValue. T needs
// copy assignment and != (or ==). An option with its own load (a record that also reads an
// older form) derives from YProfile2 and overrides LoadBinaryData.
#pragma once

#include "profile/profile_data.h"
#include "profile/profile_store.h"

template <class T, class Data>
class YProfile2 : public Data {
public:
    YProfile2() = default;
    YProfile2(const YProfile2& other) = default;
    ~YProfile2() override = default;

    // Sets the value only.
    YProfile2& operator=(const T& value) {
        value_ = value;
        return *this;
    }
    // Copies the value and the name and marks this option modified; the previous value
    // stays.
    YProfile2& operator=(const YProfile2& other) {
        YProfileData::operator=(other);
        value_ = other.value_;
        return *this;
    }

    // Loads the stored value. On failure nothing changes and the result is false; on
    // success the option is unmodified at the loaded value.
    bool Init(YProfileKey* key) {
        if (!LoadBinaryData(key)) {
            return false;
        }
        this->SetModified(false);
        previous_ = value_;
        keepsStored_ = false;
        return true;
    }
    // As Init (key), but an option that cannot be loaded takes the default: marked
    // modified when the key lacks the value, so that the next Save writes it; unmarked and
    // kept out of every save until it changes when the key holds a value it cannot read.
    // Always true.
    bool Init(YProfileKey* key, const T& defaultValue) {
        if (Init(key)) {
            return true;
        }
        value_ = defaultValue;
        previous_ = value_;
        keepsStored_ = key != nullptr && key->ValueExists(this->GetName());
        this->SetModified(!keepsStored_);
        return true;
    }
    bool Init(YProfileKey* key, const char16_t* name, const T& defaultValue) {
        this->SetName(name);
        return Init(key, defaultValue);
    }

    const T& GetValue() const { return value_; }
    void SetValue(const T& value) { value_ = value; }
    const T& GetPrevVal() const { return previous_; }

    bool Parse(const YString& text, IParser* parser, IReportMessageParams* report) override {
        if (!Data::ParseData(value_, text, parser, report)) {
            return false;
        }
        previous_ = value_;
        this->SetModified(false);
        return true;
    }

    bool Save(YProfileKey* key, bool force) override {
        const bool changed = this->IsModifiedFlag() || value_ != previous_;
        if (!changed && (!force || keepsStored_)) {
            return true;
        }
        const bool written =
            key ? this->SaveData(*key, this->GetName(), value_) : this->FinishSave(false);
        previous_ = value_;
        keepsStored_ = keepsStored_ && !written;
        return written;
    }

    bool IsModified() const override { return value_ != previous_; }

    void Checkpoint() override {
        if (value_ != previous_) {
            this->SetModified(true);
        }
        previous_ = value_;
    }

    void Rollback() override { value_ = previous_; }

    void ApplyDelta(const YProfileData* source) override {
        if (const auto* option = dynamic_cast<const YProfile2*>(source)) {
            value_ = option->value_;
        }
    }

    YProfileData* Lookup(int) override { return this; }

    bool Get(platform::VARIANT& out, IReportMessageParams* report) const override {
        return Data::ValueToVariant(&out, &value_, sizeof(T), report);
    }

    bool Set(const platform::VARIANT& in, IReportMessageParams* report) override {
        return Data::VariantToValue(&in, &value_, sizeof(T), report);
    }

protected:
    // Reads the stored value into the current value; false for a null key.
    virtual bool LoadBinaryData(YProfileKey* key) {
        return key && Data::LoadData(*key, this->GetName(), value_);
    }

    T value_{};
    T previous_{};
    // The key holds a value of the option's name that the option could not read, and the
    // option has not been changed since: saves leave that value alone.
    bool keepsStored_ = false;
};
