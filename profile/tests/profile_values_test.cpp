// Stored options over the in-memory back end: the life cycle of load, change, checkpoint,
// roll-back and save; parsing through a caller's parser; binary records of other sizes;
// VARIANT access and its refusals.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "foundation/messages.h"
#include "foundation/report.h"
#include "profile/profile2.h"
#include "profile/profile_store.h"
#include "profile/tests/memory_key.h"

using memory_store::MemoryStoreFactory;
using StringOption = YProfile2<YUnicodeString, YProfileSz>;

namespace {

// Four bytes and four times two make 12 with no padding, so a record's bytes can be stored and
// compared as they are. The size tests below rely on it: 4 bytes is a short record, 16 a long one.
struct Record {
    std::uint32_t number;
    std::uint16_t words[4];
    friend bool operator==(const Record&, const Record&) = default;
};
static_assert(sizeof(Record) == 12);
using RecordOption = YProfile2<Record, YProfileBinary>;

// A key on a fresh in-memory store, with access to the store's switches.
class ValueTest : public ::testing::Test {
protected:
    // Members are built in this order, and each needs the one before it: the store takes the
    // factory's address and the key starts at the store's root.
    MemoryStoreFactory factory;
    YProfileStore store{&factory};
    YProfileKey key{store.GetRootKey(), u"Session"};

    // A failed read is recorded as a test failure but does not stop the test; the caller then
    // compares an empty text.
    YUnicodeString Stored(const char16_t* name) {
        YUnicodeString text;
        EXPECT_TRUE(key.GetString(name, text));
        return text;
    }
    void ExpectReport(const YReportMessageParams& report, platform::DWORD id,
                      const char16_t* insert) {
        EXPECT_EQ(report.GetCode(), id);
        // The count is asserted because the next line reads insert 0. ASSERT leaves only this
        // helper, so the calling test goes on.
        ASSERT_EQ(report.GetInsertCount(), 1);
        EXPECT_EQ(YUnicodeString(report.GetInserts()[0]), insert);
    }
};

// What happens to an option between Init and Save.
enum class Change { None, Change, Checkpoint, CheckpointRollback, Rollback };

void Apply(StringOption& option, Change change) {
    if (change == Change::None) {
        return;
    }
    option = YUnicodeString(u"changed");
    // Checkpoint makes the present value the one that Rollback returns to. With both, "changed" is
    // accepted first and the roll-back keeps it; with Rollback alone the option returns to what
    // Init gave it.
    if (change == Change::Checkpoint || change == Change::CheckpointRollback) {
        option.Checkpoint();
    }
    if (change == Change::CheckpointRollback || change == Change::Rollback) {
        option.Rollback();
    }
}

// What the store holds under the option's name before Init.
enum class Stored {
    Absent,
    Present,    // the string "stored"
    OtherKind,  // a DWORD, which a string option cannot read
};

// An option carries two marks. isModified says the value was changed since the last checkpoint;
// flag says a save is owed even without such a change. Checkpoint turns the first into the second,
// which is why "changed" expects true and false, and "checkpointed" false and true.
struct LifeCycleCase {
    const char* title;
    Stored stored;
    Change change;
    bool force;
    bool failWrite;
    // Expected before Save.
    const char16_t* value;
    bool isModified;
    bool flag;
    // Expected of Save.
    bool writes;
    // True also when there was nothing to write, so the result alone does not tell whether the
    // store was touched; writes covers that.
    bool result;
    // True just for the cases whose write fails: the option remembers that it still owes a save.
    bool flagAfter;
};

// Two cases traced: "absent takes default" finds nothing, so Init raises the flag and an unforced
// Save writes "default". "rolled back" goes from "stored" to "changed" and back, so both marks are
// clear and Save succeeds without a write.
const LifeCycleCase lifeCycleCases[] = {
    {"absent takes default", Stored::Absent, Change::None, false, false, u"default", false, true,
     true, true, false},
    {"loaded unchanged", Stored::Present, Change::None, false, false, u"stored", false, false,
     false, true, false},
    {"loaded forced", Stored::Present, Change::None, true, false, u"stored", false, false, true,
     true, false},
    {"changed", Stored::Present, Change::Change, false, false, u"changed", true, false, true, true,
     false},
    {"checkpointed", Stored::Present, Change::Checkpoint, false, false, u"changed", false, true,
     true, true, false},
    {"checkpoint then rollback", Stored::Present, Change::CheckpointRollback, false, false,
     u"changed", false, true, true, true, false},
    {"rolled back", Stored::Present, Change::Rollback, false, false, u"stored", false, false, false,
     true, false},
    {"changed, write fails", Stored::Present, Change::Change, false, true, u"changed", true, false,
     false, false, true},
    {"forced, write fails", Stored::Present, Change::None, true, true, u"stored", false, false,
     false, false, true},
    {"absent, write fails", Stored::Absent, Change::None, false, true, u"default", false, true,
     false, false, true},
    // A value the option cannot read is kept as stored, also by a forced save, until the
    // option is changed.
    {"other kind kept", Stored::OtherKind, Change::None, false, false, u"default", false, false,
     false, true, false},
    {"other kind kept when forced", Stored::OtherKind, Change::None, true, false, u"default", false,
     false, false, true, false},
    {"other kind changed", Stored::OtherKind, Change::Change, false, false, u"changed", true, false,
     true, true, false},
    {"other kind checkpointed", Stored::OtherKind, Change::Checkpoint, true, false, u"changed",
     false, true, true, true, false},
};

}  // namespace

// Each case seeds the store, runs Init, applies its change, saves once under the case's conditions
// and then saves again to see what was still owed.
TEST_F(ValueTest, LifeCycle) {
    for (const LifeCycleCase& c : lifeCycleCases) {
        SCOPED_TRACE(c.title);
        if (c.stored == Stored::Present) {
            ASSERT_TRUE(key.SetString(u"Name", u"stored"));
        } else if (c.stored == Stored::OtherKind) {
            ASSERT_TRUE(key.SetDword(u"Name", 7));
        }

        StringOption option;
        ASSERT_TRUE(option.Init(&key, u"Name", u"default"));
        Apply(option, c.change);
        EXPECT_EQ(option.GetValue(), c.value);
        EXPECT_EQ(option.IsModified(), c.isModified);
        EXPECT_EQ(option.IsModifiedFlag(), c.flag);

        // Switched on only now, since seeding the store would fail too. It goes off again before
        // the retry, which has to succeed.
        factory.Tree().failWrites = c.failWrite;
        const int writesBefore = factory.Tree().writes;
        EXPECT_EQ(option.Save(&key, c.force), c.result);
        // The count runs on through all cases, so only the difference matters. A failed write does
        // not move it.
        EXPECT_EQ(factory.Tree().writes - writesBefore, c.writes ? 1 : 0);
        EXPECT_EQ(option.IsModifiedFlag(), c.flagAfter);
        // Holds after a failed save as well: the pending change has then moved into the flag. For
        // "changed, write fails" the marks go from true and false to false and true.
        EXPECT_FALSE(option.IsModified());
        factory.Tree().failWrites = false;
        if (c.writes) {
            EXPECT_EQ(Stored(u"Name"), c.value);
        }

        // A save that failed is retried by the next one, without force.
        if (!c.result) {
            EXPECT_TRUE(option.Save(&key, false));
            EXPECT_EQ(Stored(u"Name"), c.value);
            EXPECT_FALSE(option.IsModifiedFlag());
        }
        // Nothing is left to write, and what the option could not read is still there.
        const int writesAfter = factory.Tree().writes;
        // An unforced save right after a successful one must find nothing to do, so the count may
        // not move.
        EXPECT_TRUE(option.Save(&key, false));
        EXPECT_EQ(factory.Tree().writes, writesAfter);
        platform::DWORD number = 0;
        // The DWORD can still be read only where one was stored and no save replaced it with a
        // string.
        EXPECT_EQ(key.GetDword(u"Name", number), c.stored == Stored::OtherKind && !c.writes);
        // All cases share one key and one name; a value left behind would spoil the next case that
        // expects none.
        key.DeleteValue(u"Name");
    }
}

// Init without a default uses the name set earlier and reports false when there is nothing to
// load, be it a missing value or a null key. The form with a default succeeds in both situations
// by taking that default.
TEST_F(ValueTest, InitWithoutDefaultLeavesTheOptionAlone) {
    StringOption option;
    option.SetName(u"Missing");
    option = YUnicodeString(u"kept");
    EXPECT_FALSE(option.Init(&key));
    EXPECT_FALSE(option.Init(nullptr));
    EXPECT_EQ(option.GetValue(), u"kept");
    // Assignment changes only the current value, and a failed Init does not fill in the previous
    // one.
    EXPECT_TRUE(option.GetPrevVal().IsEmpty());

    // A null key takes the default; saving to a null key fails and keeps the flag.
    StringOption absent;
    ASSERT_TRUE(absent.Init(nullptr, u"Name", u"default"));
    EXPECT_TRUE(absent.IsModifiedFlag());
    EXPECT_FALSE(absent.Save(nullptr, false));
    EXPECT_TRUE(absent.IsModifiedFlag());
}

TEST_F(ValueTest, AssignmentAndDelta) {
    StringOption source;
    source.Init(nullptr, u"Source", u"from source");
    // Init on a null key takes the default and raises the flag. It is cleared so that the flag
    // checks below show only what the delta or the assignment did.
    source.SetModified(false);
    StringOption target;
    target.Init(nullptr, u"Target", u"target");
    target.SetModified(false);

    // A delta carries over the value alone: name, previous value and flag stay the target's own.
    target.ApplyDelta(&source);
    EXPECT_EQ(target.GetValue(), u"from source");
    EXPECT_EQ(target.GetPrevVal(), u"target");
    EXPECT_EQ(target.GetName(), u"Target");
    EXPECT_FALSE(target.IsModifiedFlag());

    // Another type of option, or none, changes nothing.
    RecordOption record;
    target.ApplyDelta(&record);
    target.ApplyDelta(nullptr);
    EXPECT_EQ(target.GetValue(), u"from source");

    StringOption copy;
    copy.Init(nullptr, u"Copy", u"copy");
    copy.SetModified(false);
    // Unlike a delta, assigning a whole option also takes the source's name and raises the flag,
    // so the value will be saved under "Target". The previous value stays "copy", which leaves a
    // roll-back possible.
    copy = target;
    EXPECT_EQ(copy.GetName(), u"Target");
    EXPECT_EQ(copy.GetValue(), u"from source");
    EXPECT_EQ(copy.GetPrevVal(), u"copy");
    EXPECT_TRUE(copy.IsModifiedFlag());

    // A single option answers with itself, even for index 3; a record answers null past its last
    // member.
    EXPECT_EQ(copy.Lookup(3), &copy);
}

namespace {

// Answers ReadValue with a fixed result or a fixed failure.
class FakeParser : public IParser {
public:
    // failure matters only when succeeds is false, result only when it is true.
    FakeParser(bool succeeds, platform::DWORD failure, const char* result)
        : succeeds_(succeeds), failure_(failure), result_(result) {}

    bool ReadList(YStringArray&, const YString&, IReportMessageParams*, int) override {
        return false;
    }
    bool ReadValue(YString& value, const YString& text, IReportMessageParams* report,
                   int mode) override {
        // Text and mode are noted before the outcome is decided, so a test can check what Parse
        // passed on even when the parser fails.
        lastText = text;
        lastMode = mode;
        if (succeeds_) {
            value = result_;
            return true;
        }
        // The report is used without a null check, so a parser set to fail must be called with
        // one.
        report->Reset(failure_);
        report->AddFormattedInsert(u"%1!d!", 3);
        return false;
    }
    bool ReadBool(bool&, const YString&, IReportMessageParams*) override { return false; }

    YString lastText;
    // Not a mode that Parse passes here, so finding -1 afterwards proves that ReadValue was never
    // called.
    int lastMode = -1;

private:
    bool succeeds_;
    platform::DWORD failure_;
    const char* result_;
};

}  // namespace

TEST_F(ValueTest, ParseThroughTheParser) {
    struct Case {
        const char* title;
        bool succeeds;
        platform::DWORD failure;
        bool result;
        const char16_t* value;
        platform::DWORD reportCode;
    };
    // One failure code is special: a missing open brace means plain text, so Parse takes "abc def"
    // whole, succeeds and leaves the report at 0. Another code fails the parse and reaches the
    // caller's report unchanged.
    const Case cases[] = {
        {"parser reads the value", true, 0, true, u"inner", 0},
        {"text without braces is taken whole", false, YRK_E_LIST_MISSING_OPEN_BRACE, true,
         u"abc def", 0},
        {"other parser failures fail", false, 0xE1040041, false, u"old", 0xE1040041},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        StringOption option;
        option.Init(nullptr, u"Name", u"old");
        // Makes current and previous value differ, "changed" against "old", so the failing case
        // can show that both are left alone.
        option = YUnicodeString(u"changed");
        FakeParser parser(c.succeeds, c.failure, "inner");
        YReportMessageParams report;
        const bool parsed = option.Parse("abc def", &parser, &report);
        EXPECT_EQ(parsed, c.result);
        EXPECT_EQ(parser.lastText, "abc def");
        EXPECT_EQ(parser.lastMode, 1);
        EXPECT_EQ(report.GetCode(), c.reportCode);
        if (c.result) {
            EXPECT_EQ(option.GetValue(), c.value);
            // A parsed value counts as settled: both marks are clear, although Init had raised the
            // flag and the assignment had modified the value.
            EXPECT_FALSE(option.IsModified());
            EXPECT_FALSE(option.IsModifiedFlag());
        } else {
            EXPECT_EQ(option.GetValue(), u"changed");
            EXPECT_EQ(option.GetPrevVal(), u"old");
        }
    }

    StringOption option;
    EXPECT_FALSE(option.Parse("x", nullptr, nullptr));
    RecordOption record;
    FakeParser parser(true, 0, "x");
    // A binary option has no text form, so it refuses before it asks the parser, even one that
    // would succeed.
    EXPECT_FALSE(record.Parse("x", &parser, nullptr));
    EXPECT_EQ(parser.lastMode, -1);
}

TEST_F(ValueTest, BinaryRecordsOfOtherSizes) {
    const Record stored{0x01020304, {5, 6, 7, 8}};
    const Record fallback{9, {9, 9, 9, 9}};

    // Exact: the record's own bytes, written back as exactly those bytes.
    ASSERT_TRUE(key.SetBinary(u"Exact", &stored, sizeof stored));
    RecordOption exact;
    ASSERT_TRUE(exact.Init(&key, u"Exact", fallback));
    EXPECT_TRUE(exact.GetValue() == stored);
    EXPECT_FALSE(exact.IsModifiedFlag());
    // Forced, because a record just loaded has nothing to save and the write-back would not
    // happen.
    ASSERT_TRUE(exact.Save(&key, true));
    platform::DWORD size = 0;
    ASSERT_TRUE(key.GetBinary(u"Exact", nullptr, size));
    EXPECT_EQ(size, sizeof(Record));

    // Longer than the record: not loaded; the default stands in, and the stored value is
    // kept until the option changes.
    unsigned char longer[sizeof(Record) + 4] = {};
    std::memcpy(longer, &stored, sizeof stored);
    ASSERT_TRUE(key.SetBinary(u"Longer", longer, sizeof longer));
    RecordOption tooLong;
    EXPECT_FALSE(tooLong.Init(&key));
    // Init still answers true, since the default was taken, but the flag stays clear: raising it
    // would let the next save replace the 16 stored bytes with a 12-byte default. Even the forced
    // save below leaves them in place.
    ASSERT_TRUE(tooLong.Init(&key, u"Longer", fallback));
    EXPECT_TRUE(tooLong.GetValue() == fallback);
    EXPECT_FALSE(tooLong.IsModifiedFlag());
    ASSERT_TRUE(tooLong.Save(&key, true));
    ASSERT_TRUE(key.GetBinary(u"Longer", nullptr, size));
    EXPECT_EQ(size, sizeof longer);
    // Once the option is given a value of its own the stored one is no longer protected, and an
    // unforced save replaces 16 bytes with 12.
    tooLong = stored;
    ASSERT_TRUE(tooLong.Save(&key, false));
    ASSERT_TRUE(key.GetBinary(u"Longer", nullptr, size));
    EXPECT_EQ(size, sizeof(Record));

    // Shorter: fills the start and zeros the rest, whatever the record held before (a
    // record whose construction leaves its bytes undefined, for one).
    ASSERT_TRUE(key.SetBinary(u"Shorter", &stored.number, sizeof stored.number));
    RecordOption shorter;
    // Every byte is set to 0xEE first, so any byte that the short load neither fills nor zeroes
    // shows up in the comparison.
    shorter = Record{0xEEEEEEEE, {0xEEEE, 0xEEEE, 0xEEEE, 0xEEEE}};
    ASSERT_TRUE(shorter.Init(&key, u"Shorter", fallback));
    EXPECT_EQ(shorter.GetValue().number, stored.number);
    EXPECT_TRUE(shorter.GetValue() == (Record{0x01020304, {0, 0, 0, 0}}));
    // A short value counts as loaded, not as a default, so no save is owed.
    EXPECT_FALSE(shorter.IsModifiedFlag());
}

namespace {

// A back end that, as the registry does, writes into the caller's buffer before it finds
// that the value is of another kind, and empties a string it could not read.
class ScribblingKey : public memory_store::MemoryKey {
public:
    ScribblingKey() : MemoryKey(std::make_shared<memory_store::MemoryTree>(), {}, false) {}

    bool GetBinary(const YUnicodeString& name, void* buffer, platform::DWORD& size) override {
        if (MemoryKey::GetBinary(name, buffer, size)) {
            return true;
        }
        // A null buffer is a mere question for the size; there is nothing to scribble on.
        if (buffer) {
            std::memset(buffer, 0x5A, size);
        }
        return false;
    }
    bool GetString(const YUnicodeString& name, YUnicodeString& value) override {
        if (MemoryKey::GetString(name, value)) {
            return true;
        }
        value = YUnicodeString();
        return false;
    }
};

}  // namespace

// Both names fail, one because nothing is stored and one because a DWORD is, and both times the
// key spoils the buffer or string it was handed. An Init that loaded straight into the option's
// value would leave 0x5A bytes or an empty text there.
TEST(ValueLoad, FailedLoadLeavesTheValueAlone) {
    // The key takes over the back end directly, so no store or factory is involved.
    YProfileKey key(std::make_unique<ScribblingKey>());
    ASSERT_TRUE(key.SetDword(u"Number", 1));
    const Record held{1, {2, 3, 4, 5}};
    for (const char16_t* name : {u"Missing", u"Number"}) {
        const YString title(name);
        SCOPED_TRACE(static_cast<const char*>(title));
        RecordOption record;
        record.SetName(name);
        record = held;
        EXPECT_FALSE(record.Init(&key));
        EXPECT_TRUE(record.GetValue() == held);

        StringOption text;
        text.SetName(name);
        text = YUnicodeString(u"held");
        EXPECT_FALSE(text.Init(&key));
        EXPECT_EQ(text.GetValue(), u"held");
    }
}

TEST_F(ValueTest, StringAsVariant) {
    StringOption option;
    option.Init(nullptr, u"Title", u"text");
    option.SetModified(false);

    platform::VARIANT out;
    platform::VariantInit(&out);
    ASSERT_TRUE(option.Get(out, nullptr));
    // The type is asserted because bstrVal has a meaning only for VT_BSTR. The string belongs to
    // the caller, who frees it with VariantClear.
    ASSERT_EQ(out.vt, platform::VT_BSTR);
    EXPECT_EQ(YUnicodeString(out.bstrVal), u"text");
    platform::VariantClear(&out);

    struct Case {
        const char* title;
        platform::VARIANT in;
        bool result;
        const char16_t* value;
    };
    // Values that convert to text are accepted: -42 becomes "-42", and VARIANT_TRUE, which is -1,
    // becomes "-1". Null and arrays have no text form and are refused.
    platform::VARIANT number{};
    number.vt = platform::VT_I4;
    number.lVal = -42;
    platform::VARIANT flag{};
    flag.vt = platform::VT_BOOL;
    flag.boolVal = platform::VARIANT_TRUE;
    platform::VARIANT null{};
    null.vt = platform::VT_NULL;
    platform::VARIANT array{};
    array.vt = platform::VT_ARRAY | platform::VT_VARIANT;
    array.parray = platform::SafeArrayCreateVector(platform::VT_VARIANT, 0, 1);
    // The cases copy the VARIANT structures, so the array case points to the same SAFEARRAY as the
    // local variable. It is cleared once, after the loop.
    const Case cases[] = {
        {"number", number, true, u"-42"},
        {"flag", flag, true, u"-1"},
        {"null", null, false, u"text"},
        {"array", array, false, u"text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // An accepted case leaves its own text behind; without this reset a refused case could not
        // be checked against "text".
        option = YUnicodeString(u"text");
        YReportMessageParams report;
        EXPECT_EQ(option.Set(c.in, &report), c.result);
        EXPECT_EQ(option.GetValue(), c.value);
        if (c.result) {
            EXPECT_EQ(report.GetCode(), 0u);
        } else {
            ExpectReport(report, YRK_E_INVALID_OPTION_VALUE, u"Title");
        }
        // Set leaves the previous value and the flag alone.
        EXPECT_EQ(option.GetPrevVal(), u"text");
        EXPECT_FALSE(option.IsModifiedFlag());
    }
    platform::VariantClear(&array);
}

TEST_F(ValueTest, RecordsRefuseVariants) {
    RecordOption option;
    option.Init(nullptr, u"Colors", Record{1, {2, 3, 4, 5}});
    platform::VARIANT variant;
    platform::VariantInit(&variant);

    YReportMessageParams getReport;
    EXPECT_FALSE(option.Get(variant, &getReport));
    // A refused Get leaves the caller's variant empty, so there is nothing to free.
    EXPECT_EQ(variant.vt, platform::VT_EMPTY);
    ExpectReport(getReport, YRK_E_BINARY_OPTION_NOT_SUPPORTED, u"Colors");

    // A string option takes such a number; here the refusal comes from the kind of option, not
    // from the variant.
    variant.vt = platform::VT_I4;
    variant.lVal = 7;
    // A second report, so that the check on Set cannot pass on what Get left in the first.
    YReportMessageParams setReport;
    EXPECT_FALSE(option.Set(variant, &setReport));
    ExpectReport(setReport, YRK_E_BINARY_OPTION_NOT_SUPPORTED, u"Colors");
    EXPECT_TRUE(option.GetValue() == (Record{1, {2, 3, 4, 5}}));
}
