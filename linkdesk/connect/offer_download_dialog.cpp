// The download offer's dialog.
#include "linkdesk/connect/offer_download_dialog.h"

#include <initializer_list>
#include <string>

#include "linkdesk/linkdesk_resources.h"
#include "platform/framework/dialog.h"
#include "platform/framework/framework_messages.h"
#include "platform/framework/message_map.h"
#include "platform/framework/shell_execute.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"

namespace {

// The text with each "%s" replaced by the next value.
std::u16string FillOfferFields(std::u16string text, std::initializer_list<std::u16string> values) {
    // The search resumes behind the value just inserted, so a "%s" inside a value is never taken
    // for a field. With "%s and %s" and the values "A%s" and "B" the result is "A%s and B".
    std::size_t position = 0;
    for (const std::u16string& value : values) {
        position = text.find(u"%s", position);
        if (position == std::u16string::npos) {
            // Values left over once the fields run out are dropped; fields left over once the
            // values run out stay in the text as "%s".
            break;
        }
        text.replace(position, 2, value);
        position += value.size();
    }
    return text;
}

// Ends with IDOK for Continue alone. Exit and Download both end with IDCANCEL, so the caller needs
// downloadChosen to tell them apart.
class OfferDownloadDialog : public platform::Dialog {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    OfferDownloadDialog(std::u16string caption, std::u16string rowProduct,
                        std::u16string upgradeProduct, std::u16string sessionKind)
        : Dialog(IDD_OFFER_DOWNLOAD),
          caption_(std::move(caption)),
          rowProduct_(std::move(rowProduct)),
          upgradeProduct_(std::move(upgradeProduct)),
          sessionKind_(std::move(sessionKind)) {}

    bool downloadChosen = false;

    bool OnInitDialog() override {
        SetWindowText(caption_);
        // The values fill the fields strictly from left to right, so their number and order must
        // follow the template's text; the upgrade product is passed twice here for two separate
        // fields.
        Fill(IDC_OFFER_INTEGRATION, {rowProduct_, upgradeProduct_, upgradeProduct_});
        Fill(IDC_OFFER_WARNING, {upgradeProduct_, sessionKind_});
        Fill(IDC_OFFER_DOWNLOAD, {upgradeProduct_});
        return Dialog::OnInitDialog();
    }

private:
    // Uses the control's own text as the pattern and writes the result over it, so it is meant to
    // run once for each control. The buffer takes at most 511 characters and the closing null.
    void Fill(platform::UINT id, std::initializer_list<std::u16string> values) {
        const platform::HWND item = GetDlgItem(id);
        char16_t text[512] = {};
        platform::GetWindowTextW(item, text, 512);
        platform::SetWindowTextW(item, FillOfferFields(text, values).c_str());
    }
    void OnContinue() { EndDialog(platform::IDOK); }
    void OnExit() { EndDialog(platform::IDCANCEL); }
    void OnDownload() {
        downloadChosen = true;
        EndDialog(platform::IDCANCEL);
    }

    std::u16string caption_;
    std::u16string rowProduct_;
    std::u16string upgradeProduct_;
    std::u16string sessionKind_;
};

const platform::MessageMap* OfferDownloadDialog::ThisMessageMap() {
    static const platform::MessageMapEntry entries[] = {
        platform::MapCommand<&OfferDownloadDialog::OnContinue>(IDC_OFFER_CONTINUE),
        platform::MapCommand<&OfferDownloadDialog::OnExit>(IDC_OFFER_EXIT),
        platform::MapCommand<&OfferDownloadDialog::OnDownload>(IDC_OFFER_DOWNLOAD),
    };
    static const platform::MessageMap map = platform::MessageMap::Of<platform::Dialog>(entries);
    return &map;
}

}  // namespace

DownloadOfferChoice ShowOfferDownloadDialog(const ProtocolDownloadOffer& offer) {
    OfferDownloadDialog dialog(ToU16String(offer.caption), ToU16String(offer.rowProduct),
                               ToU16String(offer.upgradeProduct), ToU16String(offer.sessionKind));
    if (dialog.DoModal() == platform::IDOK) {
        return DownloadOfferChoice::Continue;
    }
    // Reached for every ending except Continue. Closing the dialog leaves downloadChosen false, so
    // nothing is opened.
    if (dialog.downloadChosen) {
        platform::ShellExecuteW(nullptr, u"open", offer.downloadUrl, nullptr, nullptr,
                                platform::SW_SHOW);
    }
    return DownloadOfferChoice::Exit;
}
