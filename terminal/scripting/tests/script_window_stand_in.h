// A window of tabs as a running script sees it, for the tests of the script objects: each
// tab a counted session with its own sink that answers the tab requests the way a window's
// sessions do (moving the script between tabs, reading and closing tabs, cloning and
// connecting new ones), records what it was asked in its log, and runs on the test thread.
// The script thread starts bound to the first tab.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/counted_object.h"
#include "linkdesk/config/session_config_interface.h"
#include "platform/framework/modal_responder.h"
#include "platform/tests/temp_folder.h"
#include "platform/text.h"
#include "platform/window/message_queue.h"
#include "terminal/scripting/script_session.h"
#include "terminal/scripting/script_thread.h"
#include "terminal/scripting/script_thread_sink.h"
#include "terminal/scripting/tests/script_test_pump.h"

// Runs real scripts on a ScriptThread against tabs that only pretend to be sessions. A request
// reaches the sink of the tab the thread is bound to, which hands it to that tab: HandleImmediate
// fills in the reply it is given, HandleBlocking posts one to the tab's channel. Moving the script
// changes three things together: the holdsScript marks, the target's channel and the thread's
// sink. The fixture binds the thread to the first tab before a test starts, and RunScript then
// pumps messages until the tabs' ended counts show that the run is over.
class ScriptWindowStandIn;

inline std::string StandInUtf8(std::u16string_view text) {
    return platform::FromUtf16(text, platform::CP_UTF8);
}

class TabStandIn final : public YUnknown<IScriptSession>, public IScriptRequestHandler {
public:
    TabStandIn(ScriptWindowStandIn& window, std::string caption)
        : caption(std::move(caption)), window_(window) {
        // EXPECT rather than ASSERT, because a constructor cannot make the early return that
        // ASSERT needs.
        EXPECT_TRUE(sink.Create());
    }

    // Both ids yield the same IScriptSession pointer, the one IndexOf compares with, so a tab
    // handed out here is found again by plain pointer comparison.
    platform::HRESULT QueryInterface(platform::REFIID iid, void** object) override {
        if (iid != IID_IScriptSession && iid != platform::IID_IUnknown) {
            *object = nullptr;
            return platform::E_NOINTERFACE;
        }
        *object = static_cast<IScriptSession*>(this);
        AddRef();
        return platform::S_OK;
    }
    // Gives null for a tab without a configuration; otherwise the caller receives a reference of
    // its own to release.
    void GetScriptSessionConfig(ISessionConfig** out) override {
        *out = config.Get();
        if (*out != nullptr) {
            (*out)->AddRef();
        }
    }

    ScriptOutcome HandleImmediate(int code, ScriptRequest* request, ScriptReply& reply) override;
    ScriptOutcome HandleBlocking(int code, ScriptRequest* request) override;
    // RunScript watches the sum of these counts to learn that a run is over.
    void OnScriptEnded() override { ++ended; }
    IScriptThread* GetScriptReplyChannel() override { return channel; }
    platform::HWND GetScriptFrameWindow() override { return frame; }

    ScriptThreadSink sink{*this};
    std::string caption;
    bool connected = true;
    // The script bound to this tab, and where this tab's answers go.
    bool holdsScript = false;
    // Null until the script is first bound to this tab, and kept after the script moves away.
    // HandleBlocking posts through it unchecked, so it has to be set before a blocking request
    // arrives.
    ScriptThread* channel = nullptr;
    YUnknownPointer<ISessionConfig> config;
    platform::HWND frame = nullptr;
    std::vector<std::string> log;
    // Called first with each blocking request's code.
    std::function<void(int)> onBlocking;
    int ended = 0;

private:
    ScriptWindowStandIn& window_;
};

class ScriptWindowStandIn {
public:
    TabStandIn& AddTab(const std::string& caption) {
        tabs.emplace_back(new TabStandIn(*this, caption), true);
        // The reference stays good when the vector grows, since the vector holds pointers and the
        // tab itself does not move.
        return *tabs.back().Get();
    }
    // Zero-based; -1 for null, a closed tab or any other object that is not in the window now.
    int IndexOf(platform::IUnknown* session) const {
        for (std::size_t i = 0; i < tabs.size(); ++i) {
            if (static_cast<platform::IUnknown*>(static_cast<IScriptSession*>(tabs[i].Get())) ==
                session) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    // An unchecked downcast: pass only a pointer known to be a tab, as the switch of tabs does by
    // asking IndexOf first.
    static TabStandIn* TabOf(platform::IUnknown* session) {
        return static_cast<TabStandIn*>(static_cast<IScriptSession*>(session));
    }

    std::vector<YUnknownPointer<TabStandIn>> tabs;
    std::vector<YUnknownPointer<TabStandIn>> closed;
};

inline ScriptOutcome TabStandIn::HandleImmediate(int code, ScriptRequest* request,
                                                 ScriptReply& reply) {
    // Null for a request of another type, so only the cases whose request names a session may read
    // it.
    auto* other = dynamic_cast<TermSessionRequest*>(request);
    switch (code) {
        case kRequestSetCurrentTab: {
            // Has to come before TabOf, and also refuses a tab that was closed earlier.
            if (window_.IndexOf(other->session.Get()) < 0) {
                return ScriptOutcome::Error(MakeScriptError(0xE11D0003, {u""}));
            }
            TabStandIn* target = ScriptWindowStandIn::TabOf(other->session.Get());
            // Tested before holdsScript, which is set on the script's own tab and would turn a
            // harmless move to itself into an error.
            if (target == this) {
                return ScriptOutcome::Done();
            }
            if (target->holdsScript) {
                return ScriptOutcome::Error(MakeScriptError(0xE11D000F));
            }
            // The target gets its mark and channel before the thread's sink changes, so it can
            // already answer when the first request comes to it.
            holdsScript = false;
            target->holdsScript = true;
            target->channel = channel;
            channel->SetSessionSink(&target->sink);
            return ScriptOutcome::Done();
        }
        case kRequestGetScriptTab:
        case kRequestSessionConfig:
            reply.session = static_cast<IScriptSession*>(this);
            return ScriptOutcome::Done();
        case kRequestGetTab: {
            const int index = static_cast<IntegerRequest*>(request)->value;
            // Scripts count tabs from 1: with two tabs, 1 and 2 are accepted and 2 reads tabs[1],
            // while 0 and 3 give the error.
            if (index < 1 || index > static_cast<int>(window_.tabs.size())) {
                return ScriptOutcome::Error(MakeScriptError(0xE11D0010));
            }
            reply.session = static_cast<IScriptSession*>(window_.tabs[index - 1].Get());
            return ScriptOutcome::Done();
        }
        case kRequestTabIndex:
            // Counted from 0, so the second tab answers 1, and a tab no longer in the window
            // answers -1.
            reply.integer = window_.IndexOf(other->session.Get());
            return ScriptOutcome::Done();
        case kRequestGetTabCount:
            reply.integer = static_cast<int>(window_.tabs.size());
            return ScriptOutcome::Done();
        case kRequestGetTabCaption:
            reply.text = platform::ToUtf16(caption, platform::CP_UTF8);
            return ScriptOutcome::Done();
        case kRequestPutTabCaption:
            caption = StandInUtf8(static_cast<SingleStringRequest*>(request)->text);
            return ScriptOutcome::Done();
        case kRequestTabClose: {
            const int index = window_.IndexOf(other->session.Get());
            // The script may not close the tab it is running in.
            if (other->session.Get() == static_cast<IScriptSession*>(this)) {
                return ScriptOutcome::Error(MakeScriptError(0xE11D0013));
            }
            // Closing a tab that is already gone changes nothing and still succeeds.
            if (index >= 0) {
                // Kept until the test ends, so that no tab goes on the script's thread.
                window_.closed.push_back(window_.tabs[index]);
                // Later tabs move down by one: with three tabs, closing index 1 leaves the former
                // third tab at index 1.
                window_.tabs.erase(window_.tabs.begin() + index);
            }
            return ScriptOutcome::Done();
        }
        case kRequestPutSynchronous:
            log.push_back("synchronous " +
                          std::to_string(static_cast<IntegerRequest*>(request)->value));
            return ScriptOutcome::Done();
        case kRequestGetClipboardText:
            log.push_back("clipboard format '" +
                          StandInUtf8(static_cast<SingleStringRequest*>(request)->text) + "'");
            reply.text = u"clipped";
            return ScriptOutcome::Done();
        default:
            log.push_back("request " + std::to_string(code));
            return ScriptOutcome::Done();
    }
}

inline ScriptOutcome TabStandIn::HandleBlocking(int code, ScriptRequest* request) {
    // Runs before the connection is looked at, so a test can clear `connected` here and have this
    // same request fail.
    if (onBlocking) {
        onBlocking(code);
    }
    // A refused request returns its error at once and posts nothing; the others fall through to
    // the single PostReply at the end.
    auto reply = std::make_unique<ScriptReply>();
    switch (code) {
        case kRequestSend:
            if (!connected) {
                return ScriptOutcome::Error(MakeScriptError(0xE11D0003, {u"Screen.Send"}));
            }
            log.push_back("send " + StandInUtf8(static_cast<SingleStringRequest*>(request)->text));
            break;
        case kRequestWaitForString:
        case kRequestWaitForStrings: {
            const auto* wait = static_cast<WaitForStringsRequest*>(request);
            // For the strings "ok" and "no" the entry starts "wait [ok] [no]" and ends with the
            // seconds.
            std::string line = wait->read ? "read" : "wait";
            for (const std::u16string& text : wait->strings) {
                line += " [" + StandInUtf8(text) + "]";
            }
            log.push_back(line + " " + std::to_string(wait->seconds) + "s");
            // Nothing is really waited for: the answer is the number of strings, so two strings
            // give 2.
            reply->integer = static_cast<int>(wait->strings.size());
            reply->text = u"read text";
            break;
        }
        case kRequestTabClone:
        case kRequestConnectInTab:
        case kRequestConfigConnectInTab: {
            if (!connected) {
                return ScriptOutcome::Error(MakeScriptError(0xE11D0012, {u"Tab.CloneTab"}));
            }
            // The new tab has no channel and does not hold the script until a request to switch
            // tabs moves the script there.
            TabStandIn& made = window_.AddTab("new " + std::to_string(code));
            // A request of another type leaves the new tab without a configuration.
            if (auto* connect = dynamic_cast<ConnectRequest*>(request)) {
                made.config = static_cast<ISessionConfig*>(connect->config.Get());
            }
            reply->session = static_cast<IScriptSession*>(&made);
            log.push_back("made " + made.caption);
            break;
        }
        default:
            log.push_back("blocking " + std::to_string(code));
            break;
    }
    channel->PostReply(std::move(reply));
    return ScriptOutcome::Done();
}

// A script thread bound to the first tab of a stand-in window, and ways to run scripts;
// `Base` is the fixture the test builds on besides.
template <class Base = testing::Test>
class ScriptWindowTestOn : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        first_ = &window_.AddTab("first");
        second_ = &window_.AddTab("second");
        // Installed before the first ASSERT, because TearDown runs even after a failed SetUp and
        // puts previous_ back. The lock is needed as boxes come from the script thread while the
        // test thread reads the list.
        previous_ = platform::SetModalResponder(
            [this](const platform::ModalPrompt& prompt) -> std::optional<int> {
                std::lock_guard<std::mutex> lock(boxMutex_);
                boxes_.push_back(StandInUtf8(prompt.text));
                return 1;
            });
        ASSERT_TRUE(thread_.Init());
        thread_.SetSessionSink(&first_->sink);
        first_->holdsScript = true;
        first_->channel = &thread_;
    }
    void TearDown() override {
        // The thread stops first, so that no box can reach the responder, which uses this fixture,
        // once it is being taken down.
        thread_.Stop();
        platform::SetModalResponder(previous_);
        Base::TearDown();
    }
    // The message boxes the script thread showed.
    std::vector<std::string> TakeBoxes() {
        std::lock_guard<std::mutex> lock(boxMutex_);
        // Empties the list, so the next call returns only boxes shown since this one.
        return std::exchange(boxes_, {});
    }

    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = temp_.Path() + "/" + name;
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the script thread opens it.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Runs the script text and the test thread's messages until the run has ended.
    void RunScript(const std::string& name, const std::string& text) {
        const auto endedRuns = [this] {
            int ended = 0;
            // Closed tabs count too; otherwise closing a tab that had seen a run end would lower
            // the sum and hide the end of this run.
            for (const auto* list : {&window_.tabs, &window_.closed}) {
                for (const auto& tab : *list) {
                    ended += tab->ended;
                }
            }
            return ended;
        };
        const int before = endedRuns();
        // Only a lower-case ".js" ending selects JScript; any other name runs as VBScript.
        const char16_t* language = name.ends_with(".js") ? u"JScript" : u"VBScript";
        ASSERT_TRUE(thread_.Run(language, platform::ToUtf16(Write(name, text), platform::CP_UTF8)));
        // Pumping, not just waiting, because the tabs answer the script on this thread.
        ASSERT_TRUE(PumpUntil([&] { return endedRuns() > before; }));
    }
    static bool PumpUntil(const std::function<bool()>& done) {
        return PumpScriptTestMessagesUntil(done);
    }

    // Declared before thread_, so it is destroyed after it and the tabs outlive the thread bound
    // to them.
    ScriptWindowStandIn window_;
    TabStandIn* first_ = nullptr;
    TabStandIn* second_ = nullptr;
    ScriptThread thread_{nullptr};

private:
    TempFolder temp_;
    platform::ModalResponder previous_;
    std::mutex boxMutex_;
    std::vector<std::string> boxes_;
};

using ScriptWindowTest = ScriptWindowTestOn<>;
