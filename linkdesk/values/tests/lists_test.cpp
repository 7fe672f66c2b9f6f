// String lists and multi-line texts: their VARIANT form and the line splitting.
#include "foundation/messages.h"
#include "linkdesk/values/profile_multi_line.h"
#include "linkdesk/values/tests/value_test_support.h"

namespace {

// An array VARIANT of the given elements (each copied).
platform::VARIANT ArrayOf(std::initializer_list<platform::VARIANT> elements) {
    // VT_ARRAY | VT_VARIANT is the form that Get produces and that Set takes, so arrays made here
    // go through the same path as one read back from an option.
    platform::VARIANT v;
    platform::VariantInit(&v);
    v.vt = platform::VT_ARRAY | platform::VT_VARIANT;
    // The lower bound is 0, which is why the index below starts at 0. With no elements this still
    // makes an array, one of length 0.
    v.parray = platform::SafeArrayCreateVector(platform::VT_VARIANT, 0,
                                               static_cast<platform::ULONG>(elements.size()));
    platform::LONG index = 0;
    for (const platform::VARIANT& element : elements) {
        // The cast only drops const to fit the parameter type; the array gets its own copy and the
        // caller's element is left as it was.
        platform::SafeArrayPutElement(v.parray, &index, const_cast<platform::VARIANT*>(&element));
        ++index;
    }
    // The result owns its array, so the callers put it into the v of a ScopedVariant instead of a
    // bare VARIANT.
    return v;
}

}  // namespace

TEST_F(ValueKindTest, ListVariants) {
    YProfileStringList list;
    list.Init(nullptr, u"Hosts", ListOf({u"a", u"b"}));

    ScopedVariant out;
    ASSERT_TRUE(list.Get(out.v, nullptr));
    ASSERT_EQ(out.v.vt, platform::VT_ARRAY | platform::VT_VARIANT);
    ASSERT_EQ(out.v.parray->rgsabound[0].cElements, 2u);
    EXPECT_EQ(out.v.parray->rgsabound[0].lLbound, 0);

    // The array read back sets the same list, also behind a reference.
    ScopedVariant reference;
    reference.v.vt = platform::VT_BYREF | platform::VT_VARIANT;
    // The reference only points at out.v, which keeps the array and has to outlive it.
    reference.v.pvarVal = &out.v;
    // Emptied first, so that the comparison below can pass only if Set really brings both texts
    // back.
    list.SetValue(YStringArray());
    ASSERT_TRUE(list.Set(reference.v, nullptr));
    EXPECT_TRUE(list.GetValue() == ListOf({u"a", u"b"}));

    ScopedText single(u"x");
    ScopedText three(u"three");
    ScopedVariant numbers;
    numbers.v = ArrayOf({ScopedVariant::I4(1), ScopedVariant::I4(22)});
    ScopedVariant bad;
    // The order matters: "three" converts and the null after it does not. A Set that stored
    // elements as it went would leave "three" in the list.
    bad.v = ArrayOf({three.v, ScopedVariant::Kind(platform::VT_NULL)});
    ScopedVariant emptyArray;
    emptyArray.v = ArrayOf({});
    struct Case {
        const char* title;
        const platform::VARIANT* in;
        bool accepted;
        YStringArray after;
    };
    const Case cases[] = {
        {"a single text is not a list", &single.v, false, ListOf({u"a", u"b"})},
        {"numbers convert", &numbers.v, true, ListOf({u"1", u"22"})},
        {"an element after the first that fails refuses all", &bad.v, false, ListOf({u"a", u"b"})},
        {"an empty array empties the list", &emptyArray.v, true, ListOf({})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Each row starts from a, b again. Without this, the refused row after "numbers convert"
        // would find 1, 22 instead of the expected texts.
        list.SetValue(ListOf({u"a", u"b"}));
        YReportMessageParams report;
        EXPECT_EQ(list.Set(*c.in, &report), c.accepted);
        EXPECT_TRUE(list.GetValue() == c.after);
        EXPECT_EQ(report.GetCode(), c.accepted ? 0u : YRK_E_INVALID_OPTION_VALUE);
    }

    // An empty list reads as an array of no elements.
    ScopedVariant none;
    // Relies on the last row of the table, which left the list empty.
    ASSERT_TRUE(list.Get(none.v, nullptr));
    EXPECT_EQ(none.v.parray->rgsabound[0].cElements, 0u);
}

TEST_F(ValueKindTest, ListsLoadSaveAndTakeDeltasOfTheirKind) {
    YProfileStringList list;
    ASSERT_TRUE(list.Init(&key, u"Hosts", ListOf({u"one"})));
    // No "Hosts" value is stored yet, so the default is taken and flagged, and the unforced save
    // below writes it.
    EXPECT_TRUE(list.IsModifiedFlag());
    ASSERT_TRUE(list.Save(&key, false));
    YProfileStringList loaded;
    // The default here is empty, so "one" can only have come from the key.
    ASSERT_TRUE(loaded.Init(&key, u"Hosts", ListOf({})));
    EXPECT_TRUE(loaded.GetValue() == ListOf({u"one"}));

    YProfileMultiLineString lines;
    lines.Init(nullptr, u"Description");
    lines.SetText(u"x\ny");
    loaded.ApplyDelta(&lines);  // a multi-line text is a list of the same kind
    EXPECT_TRUE(loaded.GetValue() == ListOf({u"x", u"y"}));
    YProfile2<YUnicodeString, YProfileSz> text;
    loaded.ApplyDelta(&text);
    EXPECT_TRUE(loaded.GetValue() == ListOf({u"x", u"y"}));
}

TEST_F(ValueKindTest, MultiLineTextSplitsAtEveryLineBreak) {
    struct Case {
        const char16_t* text;
        YStringArray lines;
    };
    // A text with n breaks gives n + 1 lines, so "\n\n" gives three and the empty text one empty
    // line. In "a\r\r\nb" the first CR ends "a", the CR LF after it counts as one break and ends
    // an empty line, and "b" is the rest.
    const Case cases[] = {
        {u"a\r\nb\n", ListOf({u"a", u"b", u""})},
        {u"a\rb", ListOf({u"a", u"b"})},  // a lone CR is a line break too
        {u"a\r\r\nb", ListOf({u"a", u"", u"b"})},
        {u"\n\n", ListOf({u"", u"", u""})},
        {u"", ListOf({u""})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(c.text)));
        YProfileMultiLineString option;
        option.Init(&key, u"Description");
        option.SetText(c.text);
        EXPECT_TRUE(option.GetValue() == c.lines);
        // Every text can be stored.
        EXPECT_TRUE(option.Save(&key, true));
    }
    YProfileMultiLineString option;
    option.SetValue(ListOf({u"a", u"b"}));
    EXPECT_EQ(option.GetText(true), u"a\r\nb");
    EXPECT_EQ(option.GetText(false), u"a\nb");
    // A list without lines reads as the empty text, but SetText turns that text into one empty
    // line, so an empty list does not survive the way through text.
    option.SetValue(ListOf({}));
    EXPECT_EQ(option.GetText(true), u"");
}
