// Shared by the value kinds' tests: a key on a fresh in-memory store, and VARIANT helpers.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "foundation/report.h"
#include "foundation/string_array.h"
#include "platform/automation/variant.h"
#include "profile/profile_store.h"
#include "profile/tests/memory_key.h"

// Gives each test a key on its own in-memory store, and builds the VARIANTs and string lists that
// the value kinds are tested with. The members are declared in the order they depend on each
// other: the store uses the factory and the key uses the store, so they are also destroyed safely
// in reverse.
class ValueKindTest : public ::testing::Test {
protected:
    memory_store::MemoryStoreFactory factory;
    YProfileStore store{&factory};
    YProfileKey key{store.GetRootKey(), u"Session"};

    // The count keeps growing, so tests compare it before and after a step.
    int Writes() { return factory.Tree().writes; }
};

// A VARIANT that frees what it holds.
struct ScopedVariant {
    platform::VARIANT v;
    ScopedVariant() { platform::VariantInit(&v); }
    ~ScopedVariant() { platform::VariantClear(&v); }
    // A copy would hold the same string, and both destructors would free it.
    ScopedVariant(const ScopedVariant&) = delete;
    ScopedVariant& operator=(const ScopedVariant&) = delete;

    static platform::VARIANT I4(platform::LONG value) {
        platform::VARIANT v;
        platform::VariantInit(&v);
        v.vt = platform::VT_I4;
        v.lVal = value;
        return v;
    }
    static platform::VARIANT Bool(bool value) {
        platform::VARIANT v;
        platform::VariantInit(&v);
        v.vt = platform::VT_BOOL;
        // VARIANT_TRUE is -1, not 1, so the bool cannot be stored directly.
        v.boolVal = value ? platform::VARIANT_TRUE : platform::VARIANT_FALSE;
        return v;
    }
    // Sets the type alone; the value is not filled in and should not be read.
    static platform::VARIANT Kind(platform::VARTYPE type) {
        platform::VARIANT v;
        platform::VariantInit(&v);
        v.vt = type;
        return v;
    }
};

// An owned VT_BSTR.
struct ScopedText : ScopedVariant {
    explicit ScopedText(const char16_t* text) {
        v.vt = platform::VT_BSTR;
        // SysAllocString makes a copy of the text, which the base's destructor frees.
        v.bstrVal = platform::SysAllocString(text);
    }
};

inline YStringArray ListOf(std::initializer_list<const char16_t*> texts) {
    YStringArray list;
    for (const char16_t* text : texts) {
        list.Add(YUnicodeString(text));
    }
    return list;
}
