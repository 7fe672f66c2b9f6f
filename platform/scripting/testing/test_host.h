// TestHost: the host object the engines' tests hand to scripts, built from type-info tables
// as the program's own objects are. Echo writes a value as one line of output; the other
// members record each call as one line of the call log ("Add(2, 3)",
// "Screen.Send('ls\r')"), so that the same calls made from two languages compare as two
// equal lists. It offers: Echo(value); Add(a, b = 1); Greet(name, greeting = "Hello");
// the property Name; Child, the same second host each time; the default member
// Item(index); Fail(code, description), which raises that error; Items, a collection of
// "a", "b" and "c" for For Each; Sum(list) of a list's numbers; MakeList(count), a list of
// the numbers 1 to count; Signal(), which wakes a test waiting for it; and Screen, with
// Synchronous, WaitForString(text, seconds = 0) and Send(text), for recorded scripts.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/automation/counted_interfaces.h"

namespace scripting_testing {

inline constexpr platform::IID kTestHostIid = {
    0x7E570001, 0x0001, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 0x01}};

// A value as Echo writes it: texts as they are, Empty as nothing, Null as "Null", booleans
// as True and False, numbers and dates as text, lists as "(1, 2)", objects as "[object]"
// or "Nothing". UTF-8.
std::string DescribeValue(const platform::VARIANT& value);

// The interface of the host object, in its table's order.
class ITestHost : public platform::IDispatch {
public:
    virtual platform::HRESULT Echo(platform::VARIANT value) = 0;
    virtual platform::HRESULT Add(platform::LONG a, platform::LONG b, platform::LONG* sum) = 0;
    virtual platform::HRESULT Greet(platform::BSTR name, platform::BSTR greeting,
                                    platform::BSTR* text) = 0;
    virtual platform::HRESULT get_Name(platform::BSTR* name) = 0;
    virtual platform::HRESULT put_Name(platform::BSTR name) = 0;
    virtual platform::HRESULT get_Child(platform::IDispatch** child) = 0;
    virtual platform::HRESULT get_Item(platform::LONG index, platform::BSTR* text) = 0;
    virtual platform::HRESULT Fail(platform::LONG code, platform::BSTR description) = 0;
    virtual platform::HRESULT get_Items(platform::IDispatch** items) = 0;
    virtual platform::HRESULT Sum(platform::VARIANT list, double* total) = 0;
    virtual platform::HRESULT MakeList(platform::LONG count, platform::VARIANT* list) = 0;
    virtual platform::HRESULT Signal() = 0;
    virtual platform::HRESULT get_Screen(platform::IDispatch** screen) = 0;

protected:
    ~ITestHost() = default;
};

class TestHost;

// What the host and its parts record.
struct TestRecord {
    std::mutex mutex;
    std::vector<std::string> output;
    std::vector<std::string> log;
    std::condition_variable signalled;
    int signals = 0;
};

class TestHost final : public platform::TableDispatch<ITestHost, ITestHost, kTestHostIid> {
public:
    // A new host with one reference for the caller.
    static TestHost* Create();

    // What the scripts wrote and called, so far.
    std::vector<std::string> Output();
    std::vector<std::string> Log();
    // Adds a line to the call log (what the host's helpers saw a script do).
    void Record(const std::string& line);
    // Waits until a script has called Signal (once more than `seen` times).
    void WaitForSignal(int seen = 0);

    platform::HRESULT Echo(platform::VARIANT value) override;
    platform::HRESULT Add(platform::LONG a, platform::LONG b, platform::LONG* sum) override;
    platform::HRESULT Greet(platform::BSTR name, platform::BSTR greeting,
                            platform::BSTR* text) override;
    platform::HRESULT get_Name(platform::BSTR* name) override;
    platform::HRESULT put_Name(platform::BSTR name) override;
    platform::HRESULT get_Child(platform::IDispatch** child) override;
    platform::HRESULT get_Item(platform::LONG index, platform::BSTR* text) override;
    platform::HRESULT Fail(platform::LONG code, platform::BSTR description) override;
    platform::HRESULT get_Items(platform::IDispatch** items) override;
    platform::HRESULT Sum(platform::VARIANT list, double* total) override;
    platform::HRESULT MakeList(platform::LONG count, platform::VARIANT* list) override;
    platform::HRESULT Signal() override;
    platform::HRESULT get_Screen(platform::IDispatch** screen) override;

private:
    TestHost(platform::ITypeInfo* info, std::shared_ptr<TestRecord> record, std::string prefix);
    ~TestHost() override;

    std::shared_ptr<TestRecord> record_;
    std::string prefix_;  // "" for the host, "Child." for its child
    std::u16string name_ = u"host";
    TestHost* child_ = nullptr;
    platform::IDispatch* screen_ = nullptr;
};

}  // namespace scripting_testing
