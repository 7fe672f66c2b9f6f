// The X/Y/Zmodem page: its rows and its two folders.
#include "linkdesk/options/pages/session_xyzmodem_page.h"

#include "linkdesk/options/descriptor_page.h"
#include "linkdesk/options/pages/local_folder_row.h"
#include "linkdesk/options/pages/session_terminal_pages.h"
#include "linkdesk/options/session_log_print_transfer_resources.h"

namespace xyzmodem_page {

constexpr char16_t kUpload[] = u"upload";
constexpr char16_t kDownload[] = u"download";

// "XModem Send Packet Size": 0 for 128 bytes, 1 for 1024 bytes.
constexpr PageRowOf<SessionScope> kXyzRows[] = {
    RadioRow(IDC_XYZ_PACKET_128, opt::XModemSendPacketSize, 2),
    CheckRow(IDC_XYZ_DISABLE_ZMODEM, opt::DisableZModem),
};

// The upload folder is checked first.
const CustomRow kXyzFolders[] = {
    LocalFolderRow<IDC_XYZ_UPLOAD_BROWSE, kUpload>(IDC_XYZ_UPLOAD, opt::UploadDirectory),
    LocalFolderRow<IDC_XYZ_DOWNLOAD_BROWSE, kDownload>(IDC_XYZ_DOWNLOAD, opt::DownloadDirectory),
};

constexpr PageRowGroup kXyzGroups[] = {RowsOf<kXyzRows>()};

}  // namespace xyzmodem_page

const PageDescriptor kSessionXModemZModemPage{.templateId = IDD_SESSION_XYZMODEM,
                                              .rows = xyzmodem_page::kXyzGroups,
                                              .customRows = xyzmodem_page::kXyzFolders,
                                              .parent = &kSessionTerminalPage};
