// An instance of a script's class as the host and other objects see it: its public members
// through its dispatch (calls, property reads and sets, the default member), its private
// ones hidden, an error in its procedures reported to the site (or, for an object calling
// it while the script runs, handed back to that object), Class_Terminate when the host lets
// the last reference go (on the engine's thread), and no answer once the engine has dropped
// its program.
#include <gtest/gtest.h>

#include <thread>

#include "platform/automation/counted_interfaces.h"
#include "platform/scripting/testing/recording_site.h"
#include "platform/scripting/testing/script_run.h"
#include "platform/scripting/testing/test_host.h"
#include "platform/scripting/vbscript/vbs_engine.h"

namespace {

using namespace platform;
using namespace scripting_testing;

constexpr char16_t kAccountScript[] =
    u"Class Account\r\n"
    u"  Private balance_\r\n"
    u"  Public Owner\r\n"
    u"  Public Sub Deposit(amount)\r\n"
    u"    If amount <= 0 Then Err.Raise 5\r\n"
    u"    balance_ = balance_ + amount\r\n"
    u"  End Sub\r\n"
    u"  Public Default Property Get Balance\r\n"
    u"    Balance = balance_\r\n"
    u"  End Property\r\n"
    u"  Private Sub Class_Terminate\r\n"
    u"    host.Echo \"closed \" & Owner\r\n"
    u"  End Sub\r\n"
    u"End Class\r\n"
    u"Set account = New Account\r\n";

// A host object that calls another object back while the script runs: Pass(object, amount)
// calls the object's Deposit with the amount and hands back its failure as it is.
class Relay final : public DynamicDispatch {
public:
    HRESULT GetIDsOfNames(REFIID, OLECHAR**, UINT, LCID, DISPID* ids) override {
        *ids = 1;
        return S_OK;
    }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO* exception,
                   UINT*) override {
        if (params == nullptr || params->cArgs != 2) {
            return DISP_E_BADPARAMCOUNT;
        }
        const VARIANT& target = params->rgvarg[1];
        IDispatch* object =
            target.vt == (VT_BYREF | VT_VARIANT) ? target.pvarVal->pdispVal : target.pdispVal;
        OLECHAR name[] = u"Deposit";
        OLECHAR* names[] = {name};
        DISPID id = DISPID_UNKNOWN;
        if (const HRESULT found = object->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
            FAILED(found)) {
            return found;
        }
        DISPPARAMS amount{&params->rgvarg[0], nullptr, 1, 0};
        return object->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &amount, nullptr, exception,
                              nullptr);
    }
};

// An engine started with the host and relay items and the account script run.
class ClassDispatch : public testing::Test {
protected:
    void SetUp() override {
        host_ = TestHost::Create();
        site_.AddItem(u"host", host_);
        auto* relay = new Relay;
        site_.AddItem(u"relay", relay);
        relay->Release();
        ASSERT_EQ(CreateVBScriptEngine(&engine_), S_OK);
        engine_->QueryInterface(IID_IActiveScriptParse, reinterpret_cast<void**>(&parse_));
        parse_->InitNew();
        engine_->SetScriptSite(&site_);
        engine_->AddNamedItem(u"host", SCRIPTITEM_ISVISIBLE);
        engine_->AddNamedItem(u"relay", SCRIPTITEM_ISVISIBLE);
        engine_->SetScriptState(SCRIPTSTATE_STARTED);
        ASSERT_EQ(Parse(kAccountScript), S_OK);
        account_ = ReadAccount();
        ASSERT_NE(account_, nullptr);
    }
    void TearDown() override {
        if (account_ != nullptr) {
            account_->Release();
        }
        engine_->Close();
        parse_->Release();
        engine_->Release();
        host_->Release();
    }

    HRESULT Parse(const char16_t* text) {
        return parse_->ParseScriptText(text, nullptr, nullptr, nullptr, 0, 0, 0, nullptr, nullptr);
    }

    // The script's variable `account`, read through the globals' dispatch.
    IDispatch* ReadAccount() {
        IDispatch* globals = nullptr;
        if (FAILED(engine_->GetScriptDispatch(nullptr, &globals))) {
            return nullptr;
        }
        VARIANT value;
        VariantInit(&value);
        const HRESULT read = Call(globals, u"account", DISPATCH_PROPERTYGET, {}, &value);
        globals->Release();
        return SUCCEEDED(read) && value.vt == VT_DISPATCH ? value.pdispVal : nullptr;
    }

    // Calls a member by name; `args` first to last; a property set takes the last as its value.
    static HRESULT Call(IDispatch* object, const char16_t* name, WORD flags,
                        std::vector<VARIANT> args, VARIANT* result) {
        std::u16string text(name);
        OLECHAR* names[] = {text.data()};
        DISPID id = DISPID_UNKNOWN;
        if (const HRESULT found = object->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
            FAILED(found)) {
            return found;
        }
        std::vector<VARIANT> reversed(args.rbegin(), args.rend());
        DISPID putId = DISPID_PROPERTYPUT;
        const bool put = (flags & DISPATCH_PROPERTYPUT) != 0;
        DISPPARAMS params{reversed.data(), put ? &putId : nullptr,
                          static_cast<UINT>(reversed.size()), put ? 1u : 0u};
        return object->Invoke(id, IID_NULL, 0, flags, &params, result, nullptr, nullptr);
    }

    static VARIANT Number(LONG number) {
        VARIANT value;
        VariantInit(&value);
        value.vt = VT_I4;
        value.lVal = number;
        return value;
    }

    std::string Balance() {
        VARIANT value;
        VariantInit(&value);
        DISPPARAMS none{nullptr, nullptr, 0, 0};
        EXPECT_EQ(account_->Invoke(DISPID_VALUE, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &value,
                                   nullptr, nullptr),
                  S_OK);
        std::string text = DescribeValue(value);
        VariantClear(&value);
        return text;
    }

    TestHost* host_ = nullptr;
    RecordingSite site_;
    IActiveScript* engine_ = nullptr;
    IActiveScriptParse* parse_ = nullptr;
    IDispatch* account_ = nullptr;
};

TEST_F(ClassDispatch, TheHostCallsThePublicMembers) {
    EXPECT_EQ(Call(account_, u"deposit", DISPATCH_METHOD, {Number(30)}, nullptr), S_OK);
    EXPECT_EQ(Call(account_, u"Deposit", DISPATCH_METHOD, {Number(12)}, nullptr), S_OK);
    EXPECT_EQ(Balance(), "42");
    EXPECT_EQ(Call(account_, u"Owner", DISPATCH_PROPERTYPUT, {Number(7)}, nullptr), S_OK);
    EXPECT_EQ(Parse(u"host.Echo account.Owner & \" \" & account"), S_OK);
    EXPECT_EQ(host_->Output(), std::vector<std::string>{"7 42"});

    OLECHAR hidden[] = u"balance_";
    OLECHAR* names[] = {hidden};
    DISPID id = 0;
    EXPECT_EQ(account_->GetIDsOfNames(IID_NULL, names, 1, 0, &id), DISP_E_UNKNOWNNAME);
    EXPECT_TRUE(site_.Errors().empty());
}

TEST_F(ClassDispatch, AnErrorInAMethodIsReportedAtItsLine) {
    EXPECT_EQ(Call(account_, u"Deposit", DISPATCH_METHOD, {Number(-1)}, nullptr),
              SCRIPT_E_REPORTED);
    ASSERT_EQ(site_.Errors().size(), 1u);
    EXPECT_EQ(DescribeError(site_.Errors().front()),
              "5 line 5: Invalid procedure call or argument");
    EXPECT_EQ(Balance(), "");  // the instance still answers
}

// Another object calling the instance while the script runs: the instance answers, and an
// error in its procedure comes back to the script through that object's call.
TEST_F(ClassDispatch, AnotherObjectCallsTheInstanceWhileTheScriptRuns) {
    EXPECT_EQ(Parse(u"On Error Resume Next\r\n"
                    u"relay.Pass account, 5\r\n"
                    u"host.Echo account & \" \" & Err.Number\r\n"
                    u"relay.Pass account, -1\r\n"
                    u"host.Echo account & \" \" & Err.Number & \" \" & Err.Description"),
              S_OK);
    EXPECT_EQ(host_->Output(),
              (std::vector<std::string>{"5 0", "5 5 Invalid procedure call or argument"}));
    EXPECT_TRUE(site_.Errors().empty());
}

TEST_F(ClassDispatch, TerminateRunsWhenTheHostLetsTheLastReferenceGo) {
    ASSERT_EQ(Parse(u"account.Owner = \"ada\"\r\nSet account = Nothing\r\nhost.Echo \"dropped\""),
              S_OK);
    EXPECT_EQ(host_->Output(), std::vector<std::string>{"dropped"});
    account_->Release();
    account_ = nullptr;
    EXPECT_EQ(host_->Output(), (std::vector<std::string>{"dropped", "closed ada"}));
}

// Script code runs only on the engine's thread: the last release on another thread runs no
// Class_Terminate.
TEST_F(ClassDispatch, ALastReleaseOnAnotherThreadRunsNoTerminate) {
    ASSERT_EQ(Parse(u"account.Owner = \"ada\"\r\nSet account = Nothing"), S_OK);
    std::thread releasing([account = account_] { account->Release(); });
    releasing.join();
    account_ = nullptr;
    EXPECT_TRUE(host_->Output().empty());
    EXPECT_EQ(Parse(u"host.Echo \"runs on\""), S_OK);
    EXPECT_EQ(host_->Output(), std::vector<std::string>{"runs on"});
}

TEST_F(ClassDispatch, AnInstanceOutlivingTheProgramAnswersNothing) {
    ASSERT_EQ(engine_->SetScriptState(SCRIPTSTATE_UNINITIALIZED), S_OK);
    EXPECT_EQ(Call(account_, u"Deposit", DISPATCH_METHOD, {Number(1)}, nullptr), E_UNEXPECTED);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    EXPECT_EQ(account_->Invoke(DISPID_VALUE, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, nullptr,
                               nullptr, nullptr),
              E_UNEXPECTED);
    account_->Release();  // no Class_Terminate: its program is gone
    account_ = nullptr;
    EXPECT_TRUE(host_->Output().empty());
}

}  // namespace
