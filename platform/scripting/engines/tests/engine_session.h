// An engine driven step by step for tests: made through the engine table, given a
// recording site with the test host as the named items "host" (dropped when the engine is
// uninitialised) and "ondrel" (kept), and its texts parsed one at a time.
#pragma once

#include <gtest/gtest.h>

#include "platform/scripting/engines/tests/languages.h"
#include "platform/scripting/testing/test_host.h"

namespace engines_test {

class EngineSession {
public:
    explicit EngineSession(const Language& language)
        : host_(scripting_testing::TestHost::Create()) {
        EXPECT_EQ(CreateEngine(language, &engine_), platform::S_OK);
        EXPECT_EQ(engine_->QueryInterface(platform::IID_IActiveScriptParse,
                                          reinterpret_cast<void**>(&parse_)),
                  platform::S_OK);
        site_.AddItem(u"host", host_);
        site_.AddItem(u"ondrel", host_);
    }
    ~EngineSession() {
        engine_->Close();
        parse_->Release();
        engine_->Release();
        host_->Release();
    }
    EngineSession(const EngineSession&) = delete;
    EngineSession& operator=(const EngineSession&) = delete;

    // InitNew, the site, the two items; started unless asked not to.
    void Prepare(bool start = true) {
        EXPECT_EQ(parse_->InitNew(), platform::S_OK);
        EXPECT_EQ(engine_->SetScriptSite(&site_), platform::S_OK);
        EXPECT_EQ(engine_->AddNamedItem(u"host", platform::SCRIPTITEM_ISVISIBLE), platform::S_OK);
        EXPECT_EQ(engine_->AddNamedItem(u"ondrel", platform::SCRIPTITEM_ISVISIBLE |
                                                       platform::SCRIPTITEM_ISPERSISTENT),
                  platform::S_OK);
        if (start) {
            EXPECT_EQ(engine_->SetScriptState(platform::SCRIPTSTATE_STARTED), platform::S_OK);
        }
    }

    platform::HRESULT Parse(const std::u16string& text, platform::DWORD_PTR cookie = 0,
                            platform::ULONG startingLine = 0) {
        return parse_->ParseScriptText(text.c_str(), nullptr, nullptr, nullptr, cookie,
                                       startingLine, platform::SCRIPTTEXT_ISVISIBLE, nullptr,
                                       nullptr);
    }

    // The host's reference count, without the test's own change.
    platform::ULONG HostReferences() {
        host_->AddRef();
        return host_->Release();
    }

    platform::IActiveScript* Engine() { return engine_; }
    scripting_testing::TestHost* Host() { return host_; }
    scripting_testing::RecordingSite& Site() { return site_; }

private:
    scripting_testing::TestHost* host_;
    scripting_testing::RecordingSite site_;
    platform::IActiveScript* engine_ = nullptr;
    platform::IActiveScriptParse* parse_ = nullptr;
};

}  // namespace engines_test
