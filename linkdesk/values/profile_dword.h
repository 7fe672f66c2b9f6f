// The 32-bit option kinds: flags, signed and unsigned numbers and tri-states, each stored as
// a DWORD value.
//
// YProfile<T> for T = bool, int, unsigned int, unsigned long and YTriState has the life
// cycle of YProfile2 (profile2.h) with these forms:
// - stored: the DWORD (a flag loads true from any value but 0 and is written as 1 or 0);
// - text (Parse): a flag through the caller's parser; a number as a decimal text read like
//   strtol, leading white space and a sign accepted, reading up to the first non-digit, no
//   digits giving 0. Signed kinds clamp to the 32-bit signed range; unsigned kinds read
//   like strtoul on a 32-bit long (a negative number wraps modulo 2^32) and clamp at
//   4294967295. Parse of a number never fails;
// - VARIANT (Get/Set): a flag as VT_BOOL; int as VT_INT, unsigned int as VT_UINT, unsigned
//   long as VT_UI4, each set from anything that converts to VT_UI4 (so a negative VT_I4 is
//   refused, an int takes the bits); a tri-state as VT_BOOL, and VT_EMPTY for "use the
//   global setting" (2), which VT_EMPTY or VT_NULL sets back, so a value read and written
//   back through automation is unchanged. A refused value reports 0xE104006B and the
//   option keeps its value.
// unsigned long is 64 bits here; the option holds and stores 32-bit values in it.
#pragma once

#include <type_traits>

#include "profile/profile2.h"

// An option a session may take from the global options.
enum YTriState : platform::DWORD {
    YTriStateOff = 0,
    YTriStateOn = 1,
    YTriStateUseGlobal = 2,
};

class YProfileDword : public YProfileData {
public:
    static bool ReadValue(YProfileKey& key, const YUnicodeString& name, platform::DWORD& value);
    // Writes the DWORD; the modified flag is cleared when the write succeeds.
    bool WriteValue(YProfileKey& key, const YUnicodeString& name, platform::DWORD value);

    // A decimal (or other radix) text as a signed or an unsigned 32-bit number (see above).
    static platform::LONG ParseSigned(const char* text, int radix);
    static platform::DWORD ParseUnsigned(const char* text, int radix);

protected:
    template <class T>
    static bool LoadData(YProfileKey& key, const YUnicodeString& name, T& value) {
        platform::DWORD stored = 0;
        if (!ReadValue(key, name, stored)) {
            return false;
        }
        if constexpr (std::is_same_v<T, bool>) {
            value = stored != 0;
        } else {
            value = static_cast<T>(stored);
        }
        return true;
    }
    template <class T>
    bool SaveData(YProfileKey& key, const YUnicodeString& name, const T& value) {
        return WriteValue(key, name, static_cast<platform::DWORD>(value));
    }
    template <class T>
    static bool ParseData(T& value, const YString& text, IParser* parser,
                          IReportMessageParams* report) {
        return ParseNumber(value, text, parser, report, 10);
    }
    template <class T>
    static bool ParseNumber(T& value, const YString& text, IParser* parser,
                            IReportMessageParams* report, int radix) {
        if constexpr (std::is_same_v<T, bool>) {
            return parser && parser->ReadBool(value, text, report);
        } else if constexpr (std::is_same_v<T, int>) {
            value = ParseSigned(text, radix);
        } else {
            value = static_cast<T>(ParseUnsigned(text, radix));
        }
        return true;
    }

    // The VARIANT of each kind (Get), and the conversions of Set; false with 0xE104006B.
    static void FlagToVariant(platform::VARIANT& out, bool value);
    bool VariantToFlag(const platform::VARIANT& in, bool& value, IReportMessageParams* report);
    bool VariantToDword(const platform::VARIANT& in, platform::DWORD& value,
                        IReportMessageParams* report);
    // VT_EMPTY or VT_NULL, also behind VT_BYREF.
    static bool IsEmptyVariant(const platform::VARIANT& in);
};

template <class T>
class YProfile : public YProfile2<T, YProfileDword> {
    static_assert(std::is_same_v<T, bool> || std::is_same_v<T, int> ||
                  std::is_same_v<T, unsigned int> || std::is_same_v<T, unsigned long> ||
                  std::is_same_v<T, YTriState>);
    using Base = YProfile2<T, YProfileDword>;

public:
    using Base::operator=;

    // Loads the stored value; on failure nothing changes.
    bool LoadValue(YProfileKey* key) { return this->Init(key); }
    int GetRadix() const { return radix_; }

    bool Parse(const YString& text, IParser* parser, IReportMessageParams* report) override {
        if (!YProfileDword::ParseNumber(this->value_, text, parser, report, radix_)) {
            return false;
        }
        this->previous_ = this->value_;
        this->SetModified(false);
        return true;
    }

    bool Get(platform::VARIANT& out, IReportMessageParams*) const override {
        platform::VariantInit(&out);
        if constexpr (std::is_same_v<T, bool>) {
            YProfileDword::FlagToVariant(out, this->value_);
        } else if constexpr (std::is_same_v<T, YTriState>) {
            if (this->value_ != YTriStateUseGlobal) {
                YProfileDword::FlagToVariant(out, this->value_ != YTriStateOff);
            }
        } else if constexpr (std::is_same_v<T, int>) {
            out.vt = platform::VT_INT;
            out.intVal = this->value_;
        } else if constexpr (std::is_same_v<T, unsigned int>) {
            out.vt = platform::VT_UINT;
            out.uintVal = this->value_;
        } else {
            out.vt = platform::VT_UI4;
            out.ulVal = static_cast<platform::ULONG>(this->value_);
        }
        return true;
    }

    bool Set(const platform::VARIANT& in, IReportMessageParams* report) override {
        if constexpr (std::is_same_v<T, YTriState>) {
            if (YProfileDword::IsEmptyVariant(in)) {
                this->value_ = YTriStateUseGlobal;
                return true;
            }
        }
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, YTriState>) {
            bool flag = false;
            if (!this->VariantToFlag(in, flag, report)) {
                return false;
            }
            this->value_ = static_cast<T>(flag ? 1 : 0);
        } else {
            platform::DWORD number = 0;
            if (!this->VariantToDword(in, number, report)) {
                return false;
            }
            this->value_ = static_cast<T>(number);
        }
        return true;
    }

private:
    int radix_ = 10;
};
