// The installed user prompts, and the ones that ask no user.
#include "linkdesk/config/user_prompts.h"

#include <atomic>

#include "foundation/report.h"
#include "platform/framework/framework_messages.h"
#include "platform/framework/message_box.h"

namespace {

// One process-wide pointer decides who answers the model's questions. SetUserPrompts swaps it, and
// GetUserPrompts follows it or, when it is null, falls back to a built-in object that answers
// without a user. Callers therefore get a usable reference either way.
std::atomic<IUserPrompts*> installedUserPrompts{nullptr};

// Nobody to ask: messages go to the report router, questions get their cautious answer.
class UnattendedPrompts final : public IUserPrompts {
public:
    int ShowMessage(const IReportMessageParams& report, platform::UINT style) override {
        YReportMessageParams routed;
        routed.Assign(&report);
        ReportMessage(0, routed);
        // The low four bits of the style hold the button set: MB_YESNO | MB_ICONWARNING is 0x34,
        // which leaves 4, MB_YESNO.
        const platform::UINT buttons = style & 0xF;
        if (buttons == platform::MB_OK) {
            return platform::IDOK;
        }
        // A Yes/No box has no Cancel button, so it needs its own refusal.
        return buttons == platform::MB_YESNO ? platform::IDNO : platform::IDCANCEL;
    }
    int ShowOptionalMessage(const YUnicodeString&, const YUnicodeString&, YProfile<int>&,
                            const YUnicodeString&, platform::UINT) override {
        return platform::IDCANCEL;
    }
    DownloadOfferChoice OfferProtocolDownload(const ProtocolDownloadOffer&) override {
        return DownloadOfferChoice::Continue;
    }
};

}  // namespace

IUserPrompts* SetUserPrompts(IUserPrompts* prompts) {
    // The exchange is a single step, so the returned pointer is exactly the one replaced and can
    // be put back later.
    return installedUserPrompts.exchange(prompts);
}

IUserPrompts& GetUserPrompts() {
    static UnattendedPrompts unattended;
    IUserPrompts* installed = installedUserPrompts.load();
    return installed != nullptr ? *installed : unattended;
}
