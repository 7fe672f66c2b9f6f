// The script object model: its type library against the reviewed dump of every interface
// and member, and dispatch through ScriptObjectDispatchImpl: connection, name lookup,
// defaults, the default member and the errors of Invoke.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/automation/error_info.h"
#include "platform/text.h"
#include "terminal/scripting/script_object_dispatch.h"
#include "terminal/scripting/script_objects.h"

namespace {

using platform::BSTR;
using platform::DISPPARAMS;
using platform::HRESULT;
using platform::LONG;
using platform::VARIANT;

// The dump and the call logs are narrow strings, so UTF-16 names and arguments are converted
// before they are added or compared.
std::string Utf8(std::u16string_view text) {
    return platform::FromUtf16(text, platform::CP_UTF8);
}

// Writes the usual braced form, with the first two bytes of Data4 in a group of their own and the
// other six behind it. That makes 38 characters and the terminator, well inside the buffer.
std::string GuidText(const platform::GUID& guid) {
    char text[64];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  guid.Data1, guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2],
                  guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
    return text;
}

// A type outside these four becomes a question mark, so it shows up as a difference in the dump
// comparison instead of stopping the dump.
const char* KindText(platform::VARTYPE type) {
    switch (type) {
        case platform::VT_I4:
            return "I4";
        case platform::VT_BSTR:
            return "BSTR";
        case platform::VT_VARIANT:
            return "VARIANT";
        case platform::VT_DISPATCH:
            return "DISPATCH";
        default:
            return "?";
    }
}

// One line per member: "0x0E method WaitForString(BSTR str, I4 sec = 0) -> I4".
std::string DumpScriptObjects() {
    // Walks the tables and their members in stored order without sorting, so a changed order alone
    // makes the dump differ from the reviewed file.
    std::ostringstream out;
    for (const platform::DispInterfaceDesc& table : ScriptObjectTables()) {
        out << Utf8(table.name) << " " << GuidText(table.iid) << "\n";
        for (const platform::DispMemberDesc& member : table.members) {
            char id[16];
            std::snprintf(id, sizeof id, "0x%02X", static_cast<unsigned>(member.id));
            // Whatever is neither a method nor a property read is printed as a put.
            const char* kind = member.kind == platform::INVOKE_FUNC          ? "method"
                               : member.kind == platform::INVOKE_PROPERTYGET ? "get"
                                                                             : "put";
            out << "  " << id << " " << kind << " " << Utf8(member.name) << "(";
            for (std::size_t i = 0; i < member.params.size(); ++i) {
                const platform::DispParamDesc& param = member.params[i];
                out << (i > 0 ? ", " : "") << KindText(param.type);
                if (!param.name.empty()) {
                    out << " " << Utf8(param.name);
                }
                // A default is printed only where the table gives one, so a parameter that becomes
                // optional, or stops being so, changes the dump.
                if (param.defaultKind == platform::DispParamDesc::Default::kNumber) {
                    out << " = " << param.defaultNumber;
                } else if (param.defaultKind == platform::DispParamDesc::Default::kText) {
                    out << " = \"" << Utf8(param.defaultText) << "\"";
                }
            }
            out << ")";
            // VT_EMPTY stands for a member without a result, and its line ends at the closing
            // bracket.
            if (member.result != platform::VT_EMPTY) {
                out << " -> " << KindText(member.result);
            }
            out << "\n";
        }
    }
    return out.str();
}

TEST(ScriptObjectsTest, TheTypeLibraryMatchesTheReviewedDump) {
    const std::string path = ONDREL_TEST_SOURCE_DIR "/script_objects.txt";
    // If the file cannot be opened, the expected text stays empty. The comparison then fails and
    // the whole dump is written beside it.
    std::ifstream file(path);
    std::ostringstream expected;
    expected << file.rdbuf();
    const std::string dump = DumpScriptObjects();
    // Written only on a difference, for comparing with the reviewed file. After an intended change
    // to the interfaces, script_objects.txt has to be brought in line with it.
    if (dump != expected.str()) {
        std::ofstream(path + ".new") << dump;
    }
    EXPECT_EQ(dump, expected.str()) << "the new dump is in " << path << ".new";

    platform::ITypeLib* library = nullptr;
    ASSERT_EQ(LoadScriptObjectsTypeLib(&library), platform::S_OK);
    // The count of type infos is fixed here, so adding or removing one needs this number changed
    // along with the reviewed dump.
    EXPECT_EQ(library->GetTypeInfoCount(), 10u);
    library->Release();
}

// A screen whose members record their calls; Send fails with error information.
class RecordingScreen : public ScriptObjectDispatchImpl<IScreen, IID_IScreen> {
public:
    HRESULT get_CurrentColumn(LONG* value) override { return Give(value, 1); }
    HRESULT get_CurrentRow(LONG* value) override { return Give(value, 2); }
    HRESULT get_Columns(LONG* value) override { return Give(value, 80); }
    HRESULT get_Rows(LONG* value) override { return Give(value, 24); }
    HRESULT get_Synchronous(LONG* value) override { return Give(value, 0); }
    HRESULT put_Synchronous(LONG value) override { return Log("Synchronous=" + N(value)); }
    HRESULT get_Selection(BSTR* text) override { return Text(text, u""); }
    HRESULT Clear() override { return Log("Clear"); }
    HRESULT Get(LONG r1, LONG c1, LONG r2, LONG c2, BSTR* text) override {
        Log("Get(" + N(r1) + "," + N(c1) + "," + N(r2) + "," + N(c2) + ")");
        return Text(text, u"text");
    }
    HRESULT Get2(LONG, LONG, LONG, LONG, BSTR* text) override { return Text(text, u""); }
    HRESULT Print() override { return Log("Print"); }
    // Fails the way an Automation member does: it leaves source and description in the thread's
    // error object and returns a failure code. The last case of InvokeErrors expects Invoke to
    // turn this into DISP_E_EXCEPTION, with these texts and this code in the EXCEPINFO.
    HRESULT Send(BSTR) override {
        platform::ICreateErrorInfo* info = nullptr;
        platform::CreateErrorInfo(&info);
        info->SetSource(u"Ondrel Scripting Runtime error");
        info->SetDescription(u"Screen.Send: not connected\r\n");
        platform::IErrorInfo* error = nullptr;
        info->QueryInterface(platform::IID_IErrorInfo, reinterpret_cast<void**>(&error));
        // SetErrorInfo takes a reference of its own, so both pointers held here are released
        // afterwards and the error object lives on until it is fetched.
        platform::SetErrorInfo(0, error);
        error->Release();
        info->Release();
        return static_cast<HRESULT>(0xE11D0003u);
    }
    HRESULT SendSpecial(BSTR) override { return platform::S_OK; }
    // Logs the seconds it receives, which is how a test sees the default that Invoke filled in for
    // a left-out argument.
    HRESULT WaitForCursor(LONG sec, LONG* ret) override {
        Log("WaitForCursor(" + N(sec) + ")");
        return Give(ret, 0);
    }
    HRESULT WaitForKey(LONG, LONG* ret) override { return Give(ret, 0); }
    HRESULT WaitForString(BSTR text, LONG sec, LONG* ret) override {
        Log("WaitForString(" + Utf8(text) + "," + N(sec) + ")");
        return Give(ret, -1);
    }
    HRESULT WaitForStrings(VARIANT, LONG, LONG* ret) override { return Give(ret, 0); }
    HRESULT ReadString(VARIANT, LONG, BSTR* text) override { return Text(text, u""); }
    HRESULT get_MatchIndex(LONG* value) override { return Give(value, 0); }
    HRESULT get_IgnoreEscape(LONG* value) override { return Give(value, 0); }
    HRESULT put_IgnoreEscape(LONG) override { return platform::S_OK; }
    HRESULT SendKeys(BSTR) override { return platform::S_OK; }

    // The logged calls in the order they arrived, with their arguments as text. Members that do
    // not log leave no trace here.
    std::vector<std::string> calls;

private:
    static std::string N(LONG value) { return std::to_string(value); }
    // Returns S_OK so that a member can record its call and succeed in one statement.
    HRESULT Log(std::string call) {
        calls.push_back(std::move(call));
        return platform::S_OK;
    }
    static HRESULT Give(LONG* out, LONG value) {
        *out = value;
        return platform::S_OK;
    }
    // Allocates a new BSTR on each call. It belongs to the caller, as usual for an out parameter,
    // and is freed there, for instance by VariantClear on the result.
    static HRESULT Text(BSTR* out, const char16_t* text) {
        *out = platform::SysAllocString(text);
        return platform::S_OK;
    }
};

class RecordingArguments : public ScriptObjectDispatchImpl<IArguments, IID_IArguments> {
public:
    HRESULT get_GetArg(LONG index, BSTR* value) override {
        *value = platform::SysAllocString(index == 0 ? u"first" : u"other");
        return platform::S_OK;
    }
    HRESULT get_Count(LONG* count) override {
        *count = 1;
        return platform::S_OK;
    }
};

class RecordingSession : public ScriptObjectDispatchImpl<ISession, IID_ISession> {
public:
    HRESULT get_Connected(LONG* value) override { return Give(value); }
    HRESULT get_LocalAddress(BSTR* text) override { return Text(text); }
    HRESULT get_LogFileName(BSTR* text) override { return Text(text); }
    HRESULT put_LogFileName(BSTR) override { return platform::S_OK; }
    HRESULT get_Logging(LONG* value) override { return Give(value); }
    HRESULT get_RemoteAddress(BSTR* text) override { return Text(text); }
    HRESULT get_RemotePort(LONG* value) override { return Give(value); }
    HRESULT get_Path(BSTR* text) override { return Text(text); }
    HRESULT get_Config(platform::IDispatch** config) override {
        *config = nullptr;
        return platform::S_OK;
    }
    // The one session member that records its call. The quotes around the text make an empty
    // default visible, as in Connect('',1).
    HRESULT Connect(BSTR args, LONG wait) override {
        calls.push_back("Connect('" + Utf8(args) + "'," + std::to_string(wait) + ")");
        return platform::S_OK;
    }
    HRESULT Disconnect() override { return platform::S_OK; }
    HRESULT Log(LONG, LONG, LONG) override { return platform::S_OK; }
    HRESULT Print(LONG) override { return platform::S_OK; }
    HRESULT ConnectInTab(BSTR, LONG, platform::IDispatch** tab) override {
        *tab = nullptr;
        return platform::S_OK;
    }
    HRESULT LogUsingSessionOptions() override { return platform::S_OK; }

    std::vector<std::string> calls;

private:
    static HRESULT Give(LONG* out) {
        *out = 0;
        return platform::S_OK;
    }
    static HRESULT Text(BSTR* out) {
        *out = platform::SysAllocString(u"");
        return platform::S_OK;
    }
};

// Arguments for Invoke, given first to last (stored reversed, as DISPPARAMS wants them).
class Args {
public:
    Args& Number(LONG value) {
        VARIANT v;
        platform::VariantInit(&v);
        v.vt = platform::VT_I4;
        v.lVal = value;
        // Inserting at the front keeps the last argument given at index 0.
        // Number(1).Text("one").Number(1).Number(2) is stored as 2, 1, "one", 1, so the text sits
        // at index 2, and that is the index Invoke reports for it.
        values_.insert(values_.begin(), v);
        return *this;
    }
    // An argument left out, as a caller marks it.
    Args& Missing() {
        VARIANT v;
        platform::VariantInit(&v);
        // VT_ERROR with DISP_E_PARAMNOTFOUND is Automation's mark for an omitted argument. It
        // still takes up a place in the array, so the arguments around it keep their positions.
        v.vt = platform::VT_ERROR;
        v.scode = platform::DISP_E_PARAMNOTFOUND;
        values_.insert(values_.begin(), v);
        return *this;
    }
    Args& Text(const char16_t* text) {
        VARIANT v;
        platform::VariantInit(&v);
        v.vt = platform::VT_BSTR;
        // The string belongs to this object until the destructor clears the variant, so it must
        // not be freed by the test or by the member called.
        v.bstrVal = platform::SysAllocString(text);
        values_.insert(values_.begin(), v);
        return *this;
    }
    ~Args() {
        for (VARIANT& v : values_) {
            platform::VariantClear(&v);
        }
    }
    // The result points into this object's own vectors. Call it after the last argument is added,
    // since a later insert can move the storage. A temporary Args() is enough for a call, because
    // it lives until the end of the full expression that contains the Invoke.
    DISPPARAMS* Params() {
        params_ = {values_.data(), named_.empty() ? nullptr : named_.data(),
                   static_cast<platform::UINT>(values_.size()),
                   static_cast<platform::UINT>(named_.size())};
        return &params_;
    }
    // Adds only the id; the value must already have been given. DISPPARAMS pairs the named ids
    // with the front of the reversed array, so after Text("x").Named(1) the id belongs to "x", the
    // argument added last.
    Args& Named(platform::DISPID id) {
        named_.push_back(id);
        return *this;
    }

private:
    std::vector<VARIANT> values_;
    std::vector<platform::DISPID> named_;
    DISPPARAMS params_{};
};

// Loads the type library anew for each test and releases it afterwards. The objects under test are
// locals of the test body, so they are gone before TearDown gives the library back.
class ScriptObjectDispatchTest : public testing::Test {
protected:
    // A failed assertion here makes gtest skip the test body, which could do nothing without the
    // library.
    void SetUp() override { ASSERT_EQ(LoadScriptObjectsTypeLib(&library_), platform::S_OK); }
    void TearDown() override { library_->Release(); }

    platform::DISPID IdOf(platform::IDispatch& object, const char16_t* name) {
        // GetIDsOfNames takes pointers to writable characters, so the literal is copied into a
        // string first.
        std::u16string text = name;
        platform::OLECHAR* names[] = {text.data()};
        platform::DISPID id = 0;
        EXPECT_EQ(object.GetIDsOfNames(platform::IID_NULL, names, 1, 0, &id), platform::S_OK);
        return id;
    }

    platform::ITypeLib* library_ = nullptr;
};

TEST_F(ScriptObjectDispatchTest, AnObjectAnswersDispatchOnlyWhileConnected) {
    RecordingScreen screen;
    void* object = nullptr;
    // IUnknown is answered even without a type library, while IDispatch and the object's own
    // interface are refused until ConnectTypeLib succeeds. The pointers received are not released,
    // since the object lives on the stack and its count is fixed.
    EXPECT_EQ(screen.QueryInterface(platform::IID_IUnknown, &object), platform::S_OK);
    EXPECT_EQ(screen.QueryInterface(platform::IID_IDispatch, &object), platform::E_NOINTERFACE);
    EXPECT_EQ(screen.QueryInterface(IID_IScreen, &object), platform::E_NOINTERFACE);
    // The same member is a readable property, but without type information Invoke fails as a whole
    // with E_FAIL instead of looking the number up.
    EXPECT_EQ(screen.Invoke(4, platform::IID_NULL, 0, platform::DISPATCH_PROPERTYGET,
                            Args().Params(), nullptr, nullptr, nullptr),
              platform::E_FAIL);

    ASSERT_EQ(screen.ConnectTypeLib(library_), platform::S_OK);
    EXPECT_EQ(screen.QueryInterface(IID_IScreen, &object), platform::S_OK);
    // The pointer handed out must be that of the IScreen base, because a caller uses the void
    // pointer as that interface without a further cast.
    EXPECT_EQ(object, static_cast<IScreen*>(&screen));
    // The library describes IArguments too, but a connected object answers only for the interface
    // it implements.
    EXPECT_EQ(screen.QueryInterface(IID_IArguments, &object), platform::E_NOINTERFACE);
    // By-value objects count nothing.
    EXPECT_EQ(screen.AddRef(), 2u);
    EXPECT_EQ(screen.Release(), 1u);

    // An object of another interface finds no type info of its own in a library without it.
    RecordingArguments arguments;
    // Disconnecting takes the object back to its first state, in which IDispatch is refused. The
    // library itself stays usable, and the arguments object connects to it next.
    screen.DisconnectTypeLib();
    EXPECT_EQ(screen.QueryInterface(platform::IID_IDispatch, &object), platform::E_NOINTERFACE);
    EXPECT_EQ(arguments.ConnectTypeLib(library_), platform::S_OK);
}

TEST_F(ScriptObjectDispatchTest, NamesIgnoreCaseAndLeftOutParametersTakeTheirDefaults) {
    RecordingScreen screen;
    RecordingSession session;
    ASSERT_EQ(screen.ConnectTypeLib(library_), platform::S_OK);
    ASSERT_EQ(session.ConnectTypeLib(library_), platform::S_OK);
    EXPECT_EQ(IdOf(screen, u"waitforSTRING"), 0xE);

    VARIANT result;
    platform::VariantInit(&result);
    // Only the text is given. The missing seconds come from the default in the type library, 0, so
    // the log shows WaitForString($ ,0).
    Args text;
    text.Text(u"$ ");
    EXPECT_EQ(screen.Invoke(0xE, platform::IID_NULL, 0, platform::DISPATCH_METHOD, text.Params(),
                            &result, nullptr, nullptr),
              platform::S_OK);
    // The member's trailing LONG out parameter is no argument for the caller; Invoke returns it as
    // the call's result.
    EXPECT_EQ(result.vt, platform::VT_I4);
    // With no arguments at all, the seconds again become 0. The result variant can be reused
    // without clearing because it holds a plain number.
    EXPECT_EQ(screen.Invoke(0xC, platform::IID_NULL, 0, platform::DISPATCH_METHOD, Args().Params(),
                            &result, nullptr, nullptr),
              platform::S_OK);
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"WaitForString($ ,0)", "WaitForCursor(0)"}));

    // Both parameters are left out here: the text defaults to an empty string and the wait to 1,
    // which shows that a default need not be zero.
    EXPECT_EQ(session.Invoke(IdOf(session, u"Connect"), platform::IID_NULL, 0,
                             platform::DISPATCH_METHOD, Args().Params(), nullptr, nullptr, nullptr),
              platform::S_OK);
    EXPECT_EQ(session.calls, std::vector<std::string>{"Connect('',1)"});
}

TEST_F(ScriptObjectDispatchTest, ArgumentsCalledWithAnIndexReadsGetArg) {
    RecordingArguments arguments;
    ASSERT_EQ(arguments.ConnectTypeLib(library_), platform::S_OK);
    // The default member's number and the one found by name must lead to the same property, so
    // that a script can write the index straight behind the object or spell out GetArg.
    for (platform::DISPID id : {platform::DISPID_VALUE, IdOf(arguments, u"GetArg")}) {
        VARIANT result;
        platform::VariantInit(&result);
        Args index;
        index.Number(0);
        // Both flags are passed together, as script engines do when the syntax does not tell a
        // call from an indexed property read. Invoke has to accept the property although the
        // method flag is set too.
        ASSERT_EQ(arguments.Invoke(id, platform::IID_NULL, 0,
                                   platform::DISPATCH_METHOD | platform::DISPATCH_PROPERTYGET,
                                   index.Params(), &result, nullptr, nullptr),
                  platform::S_OK);
        // Stops the test on another type, since the next line reads the variant as a string.
        ASSERT_EQ(result.vt, platform::VT_BSTR);
        EXPECT_EQ(std::u16string(result.bstrVal), u"first");
        platform::VariantClear(&result);
    }
}

TEST_F(ScriptObjectDispatchTest, InvokeErrors) {
    RecordingScreen screen;
    ASSERT_EQ(screen.ConnectTypeLib(library_), platform::S_OK);
    {
        std::u16string name = u"WaitForStrng";
        platform::OLECHAR* names[] = {name.data()};
        platform::DISPID id = 0;
        EXPECT_EQ(screen.GetIDsOfNames(platform::IID_NULL, names, 1, 0, &id),
                  platform::DISP_E_UNKNOWNNAME);
        // The id started as 0, so this shows that a failed lookup overwrites it with
        // DISPID_UNKNOWN.
        EXPECT_EQ(id, platform::DISPID_UNKNOWN);
    }
    struct Case {
        const char* what;
        platform::DISPID id;
        platform::WORD flags;
        // A function instead of ready-made arguments: each case fills a fresh Args, which owns its
        // strings and frees them at the end of the turn.
        std::function<void(Args&)> args;
        HRESULT result;
        // The index in the reversed array, so 0 means the last argument given.
        int argErr;  // -1: not set
    };
    const platform::WORD method = platform::DISPATCH_METHOD;
    // Member 0x7 needs four numbers: three are a wrong count, and four with a text among them are
    // a type mismatch. The left-out text of 0xE is given first, so with 5 behind it its index is
    // 1. The named argument on 0xA is refused before the member runs, since Send itself would have
    // ended in DISP_E_EXCEPTION. A property put carries its value under the id DISPID_PROPERTYPUT,
    // and 0x4 can be read but has no put.
    const Case cases[] = {
        {"no such number", 0x99, method, [](Args&) {}, platform::DISP_E_MEMBERNOTFOUND, -1},
        {"a read-only property set", 0x4, platform::DISPATCH_PROPERTYPUT,
         [](Args& a) { a.Number(3).Named(platform::DISPID_PROPERTYPUT); },
         platform::DISP_E_MEMBERNOTFOUND, -1},
        {"too many arguments", 0x6, method, [](Args& a) { a.Number(1); },
         platform::DISP_E_BADPARAMCOUNT, -1},
        {"too few arguments", 0x7, method, [](Args& a) { a.Number(1).Number(2).Number(3); },
         platform::DISP_E_BADPARAMCOUNT, -1},
        {"a named argument on a call", 0xA, method, [](Args& a) { a.Text(u"x").Named(1); },
         platform::DISP_E_NONAMEDARGS, -1},
        {"a text that is no number", 0x7, method,
         [](Args& a) { a.Number(1).Text(u"one").Number(1).Number(2); },
         platform::DISP_E_TYPEMISMATCH, 2},
        {"a parameter left out that may not be", 0xE, method,
         [](Args& a) { a.Missing().Number(5); }, platform::DISP_E_PARAMNOTOPTIONAL, 1},
        {"a member's own failure", 0xA, method, [](Args& a) { a.Text(u"ls\r"); },
         platform::DISP_E_EXCEPTION, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Args args;
        c.args(args);
        VARIANT result;
        platform::VariantInit(&result);
        platform::EXCEPINFO exception{};
        // Starts at a value that no case expects, so an index that Invoke never wrote cannot pass
        // for a right one.
        platform::UINT argErr = 0xFFFFFFFF;
        EXPECT_EQ(screen.Invoke(c.id, platform::IID_NULL, 0, c.flags, args.Params(), &result,
                                &exception, &argErr),
                  c.result);
        if (c.argErr >= 0) {
            EXPECT_EQ(argErr, static_cast<platform::UINT>(c.argErr));
        }
        // Invoke's own result says only that the member failed. The member's code and its texts
        // must arrive unchanged in the exception record.
        if (c.result == platform::DISP_E_EXCEPTION) {
            EXPECT_EQ(static_cast<platform::DWORD>(exception.scode), 0xE11D0003u);
            EXPECT_EQ(std::u16string(exception.bstrDescription), u"Screen.Send: not connected\r\n");
            EXPECT_EQ(std::u16string(exception.bstrSource), u"Ondrel Scripting Runtime error");
        }
        // The strings in the record belong to the caller. It is zeroed before each call, so
        // clearing it also works for the cases that never fill it.
        platform::ClearExcepInfo(&exception);
        platform::VariantClear(&result);
    }
}

}  // namespace
