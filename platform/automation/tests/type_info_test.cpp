// Tests of dispatch through type-info tables: name lookup, Invoke's choices and errors as one
// table, defaults, error information turned into the caller's exception record, the checks
// a table must pass, and a type library found by interface identifier.
#include "platform/automation/type_info.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/automation/error_info.h"
#include "platform/automation/tests/variant_test_support.h"
#include "platform/automation/type_info_binding.h"

namespace {

using namespace platform;
using namespace variant_test;

// Calls a sample object through IDispatch and compares what comes back with written expectations.
// SampleTable binds ISample's methods to names and numbers; Sample makes a type info from it and
// forwards name lookup and Invoke there, and Invoke comes back into Sample's own methods. The case
// table writes arguments as text for MakeArgument, and its loop folds a result, exception or
// argument index into one string. Sample counts references without freeing itself, so a test can
// check the balance afterwards. The last tests spoil copies of the table and search a library by
// interface identifier.
constexpr IID kSampleIid = {0x5A3D0001, 0x1, 0x2, {1, 2, 3, 4, 5, 6, 7, 8}};
// A code unlike the DISP_E_ results, so the tests can tell the member's own failure from one that
// dispatch reports.
constexpr HRESULT kSampleFailure = static_cast<HRESULT>(0x80040005u);

// The signatures vary the parameter kinds dispatch must convert: numbers, texts, a boolean, an
// object and a whole VARIANT. Where a method yields a value, it does so through its last pointer
// parameter.
class ISample : public IDispatch {
public:
    virtual HRESULT Add(LONG a, LONG b, LONG* sum) = 0;
    virtual HRESULT Greet(BSTR name, BSTR greeting, BSTR* text) = 0;
    virtual HRESULT get_Name(BSTR* name) = 0;
    virtual HRESULT put_Name(BSTR name) = 0;
    virtual HRESULT Fail(LONG withInfo) = 0;
    virtual HRESULT Kind(VARIANT value, BSTR* text) = 0;
    virtual HRESULT get_Child(IDispatch** child) = 0;
    virtual HRESULT get_Item(LONG index, BSTR* text) = 0;
    virtual HRESULT Scale(VARIANT_BOOL negate, double factor, LONG value, double* scaled) = 0;
    virtual HRESULT Pick(IDispatch* object, VARIANT fallback, BSTR* text) = 0;
};

BSTR NewText(const std::u16string& text) {
    return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

// The order of members matters: the unsound-table test changes entries 0 to 3 by index (Add,
// Greet, the Name read, the Name set). The two Name entries share number 3 because they differ in
// kind of access. Item has number 0, DISPID_VALUE, which makes it the default member.
DispInterfaceDesc SampleTable() {
    return {kSampleIid,
            u"ISample",
            {
                DispMethod<&ISample::Add>(1, u"Add", u"a", Optional(u"b", 1)),
                DispMethod<&ISample::Greet>(2, u"Greet", u"name", Optional(u"greeting", u"Hello")),
                DispPropertyGet<&ISample::get_Name>(3, u"Name"),
                DispPropertyPut<&ISample::put_Name>(3, u"Name"),
                DispMethod<&ISample::Fail>(4, u"Fail", u"withInfo"),
                DispMethod<&ISample::Kind>(5, u"Kind", u"value"),
                DispPropertyGet<&ISample::get_Child>(6, u"Child"),
                DispPropertyGet<&ISample::get_Item>(0, u"Item", u"index"),
                DispMethod<&ISample::Scale>(7, u"Scale", u"negate", u"factor", u"value"),
                DispMethod<&ISample::Pick>(8, u"Pick", Optional(u"object"), Optional(u"fallback")),
            }};
}

// The sample object: its IDispatch hands every call to the table's type info.
class Sample final : public ISample {
public:
    Sample() { EXPECT_EQ(CreateTypeInfoFromTable(SampleTable(), &info_), S_OK); }
    ~Sample() {
        delete child_;  // counts are only watched here: the owner frees
        info_->Release();
    }

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == kSampleIid) {
            *object = static_cast<ISample*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++count_; }
    // Reaching zero deletes nothing, so a Sample can live on the stack and its count can still be
    // read at the end of a test.
    ULONG Release() override { return --count_; }
    HRESULT GetTypeInfoCount(UINT* count) override {
        *count = 1;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        info_->AddRef();
        *info = info_;
        return S_OK;
    }
    HRESULT GetIDsOfNames(REFIID, OLECHAR** names, UINT count, LCID, DISPID* ids) override {
        return DispGetIDsOfNames(info_, names, count, ids);
    }
    HRESULT Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* excepInfo, UINT* argErr) override {
        // The cast gives DispInvoke the ISample pointer that the table's member pointers were
        // bound to.
        return DispInvoke(static_cast<ISample*>(this), info_, member, flags, params, result,
                          excepInfo, argErr);
    }

    HRESULT Add(LONG a, LONG b, LONG* sum) override {
        *sum = a + b;
        return S_OK;
    }
    HRESULT Greet(BSTR name, BSTR greeting, BSTR* text) override {
        *text = NewText(std::u16string(greeting) + u" " + name);
        return S_OK;
    }
    HRESULT get_Name(BSTR* name) override {
        *name = NewText(name_);
        return S_OK;
    }
    HRESULT put_Name(BSTR name) override {
        name_ = name;
        return S_OK;
    }
    HRESULT Fail(LONG withInfo) override {
        if (withInfo != 0) {
            ICreateErrorInfo* create = nullptr;
            EXPECT_EQ(CreateErrorInfo(&create), S_OK);
            create->SetSource(u"Sample");
            create->SetDescription(u"It failed");
            create->SetHelpFile(u"sample.chm");
            create->SetHelpContext(12);
            IErrorInfo* info = nullptr;
            create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info));
            SetErrorInfo(0, info);
            info->Release();
            create->Release();
        }
        return kSampleFailure;
    }
    // The digit shows which type arrived: a BSTR is type 8, so it gives "vt 8", proving that the
    // argument was not converted on the way.
    HRESULT Kind(VARIANT value, BSTR* text) override {
        *text = NewText(std::u16string(u"vt ") +
                        static_cast<char16_t>(u'0' + value.vt % 10));  // the last digit is enough
        return S_OK;
    }
    HRESULT get_Child(IDispatch** child) override {
        // Made on first use, since creating it in the constructor would make children without end.
        // Its name differs from the parent's so that a result such as "child[2]" shows which
        // object answered.
        if (child_ == nullptr) {
            child_ = new Sample;
            child_->name_ = u"child";
        }
        // This reference is for the caller; the parent keeps the object itself and deletes it in
        // its destructor.
        child_->AddRef();
        *child = child_;
        return S_OK;
    }
    HRESULT get_Item(LONG index, BSTR* text) override {
        *text = NewText(name_ + u"[" + static_cast<char16_t>(u'0' + index % 10) + u"]");
        return S_OK;
    }
    HRESULT Scale(VARIANT_BOOL negate, double factor, LONG value, double* scaled) override {
        *scaled = (negate != VARIANT_FALSE ? -factor : factor) * value;
        return S_OK;
    }
    HRESULT Pick(IDispatch* object, VARIANT fallback, BSTR* text) override {
        // A VARIANT parameter left out arrives as this error value, whereas an object left out
        // arrives as a null pointer.
        const bool leftOut = fallback.vt == VT_ERROR && fallback.scode == DISP_E_PARAMNOTFOUND;
        *text = NewText(std::u16string(object != nullptr ? u"object" : u"null") +
                        (leftOut ? u" missing" : u" given"));
        return S_OK;
    }

    ULONG Count() const { return count_; }

private:
    // Starts at one for the test that owns the object, the value expected once dispatch and the
    // arguments have let go.
    ULONG count_ = 1;
    ITypeInfo* info_ = nullptr;
    Sample* child_ = nullptr;
    std::u16string name_ = u"sample";
};

// An argument written in a case: "I4 2", "R8 2.5", "BOOL -1", "BSTR text", "MISSING",
// "OBJECT" (the sample itself), "EMPTY".
VARIANT MakeArgument(const std::string& text, IDispatch* self) {
    std::istringstream in(text);
    std::string kind;
    in >> kind;
    std::string rest;
    // Takes the rest of the line, so a text may contain spaces. Kinds without a value, such as
    // "MISSING", leave it empty.
    std::getline(in >> std::ws, rest);
    if (kind == "I4") {
        return MakeScalar(VT_I4, std::stoll(rest));
    }
    if (kind == "R8") {
        return MakeScalar(VT_R8, 0, std::stod(rest));
    }
    if (kind == "BOOL") {
        return MakeScalar(VT_BOOL, std::stoll(rest));
    }
    if (kind == "BSTR") {
        // Widens char by char, which is right for ASCII texts only.
        return MakeText(std::u16string(rest.begin(), rest.end()));
    }
    if (kind == "MISSING") {
        return MakeScalar(VT_ERROR, DISP_E_PARAMNOTFOUND);
    }
    if (kind == "OBJECT") {
        VARIANT object;
        VariantInit(&object);
        object.vt = VT_DISPATCH;
        object.pdispVal = self;
        // The VARIANT owns a reference to the object, which VariantClear gives back; without this
        // one the clean-up would take the count below one.
        self->AddRef();
        return object;
    }
    return MakeScalar(VT_EMPTY);
}

// One call to Invoke and its outcome as text, so that a new case needs only a new row.
struct InvokeCase {
    const char* what;
    DISPID member;
    WORD flags;
    std::vector<std::string> arguments;  // first to last
    bool namedPut = false;               // the last argument is named DISPID_PROPERTYPUT
    const char* expected;  // "S_OK <value>", "<error>", "<error> arg <n>", or the exception
};

// Asks for a call and a property read together, so the same flags reach both methods and readable
// properties.
constexpr WORD kCall = DISPATCH_METHOD | DISPATCH_PROPERTYGET;

// Argument indexes in the expected texts are positions in the reversed array. With "MISSING", "I4
// 2" the first argument lies at index 1, hence "arg 1"; with "I4 1", "R8 3e10" the bad one is
// last, hence "arg 0". In the conversion case 1.5 is rounded to 2, so 40 + 2 gives 42. In the
// Scale case "true" negates the factor, and -2.5 * 4 gives -10.
const InvokeCase kInvokeCases[] = {
    {"a method with its arguments", 1, kCall, {"I4 2", "I4 3"}, false, "S_OK I4 5"},
    {"an optional number left off", 1, kCall, {"I4 2"}, false, "S_OK I4 3"},
    {"an optional number left out", 1, kCall, {"I4 2", "MISSING"}, false, "S_OK I4 3"},
    {"a text converted to a number", 1, kCall, {"BSTR 40", "R8 1.5"}, false, "S_OK I4 42"},
    {"an optional text left off", 2, kCall, {"BSTR Bob"}, false, "S_OK BSTR 'Hello Bob'"},
    {"too few arguments", 1, kCall, {}, false, "DISP_E_BADPARAMCOUNT"},
    {"too many arguments", 1, kCall, {"I4 1", "I4 2", "I4 3"}, false, "DISP_E_BADPARAMCOUNT"},
    {"a required argument left out",
     1,
     kCall,
     {"MISSING", "I4 2"},
     false,
     "DISP_E_PARAMNOTOPTIONAL arg 1"},
    {"an argument of the wrong kind",
     1,
     kCall,
     {"BSTR x", "I4 2"},
     false,
     "DISP_E_TYPEMISMATCH arg 1"},
    {"an argument too large", 1, kCall, {"I4 1", "R8 3e10"}, false, "DISP_E_OVERFLOW arg 0"},
    {"a method asked as a property",
     1,
     DISPATCH_PROPERTYGET,
     {"I4 1"},
     false,
     "DISP_E_MEMBERNOTFOUND"},
    {"an unknown number", 99, kCall, {}, false, "DISP_E_MEMBERNOTFOUND"},
    {"a named argument to a method", 1, kCall, {"I4 1"}, true, "DISP_E_NONAMEDARGS"},
    {"a property read", 3, kCall, {}, false, "S_OK BSTR 'sample'"},
    {"a property set", 3, DISPATCH_PROPERTYPUT, {"BSTR new"}, true, "S_OK EMPTY"},
    {"a property set by reference falls back to by value",
     3,
     DISPATCH_PROPERTYPUTREF,
     {"BSTR new"},
     true,
     "S_OK EMPTY"},
    {"a property set without its named value",
     3,
     DISPATCH_PROPERTYPUT,
     {"BSTR new"},
     false,
     "DISP_E_PARAMNOTFOUND"},
    {"a read-only property set", 6, DISPATCH_PROPERTYPUT, {"I4 1"}, true, "DISP_E_MEMBERNOTFOUND"},
    {"a failure with error information",
     4,
     kCall,
     {"I4 1"},
     false,
     "DISP_E_EXCEPTION 80040005 'Sample' 'It failed' 'sample.chm' 12"},
    {"a failure without error information",
     4,
     kCall,
     {"I4 0"},
     false,
     "DISP_E_EXCEPTION 80040005 '' '' '' 0"},
    {"a variant parameter takes the value as it is",
     5,
     kCall,
     {"BSTR x"},
     false,
     "S_OK BSTR 'vt 8'"},
    {"the default member with an index", 0, kCall, {"I4 4"}, false, "S_OK BSTR 'sample[4]'"},
    {"an object property hands its arguments to the object's default member",
     6,
     kCall,
     {"I4 2"},
     false,
     "S_OK BSTR 'child[2]'"},
    {"an object property read", 6, kCall, {}, false, "S_OK DISPATCH"},
    {"a boolean, a double and a number",
     7,
     kCall,
     {"BSTR true", "BSTR 2.5", "I4 4"},
     false,
     "S_OK R8 -10"},
    {"an object parameter", 8, kCall, {"OBJECT", "I4 1"}, false, "S_OK BSTR 'object given'"},
    {"an object parameter given a number", 8, kCall, {"I4 1"}, false, "DISP_E_TYPEMISMATCH arg 0"},
    {"optional object and variant left off", 8, kCall, {}, false, "S_OK BSTR 'null missing'"},
};

std::string Hex(HRESULT value) {
    char buffer[16];
    // Eight digits and the terminating zero fit in the 16 bytes.
    std::snprintf(buffer, sizeof buffer, "%08X", static_cast<unsigned>(value));
    return buffer;
}

TEST(TypeInfoInvoke, CasesTable) {
    for (const InvokeCase& test : kInvokeCases) {
        SCOPED_TRACE(test.what);
        // A new object for each case, so a name set by one case cannot show up in the next.
        Sample sample;
        std::vector<VARIANT> arguments;
        // Walks backwards because the first argument must be last in rgvarg. This also brings a
        // named property value, written last, to index 0, where named arguments belong.
        for (auto it = test.arguments.rbegin(); it != test.arguments.rend(); ++it) {
            arguments.push_back(MakeArgument(*it, &sample));
        }
        DISPID named = DISPID_PROPERTYPUT;
        DISPPARAMS params{arguments.data(), test.namedPut ? &named : nullptr,
                          static_cast<UINT>(arguments.size()), test.namedPut ? 1u : 0u};
        VARIANT result;
        VariantInit(&result);
        EXCEPINFO exception{};
        // 99 marks an index that Invoke did not write; no case has that many arguments, so " arg"
        // is added only when an index was reported.
        UINT argErr = 99;
        const HRESULT invoked = sample.Invoke(test.member, IID_NULL, LOCALE_USER_DEFAULT,
                                              test.flags, &params, &result, &exception, &argErr);
        std::string actual = DescribeResult(invoked);
        if (invoked == S_OK) {
            // A property set writes no result, so the VARIANT still describes itself as EMPTY from
            // VariantInit.
            actual += " " + Describe(result);
        } else if (invoked == DISP_E_EXCEPTION) {
            auto text = [](BSTR value) {
                // A null string prints as '' just like an empty one, with SysStringLen giving 0
                // for null.
                return "'" + Narrow({value != nullptr ? value : u"", SysStringLen(value)}) + "'";
            };
            actual += " " + Hex(exception.scode) + " " + text(exception.bstrSource) + " " +
                      text(exception.bstrDescription) + " " + text(exception.bstrHelpFile) + " " +
                      std::to_string(exception.dwHelpContext);
        } else if (argErr != 99) {
            actual += " arg " + std::to_string(argErr);
        }
        EXPECT_EQ(actual, test.expected);
        // Clean-up comes before the count check because an "OBJECT" argument holds a reference to
        // the sample. It must also come before the sample goes out of scope: a result may point to
        // the child, which the sample's destructor deletes.
        ClearExcepInfo(&exception);
        VariantClear(&result);
        for (VARIANT& argument : arguments) {
            VariantClear(&argument);
        }
        EXPECT_EQ(sample.Count(), 1u);  // every reference taken was given back
    }
}

// A property set is seen by the next read; without an exception record a failure comes
// back as the member's own result, and the thread's error information is left unread.
TEST(TypeInfoInvoke, PutThenGetAndRawFailures) {
    Sample sample;
    VARIANT value = MakeText(u"renamed");
    DISPID named = DISPID_PROPERTYPUT;
    // One argument, and that one named DISPID_PROPERTYPUT, is the form a property set takes.
    DISPPARAMS put{&value, &named, 1, 1};
    EXPECT_EQ(sample.Invoke(3, IID_NULL, 0, DISPATCH_PROPERTYPUT, &put, nullptr, nullptr, nullptr),
              S_OK);
    VariantClear(&value);
    VARIANT result;
    VariantInit(&result);
    // Passes null for the parameters, which a read without arguments allows.
    EXPECT_EQ(
        sample.Invoke(3, IID_NULL, 0, DISPATCH_PROPERTYGET, nullptr, &result, nullptr, nullptr),
        S_OK);
    EXPECT_EQ(Describe(result), "BSTR 'renamed'");
    VariantClear(&result);

    // A nonzero argument makes Fail leave a record on the thread before it returns its failure.
    VARIANT flag = MakeScalar(VT_I4, 1);
    DISPPARAMS fail{&flag, nullptr, 1, 0};
    EXPECT_EQ(sample.Invoke(4, IID_NULL, 0, DISPATCH_METHOD, &fail, nullptr, nullptr, nullptr),
              kSampleFailure);
    // With no EXCEPINFO to fill, Invoke must have left the record in the slot. Taking it here also
    // keeps it from reaching a later test on this thread.
    IErrorInfo* info = nullptr;
    ASSERT_EQ(GetErrorInfo(0, &info), S_OK);
    BSTR description = nullptr;
    info->GetDescription(&description);
    EXPECT_EQ(std::u16string(description), u"It failed");
    SysFreeString(description);
    info->Release();
    EXPECT_EQ(GetErrorInfo(0, &info), S_FALSE);
}

TEST(TypeInfoNames, LookupIsCaseInsensitive) {
    Sample sample;
    struct NameCase {
        std::vector<const char16_t*> names;
        HRESULT expected;
        std::vector<DISPID> ids;
    };
    // The first name gives the member's number and the following ones give parameter positions
    // counted from 0: for Greet, "Greeting" is 1 and "NAME" is 0. An unknown parameter does not
    // end the lookup, so "Add", "c", "b" still finds b at 1. "Ad" shows that the beginning of a
    // name is not a match.
    const NameCase cases[] = {
        {{u"add"}, S_OK, {1}},
        {{u"GREET", u"Greeting", u"NAME"}, S_OK, {2, 1, 0}},
        {{u"name"}, S_OK, {3}},
        {{u"item"}, S_OK, {0}},
        {{u"Ad"}, DISP_E_UNKNOWNNAME, {DISPID_UNKNOWN}},
        {{u"Add", u"c", u"b"}, DISP_E_UNKNOWNNAME, {1, DISPID_UNKNOWN, 1}},
    };
    for (const NameCase& test : cases) {
        SCOPED_TRACE(Narrow(test.names[0]));
        std::vector<OLECHAR*> names;
        for (const char16_t* name : test.names) {
            names.push_back(const_cast<OLECHAR*>(name));
        }
        // Filled with a number no member has, so an entry that the lookup skipped would fail the
        // comparison.
        std::vector<DISPID> ids(names.size(), 12345);
        EXPECT_EQ(sample.GetIDsOfNames(IID_NULL, names.data(), static_cast<UINT>(names.size()),
                                       LOCALE_USER_DEFAULT, ids.data()),
                  test.expected);
        EXPECT_EQ(ids, test.ids);
    }

    ITypeInfo* info = nullptr;
    ASSERT_EQ(sample.GetTypeInfo(0, 0, &info), S_OK);
    BSTR name = nullptr;
    // MEMBERID_NIL asks for the name of the interface itself; a member's number asks for that
    // member's name.
    EXPECT_EQ(info->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(std::u16string(name), u"ISample");
    SysFreeString(name);
    EXPECT_EQ(info->GetDocumentation(7, &name, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(std::u16string(name), u"Scale");
    SysFreeString(name);
    EXPECT_EQ(info->GetDocumentation(42, &name, nullptr, nullptr, nullptr), TYPE_E_ELEMENTNOTFOUND);
    info->Release();
}

// Each unsound table is refused whole.
TEST(TypeInfoTables, UnsoundTablesAreRefused) {
    struct Change {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*apply)(DispInterfaceDesc& table);
    };
    // Each entry alters a fresh copy of the sample table by index. Giving Greet the number of Add
    // makes two methods numbered 1, and naming it "ADD" clashes with "Add" because case is
    // ignored.
    const Change changes[] = {
        {"a member without a name", [](DispInterfaceDesc& t) { t.members[0].name.clear(); }},
        {"a member without an implementation",
         [](DispInterfaceDesc& t) { t.members[0].call = nullptr; }},
        {"two members of one number and kind",
         [](DispInterfaceDesc& t) { t.members[1].id = t.members[0].id; }},
        {"one name for two numbers", [](DispInterfaceDesc& t) { t.members[1].name = u"ADD"; }},
        {"a parameter kind dispatch cannot convert",
         [](DispInterfaceDesc& t) { t.members[0].params[0].type = VT_UI4; }},
        {"a text default for a number",
         [](DispInterfaceDesc& t) {
             t.members[0].params[1].defaultKind = DispParamDesc::Default::kText;
         }},
        {"an optional parameter before a required one",
         [](DispInterfaceDesc& t) { t.members[0].params[0].optional = true; }},
        {"a property read without a value",
         [](DispInterfaceDesc& t) { t.members[2].result = VT_EMPTY; }},
        {"a property set with two parameters",
         [](DispInterfaceDesc& t) { t.members[3].params.push_back(t.members[3].params[0]); }},
    };
    ITypeInfo* info = nullptr;
    // The unchanged table must be accepted first; otherwise the refusals below would say nothing
    // about the changes.
    ASSERT_EQ(CreateTypeInfoFromTable(SampleTable(), &info), S_OK);
    info->Release();
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        DispInterfaceDesc table = SampleTable();
        change.apply(table);
        EXPECT_EQ(CreateTypeInfoFromTable(table, &info), E_INVALIDARG);
        // The variable held the address of the released type info before the first refusal, so
        // null shows that a failing call overwrites it.
        EXPECT_EQ(info, nullptr);
        ITypeLib* library = nullptr;
        // Pairs the spoiled table with a sound one: a single bad table must refuse the whole
        // library.
        EXPECT_EQ(CreateTypeLibFromTables({SampleTable(), table}, &library), E_INVALIDARG);
        EXPECT_EQ(library, nullptr);
    }
}

TEST(TypeInfoTables, LibraryFindsByInterface) {
    // The copy has the same members and differs only in identifier and name, so the name read back
    // shows which table the lookup chose.
    DispInterfaceDesc other = SampleTable();
    other.iid.Data1 = 0x5A3D0002;
    other.name = u"IOther";
    ITypeLib* library = nullptr;
    ASSERT_EQ(CreateTypeLibFromTables({SampleTable(), other}, &library), S_OK);
    EXPECT_EQ(library->GetTypeInfoCount(), 2u);
    ITypeInfo* info = nullptr;
    ASSERT_EQ(library->GetTypeInfoOfGuid(other.iid, &info), S_OK);
    BSTR name = nullptr;
    info->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr);
    EXPECT_EQ(std::u16string(name), u"IOther");
    SysFreeString(name);
    info->Release();
    // The library holds no table for IDispatch itself, and the failed lookup must also replace the
    // old pointer with null.
    EXPECT_EQ(library->GetTypeInfoOfGuid(IID_IDispatch, &info), TYPE_E_ELEMENTNOTFOUND);
    EXPECT_EQ(info, nullptr);
    // Two tables have indexes 0 and 1, so 2 is the first one out of range.
    EXPECT_EQ(library->GetTypeInfo(2, &info), TYPE_E_ELEMENTNOTFOUND);
    library->Release();
}

}  // namespace
