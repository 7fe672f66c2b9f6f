// The termcap emulations dialog: its list filled from the termcap file, and Add.
#include "terminal/frame/dialogs/termcap_emulation_dialog.h"

#include "platform/controls/list_view.h"
#include "terminal/emulation/termcap.h"
#include "terminal/frame/dialogs/termcap_emulation_rows.h"
#include "terminal/frame/terminal_frame_registration.h"
#include "terminal/frame/terminal_frame_resources.h"

using namespace platform;

namespace {

// Shows the termcap entries that can still be added and hands back the one picked. OnInitDialog
// loads the file into termcap_, lets TermcapEmulationRows reduce the entries to rows using the
// names already selected, and copies these into the list control. From then on the control holds
// the only copy of the rows, so OnOK reads the chosen name back from it.
void InsertColumn(HWND list, int index, const char16_t* title, int width) {
    // LVCOLUMNW wants a pointer to writable text, so the constant title is copied first.
    std::u16string text = title;
    LVCOLUMNW column{
        LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM, LVCFMT_LEFT, width, text.data(), 0, index};
    SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&column));
}

}  // namespace

TermcapEmulationDialog::TermcapEmulationDialog(Wnd* parent,
                                               std::vector<YUnicodeString> selectedNames,
                                               YUnicodeString termcapPath)
    : Dialog(kTemplateId, parent),
      termcap_(std::make_unique<Termcap>()),
      selectedNames_(std::move(selectedNames)),
      termcapPath_(termcapPath.IsEmpty() ? Termcap::GetDefaultFilePath() : termcapPath) {
    RegisterTerminalFrameResources();
}

// Defined here because the header only declares Termcap, and unique_ptr needs the complete type to
// delete it.
TermcapEmulationDialog::~TermcapEmulationDialog() = default;

bool TermcapEmulationDialog::OnInitDialog() {
    Dialog::OnInitDialog();
    HWND list = GetDlgItem(kEntryListId);
    RECT client{};
    GetClientRect(list, &client);
    // The columns share the client width one to two: 300 pixels give 100 and 200. The integer
    // division can leave a pixel or two unused on the right.
    InsertColumn(list, 0, u"Name", client.right / 3);
    InsertColumn(list, 1, u"Aliases", 2 * client.right / 3);

    // A file that cannot be read leaves the list empty.
    termcap_->LoadFile(termcapPath_);
    std::vector<std::string> namesFields;
    termcap_->GetEntryNames(namesFields);
    const TermcapEmulationRows rows(namesFields, selectedNames_);
    int index = 0;
    for (const TermcapEmulationRow& row : rows.Rows()) {
        std::u16string name = ToU16String(row.name);
        std::u16string aliases = ToU16String(row.aliases);
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = index;
        item.pszText = name.data();
        // The position returned by the control is used for the alias text, so both texts land in
        // the same row even if the control places the item elsewhere.
        const auto inserted = static_cast<int>(
            SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
        LVITEMW sub{};
        sub.iSubItem = 1;
        sub.pszText = aliases.data();
        SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(inserted),
                     reinterpret_cast<LPARAM>(&sub));
        ++index;
    }

    LVITEMW first{};
    // The same bits serve as value and mask, so only selection and focus change. In an empty list
    // there is no item 0 and the message has no effect.
    first.state = first.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&first));
    SendMessageW(list, LVM_ENSUREVISIBLE, 0, FALSE);
    SetFocus(list);
    return false;  // the focus is set
}

void TermcapEmulationDialog::OnOK() {
    HWND list = GetDlgItem(kEntryListId);
    // Starting from -1 makes the search include the first row; the result is -1 when nothing is
    // selected.
    const auto selected = static_cast<int>(
        SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    selectedName_ = YUnicodeString();
    if (selected >= 0) {
        // The buffer grows until the whole name fits.
        std::u16string buffer(256, u'\0');
        for (;;) {
            LVITEMW item{};
            item.pszText = buffer.data();
            item.cchTextMax = static_cast<int>(buffer.size());
            const auto length = static_cast<std::size_t>(
                SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(selected),
                             reinterpret_cast<LPARAM>(&item)));
            // A full buffer may mean a truncated name, so one spare character is required. With
            // 256 characters a length of 254 is accepted, while 255 could be a cut and leads to
            // another try with 512.
            if (length + 1 < buffer.size()) {
                selectedName_ = YUnicodeString(buffer.data(), static_cast<int>(length));
                break;
            }
            buffer.resize(buffer.size() * 2);
        }
    }
    // The base class ends the dialog, so the name has to be read from the list before this call.
    Dialog::OnOK();
}
