// The library's dialogs as the configuration model's user prompts (user_prompts.h),
// installed when the library is loaded: message boxes, the optional message box and the
// download offer's dialog.
#include "linkdesk/config/user_prompts.h"
#include "linkdesk/connect/offer_download_dialog.h"
#include "linkdesk/connect/optional_message_box.h"
#include "platform/framework/message_box.h"
#include "platform/framework/resource_images.h"

namespace {

class DialogPrompts final : public IUserPrompts {
public:
    int ShowMessage(const IReportMessageParams& report, platform::UINT style) override {
        return platform::AfxMessageBox(report.GetText(), style);
    }
    int ShowOptionalMessage(const YUnicodeString& message, const YUnicodeString& checkBoxText,
                            YProfile<int>& option, const YUnicodeString& buttonText,
                            platform::UINT icon) override {
        // A prompt without an MB_ICON... flag shows the information icon.
        const char16_t* iconName = platform::MessageBoxIconName(icon);
        OptionalMessageBox box(message, checkBoxText, option, buttonText, true,
                               iconName != nullptr ? iconName : platform::IDI_INFORMATION, 0);
        return box.DoModal() == 1 ? platform::IDOK : platform::IDCANCEL;
    }
    DownloadOfferChoice OfferProtocolDownload(const ProtocolDownloadOffer& offer) override {
        return ShowOfferDownloadDialog(offer);
    }
};

IUserPrompts* InstallDialogPrompts() {
    static DialogPrompts prompts;
    SetUserPrompts(&prompts);
    return &prompts;
}

[[maybe_unused]] IUserPrompts* const dialogPrompts = InstallDialogPrompts();

}  // namespace
