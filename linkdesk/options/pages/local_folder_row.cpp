// The local folder rows of the session pages: taken, shown, browsed, checked and stored.
#include "linkdesk/options/pages/local_folder_row.h"

#include "foundation_ui/monitor_helpers.h"
#include "linkdesk/config/helper_paths.h"
#include "linkdesk/config/session_config.h"
#include "linkdesk/options/option_page.h"
#include "platform/controls/button.h"
#include "platform/framework/data_exchange.h"
#include "platform/window/window.h"

using namespace platform;

namespace local_folder_control {

// Holds one folder between the option and the edit. Take reads the option into folder_, Exchange
// moves it to the edit or back after a check, and Store writes it to the option. folder_ is thus
// also the yardstick for whether the user changed the entry.
class LocalFolderControl : public PageCustomControl {
public:
    LocalFolderControl(SessionConfig& session, UINT editId, int option, UINT browseId,
                       const char16_t* use)
        : session_(session),
          option_(
              static_cast<OptionKindTraits<OptionKind::Text>::Option&>(session.RowOption(option))),
          editId_(editId),
          browseId_(browseId),
          use_(use) {}

    void Take() override { folder_ = option_.GetValue(); }

    void Exchange(DataExchange* exchange) override {
        const HWND edit = exchange->PrepareCtrl(editId_);
        if (!exchange->saveAndValidate) {
            SetWindowTextW(edit, ToU16String(folder_).c_str());
            return;
        }
        YUnicodeString folder = ToYUnicodeString(WindowText(edit));
        // The check reports its own messages; the page is only kept. A folder as it was
        // taken is the stored choice (a default folder not made yet among them) and is not
        // put to the user again.
        if (!folder.IsEmpty() && folder != folder_ && !ValidateLocalDirectory(folder)) {
            exchange->dialog->GotoDlgCtrl(edit);
            exchange->failed = true;
            return;
        }
        // The check may have rewritten the folder, so the accepted text goes back to the edit.
        // Edit and folder_ then agree, and leaving the page again does not repeat the check.
        SetWindowTextW(edit, ToU16String(folder).c_str());
        folder_ = folder;
    }

    void Store() override {
        if (option_.GetValue() != folder_) {
            option_.SetValue(folder_);
        }
    }

    bool OnCommand(YOptionPage& page, WPARAM wParam, LPARAM) override {
        if (LOWORD(wParam) != browseId_ || HIWORD(wParam) != BN_CLICKED) {
            return false;
        }
        const HWND edit = page.GetDlgItem(editId_);
        const YUnicodeString entry = ToYUnicodeString(WindowText(edit));
        // Serves as both input and result: the picker opens at the expanded entry and leaves its
        // choice here.
        YUnicodeString chosen = session_.ExpandPath(entry);
        const std::u16string prompt =
            std::u16string(u"Select a folder to be used as the ") + use_ + u" directory:";
        // If the entry's variables expand to the very folder picked, the typed form is kept rather
        // than replaced by a fixed path.
        if (BrowseForFolder(page.GetSafeHwnd(), YUnicodeString(prompt.c_str()), chosen) &&
            !session_.ExpandedPathEqual(entry, chosen)) {
            SetWindowTextW(edit, ToU16String(chosen).c_str());
        }
        // The focus returns to the edit after a cancelled pick too.
        page.GotoDlgCtrl(edit);
        return true;
    }

private:
    SessionConfig& session_;
    OptionKindTraits<OptionKind::Text>::Option& option_;
    UINT editId_;
    UINT browseId_;
    const char16_t* use_;
    YUnicodeString folder_;
};

}  // namespace local_folder_control

namespace local_folder_detail {

// Needs records with a session, which is dereferenced unchecked. The control keeps the use pointer
// without copying the text, so that text must outlive it; a template argument such as Use does.
std::unique_ptr<PageCustomControl> MakeFolder(const PageRecords& records, const CustomRow& row,
                                              UINT browseId, const char16_t* use) {
    return std::make_unique<local_folder_control::LocalFolderControl>(
        *records.session, row.controlId, row.option, browseId, use);
}

}  // namespace local_folder_detail
