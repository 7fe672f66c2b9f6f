// The download offer for a sibling's plug-in of another version (see
// protocol_download_offer.h).
#include "linkdesk/config/protocol_download_offer.h"

#include <cstdint>
#include <cstdio>
#include <initializer_list>

#include "foundation/file.h"
#include "foundation/folders.h"
#include "linkdesk/config/protocol_products.h"
#include "linkdesk/config/protocol_table.h"
#include "linkdesk/linkdesk_resources.h"
#include "platform/framework/dialog.h"
#include "platform/framework/message_map.h"
#include "platform/framework/shell_execute.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"

namespace {

constexpr char16_t kDownloadPage[] = u"https://www.yorlith.com/go.php";

std::uint64_t OfferFileTimeValue(const platform::FILETIME& time) {
    return (std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
}

// The text with each "%s" replaced by the next value.
std::u16string FillOfferFields(std::u16string text, std::initializer_list<std::u16string> values) {
    std::size_t position = 0;
    for (const std::u16string& value : values) {
        position = text.find(u"%s", position);
        if (position == std::u16string::npos) {
            break;
        }
        text.replace(position, 2, value);
        position += value.size();
    }
    return text;
}

std::u16string OfferText(const YUnicodeString& text) {
    return std::u16string(text, static_cast<std::size_t>(text.GetLength()));
}

// Keeps letters, digits and "-._~"; escapes every other UTF-16 unit's bytes as %XX.
std::u16string EscapeQueryValue(const YUnicodeString& value) {
    std::u16string escaped;
    const YString utf8(value, -1, platform::CP_UTF8);
    for (const char c : std::string_view(utf8, static_cast<std::size_t>(utf8.GetLength()))) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
            byte == '~') {
            escaped.push_back(byte);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", byte);
            escaped.append(hex, hex + 3);
        }
    }
    return escaped;
}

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
        Fill(IDC_OFFER_INTEGRATION, {rowProduct_, upgradeProduct_, upgradeProduct_});
        Fill(IDC_OFFER_WARNING, {upgradeProduct_, sessionKind_});
        Fill(IDC_OFFER_DOWNLOAD, {upgradeProduct_});
        return Dialog::OnInitDialog();
    }

private:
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

DownloadOfferChoice OfferProtocolDownload(const ConnectProtocolTableElement& element,
                                          const platform::GUID& tableGuid,
                                          const platform::GUID& libraryGuid,
                                          const YUnicodeString& appName) {
    const YFileStatus library(element.libraryPath);
    const YFileStatus program(GetModuleFileNamePath());
    if (!library.Exists() || !program.Exists()) {
        return DownloadOfferChoice::GivenUp;
    }
    const YUnicodeString rowProduct = GetProductName(static_cast<int>(element.productId));
    const bool libraryNewer = OfferFileTimeValue(library.GetLastWriteTime()) >
                              OfferFileTimeValue(program.GetLastWriteTime());
    const YUnicodeString upgradeProduct = libraryNewer ? appName : rowProduct;
    const platform::GUID& guid = libraryNewer ? libraryGuid : tableGuid;
    const char16_t* sessionKind =
        element.productId == kProductFerrowin ? u"file transfer" : u"terminal emulation";

    OfferDownloadDialog dialog(OfferText(appName), OfferText(rowProduct), OfferText(upgradeProduct),
                               sessionKind);
    if (dialog.DoModal() == platform::IDOK) {
        return DownloadOfferChoice::Continue;
    }
    if (dialog.downloadChosen) {
        platform::ShellExecuteW(nullptr, u"open",
                                MakeProtocolDownloadUrl(upgradeProduct, guid).c_str(), nullptr,
                                nullptr, platform::SW_SHOW);
    }
    return DownloadOfferChoice::Exit;
}

std::u16string MakeProtocolDownloadUrl(const YUnicodeString& product, const platform::GUID& guid) {
    char digits[40];
    std::snprintf(digits, sizeof digits, "%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                  static_cast<unsigned>(guid.Data1), guid.Data2, guid.Data3, guid.Data4[0],
                  guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5],
                  guid.Data4[6], guid.Data4[7]);
    std::u16string url = kDownloadPage;
    url += u"?pid=" + EscapeQueryValue(product) + u"&guid=";
    url.append(digits, digits + 36);
    return url;
}
