// The test host object, its screen and its collection, each dispatched through a
// type-info table.
#include "platform/scripting/testing/test_host.h"

#include <cstdio>

#include "platform/automation/error_info.h"
#include "platform/automation/type_info_binding.h"
#include "platform/text.h"

namespace scripting_testing {

using namespace platform;

namespace {

// Gives scripts an object whose members return simple predictable results and leave a textual
// trace. Calls arrive through IDispatch and reach the C++ members by way of the tables built in
// HostTable, ScreenTable and CollectionTable. A host, its child and its screen share one
// TestRecord, guarded by its mutex, so their lines fall into one list in call order. The child and
// the screen are created on first use and kept until the host goes, while a new collection is made
// for each request.
constexpr IID kTestScreenIid = {0x7E570002, 0x0001, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 0x02}};
constexpr IID kTestCollectionIid = {0x7E570003, 0x0001, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 0x03}};

std::string Utf8(std::u16string_view text) {
    return FromUtf16(text, CP_UTF8);
}

std::u16string TextOf(BSTR text) {
    // A null BSTR counts as empty text, and taking the length from SysStringLen keeps null
    // characters inside the text.
    return std::u16string(text != nullptr ? text : u"", SysStringLen(text));
}

BSTR NewText(std::u16string_view text) {
    // The new string is a copy that belongs to whoever receives it, who frees it with
    // SysFreeString or VariantClear.
    return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

// A text quoted for the log, control characters escaped.
std::string Quoted(BSTR text) {
    std::string quoted = "'";
    for (const char16_t c : TextOf(text)) {
        if (c == u'\r') {
            quoted += "\\r";
        } else if (c == u'\n') {
            quoted += "\\n";
        } else if (c == u'\t') {
            quoted += "\\t";
        } else if (c < 0x20) {
            char escaped[8];
            // Other control characters become two hexadecimal digits, so an escape character
            // (0x1B) is logged as \x1B.
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(c));
            quoted += escaped;
        } else {
            quoted += Utf8(std::u16string_view(&c, 1));
        }
    }
    return quoted + "'";
}

// --- The screen of recorded scripts ---

class ITestScreen : public IDispatch {
public:
    virtual HRESULT get_Synchronous(LONG* value) = 0;
    virtual HRESULT put_Synchronous(LONG value) = 0;
    virtual HRESULT WaitForString(BSTR text, LONG seconds, LONG* found) = 0;
    virtual HRESULT Send(BSTR text) = 0;

protected:
    // Protected and not virtual, so nobody can delete the object through the interface; its
    // lifetime goes by Release.
    ~ITestScreen() = default;
};

// Both Synchronous entries share id 1, which makes them the two halves of one property. The last
// pointer parameter of a member is its result and has no name in the table.
DispInterfaceDesc ScreenTable() {
    return {kTestScreenIid,
            u"ITestScreen",
            {
                DispPropertyGet<&ITestScreen::get_Synchronous>(1, u"Synchronous"),
                DispPropertyPut<&ITestScreen::put_Synchronous>(1, u"Synchronous"),
                DispMethod<&ITestScreen::WaitForString>(2, u"WaitForString", u"str",
                                                        Optional(u"sec", 0)),
                DispMethod<&ITestScreen::Send>(3, u"Send", u"str"),
            }};
}

class TestScreen final : public TableDispatch<ITestScreen, ITestScreen, kTestScreenIid> {
public:
    explicit TestScreen(std::shared_ptr<TestRecord> record)
        : TableDispatch(ScreenTable()), record_(std::move(record)) {}

    HRESULT get_Synchronous(LONG* value) override {
        *value = synchronous_;
        return S_OK;
    }
    HRESULT put_Synchronous(LONG value) override {
        synchronous_ = value;
        Record("Screen.Synchronous=" + std::to_string(value));
        return S_OK;
    }
    // Answers at once without waiting. The result -1 is the number behind True, so a script that
    // tests it goes on as if the text had appeared. Called with "ok" alone, it logs
    // Screen.WaitForString('ok', 0).
    HRESULT WaitForString(BSTR text, LONG seconds, LONG* found) override {
        Record("Screen.WaitForString(" + Quoted(text) + ", " + std::to_string(seconds) + ")");
        *found = -1;
        return S_OK;
    }
    HRESULT Send(BSTR text) override {
        Record("Screen.Send(" + Quoted(text) + ")");
        return S_OK;
    }

private:
    void Record(const std::string& line) {
        std::lock_guard guard(record_->mutex);
        record_->log.push_back(line);
    }

    std::shared_ptr<TestRecord> record_;
    LONG synchronous_ = 0;
};

// --- The collection of Items ---

class TestEnumerator final : public CountedObject<IEnumVARIANT, IID_IEnumVARIANT> {
public:
    // The enumerator has its own list of items, so it can outlive the collection and is not tied
    // to other enumerators.
    TestEnumerator(std::vector<std::u16string> items, std::size_t next)
        : items_(std::move(items)), next_(next) {}

    // Gives up to count items and reports S_FALSE when it runs short: asked for 2 with only "c"
    // left, it fills one element and sets fetched to 1.
    HRESULT Next(ULONG count, VARIANT* elements, ULONG* fetched) override {
        ULONG given = 0;
        while (given < count && next_ < items_.size()) {
            elements[given].vt = VT_BSTR;
            elements[given].bstrVal = NewText(items_[next_++]);
            ++given;
        }
        // A caller that asks for one element may pass null here and go by the return value.
        if (fetched != nullptr) {
            *fetched = given;
        }
        return given == count ? S_OK : S_FALSE;
    }
    HRESULT Skip(ULONG count) override {
        // Skipping past the end leaves the position beyond the list; Next then gives nothing until
        // Reset. Landing exactly on the end still counts as success.
        next_ += count;
        return next_ <= items_.size() ? S_OK : S_FALSE;
    }
    HRESULT Reset() override {
        next_ = 0;
        return S_OK;
    }
    // The copy starts at the current position and moves on independently from there.
    HRESULT Clone(IEnumVARIANT** copy) override {
        *copy = new TestEnumerator(items_, next_);
        return S_OK;
    }

private:
    ~TestEnumerator() override = default;

    std::vector<std::u16string> items_;
    std::size_t next_;
};

class ITestCollection : public IDispatch {
public:
    virtual HRESULT get__NewEnum(VARIANT* enumerator) = 0;
    virtual HRESULT get_Count(LONG* count) = 0;

protected:
    ~ITestCollection() = default;
};

// DISPID_NEWENUM is the id by which For Each finds the enumerator, so that entry must keep it.
DispInterfaceDesc CollectionTable() {
    return {kTestCollectionIid,
            u"ITestCollection",
            {
                DispPropertyGet<&ITestCollection::get__NewEnum>(DISPID_NEWENUM, u"_NewEnum"),
                DispPropertyGet<&ITestCollection::get_Count>(1, u"Count"),
            }};
}

class TestCollection final
    : public TableDispatch<ITestCollection, ITestCollection, kTestCollectionIid> {
public:
    TestCollection() : TableDispatch(CollectionTable()) {}
    HRESULT get__NewEnum(VARIANT* enumerator) override {
        enumerator->vt = VT_UNKNOWN;
        // The variant takes over the new enumerator's first reference, and clearing the variant
        // releases it.
        enumerator->punkVal = new TestEnumerator(items_, 0);
        return S_OK;
    }
    HRESULT get_Count(LONG* count) override {
        *count = static_cast<LONG>(items_.size());
        return S_OK;
    }

private:
    std::vector<std::u16string> items_ = {u"a", u"b", u"c"};
};

// The ids and names here are what scripts bind to. DISPID_VALUE makes Item the default member, so
// host(3) reads Item(3), and the shared id 4 joins the getter and setter of Name. Optional values
// fill in omitted arguments before the member runs, so Add(2) arrives as 2 and 1.
DispInterfaceDesc HostTable() {
    return {
        kTestHostIid,
        u"ITestHost",
        {
            DispMethod<&ITestHost::Echo>(1, u"Echo", u"value"),
            DispMethod<&ITestHost::Add>(2, u"Add", u"a", Optional(u"b", 1)),
            DispMethod<&ITestHost::Greet>(3, u"Greet", u"name", Optional(u"greeting", u"Hello")),
            DispPropertyGet<&ITestHost::get_Name>(4, u"Name"),
            DispPropertyPut<&ITestHost::put_Name>(4, u"Name"),
            DispPropertyGet<&ITestHost::get_Child>(5, u"Child"),
            DispPropertyGet<&ITestHost::get_Item>(DISPID_VALUE, u"Item", u"index"),
            DispMethod<&ITestHost::Fail>(6, u"Fail", u"code", Optional(u"description", u"")),
            DispPropertyGet<&ITestHost::get_Items>(7, u"Items"),
            DispMethod<&ITestHost::Sum>(8, u"Sum", u"list"),
            DispMethod<&ITestHost::MakeList>(9, u"MakeList", u"count"),
            DispMethod<&ITestHost::Signal>(10, u"Signal"),
            DispPropertyGet<&ITestHost::get_Screen>(11, u"Screen"),
        }};
}

}  // namespace

std::string DescribeValue(const VARIANT& given) {
    // One level of reference is followed, so a variable passed by reference reads like its value.
    const VARIANT& value =
        given.vt == (VT_BYREF | VT_VARIANT) && given.pvarVal != nullptr ? *given.pvarVal : given;
    switch (value.vt) {
        case VT_EMPTY:
            return "";
        case VT_NULL:
            return "Null";
        // An omitted argument travels as an error variant; other error values read the same here.
        case VT_ERROR:
            return "[missing]";
        case VT_DISPATCH:
        case VT_UNKNOWN:
            // An IDispatch pointer is also an IUnknown pointer, so one union member serves both
            // types.
            return value.punkVal != nullptr ? "[object]" : "Nothing";
        case VT_ARRAY | VT_VARIANT: {
            std::string list = "(";
            const SAFEARRAY* array = value.parray;
            // The product of all dimensions is the number of elements, so an array of 2 by 3 is
            // written as one flat list of six in storage order. A dimension without elements gives
            // "()".
            std::size_t count = 1;
            for (UINT i = 0; i < array->cDims; ++i) {
                count *= array->rgsabound[i].cElements;
            }
            const auto* elements = static_cast<const VARIANT*>(array->pvData);
            for (std::size_t i = 0; i < count; ++i) {
                // The recursion writes nested lists in their own brackets, such as "(1, (2, 3))".
                list += (i > 0 ? ", " : "") + DescribeValue(elements[i]);
            }
            return list + ")";
        }
        default: {
            VARIANT text;
            VariantInit(&text);
            // VARIANT_ALPHABOOL turns booleans into words; without it True would read "-1". A type
            // that has no text form is written by its number instead.
            if (FAILED(VariantChangeType(&text, &value, VARIANT_ALPHABOOL, VT_BSTR))) {
                return "[vt " + std::to_string(value.vt) + "]";
            }
            // The text is copied out before VariantClear frees the string.
            std::string described = Utf8(TextOf(text.bstrVal));
            VariantClear(&text);
            return described;
        }
    }
}

TestHost* TestHost::Create() {
    ITypeInfo* info = nullptr;
    if (FAILED(CreateTypeInfoFromTable(HostTable(), &info))) {
        return nullptr;
    }
    // The new host takes over the reference to the type info, which is why it is not released
    // here.
    return new TestHost(info, std::make_shared<TestRecord>(), "");
}

TestHost::TestHost(ITypeInfo* info, std::shared_ptr<TestRecord> record, std::string prefix)
    : TableDispatch(info), record_(std::move(record)), prefix_(std::move(prefix)) {}

// Only the host's own references are dropped. A child or screen that a script still holds lives
// on, and its share of the record keeps the log valid for it.
TestHost::~TestHost() {
    if (child_ != nullptr) {
        child_->Release();
    }
    if (screen_ != nullptr) {
        screen_->Release();
    }
}

std::vector<std::string> TestHost::Output() {
    std::lock_guard guard(record_->mutex);
    // The lists are returned as copies made under the lock, so the caller can read them while a
    // script goes on writing.
    return record_->output;
}

std::vector<std::string> TestHost::Log() {
    std::lock_guard guard(record_->mutex);
    return record_->log;
}

void TestHost::WaitForSignal(int seen) {
    std::unique_lock lock(record_->mutex);
    // The count is tested before sleeping and after each waking, so a Signal that came earlier is
    // not missed. With seen at 2 the wait ends at the third signal; there is no time limit.
    record_->signalled.wait(lock, [&] { return record_->signals > seen; });
}

void TestHost::Record(const std::string& line) {
    std::lock_guard guard(record_->mutex);
    // The prefix tells whose call it was: Add(1, 2) on the child is logged as "Child.Add(1, 2)",
    // and on the child's child as "Child.Child.Add(1, 2)".
    record_->log.push_back(prefix_ + line);
}

// Goes to the output and not to the call log, and without a prefix, so a child's lines look like
// the host's.
HRESULT TestHost::Echo(VARIANT value) {
    std::lock_guard guard(record_->mutex);
    record_->output.push_back(DescribeValue(value));
    return S_OK;
}

HRESULT TestHost::Add(LONG a, LONG b, LONG* sum) {
    Record("Add(" + std::to_string(a) + ", " + std::to_string(b) + ")");
    *sum = a + b;
    return S_OK;
}

HRESULT TestHost::Greet(BSTR name, BSTR greeting, BSTR* text) {
    Record("Greet(" + Quoted(name) + ", " + Quoted(greeting) + ")");
    *text = NewText(TextOf(greeting) + u", " + TextOf(name));
    return S_OK;
}

HRESULT TestHost::get_Name(BSTR* name) {
    *name = NewText(name_);
    return S_OK;
}

HRESULT TestHost::put_Name(BSTR name) {
    // Setting the name is logged; reading it leaves no line.
    Record("Name=" + Quoted(name));
    name_ = TextOf(name);
    return S_OK;
}

HRESULT TestHost::get_Child(IDispatch** child) {
    if (child_ == nullptr) {
        // The child uses the same type info and needs a reference of its own to it, as the
        // constructor takes one over.
        TypeInfo()->AddRef();
        child_ = new TestHost(TypeInfo(), record_, prefix_ + "Child.");
        child_->name_ = u"child";
    }
    // This reference is the caller's; the one from creation stays with the host until its
    // destructor.
    child_->AddRef();
    *child = child_;
    return S_OK;
}

HRESULT TestHost::get_Item(LONG index, BSTR* text) {
    *text = NewText(u"item" + ToUtf16(std::to_string(index), CP_UTF8));
    return S_OK;
}

HRESULT TestHost::Fail(LONG code, BSTR description) {
    Record("Fail(" + std::to_string(code) + ")");
    ICreateErrorInfo* create = nullptr;
    if (SUCCEEDED(CreateErrorInfo(&create))) {
        create->SetSource(u"TestHost");
        create->SetDescription(description);
        IErrorInfo* info = nullptr;
        if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)))) {
            // The error object is set for the calling thread before the failing code is returned,
            // so that the caller can fetch the source and description next.
            SetErrorInfo(0, info);
            info->Release();
        }
        create->Release();
    }
    // The code is returned unchanged as an HRESULT: -2147467259 (0x80004005) is a failure, but
    // zero or a positive number counts as success and raises nothing.
    return code;
}

HRESULT TestHost::get_Items(IDispatch** items) {
    *items = new TestCollection;
    return S_OK;
}

HRESULT TestHost::Sum(VARIANT list, double* total) {
    *total = 0.0;
    // Only a list passed by value with variant elements is accepted; anything else is a type
    // mismatch and leaves no log line.
    if (list.vt != (VT_ARRAY | VT_VARIANT)) {
        return DISP_E_TYPEMISMATCH;
    }
    LONG lower = 0;
    // These starting bounds describe an empty range, so an array whose bounds cannot be read adds
    // up to 0.
    LONG upper = -1;
    SafeArrayGetLBound(list.parray, 1, &lower);
    SafeArrayGetUBound(list.parray, 1, &upper);
    for (LONG i = lower; i <= upper; ++i) {
        VARIANT element;
        VARIANT number;
        VariantInit(&number);
        // The element is a copy and must be cleared; the converted number is a plain double and
        // holds nothing to free.
        SafeArrayGetElement(list.parray, &i, &element);
        const HRESULT converted = VariantChangeType(&number, &element, 0, VT_R8);
        VariantClear(&element);
        if (FAILED(converted)) {
            return converted;
        }
        *total += number.dblVal;
    }
    // Logged only after every element was converted, so a failed sum leaves no line. A list of 1
    // and the text "2" gives 3 and is logged as "Sum((1, 2))".
    Record("Sum(" + DescribeValue(list) + ")");
    return S_OK;
}

HRESULT TestHost::MakeList(LONG count, VARIANT* list) {
    // Refused before the cast to unsigned, which would turn -1 into a huge size. Zero is allowed
    // and gives an empty list.
    if (count < 0) {
        return E_INVALIDARG;
    }
    list->vt = VT_ARRAY | VT_VARIANT;
    list->parray = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(count));
    for (LONG i = 0; i < count; ++i) {
        VARIANT element;
        VariantInit(&element);
        element.vt = VT_I4;
        // Indexes run from 0 and values from 1, so a count of 3 gives 1, 2, 3 at 0 to 2.
        element.lVal = i + 1;
        SafeArrayPutElement(list->parray, &i, &element);
    }
    return S_OK;
}

HRESULT TestHost::Signal() {
    {
        // The block ends the lock before the notification, so a woken thread does not find the
        // mutex still held here. Counting under the lock keeps a waiter from missing the change
        // between its test and its sleep.
        std::lock_guard guard(record_->mutex);
        ++record_->signals;
    }
    record_->signalled.notify_all();
    return S_OK;
}

HRESULT TestHost::get_Screen(IDispatch** screen) {
    if (screen_ == nullptr) {
        // The screen gets the record but no prefix, so lines from a child's screen also begin with
        // "Screen.".
        screen_ = new TestScreen(record_);
    }
    screen_->AddRef();
    *screen = screen_;
    return S_OK;
}

}  // namespace scripting_testing
