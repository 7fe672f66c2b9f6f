// The life of an engine, alike in both languages: text given before the start, reuse
// after uninitialising with the persistent items only, the places errors are reported at,
// the script dispatch, and closing.
#include <gtest/gtest.h>

#include "platform/scripting/engines/tests/engine_session.h"

namespace {

using namespace engines_test;
using namespace platform;

// Runs each case below against a real engine, once per language, checking what the host and the
// site recorded. A case makes an EngineSession, calls Prepare to give it the site and the items,
// then parses texts and reads the host's output, the site's errors and the host's reference count.
// Prepare must come before the first Parse, and its `false` leaves the engine unstarted. The
// scripts come from the Language parameter, so the expected outputs, codes and lines have to hold
// in both languages.
class EngineLifecycle : public testing::TestWithParam<const Language*> {
protected:
    const Language& language() const { return *GetParam(); }
    std::u16string Echo(const std::u16string& expression) const {
        return language().echo(expression);
    }
};

TEST_P(EngineLifecycle, TextGivenBeforeTheStartRunsAtTheStart) {
    EngineSession session(language());
    session.Prepare(false);
    // The text is accepted and kept: S_OK here says that it compiled, and the empty output below
    // that it has not run.
    EXPECT_EQ(session.Parse(Echo(u"\"early\"")), S_OK);
    EXPECT_TRUE(session.Host()->Output().empty());
    EXPECT_EQ(session.Engine()->SetScriptState(SCRIPTSTATE_STARTED), S_OK);
    EXPECT_EQ(session.Host()->Output(), std::vector<std::string>{"early"});
    SCRIPTSTATE state = SCRIPTSTATE_CLOSED;
    EXPECT_EQ(session.Engine()->GetScriptState(&state), S_OK);
    EXPECT_EQ(state, SCRIPTSTATE_STARTED);
    // Enter and leave notifications to the site must balance, here and after the failing scripts
    // further down.
    EXPECT_EQ(session.Site().Entered(), session.Site().Left());
}

TEST_P(EngineLifecycle, UninitialisingKeepsOnlyThePersistentItems) {
    EngineSession session(language());
    session.Prepare();
    ASSERT_EQ(session.Parse(u"kept = 1"), S_OK);
    ASSERT_EQ(session.Engine()->SetScriptState(SCRIPTSTATE_UNINITIALIZED), S_OK);
    EXPECT_EQ(session.Parse(Echo(u"1")), E_UNEXPECTED);  // no site until it is given again
    EXPECT_EQ(session.HostReferences(), 3u);             // the test's and the site's two

    // The same engine runs again with a new site and the persistent item only; the
    // variables of the first run are gone.
    scripting_testing::TestHost* second = scripting_testing::TestHost::Create();
    scripting_testing::RecordingSite site;
    // This site still offers "host", so the failure expected below can come only from the engine
    // having dropped the name.
    site.AddItem(u"ondrel", second);
    site.AddItem(u"host", second);
    ASSERT_EQ(session.Engine()->SetScriptSite(&site), S_OK);
    ASSERT_EQ(session.Engine()->SetScriptState(SCRIPTSTATE_STARTED), S_OK);
    // The check echoes through "ondrel" because that is the one item left after the reset.
    EXPECT_EQ(session.Parse(language().echoKeptIsUnset), S_OK);
    EXPECT_EQ(session.Parse(Echo(u"\"host is no item now\"")), SCRIPT_E_REPORTED);
    EXPECT_EQ(second->Output(), std::vector<std::string>{"True"});
    EXPECT_EQ(site.Errors().size(), 1u);
    // The local site is destroyed before the session, whose destructor would close the engine too
    // late, so the engine is closed while its site still exists.
    session.Engine()->Close();
    second->Release();
}

TEST_P(EngineLifecycle, ErrorsCarryTheTextsPlace) {
    EngineSession session(language());
    session.Prepare();
    const std::u16string text =
        Echo(u"1") + u"\r\n" + u"x = host.Fail(-2147221000, \"failed here\")";
    // Line numbers start from the given 10: the failing call is on the text's second line, so it
    // is reported at 10 + 2 - 1 = 11. The cookie 77 comes back as the error's context.
    EXPECT_EQ(session.Parse(text, 77, 10), SCRIPT_E_REPORTED);
    ASSERT_EQ(session.Site().Errors().size(), 1u);
    const scripting_testing::ReportedError& error = session.Site().Errors().front();
    // -2147221000 is 0x800401F8 read as a signed 32-bit number, so the script's number must arrive
    // with its bits unchanged.
    EXPECT_EQ(static_cast<ULONG>(error.scode), 0x800401F8u);
    EXPECT_EQ(error.description, u"failed here");
    EXPECT_EQ(error.source, u"TestHost");
    EXPECT_EQ(error.context, 77u);
    EXPECT_EQ(error.line, 11u);
    EXPECT_EQ(error.lineText, u"x = host.Fail(-2147221000, \"failed here\")");
    EXPECT_EQ(session.Host()->Output(), std::vector<std::string>{"1"});

    // A syntax error runs nothing of its text.
    EXPECT_EQ(session.Parse(Echo(u"2") + u"\r\n(((", 5, 0), OLESCRIPT_E_SYNTAX);
    ASSERT_EQ(session.Site().Errors().size(), 2u);
    EXPECT_EQ(session.Site().Errors().back().line, 1u);
    EXPECT_EQ(session.Site().Errors().back().context, 5u);
    EXPECT_EQ(session.Host()->Output(), std::vector<std::string>{"1"});
    EXPECT_EQ(session.Site().Entered(), session.Site().Left());
}

TEST_P(EngineLifecycle, ScriptDispatchFindsGlobalsWithoutRegardToCase) {
    EngineSession session(language());
    session.Prepare();
    ASSERT_EQ(session.Parse(language().mainEchoing + u"\r\nanswer = 42"), S_OK);
    IDispatch* global = nullptr;
    ASSERT_EQ(session.Engine()->GetScriptDispatch(nullptr, &global), S_OK);

    // GetIDsOfNames takes pointers to writable characters, hence a local array instead of a
    // literal.
    OLECHAR mainName[] = u"MAIN";
    OLECHAR* names[] = {mainName};
    DISPID id = 0;
    ASSERT_EQ(global->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), S_OK);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    EXPECT_EQ(global->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
              S_OK);
    EXPECT_EQ(session.Host()->Output(), std::vector<std::string>{"main"});

    OLECHAR answerName[] = u"Answer";
    // The same one-element array serves the later lookups; only the name it points at changes.
    names[0] = answerName;
    ASSERT_EQ(global->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), S_OK);
    VARIANT value;
    VariantInit(&value);
    EXPECT_EQ(
        global->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &value, nullptr, nullptr),
        S_OK);
    EXPECT_EQ(scripting_testing::DescribeValue(value), "42");
    VariantClear(&value);

    OLECHAR missingName[] = u"missing";
    names[0] = missingName;
    EXPECT_EQ(global->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id),
              DISP_E_UNKNOWNNAME);

    // Once the engine drops its scripts, the dispatch answers nothing more.
    ASSERT_EQ(session.Engine()->SetScriptState(SCRIPTSTATE_UNINITIALIZED), S_OK);
    // A fixed id is used because `id` was last passed to a lookup that failed.
    EXPECT_EQ(global->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
              E_UNEXPECTED);
    // The dispatch outlives the scripts it reached, and its reference is still the caller's to
    // give back.
    global->Release();
}

TEST_P(EngineLifecycle, ClosingGivesTheHostObjectsBackAndEndsTheEngine) {
    EngineSession session(language());
    session.Prepare();
    ASSERT_EQ(session.Parse(language().keepChild), S_OK);
    ASSERT_EQ(session.Parse(Echo(u"host.Child.Name")), S_OK);
    EXPECT_GT(session.HostReferences(), 3u);  // the engine holds the items' objects
    EXPECT_EQ(session.Engine()->Close(), S_OK);
    // Back to the test's own reference and the two of the site's items: neither the items nor the
    // child kept in a global may still hold the host.
    EXPECT_EQ(session.HostReferences(), 3u);
    EXPECT_EQ(session.Parse(Echo(u"1")), E_UNEXPECTED);
    EXPECT_EQ(session.Engine()->SetScriptState(SCRIPTSTATE_STARTED), E_UNEXPECTED);
    EXPECT_EQ(session.Engine()->AddNamedItem(u"more", 0), E_UNEXPECTED);
    // Closing twice has to succeed, as the session's destructor closes the engine once more.
    EXPECT_EQ(session.Engine()->Close(), S_OK);
    EXPECT_EQ(session.Site().States().back(), SCRIPTSTATE_CLOSED);
}

TEST_P(EngineLifecycle, NamedItemsAreNamedOnce) {
    EngineSession session(language());
    session.Prepare(false);
    // Prepare has already added "host", so a name differing only in case counts as taken.
    EXPECT_EQ(session.Engine()->AddNamedItem(u"HOST", 0), E_INVALIDARG);
    EXPECT_EQ(session.Engine()->AddNamedItem(u"", 0), E_INVALIDARG);
    EXPECT_EQ(session.Engine()->AddNamedItem(u"another", SCRIPTITEM_ISVISIBLE), S_OK);
}

INSTANTIATE_TEST_SUITE_P(Languages, EngineLifecycle, testing::Values(&kVBScript, &kJavaScript),
                         [](const testing::TestParamInfo<const Language*>& info) {
                             // The name becomes the last part of the test's name, where googletest
                             // allows only letters, digits and underscores; a progId with a dot
                             // would not do.
                             return std::string(info.param->progId);
                         });

}  // namespace
