// The 32-bit kinds: stored forms, parsing, and their VARIANT forms with the refusals.
#include <cstdint>
#include <type_traits>

#include "foundation/messages.h"
#include "linkdesk/values/profile_dword.h"
#include "linkdesk/values/profile_records.h"
#include "linkdesk/values/profile_time.h"
#include "linkdesk/values/tests/value_test_support.h"

namespace {

// Only ReadBool ever succeeds here, so a flag that parses through this parser must have used
// ReadBool and none of the other readers.
class NoParser : public IParser {
public:
    bool ReadList(YStringArray&, const YString&, IReportMessageParams*, int) override {
        return false;
    }
    bool ReadValue(YString&, const YString&, IReportMessageParams*, int) override { return false; }
    bool ReadBool(bool& value, const YString& text, IReportMessageParams*) override {
        // Written for refused texts too: "maybe" sets false and returns false, so a caller has to
        // look at the result before it uses the value.
        value = text == "yes";
        return text == "yes" || text == "no";
    }
};

}  // namespace

TEST_F(ValueKindTest, FlagStoredAsAnyNonZeroLoadsTrueAndSavesOne) {
    ASSERT_TRUE(key.SetDword(u"Flag", 7));
    YProfile<bool> flag;
    ASSERT_TRUE(flag.Init(&key, u"Flag", false));
    EXPECT_TRUE(flag.GetValue());
    // Loading 7 as true does not count as a change, although a save would store a different
    // number. That is why the save below has to be forced to replace 7 by 1.
    EXPECT_FALSE(flag.IsModifiedFlag());
    ASSERT_TRUE(flag.Save(&key, true));
    platform::DWORD stored = 0;
    ASSERT_TRUE(key.GetDword(u"Flag", stored));
    EXPECT_EQ(stored, 1u);
}

TEST_F(ValueKindTest, ParseNumbersClampsByKind) {
    struct Case {
        const char* text;
        int asInt;
        unsigned int asUnsigned;
    };
    // The signed kind stops at its limits, while the unsigned kinds stop only at the top and wrap
    // negative input: -5 gives 4294967296 - 5 = 4294967291, and -2147483649 gives 4294967296 -
    // 2147483649 = 2147483647. Leading blanks and a sign are read, and reading ends at the first
    // character that is no digit.
    const Case cases[] = {
        {"4294967295", 2147483647, 4294967295u},  // unsigned kinds read unsigned
        {"99999999999", 2147483647, 4294967295u},
        {"-2147483649", -2147483647 - 1, 2147483647u},  // negated modulo 2^32
        {" 42abc", 42, 42u},
        {"-1", -1, 4294967295u},  // wraps as strtoul on a 32-bit long
        {"-5", -5, 4294967291u},
        {"+7", 7, 7u},
        {"abc", 0, 0u},
        {"", 0, 0u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        YProfile<int> number;
        number.Init(nullptr, u"Int", 5);
        // Parse succeeds for every row, even for "abc" and the empty text. Those give 0 and do not
        // keep the 5 from Init.
        EXPECT_TRUE(number.Parse(c.text, nullptr, nullptr));
        EXPECT_EQ(number.GetValue(), c.asInt);
        EXPECT_FALSE(number.IsModifiedFlag());
        YProfile<unsigned long> unsignedLong;
        unsignedLong.Init(nullptr, u"Ulong", 5ul);
        EXPECT_TRUE(unsignedLong.Parse(c.text, nullptr, nullptr));
        EXPECT_EQ(unsignedLong.GetValue(), c.asUnsigned);
        YProfile<unsigned int> unsignedInt;
        // This option was never initialised; Parse does not need a name or a key.
        EXPECT_TRUE(unsignedInt.Parse(c.text, nullptr, nullptr));
        EXPECT_EQ(unsignedInt.GetValue(), c.asUnsigned);
        // Parse also sets the previous value, so a parsed number does not look like a change.
        // ApplyDelta differs: it keeps the old number as the previous value.
        EXPECT_EQ(unsignedInt.GetPrevVal(), c.asUnsigned);
    }
    // A flag reads through the caller's parser.
    NoParser parser;
    YProfile<bool> flag;
    EXPECT_TRUE(flag.Parse("yes", &parser, nullptr));
    EXPECT_TRUE(flag.GetValue());
    EXPECT_FALSE(flag.Parse("maybe", &parser, nullptr));
    // Without a parser a flag refuses even a good text, whereas the numbers above parse with a
    // null one.
    EXPECT_FALSE(flag.Parse("yes", nullptr, nullptr));
}

TEST_F(ValueKindTest, ApplyDeltaTakesOnlyTheSameKind) {
    YProfile<int> number;
    number.Init(nullptr, u"A", 1);
    YProfile<int> source;
    source.Init(nullptr, u"B", 9);
    YProfile<unsigned int> other;
    other.Init(nullptr, u"C", 77u);
    YProfile<bool> flag;
    flag.Init(nullptr, u"D", true);
    // The kinds have to match exactly: an unsigned int is ignored by an int option although 77
    // would fit. A null source is ignored as well.
    number.ApplyDelta(&other);
    number.ApplyDelta(&flag);
    number.ApplyDelta(nullptr);
    EXPECT_EQ(number.GetValue(), 1);
    number.ApplyDelta(&source);
    EXPECT_EQ(number.GetValue(), 9);
    // Only the value is taken over. The old 1 becomes the previous value, and the option keeps its
    // own name.
    EXPECT_EQ(number.GetPrevVal(), 1);
    EXPECT_EQ(number.GetName(), u"A");
}

namespace {

// What Set does with one VARIANT on one kind: accepted with the value the option then
// holds, or refused with 0xE104006B and the value kept.
struct SetCase {
    const char* title;
    platform::VARIANT in;
    bool accepted;
    // Compared as a 32-bit pattern, so an int of -1 is written 0xFFFFFFFF. Refused rows do not use
    // it and hold 0.
    std::uint32_t value;
};

// Runs one row and then puts the option back to "kept", so rows do not depend on each other. The
// option has to hold "kept" on entry, because a refused row is checked against it.
template <class Option>
void CheckSet(Option& option, const SetCase& c, std::uint32_t kept) {
    SCOPED_TRACE(c.title);
    YReportMessageParams report;
    EXPECT_EQ(option.Set(c.in, &report), c.accepted);
    if (c.accepted) {
        EXPECT_EQ(static_cast<std::uint32_t>(option.GetValue()), c.value);
        EXPECT_EQ(report.GetCode(), 0u);
    } else {
        EXPECT_EQ(static_cast<std::uint32_t>(option.GetValue()), kept);
        EXPECT_EQ(report.GetCode(), YRK_E_INVALID_OPTION_VALUE);
        // Guards the read of the first insert. A failure here leaves only this function, so the
        // reset at its end is skipped and the next row may fail as well.
        ASSERT_EQ(report.GetInsertCount(), 1);
        EXPECT_EQ(YUnicodeString(report.GetInserts()[0]), option.GetName());
    }
    // The cast goes back to the option's own value type, since a number does not turn into an
    // enumeration such as YTriState by itself.
    option.SetValue(static_cast<std::remove_cvref_t<decltype(option.GetValue())>>(kept));
}

}  // namespace

TEST_F(ValueKindTest, VariantFormsOfTheNumbers) {
    ScopedText twelve(u"12");
    ScopedText word(u"twelve");
    ScopedText truth(u"True");
    platform::VARIANT empty = ScopedVariant::Kind(platform::VT_EMPTY);
    platform::VARIANT null = ScopedVariant::Kind(platform::VT_NULL);
    platform::VARIANT byRefEmpty = ScopedVariant::Kind(platform::VT_BYREF | platform::VT_VARIANT);
    // Both references point at variants of this test, which have to stay alive and unchanged while
    // the tables run.
    byRefEmpty.pvarVal = &empty;
    platform::VARIANT byRefTwelve = ScopedVariant::Kind(platform::VT_BYREF | platform::VT_VARIANT);
    byRefTwelve.pvarVal = &twelve.v;

    YProfile<int> number;
    number.Init(nullptr, u"Number", 3);
    // Numbers are converted as unsigned 32-bit values. That refuses an I4 of -1 although an int
    // could hold it, while a true, whose automation value is -1, arrives with all bits set.
    for (const SetCase& c : {
             SetCase{"I4 -1 does not convert to UI4", ScopedVariant::I4(-1), false, 0},
             SetCase{"I4 7", ScopedVariant::I4(7), true, 7},
             SetCase{"text 12", twelve.v, true, 12},
             SetCase{"text 12 by reference", byRefTwelve, true, 12},
             SetCase{"text that is no number", word.v, false, 0},
             SetCase{"bool true is all ones", ScopedVariant::Bool(true), true, 0xFFFFFFFF},
             SetCase{"empty converts to 0", empty, true, 0},
             SetCase{"null", null, false, 0},
         }) {
        CheckSet(number, c, 3);
    }

    YProfile<YTriState> tri;
    tri.Init(nullptr, u"Tri", YTriStateOn);
    // In this table 0 is off, 1 is on and 2 is "use global". Empty and null both select 2 here,
    // whereas an int turns empty into 0 and refuses null.
    for (const SetCase& c : {
             SetCase{"empty means use global", empty, true, 2},
             SetCase{"null means use global", null, true, 2},
             SetCase{"empty by reference", byRefEmpty, true, 2},
             SetCase{"true", ScopedVariant::Bool(true), true, 1},
             SetCase{"false", ScopedVariant::Bool(false), true, 0},
             SetCase{"text True", truth.v, true, 1},
             SetCase{"I4 5 is on", ScopedVariant::I4(5), true, 1},
             SetCase{"text that is no flag", word.v, false, 0},
         }) {
        CheckSet(tri, c, 1);
    }

    YProfile<bool> flag;
    flag.Init(nullptr, u"Flag", true);
    // A flag has no third state: empty switches it off and null is refused, so the old value
    // stays. It starts as true so that a change to off can be seen.
    for (const SetCase& c : {
             SetCase{"empty is off", empty, true, 0},
             SetCase{"I4 0", ScopedVariant::I4(0), true, 0},
             SetCase{"null", null, false, 0},
         }) {
        CheckSet(flag, c, 1);
    }
}

TEST_F(ValueKindTest, GetGivesEachKindsVariant) {
    // Used again for each kind. The type is checked before the value, because only the member that
    // belongs to vt has a meaning.
    ScopedVariant out;
    YProfile<bool> flag;
    flag.Init(nullptr, u"F", true);
    ASSERT_TRUE(flag.Get(out.v, nullptr));
    EXPECT_EQ(out.v.vt, platform::VT_BOOL);
    EXPECT_EQ(out.v.boolVal, platform::VARIANT_TRUE);
    YProfile<int> number;
    number.Init(nullptr, u"I", -4);
    ASSERT_TRUE(number.Get(out.v, nullptr));
    EXPECT_EQ(out.v.vt, platform::VT_INT);
    EXPECT_EQ(out.v.intVal, -4);
    YProfile<unsigned int> unsignedInt;
    // Larger than the greatest int, so a signed conversion on the way would show up.
    unsignedInt.Init(nullptr, u"U", 4000000000u);
    ASSERT_TRUE(unsignedInt.Get(out.v, nullptr));
    EXPECT_EQ(out.v.vt, platform::VT_UINT);
    EXPECT_EQ(out.v.uintVal, 4000000000u);
    YProfile<unsigned long> unsignedLong;
    // VT_UI4 holds 32 bits even where unsigned long has 64; this is the largest value that fits.
    unsignedLong.Init(nullptr, u"L", 0xFFFFFFFFul);
    ASSERT_TRUE(unsignedLong.Get(out.v, nullptr));
    EXPECT_EQ(out.v.vt, platform::VT_UI4);
    EXPECT_EQ(out.v.ulVal, 0xFFFFFFFFu);

    // "Use global" read and written back through automation stays "use global"; a stored
    // save of 1 after Set(true).
    YProfile<YTriState> tri;
    tri.Init(&key, u"Tri", YTriStateUseGlobal);
    ASSERT_TRUE(tri.Get(out.v, nullptr));
    EXPECT_EQ(out.v.vt, platform::VT_EMPTY);
    ASSERT_TRUE(tri.Set(out.v, nullptr));
    EXPECT_EQ(tri.GetValue(), YTriStateUseGlobal);
    // Off must read as a real false and not as empty, or writing it back would turn it into "use
    // global".
    tri.SetValue(YTriStateOff);
    ASSERT_TRUE(tri.Get(out.v, nullptr));
    EXPECT_EQ(out.v.vt, platform::VT_BOOL);
    EXPECT_EQ(out.v.boolVal, platform::VARIANT_FALSE);
    ASSERT_TRUE(tri.Set(ScopedVariant::Bool(true), nullptr));
    ASSERT_TRUE(tri.Save(&key, true));
    platform::DWORD stored = 0;
    ASSERT_TRUE(key.GetDword(u"Tri", stored));
    EXPECT_EQ(stored, 1u);
}

TEST_F(ValueKindTest, RecordsAndTimesRefuseVariants) {
    ScopedVariant out;
    ScopedText text(u"2009:03:07:14:05:09:250");
    YProfileLogFont font;
    font.SetName(u"Normal Font v2");
    YProfileTime time;
    time.Init(nullptr, u"Last Sync Time V2", platform::FILETIME{});
    // Called through the common base, so both kinds have to give the same answers to the same
    // calls.
    YProfileData* refusing[] = {&font, &time};
    for (YProfileData* option : refusing) {
        SCOPED_TRACE(static_cast<const char16_t*>(option->GetName()) ? "option" : "");
        YReportMessageParams report;
        EXPECT_FALSE(option->Get(out.v, &report));
        EXPECT_EQ(report.GetCode(), YRK_E_BINARY_OPTION_NOT_SUPPORTED);
        // A report of its own, so that the code left by Get cannot pass for the one from Set.
        YReportMessageParams setReport;
        EXPECT_FALSE(option->Set(text.v, &setReport));
        EXPECT_EQ(setReport.GetCode(), YRK_E_BINARY_OPTION_NOT_SUPPORTED);
        EXPECT_FALSE(option->Parse("x", nullptr, nullptr));
    }
    // Neither the refused Set nor the refused Parse has touched the zero time given to Init.
    EXPECT_EQ(time.GetValue().dwLowDateTime, 0u);
}
