// The common dialogs: the responder first, then the installed dialogs.
#include "platform/framework/common_dialogs.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

#include "platform/errors.h"
#include "platform/framework/framework_messages.h"
#include "platform/framework/modal_responder.h"
#include "platform/framework/standard_dialogs.h"

namespace platform {
namespace {

// Runs the common dialogs, putting each modal one to the responder first and turning to the
// installed dialogs only when it gives no answer. The current values go out as text; for the
// colour, font and print records, an IDOK reply is parsed by the matching Take function, which
// writes to the caller's record only after every line has passed its checks. The file and folder
// dialogs take the reply as the path itself. The find dialog goes straight to the installed
// dialogs.
enum class Answer { LeftToUser, Ok, Cancelled };

// Asks the responder about a common dialog showing `values`; `reply` holds its choice
// when it answered IDOK.
Answer AskCommonDialog(CommonDialogKind kind, HWND owner, const std::u16string& title,
                       const std::u16string& values, DWORD flags, std::u16string& reply) {
    // The reply starts as the current values, so a responder that answers IDOK without changing it
    // hands those same values back.
    reply = values;
    ModalPrompt prompt;
    prompt.kind = ModalPrompt::Kind::CommonDialog;
    prompt.window = owner;
    prompt.caption = title;
    prompt.text = values;
    prompt.type = flags;
    prompt.templateId = kind;
    prompt.reply = &reply;
    const std::optional<int> answer = AskModalResponder(prompt);
    if (!answer) {
        return Answer::LeftToUser;
    }
    // Any answer other than IDOK counts as a cancel.
    return *answer == IDOK ? Answer::Ok : Answer::Cancelled;
}

std::u16string Decimal(long long value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

std::optional<long long> ParseDecimal(const std::u16string& text) {
    std::string narrow;
    for (char16_t unit : text) {
        // A minus is accepted only as the first unit: "-5" passes, "5-" does not. What passes is
        // plain ASCII, so the narrowing cast loses nothing.
        if ((unit < u'0' || unit > u'9') && !(unit == u'-' && narrow.empty())) {
            return std::nullopt;
        }
        narrow.push_back(static_cast<char>(unit));
    }
    long long value = 0;
    const auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
    // A lone "-" and a number beyond long long pass the loop above and are turned down here by the
    // from_chars error.
    if (narrow.empty() || error != std::errc() || end != narrow.data() + narrow.size()) {
        return std::nullopt;
    }
    return value;
}

// The number of a line, when it is one within [low, high].
std::optional<long long> NumberIn(const std::u16string& line, long long low, long long high) {
    const std::optional<long long> value = ParseDecimal(line);
    if (!value || *value < low || *value > high) {
        return std::nullopt;
    }
    return value;
}

// Splits at newlines. A trailing newline adds no empty line, but a doubled one does: "a\n\nb\n"
// gives "a", "" and "b". Empty text gives no lines at all.
std::vector<std::u16string> Lines(const std::u16string& text) {
    std::vector<std::u16string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find(u'\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The name part of a path (after the last '/').
std::u16string_view NamePart(std::u16string_view path) {
    const std::size_t slash = path.find_last_of(u'/');
    return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

constexpr int kCustomColors = 16;
constexpr long long kMaxColor = 0x00FFFFFF;

std::u16string ColorValues(const CHOOSECOLORW& record) {
    // Without CC_RGBINIT the caller has not set a start colour, so 0 goes out instead of whatever
    // rgbResult holds.
    std::u16string values = Decimal((record.Flags & CC_RGBINIT) != 0 ? record.rgbResult : 0);
    for (int i = 0; record.lpCustColors != nullptr && i < kCustomColors; ++i) {
        values += u"\n" + Decimal(record.lpCustColors[i]);
    }
    return values;
}

// Takes a colour reply into the record; false when a field is no colour.
bool TakeColorReply(const std::u16string& reply, CHOOSECOLORW& record) {
    const std::vector<std::u16string> lines = Lines(reply);
    if (lines.empty() || lines.size() > 1 + kCustomColors) {
        return false;
    }
    // All lines are parsed into this array first, so a bad one leaves the record as it was.
    COLORREF colors[1 + kCustomColors] = {};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::optional<long long> value = NumberIn(lines[i], 0, kMaxColor);
        if (!value) {
            return false;
        }
        colors[i] = static_cast<COLORREF>(*value);
    }
    record.rgbResult = colors[0];
    // Only the custom colours the reply lists are replaced: three lines set rgbResult and custom
    // entries 0 and 1. With a null lpCustColors the extra lines are still checked, then ignored.
    for (std::size_t i = 1; i < lines.size() && record.lpCustColors != nullptr; ++i) {
        record.lpCustColors[i - 1] = colors[i];
    }
    return true;
}

constexpr long long kMaxPointTenths = 16380;

std::u16string FontValues(const CHOOSEFONTW& record) {
    const LOGFONTW* font =
        (record.Flags & CF_INITTOLOGFONTSTRUCT) != 0 ? record.lpLogFont : nullptr;
    // With no start font the values are empty, so a responder has to write at least a face for
    // TakeFontReply to accept the reply.
    if (font == nullptr) {
        return u"";
    }
    // The search is bounded by the array, so a face name that fills it without a terminator is
    // still read correctly.
    const std::u16string face(font->lfFaceName,
                              std::find(font->lfFaceName, font->lfFaceName + LF_FACESIZE, u'\0'));
    const LONG height = font->lfHeight < 0 ? -font->lfHeight : font->lfHeight;
    // Pixels at 96 dots per inch become tenths of a point, 720 to the inch, and adding 48 rounds
    // to the nearest: a height of -16 gives (11520 + 48) / 96 = 120, which is 12 points.
    return face + u"\n" + Decimal((height * 720 + 48) / 96) + u"\n" + Decimal(font->lfWeight) +
           u"\n" + Decimal(font->lfItalic != 0 ? 1 : 0);
}

bool TakeFontReply(const std::u16string& reply, CHOOSEFONTW& record) {
    const std::vector<std::u16string> lines = Lines(reply);
    // The face is the one field that cannot be left out, and it must be shorter than LF_FACESIZE
    // to leave room for its terminating zero.
    if (lines.empty() || lines.size() > 4 || lines[0].empty() ||
        lines[0].size() >= static_cast<std::size_t>(LF_FACESIZE) || record.lpLogFont == nullptr) {
        return false;
    }
    LOGFONTW font = *record.lpLogFont;
    INT tenths = record.iPointSize;
    if (lines.size() > 1) {
        const std::optional<long long> size = NumberIn(lines[1], 1, kMaxPointTenths);
        if (!size) {
            return false;
        }
        tenths = static_cast<INT>(*size);
    }
    if (lines.size() > 2) {
        const std::optional<long long> weight = NumberIn(lines[2], 0, 1000);
        if (!weight) {
            return false;
        }
        font.lfWeight = static_cast<LONG>(*weight);
    }
    if (lines.size() > 3) {
        const std::optional<long long> italic = NumberIn(lines[3], 0, 1);
        if (!italic) {
            return false;
        }
        font.lfItalic = static_cast<BYTE>(*italic);
    }
    // Clearing the whole array both terminates the new name and removes the tail of a longer old
    // one.
    std::fill(std::begin(font.lfFaceName), std::end(font.lfFaceName), u'\0');
    std::copy(lines[0].begin(), lines[0].end(), font.lfFaceName);
    font.lfHeight = FontHeightOfPointSize(tenths);
    // A width kept from the old font could distort the new one; 0 leaves the width to follow from
    // the height.
    font.lfWidth = 0;
    *record.lpLogFont = font;
    record.iPointSize = tenths;
    return true;
}

std::u16string PrintValues(const PrintSetupRecord& record) {
    return record.printerName + u"\n" + Decimal(record.orientation) + u"\n" +
           Decimal(record.paperSize) + u"\n" + Decimal(record.paperSource);
}

bool TakePrintReply(const std::u16string& reply, PrintSetupRecord& record) {
    const std::vector<std::u16string> lines = Lines(reply);
    if (lines.empty() || lines.size() > 4 || lines[0].empty()) {
        return false;
    }
    // The changes go into a copy, assigned back only when every line has passed, so a reply that
    // fails halfway changes nothing.
    PrintSetupRecord chosen = record;
    chosen.printerName = lines[0];
    // Line i of the reply lands in fields[i - 1], so this order must match the one PrintValues
    // writes. The limit of four lines above keeps the index within the array.
    SHORT* fields[] = {&chosen.orientation, &chosen.paperSize, &chosen.paperSource};
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::optional<long long> value = NumberIn(lines[i], 1, 0x7FFF);
        if (!value) {
            return false;
        }
        *fields[i - 1] = static_cast<SHORT>(*value);
    }
    record = chosen;
    return true;
}

}  // namespace

// Dialog gets template id 0, since DoModal leaves the showing of the dialog to the responder or
// the installed dialogs. OFN_EXPLORER is added whatever flags the caller passes.
FileDialog::FileDialog(bool openFileDialog, std::u16string defaultExtension,
                       std::u16string fileName, DWORD flags, std::u16string filter, Wnd* parent)
    : Dialog(0, parent),
      flags(flags | OFN_EXPLORER),
      fileName(std::move(fileName)),
      defaultExtension(std::move(defaultExtension)),
      filter(std::move(filter)),
      open_(openFileDialog) {}

LONG_PTR FileDialog::DoModal() {
    std::u16string reply;
    const HWND owner = parentWnd_ != nullptr ? parentWnd_->GetSafeHwnd() : nullptr;
    const Answer answer = AskCommonDialog(open_ ? kOpenFileDialog : kSaveFileDialog, owner, title,
                                          fileName, flags, reply);
    if (answer == Answer::LeftToUser) {
        const std::shared_ptr<StandardDialogs> dialogs = InstalledStandardDialogs();
        // The steps below, from OnInitDone to OnFileNameOK, are not reached on this path; they
        // serve a responder's answer only.
        return dialogs != nullptr ? dialogs->ChooseFile(*this) : IDCANCEL;
    }
    // Comes before the answer is looked at, so the hook also runs when the dialog is then
    // cancelled.
    OnInitDone();
    if (answer == Answer::Cancelled || reply.empty()) {
        return IDCANCEL;
    }
    fileName = reply;
    // With multiple selection fileName may hold several paths, one per line, so no extension is
    // appended.
    if (!defaultExtension.empty() && (flags & OFN_ALLOWMULTISELECT) == 0) {
        // Only the part after the last '/' is searched for a dot: with the default "*.txt",
        // "/a.b/notes" becomes "/a.b/notes.txt", while "/a/notes.md" stays as it is.
        const std::u16string_view name = NamePart(fileName);
        if (name.find(u'.') == std::u16string_view::npos) {
            // A default extension given as a pattern ("*.txt") adds its extension only.
            const std::size_t dot = defaultExtension.rfind(u'.');
            fileName += u"." + (dot == std::u16string::npos ? defaultExtension
                                                            : defaultExtension.substr(dot + 1));
        }
    }
    // A true from OnFileNameOK refuses the choice. No dialog is open here to return to, so the
    // refusal ends as IDCANCEL, with fileName already changed.
    return OnFileNameOK() ? IDCANCEL : IDOK;
}

void FileDialog::SetControlText(UINT id, const std::u16string& text) {
    controlTexts_[id] = text;
    if (host_ != nullptr) {
        SetWindowTextW(::platform::GetDlgItem(host_, static_cast<int>(id)), text.c_str());
    }
}

void FileDialog::HideControl(UINT id) {
    // Hiding a control twice must not list it twice.
    if (!IsControlHidden(id)) {
        hiddenControls_.push_back(id);
    }
    if (host_ != nullptr) {
        ShowWindow(::platform::GetDlgItem(host_, static_cast<int>(id)), SW_HIDE);
    }
}

std::optional<std::u16string> FileDialog::GetControlText(UINT id) const {
    const auto found = controlTexts_.find(id);
    // A caption set to the empty string comes back as an empty string, distinct from the nothing
    // returned for a control that was never given one.
    return found != controlTexts_.end() ? std::optional(found->second) : std::nullopt;
}

bool FileDialog::IsControlHidden(UINT id) const {
    return std::find(hiddenControls_.begin(), hiddenControls_.end(), id) != hiddenControls_.end();
}

std::vector<std::u16string> FileDialog::GetPathNames() const {
    std::vector<std::u16string> paths;
    // The vector Lines returns lives until the loop ends, so its strings can be moved out. Blank
    // lines are skipped.
    for (std::u16string& path : Lines(fileName)) {
        if (!path.empty()) {
            paths.push_back(std::move(path));
        }
    }
    return paths;
}

bool BrowseForFolderDialog(HWND owner, const std::u16string& title, std::u16string& path,
                           UINT flags) {
    std::u16string reply;
    switch (AskCommonDialog(kBrowseFolderDialog, owner, title, path, flags, reply)) {
        case Answer::Ok:
            // Unlike in the file dialog, an empty reply is accepted, so a true result does not
            // promise a non-empty path.
            path = reply;
            return true;
        case Answer::Cancelled:
            return false;
        case Answer::LeftToUser:
            break;
    }
    const std::shared_ptr<StandardDialogs> dialogs = InstalledStandardDialogs();
    return dialogs != nullptr && dialogs->BrowseForFolder(owner, title, path, flags);
}

BOOL ChooseColorW(CHOOSECOLORW* record) {
    if (record == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::u16string reply;
    switch (AskCommonDialog(kColorDialog, record->hwndOwner, u"", ColorValues(*record),
                            record->Flags, reply)) {
        case Answer::Ok:
            // A reply that does not parse gives FALSE just as a cancel does, and sets no error
            // here to tell them apart.
            return TakeColorReply(reply, *record) ? TRUE : FALSE;
        case Answer::Cancelled:
            return FALSE;
        case Answer::LeftToUser:
            break;
    }
    const std::shared_ptr<StandardDialogs> dialogs = InstalledStandardDialogs();
    return dialogs != nullptr ? dialogs->ChooseColor(*record) : FALSE;
}

// Tenths of a point become pixels at 96 dots per inch; 360, half the divisor, rounds a positive
// size to the nearest: 120 gives (11520 + 360) / 720 = 16, returned as -16. The negative sign
// marks a character height rather than a cell height in a font record. The product is formed in
// long long so that a large size cannot overflow it.
LONG FontHeightOfPointSize(INT tenths) {
    return -static_cast<LONG>((static_cast<long long>(tenths) * 96 + 360) / 720);
}

BOOL ChooseFontW(CHOOSEFONTW* record) {
    // The font record is required even without CF_INITTOLOGFONTSTRUCT, because the choice is
    // written there.
    if (record == nullptr || record->lpLogFont == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::u16string reply;
    switch (AskCommonDialog(kFontDialog, record->hwndOwner, u"", FontValues(*record), record->Flags,
                            reply)) {
        case Answer::Ok:
            return TakeFontReply(reply, *record) ? TRUE : FALSE;
        case Answer::Cancelled:
            return FALSE;
        case Answer::LeftToUser:
            break;
    }
    const std::shared_ptr<StandardDialogs> dialogs = InstalledStandardDialogs();
    return dialogs != nullptr ? dialogs->ChooseFont(*record) : FALSE;
}

BOOL PrintSetupDialog(PrintSetupRecord* record) {
    if (record == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::u16string reply;
    // The record has no flags field, so the prompt carries 0.
    switch (
        AskCommonDialog(kPrintSetupDialog, record->owner, u"", PrintValues(*record), 0, reply)) {
        case Answer::Ok:
            return TakePrintReply(reply, *record) ? TRUE : FALSE;
        case Answer::Cancelled:
            return FALSE;
        case Answer::LeftToUser:
            break;
    }
    const std::shared_ptr<StandardDialogs> dialogs = InstalledStandardDialogs();
    return dialogs != nullptr ? dialogs->PrintSetup(*record) : FALSE;
}

HWND FindTextW(FINDREPLACEW* record) {
    // A length of 0 is refused because the buffer could not hold even the terminating zero.
    if (record == nullptr || record->hwndOwner == nullptr || record->lpstrFindWhat == nullptr ||
        record->wFindWhatLen == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const std::shared_ptr<StandardDialogs> dialogs = InstalledStandardDialogs();
    // A modal dialog without installed dialogs looks cancelled; this one reports an error instead,
    // so the caller can tell why no window came back.
    if (dialogs == nullptr) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    return dialogs->FindText(*record);
}

}  // namespace platform
