// The Global Options pages "View", "FTP" and "Sound" of the file-transfer program.
#include "linkdesk/options/pages/global_transfer_view_pages.h"

#include <string>

#include "foundation/file.h"
#include "foundation/path_variables.h"
#include "foundation/report.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/helper_sound.h"
#include "linkdesk/config/linkdesk_module.h"
#include "linkdesk/options/global_terminal_view_resources.h"
#include "linkdesk/options/global_terminal_view_value_sets.h"
#include "linkdesk/options/option_page.h"
#include "linkdesk/options/pages/global_page_values.h"
#include "linkdesk/options/pages/global_transfer_pages.h"
#include "platform/controls/button.h"
#include "platform/controls/edit.h"
#include "platform/drawing/bitmap_files.h"
#include "platform/framework/common_dialogs.h"
#include "platform/framework/data_exchange.h"
#include "platform/framework/resource_images.h"
#include "platform/window/window.h"

using namespace platform;

namespace {

// The up-down of the log buffer steps by 1, by 50 after a second held, by 100 after two.
constexpr PageSpinStep kLogBufferSteps[] = {{0, 1}, {1, 50}, {2, 100}};

// Plain rows; only the log buffer has limits, 50 to 32500, and an up-down to step through them.
constexpr PageRowOf<GlobalScope> kViewRows[] = {
    CheckRow(IDC_GV_PATH_IN_TITLE, opt::global::DisplayPathInTitleBar),
    CheckRow(IDC_GV_ATTRIBUTES, opt::global::DisplayAttributesColumn),
    CheckRow(IDC_GV_FOLDER_TREE, opt::global::DisplayFolderTree),
    CheckRow(IDC_GV_EXPLORER_NAMES, opt::global::DisplayExplorerFilenames),
    CheckRow(IDC_GV_HIDE_HIDDEN, opt::global::HideHiddenFiles),
    CheckRow(IDC_GV_HIDE_DOT_FILES, opt::global::HideDotFiles),
    CheckRow(IDC_GV_LOCAL_TIME, opt::global::DisplayLocalTimeForRemoteFiles),
    CheckRow(IDC_GV_DISPLAY_LOG, opt::global::DisplayLog),
    CheckRow(IDC_GV_SAVE_POSITION, opt::global::SaveSessionWindowAttributes),
    NumberRow(IDC_GV_LOG_BUFFER, opt::global::LogBufferSize)
        .Range(50, 32500)
        .Spin(IDC_GV_LOG_BUFFER_SPIN, kLogBufferSteps),
    ValueListRow(IDC_GV_NUMBER_STYLE, opt::global::TransferViewNumberStyle, kNumberStyles),
};

// A socket buffer: the system's default (-1) or a size of its own.
constexpr int kSystemDefaultBuffer = -1;
// Only shown, in the edit beside an unchecked size button. It is a valid size itself, so choosing
// the size button without typing anything stores 8192.
constexpr int kShownDefaultBuffer = 8192;
// Both limits are allowed values: 1024 and 65536 pass, 1023 and 65537 are refused.
constexpr int kSmallestBuffer = 1024;
constexpr int kLargestBuffer = 65536;

// Turns one integer option into two radio buttons and an edit. The first button's id is given and
// the others are reached by adding 1 and 2, so the three ids must be consecutive in the resources.
// One class serves both the receive and the send buffer.
class BufferSizeControl : public PageCustomControl {
public:
    // The option comes as a row index and is cast to an integer profile without a check at run
    // time, so the index must belong to an integer option.
    BufferSizeControl(GlobalConfig& config, int option, UINT defaultRadio)
        : option_(static_cast<YProfile<int>&>(config.RowOption(option))),
          defaultRadio_(defaultRadio) {}

    void Take() override { size_ = option_.GetValue(); }
    void Exchange(DataExchange* exchange) override {
        Wnd& page = *exchange->dialog;
        const HWND sizedRadio = page.GetDlgItem(defaultRadio_ + 1);
        const UINT editId = defaultRadio_ + 2;
        if (!exchange->saveAndValidate) {
            // Zero and negative values count as the system's default. A stored 0 therefore shows
            // the default button, and leaving the page turns it into -1, which Store then writes.
            const bool sized = size_ > 0;
            SendMessageW(page.GetDlgItem(defaultRadio_), BM_SETCHECK,
                         sized ? BST_UNCHECKED : BST_CHECKED, 0);
            SendMessageW(sizedRadio, BM_SETCHECK, sized ? BST_CHECKED : BST_UNCHECKED, 0);
            // A stored size is shown as it is, even out of range: 512 appears as 512 and is
            // refused when the page is left with the size button still checked.
            const std::u16string shown = DecimalText(sized ? size_ : kShownDefaultBuffer);
            SetWindowTextW(page.GetDlgItem(editId), shown.c_str());
            return;
        }
        // With the default chosen the edit is not read, so whatever stands in it can neither fail
        // nor be stored.
        if (SendMessageW(sizedRadio, BM_GETCHECK, 0, 0) != BST_CHECKED) {
            size_ = kSystemDefaultBuffer;
            return;
        }
        int size = 0;
        DDX_Text(exchange, editId, size);
        // Text that is no number has already failed the exchange; size_ keeps its earlier value.
        if (exchange->failed) {
            return;
        }
        if (size < kSmallestBuffer || size > kLargestBuffer) {
            // Names the edit at fault before Fail is called.
            exchange->PrepareCtrl(editId);
            exchange->Fail(u"Please enter a buffer size between " + DecimalText(kSmallestBuffer) +
                           u" and " + DecimalText(kLargestBuffer) + u".");
            // Scrolls the edit so that its caret is visible.
            SendMessageW(page.GetDlgItem(editId), EM_SCROLLCARET, 0, 0);
            return;
        }
        // Reached only by a size within the limits, so a refused entry never gets into size_.
        size_ = size;
    }
    // Writes the option only if the size differs from the stored one.
    void Store() override {
        if (option_.GetValue() != size_) {
            option_.SetValue(size_);
        }
    }

private:
    // Refers to the option inside the configuration, which must outlive the control.
    YProfile<int>& option_;
    UINT defaultRadio_;
    int size_ = kSystemDefaultBuffer;
};

// "Data Connection Type": passive (2) while the box is checked, else active (1).
constexpr int kActiveDataConnection = 1;
constexpr int kPassiveDataConnection = 2;

// A check box over an option that holds 1 or 2, which a plain check row, with its on and off,
// would not map. The mapping is done in Take and Store; in between only a bool is kept.
class PassiveControl : public PageCustomControl {
public:
    explicit PassiveControl(GlobalConfig& config) : config_(config) {}

    // Any stored value other than 2 shows as unchecked, and Store then passes on 1 for it.
    void Take() override {
        passive_ = config_.Get(opt::global::DataConnectionType) == kPassiveDataConnection;
    }
    void Exchange(DataExchange* exchange) override {
        const HWND box = exchange->dialog->GetDlgItem(IDC_GF_PASSIVE);
        if (exchange->saveAndValidate) {
            passive_ = SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
        } else {
            SendMessageW(box, BM_SETCHECK, passive_ ? BST_CHECKED : BST_UNCHECKED, 0);
        }
    }
    void Store() override {
        SetGlobalIfChanged(config_, opt::global::DataConnectionType,
                           passive_ ? kPassiveDataConnection : kActiveDataConnection);
    }

private:
    GlobalConfig& config_;
    bool passive_ = true;
};

constexpr PageRowOf<GlobalScope> kFtpRows[] = {
    CheckRow(IDC_GF_NO_SERVER_TO_SERVER, opt::global::DisableServerToServerTransfers),
};
// Positions count from 0 within a pair of radio buttons, so 1 is the button for a size of its own.
constexpr int kSizedPosition[] = {1};
// Each edit follows its own pair of buttons: it is enabled while the second is checked and
// disabled while the system's default is chosen.
constexpr EnableRule kFtpRules[] = {
    EnabledWhenRadio(IDC_GF_RECEIVE_SIZE, IDC_GF_RECEIVE_DEFAULT, 2, kSizedPosition),
    EnabledWhenRadio(IDC_GF_SEND_SIZE, IDC_GF_SEND_DEFAULT, 2, kSizedPosition),
};

// Passes on the row's control id as the first radio button and its option index as the value to
// edit, which is how two rows share this factory.
std::unique_ptr<PageCustomControl> MakeBufferSize(const PageRecords& records,
                                                  const CustomRow& row) {
    return std::make_unique<BufferSizeControl>(*records.global, row.option, row.controlId);
}
std::unique_ptr<PageCustomControl> MakePassive(const PageRecords& records, const CustomRow&) {
    return std::make_unique<PassiveControl>(*records.global);
}

// For the buffers the id must be that of the default button, since the other two controls are
// counted from it.
constexpr CustomRow kFtpCustomRows[] = {
    {IDC_GF_RECEIVE_DEFAULT, opt::global::ReceiveBufferSize.index, &MakeBufferSize},
    {IDC_GF_SEND_DEFAULT, opt::global::SendBufferSize.index, &MakeBufferSize},
    {IDC_GF_PASSIVE, opt::global::DataConnectionType.index, &MakePassive},
};

// The sound events in the page's order: the edit, then its "..." and play buttons.
struct SoundEvent {
    // Shown to the user in the browse dialog's title, as in "Browse For Connect Sound File".
    const char16_t* name;
    // The base of a run of three consecutive ids: the edit, the browse button at kBrowseOffset and
    // the play button at kPlayOffset. The resources must keep that order for each event.
    UINT editId;
};
constexpr SoundEvent kSoundEvents[] = {
    {u"Connect", IDC_GS_CONNECT},
    {u"Disconnect", IDC_GS_DISCONNECT},
    {u"Transfer Complete", IDC_GS_COMPLETE},
    {u"Error", IDC_GS_ERROR},
};
constexpr UINT kBrowseOffset = 1;
constexpr UINT kPlayOffset = 2;
// Reports of the page go out as warnings.
constexpr LONG kWarningTopic = 101;

// The rows load, check in and store the texts; SoundButtons works on the same edits directly and
// keeps no copy.
constexpr PageRowOf<GlobalScope> kSoundRows[] = {
    TextRow(IDC_GS_CONNECT, opt::global::ConnectSoundFile),
    TextRow(IDC_GS_DISCONNECT, opt::global::DisconnectSoundFile),
    TextRow(IDC_GS_COMPLETE, opt::global::TransferCompleteSoundFile),
    TextRow(IDC_GS_ERROR, opt::global::ErrorSoundFile),
};

// The browse and play buttons of the four events.
class SoundButtons : public PageCustomControl {
public:
    void Take() override {}
    // Acts only when the page is shown, as there is nothing to read back from buttons.
    void Exchange(DataExchange* exchange) override {
        if (!exchange->saveAndValidate) {
            ShowPlayIcons(*exchange->dialog);
            EnablePlayButtons(*exchange->dialog);
        }
    }
    void Store() override {}
    bool OnCommand(YOptionPage& page, WPARAM wParam, LPARAM) override {
        const UINT id = LOWORD(wParam);
        const WORD code = HIWORD(wParam);
        for (const SoundEvent& event : kSoundEvents) {
            // An edit's change only refreshes the play buttons. It returns false, so the
            // notification is not claimed and the text row's handling can still follow.
            if (id == event.editId && code == EN_CHANGE) {
                EnablePlayButtons(page);
                return false;
            }
            if (code != BN_CLICKED) {
                continue;
            }
            if (id == event.editId + kPlayOffset) {
                // Plays what the edit holds now, so a sound can be tried before the page is left.
                const std::u16string text = WindowText(page.GetDlgItem(event.editId));
                PlaySoundFile(text.c_str(), true);
                return true;
            }
            if (id == event.editId + kBrowseOffset) {
                Browse(page, event);
                return true;
            }
        }
        return false;
    }

private:
    // The module's icon lives as long as the process.
    static void ShowPlayIcons(Wnd& page) {
        // LoadIconW returns a shared icon, so one handle serves all four buttons, is never
        // destroyed here, and may be set again each time the page is shown.
        const HICON play = LoadIconW(GetLinkdeskModule(), MAKEINTRESOURCEW(IDI_PLAY_SOUND));
        for (const SoundEvent& event : kSoundEvents) {
            SendMessageW(page.GetDlgItem(event.editId + kPlayOffset), BM_SETIMAGE, IMAGE_ICON,
                         reinterpret_cast<LPARAM>(play));
        }
    }

    static void EnablePlayButtons(Wnd& page) {
        for (const SoundEvent& event : kSoundEvents) {
            // Judges by the edit's current text and not by the row's value, which lags behind
            // typing. Any text enables the button; whether it names a file is left to
            // CheckSoundFiles.
            const bool typed = !WindowText(page.GetDlgItem(event.editId)).empty();
            EnableWindow(page.GetDlgItem(event.editId + kPlayOffset), typed ? TRUE : FALSE);
        }
    }

    static void Browse(YOptionPage& page, const SoundEvent& event) {
        const HWND edit = page.GetDlgItem(event.editId);
        const YUnicodeString text(WindowText(edit).c_str());
        YUnicodeString expanded;
        YReportMessageParams report;
        if (!ExpandPathFields(expanded, text, report)) {
            ReportMessage(kWarningTopic, report);
            return;
        }
        std::u16string start(static_cast<const char16_t*>(expanded));
        // With no path to start from, the dialog opens on the system's sound folder with a pattern
        // for .wav files.
        if (start.empty()) {
            start = std::u16string(kSystemSoundFolder) + u"/*.wav";
        }
        // The flags require an existing folder but not an existing file; a missing file is caught
        // by CheckSoundFiles when the page is left.
        FileDialog dialog(true, {}, start, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST,
                          u"Sounds (*.wav)|*.wav||", &page);
        dialog.title = u"Browse For " + std::u16string(event.name) + u" Sound File";
        if (dialog.DoModal() != IDOK) {
            return;
        }
        const YUnicodeString chosen(dialog.GetPathName().c_str());
        // A pick that the text already expands to is not written, so a path typed with variables
        // keeps them.
        if (!IsExpandedPathEqual(text, chosen)) {
            SetWindowTextW(edit, chosen);
            EnablePlayButtons(page);
        }
    }
};

// Each sound file typed must be a file; one whose variables cannot be expanded is reported
// and kept.
void CheckSoundFiles(YOptionPage& page, DataExchange* exchange) {
    for (const SoundEvent& event : kSoundEvents) {
        const YUnicodeString& text = page.ValueOf(event.editId)->text;
        // No sound for an event is a valid choice.
        if (text.IsEmpty()) {
            continue;
        }
        YUnicodeString expanded;
        YReportMessageParams report;
        // Goes on to the next event without failing the exchange, so such a text can be stored.
        if (!ExpandPathFields(expanded, text, report)) {
            ReportMessage(kWarningTopic, report);
            continue;
        }
        const YFileStatus status(expanded);
        // A folder is refused like a missing file. The check ends at the first bad entry, leaving
        // the user with one message and one edit to correct.
        if (!status.Exists() || status.IsDirectory()) {
            exchange->PrepareCtrl(event.editId);
            exchange->Fail(u"Invalid sound file.");
            return;
        }
    }
}

std::unique_ptr<PageCustomControl> MakeSoundButtons(const PageRecords&, const CustomRow&) {
    return std::make_unique<SoundButtons>();
}

// One row brings in the control for all eight buttons, since SoundButtons loops over kSoundEvents
// itself.
constexpr CustomRow kSoundCustomRows[] = {
    {IDC_GS_CONNECT_BROWSE, opt::global::ConnectSoundFile.index, &MakeSoundButtons},
};

constexpr PageRowGroup kViewGroups[] = {RowsOf<kViewRows>()};
constexpr PageRowGroup kFtpGroups[] = {RowsOf<kFtpRows>()};
constexpr PageRowGroup kSoundGroups[] = {RowsOf<kSoundRows>()};

}  // namespace

// Takes the address of a page defined in another file; as an address constant it needs no
// initialisation order between the two files.
constexpr PageDescriptor kGlobalViewPage{
    .templateId = IDD_GLOBAL_VIEW, .rows = kViewGroups, .parent = &kGlobalFileTransferPage};
constexpr PageDescriptor kGlobalFtpPage{.templateId = IDD_GLOBAL_FTP,
                                        .rows = kFtpGroups,
                                        .rules = kFtpRules,
                                        .customRows = kFtpCustomRows,
                                        .parent = &kGlobalFileTransferPage};
// checkRules judges the texts on leaving the page, while the custom row's control only helps to
// choose and try them.
constexpr PageDescriptor kGlobalSoundPage{.templateId = IDD_GLOBAL_SOUND,
                                          .rows = kSoundGroups,
                                          .customRows = kSoundCustomRows,
                                          .checkRules = CheckSoundFiles,
                                          .parent = &kGlobalFileTransferPage};
