// User prompts for the tests of the configuration model: installed for the life of the
// object, they record each question as one line ("message <text>", "optional <text>",
// "offer <row product> <upgrade product>") and answer with the next scripted answer
// (optional boxes may tick or clear their check box first); without one left, messages answer OK,
// optional boxes Cancel and offers Continue.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "linkdesk/config/user_prompts.h"
#include "platform/framework/framework_messages.h"
#include "platform/text.h"

class RecordingUserPrompts : public IUserPrompts {
public:
    RecordingUserPrompts() { previous_ = SetUserPrompts(this); }
    ~RecordingUserPrompts() { SetUserPrompts(previous_); }
    RecordingUserPrompts(const RecordingUserPrompts&) = delete;
    RecordingUserPrompts& operator=(const RecordingUserPrompts&) = delete;

    int ShowMessage(const IReportMessageParams& report, platform::UINT) override {
        lines.push_back("message " + Text(report.GetText()));
        return Next(platform::IDOK);
    }
    int ShowOptionalMessage(const YUnicodeString& message, const YUnicodeString&,
                            YProfile<int>& option, const YUnicodeString&, platform::UINT) override {
        lines.push_back("optional " + Text(message));
        if (tickOptional) {
            option.SetValue(1);
        }
        if (untickOptional) {
            option.SetValue(0);
        }
        return Next(platform::IDCANCEL);
    }
    DownloadOfferChoice OfferProtocolDownload(const ProtocolDownloadOffer& offer) override {
        lines.push_back("offer " + Text(offer.rowProduct) + " " + Text(offer.upgradeProduct));
        offers.push_back(offer);
        return offerChoice;
    }

    std::deque<int> answers;
    bool tickOptional = false;
    bool untickOptional = false;
    DownloadOfferChoice offerChoice = DownloadOfferChoice::Continue;
    std::vector<std::string> lines;
    std::vector<ProtocolDownloadOffer> offers;

private:
    static std::string Text(const char16_t* text) {
        return platform::FromUtf16(text, platform::CP_UTF8);
    }
    int Next(int fallback) {
        if (answers.empty()) {
            return fallback;
        }
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }

    IUserPrompts* previous_ = nullptr;
};
