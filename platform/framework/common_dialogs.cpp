// The common dialogs answered through the responder.
#include "platform/framework/common_dialogs.h"

#include <charconv>
#include <string>

#include "platform/framework/framework_messages.h"
#include "platform/framework/modal_responder.h"
#include "platform/framework/wnd.h"

namespace platform {
namespace {

std::u16string Decimal(unsigned long long value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

std::optional<unsigned long long> ParseDecimal(const std::u16string& text) {
    std::string narrow;
    for (char16_t unit : text) {
        if (unit < u'0' || unit > u'9') {
            return std::nullopt;
        }
        narrow.push_back(static_cast<char>(unit));
    }
    unsigned long long value = 0;
    const auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
    if (narrow.empty() || error != std::errc() || end != narrow.data() + narrow.size()) {
        return std::nullopt;
    }
    return value;
}

// The name part of a path (after the last '/').
std::u16string_view NamePart(std::u16string_view path) {
    const std::size_t slash = path.find_last_of(u'/');
    return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::optional<std::u16string> RunCommonDialog(CommonDialogKind kind, HWND owner,
                                              const std::u16string& title,
                                              const std::u16string& initial, DWORD flags) {
    std::u16string reply = initial;
    ModalPrompt prompt;
    prompt.kind = ModalPrompt::Kind::CommonDialog;
    prompt.window = owner;
    prompt.caption = title;
    prompt.text = initial;
    prompt.type = flags;
    prompt.templateId = kind;
    prompt.reply = &reply;
    const std::optional<int> answer = AskModalResponder(prompt);
    if (!answer || *answer != IDOK) {
        return std::nullopt;
    }
    return reply;
}

FileDialog::FileDialog(bool openFileDialog, std::u16string defaultExtension,
                       std::u16string fileName, DWORD flags, std::u16string filter, Wnd* parent)
    : flags(flags | OFN_EXPLORER),
      fileName(std::move(fileName)),
      defaultExtension(std::move(defaultExtension)),
      filter(std::move(filter)),
      parent(parent),
      open_(openFileDialog) {}

LONG_PTR FileDialog::DoModal() {
    OnInitDone();
    const std::optional<std::u16string> chosen = RunCommonDialog(
        open_ ? kOpenFileDialog : kSaveFileDialog,
        parent != nullptr ? parent->GetSafeHwnd() : nullptr, title, fileName, flags);
    if (!chosen || chosen->empty()) {
        return IDCANCEL;
    }
    fileName = *chosen;
    if (!defaultExtension.empty() && (flags & OFN_ALLOWMULTISELECT) == 0 &&
        NamePart(fileName).find(u'.') == std::u16string_view::npos) {
        fileName += u"." + defaultExtension;
    }
    return IDOK;
}

std::vector<std::u16string> FileDialog::GetPathNames() const {
    std::vector<std::u16string> paths;
    std::size_t start = 0;
    while (start <= fileName.size()) {
        const std::size_t end = fileName.find(u'\n', start);
        const std::u16string path = fileName.substr(start, end - start);
        if (!path.empty()) {
            paths.push_back(path);
        }
        if (end == std::u16string::npos) {
            break;
        }
        start = end + 1;
    }
    return paths;
}

bool BrowseForFolderDialog(HWND owner, const std::u16string& title, std::u16string& path,
                           UINT flags) {
    const std::optional<std::u16string> chosen =
        RunCommonDialog(kBrowseFolderDialog, owner, title, path, flags);
    if (!chosen) {
        return false;
    }
    path = *chosen;
    return true;
}

bool ChooseColorDialog(HWND owner, COLORREF& color) {
    const std::optional<std::u16string> chosen =
        RunCommonDialog(kColorDialog, owner, u"", Decimal(color), 0);
    const std::optional<unsigned long long> value = chosen ? ParseDecimal(*chosen) : std::nullopt;
    if (!value || *value > 0x00FFFFFF) {
        return false;
    }
    color = static_cast<COLORREF>(*value);
    return true;
}

bool ChooseFontDialog(HWND owner, std::u16string& face, int& points) {
    const std::optional<std::u16string> chosen = RunCommonDialog(
        kFontDialog, owner, u"", face + u"," + Decimal(static_cast<unsigned>(points)), 0);
    if (!chosen) {
        return false;
    }
    const std::size_t comma = chosen->rfind(u',');
    const std::optional<unsigned long long> size =
        comma != std::u16string::npos ? ParseDecimal(chosen->substr(comma + 1)) : std::nullopt;
    if (!size || *size == 0 || *size > 1000 || comma == 0) {
        return false;
    }
    face = chosen->substr(0, comma);
    points = static_cast<int>(*size);
    return true;
}

bool PrintSetupDialog(HWND owner, std::u16string& printer) {
    const std::optional<std::u16string> chosen =
        RunCommonDialog(kPrintSetupDialog, owner, u"", printer, 0);
    if (!chosen || chosen->empty()) {
        return false;
    }
    printer = *chosen;
    return true;
}

}  // namespace platform
