// The session's file transfers, its transfer commands and what the engines ask of it.
#include "terminal/session/session_transfers.h"

#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_config.h"
#include "platform/format.h"
#include "platform/framework/common_dialogs.h"
#include "platform/framework/framework_messages.h"
#include "terminal/emulation/screen/term_screen.h"
#include "terminal/emulation/term_emulator.h"
#include "terminal/session/connection/held_receive_source.h"
#include "terminal/session/host/session_host.h"
#include "terminal/session/send/send_path.h"
#include "terminal/session/session_script_host.h"
#include "terminal/session/transfer/file_transfer_screen.h"
#include "terminal/session/transfer/transfer_names.h"
#include "terminal/session/transfer/xymodem_transfer.h"
#include "terminal/session/transfer/zmodem_transfer.h"

namespace {

// Holds the session's one running transfer and carries it from its creation to its deletion. A
// command, or a start function without a dialog, builds an engine and passes it to Start, which
// begins it and offers it the bytes already waiting; after that Step feeds it the connection's
// buffer pass by pass, and a later Step deletes it once it has finished. The engines call back
// into the same object to write, switch the transfer mode, ask for files and show messages.
// SetTransfer changes the pointer and the atomic flag together, so that another thread can learn
// of a transfer without touching the pointer.
constexpr const char16_t* kAllFilesFilter = u"All Files (*.*)|*.*||";

std::u16string ExpandedFolder(SessionConfig& config, const YUnicodeString& folderOption) {
    return ToU16String(config.ExpandPath(folderOption));
}

// A file dialog opened in a folder; the chosen paths (none when cancelled).
std::vector<std::u16string> AskForFiles(bool open, const std::u16string& title,
                                        const std::u16string& button, const std::u16string& folder,
                                        platform::DWORD flags) {
    // The slash marks the path as a folder with no file name chosen: "/home/a" becomes "/home/a/".
    // An empty folder stays empty, since a slash alone would name the root.
    platform::FileDialog dialog(open, {}, folder.empty() ? folder : folder + u"/", flags,
                                kAllFilesFilter);
    dialog.title = title;
    dialog.SetControlText(platform::IDOK, button);
    if (dialog.DoModal() != platform::IDOK) {
        return {};
    }
    return dialog.GetPathNames();
}

}  // namespace

SessionTransfers::SessionTransfers(ISessionCore& session, SessionScriptHost& script, SendPath& path)
    : session_(session),
      script_(script),
      path_(path),
      zmodemFactory_([](SessionTransfers& transfers) {
          // Runs at each Zmodem start, not at construction, so the options are those configured at
          // that moment and the session needs no configuration earlier.
          return std::make_unique<ZModemTransfer>(transfers.GetTransferParts(),
                                                  transfers.GetZmodemOptions());
      }) {}

void SessionTransfers::SetTransfer(std::unique_ptr<FileTransfer> transfer) {
    // Has to come before the move, which leaves the parameter null. Assigning the pointer then
    // destroys the transfer held until now.
    running_ = transfer != nullptr;
    transfer_ = std::move(transfer);
}

void SessionTransfers::Start(std::unique_ptr<FileTransfer> transfer) {
    if (transfer == nullptr) {
        return;
    }
    // Stored before Begin, so that whatever Begin calls back into already finds HasTransfer and
    // IsRunning true.
    SetTransfer(std::move(transfer));
    transfer_->Begin();
    if (!transfer_->IsFinished()) {
        const YUnknownPointer<TermStream> connection = session_.GetStream();
        if (connection.IsValid()) {
            // Bytes that came before the transfer existed, such as a Zmodem start pattern, lie in
            // the connection's buffer; without this they would wait for the next Step.
            HeldReceiveSource received(connection->GetBuffer());
            transfer_->OnDataReceived(received);
        }
    }
    // Covers an end in Begin as well as one on the first bytes. No later pass is needed, and a new
    // command can start at once.
    if (transfer_->IsFinished()) {
        SetTransfer(nullptr);
    }
}

bool SessionTransfers::Step(TermStream* connection) {
    if (transfer_ == nullptr) {
        return true;
    }
    if (!transfer_->IsFinished()) {
        if (connection != nullptr) {
            HeldReceiveSource received(connection->GetBuffer());
            transfer_->OnDataReceived(received);
        }
        // A transfer that ends here stays in place until the next call. If it ends in pass 5, pass
        // 5 returns true with HasTransfer still true, and pass 6 deletes it and returns true too.
        // With no connection an unfinished transfer gets nothing and the result is false.
        return transfer_->IsFinished();
    }
    SetTransfer(nullptr);
    return true;
}

bool SessionTransfers::OnReadyToSend() {
    if (transfer_ == nullptr) {
        return false;
    }
    transfer_->OnReadyToSend();
    return true;
}

bool SessionTransfers::Cancel() {
    if (transfer_ == nullptr || transfer_->IsFinished()) {
        return false;
    }
    // Only tells the engine; the object stays the session's until Step finds it finished, so
    // HasTransfer can still be true after a successful cancel.
    transfer_->Cancel();
    return true;
}

void SessionTransfers::StartZmodemReceive() {
    // Calling an empty std::function would throw. A factory that returns null is harmless, as
    // Start ignores it.
    if (zmodemFactory_) {
        Start(zmodemFactory_(*this));
    }
}

// --- The transfer commands ------------------------------------------------------------------

void SessionTransfers::SendXmodem() {
    // Tested before the dialog, so that nobody picks a file that could not be sent;
    // StartXmodemSend tests again, which covers a transfer begun while the dialog was open.
    if (HasTransfer()) {
        return;
    }
    const std::vector<std::u16string> paths =
        AskForFiles(true, kSendXmodemTitle, u"Send", GetUploadFolder(),
                    platform::OFN_FILEMUSTEXIST | platform::OFN_HIDEREADONLY);
    if (!paths.empty()) {
        StartXmodemSend(paths.front());
    }
}

void SessionTransfers::ReceiveXmodem() {
    if (HasTransfer()) {
        return;
    }
    const std::vector<std::u16string> paths =
        AskForFiles(false, kReceiveXmodemTitle, u"Receive", GetDownloadFolder(),
                    platform::OFN_OVERWRITEPROMPT | platform::OFN_HIDEREADONLY);
    if (!paths.empty()) {
        StartXmodemReceive(paths.front());
    }
}

void SessionTransfers::SendYmodem() {
    // The order matters: with a transfer running, the selection is not opened and the upload list
    // stays as it is.
    if (HasTransfer() || !SelectUploadFiles(u"Ymodem")) {
        return;
    }
    std::vector<std::u16string> paths;
    // The swap empties the member before the transfer starts, so the next Ymodem upload does not
    // send these files again.
    paths.swap(uploadList_);
    StartYmodemSend(std::move(paths));
}

void SessionTransfers::ReceiveYmodem() {
    if (!HasTransfer()) {
        StartYmodemReceive(GetDownloadFolder());
    }
}

// True means that the transfer was begun, not that the file arrived: one that finished at once is
// already deleted on return. The packet size is read anew for each send.
bool SessionTransfers::StartXmodemSend(const std::u16string& path) {
    if (HasTransfer()) {
        return false;
    }
    Start(XYModemTransfer::SendXmodem(
        GetTransferParts(), std::make_unique<FileTransferScreen>(GetTransferParts(), u"xmodem"),
        GetXmodemPacketSize(), path));
    return true;
}

bool SessionTransfers::StartXmodemReceive(const std::u16string& path) {
    if (HasTransfer()) {
        return false;
    }
    Start(XYModemTransfer::ReceiveXmodem(
        GetTransferParts(), std::make_unique<FileTransferScreen>(GetTransferParts(), u"xmodem"),
        path));
    return true;
}

bool SessionTransfers::StartYmodemSend(std::vector<std::u16string> paths) {
    if (HasTransfer()) {
        return false;
    }
    Start(XYModemTransfer::SendYmodem(
        GetTransferParts(), std::make_unique<FileTransferScreen>(GetTransferParts(), u"ymodem"),
        GetXmodemPacketSize(), std::move(paths)));
    return true;
}

bool SessionTransfers::StartYmodemReceive(const std::u16string& folder) {
    if (HasTransfer()) {
        return false;
    }
    Start(XYModemTransfer::ReceiveYmodem(
        GetTransferParts(), std::make_unique<FileTransferScreen>(GetTransferParts(), u"ymodem"),
        folder));
    return true;
}

bool SessionTransfers::TakeStripPass() {
    // After a Zmodem transfer the calls give true, true, then false. Another transfer that ends in
    // between sets the count back to 2 and does not add to it.
    if (stripPasses_ <= 0) {
        return false;
    }
    --stripPasses_;
    return true;
}

// --- Options and folders ------------------------------------------------------------------

std::u16string SessionTransfers::GetDownloadFolder() {
    // Needs a configuration, as the other option readers here do: the pointer is dereferenced
    // directly, and HasConfiguration tells whether there is one.
    SessionConfig& config = *session_.GetSessionConfigObject();
    return ExpandedFolder(config, config.Get(opt::DownloadDirectory));
}

std::u16string SessionTransfers::GetUploadFolder() {
    SessionConfig& config = *session_.GetSessionConfigObject();
    return ExpandedFolder(config, config.Get(opt::UploadDirectory));
}

int SessionTransfers::GetXmodemPacketSize() {
    return session_.GetSessionConfigObject()->Get(opt::XModemSendPacketSize);
}

ZmodemOptions SessionTransfers::GetZmodemOptions() {
    const SessionConfig& config = *session_.GetSessionConfigObject();
    ZmodemOptions options;
    options.crc32 = config.Get(opt::ZModemUses32BitCrc);
    options.encodeDel = config.Get(opt::ZModemEncodesDel);
    options.force1024 = config.Get(opt::Force1024ForZModem);
    options.lowerCaseAllCapsNames = config.Get(opt::ZModemForceAllCapsFilenamesToLowerCaseOnUpload);
    // The one option taken from the program-wide configuration; it is a number there, and every
    // value but 0 turns it on.
    options.uploadAscii = GetGlobalConfig()->Get(opt::global::ZModemUploadAscii) != 0;
    return options;
}

bool SessionTransfers::SelectUploadFiles(std::u16string_view protocolWord) {
    std::u16string title;
    // The single insert replaces %1, so "Ymodem" gives "Select Files to Send using Ymodem".
    const platform::FormatArg word[] = {protocolWord};
    platform::FormatMessageW(platform::FORMAT_MESSAGE_FROM_STRING, kUploadSelectionTitle, title,
                             word);
    const std::vector<std::u16string> paths =
        AskForFiles(true, title, u"Open", GetUploadFolder(),
                    platform::OFN_ALLOWMULTISELECT | platform::OFN_EXPLORER |
                        platform::OFN_FILEMUSTEXIST | platform::OFN_HIDEREADONLY);
    // Appends, so files queued earlier go first. The result speaks for the whole list and not for
    // this dialog: with two files queued and the dialog cancelled it is still true.
    uploadList_.insert(uploadList_.end(), paths.begin(), paths.end());
    return !uploadList_.empty();
}

bool SessionTransfers::ChooseDownloadFolder() {
    SessionConfig& config = *session_.GetSessionConfigObject();
    std::u16string folder = GetDownloadFolder();
    if (!platform::BrowseForFolderDialog(
            nullptr, kDownloadFolderTitle, folder,
            platform::BIF_RETURNONLYFSDIRS | platform::BIF_NEWDIALOGSTYLE) ||
        folder.empty()) {
        return false;
    }
    // Written and saved only when the choice differs from the configured folder after expansion;
    // picking the current folder keeps the option's text as it was entered and still returns true.
    if (!config.ExpandedPathEqual(config.Get(opt::DownloadDirectory), ToYUnicodeString(folder))) {
        config.Set(opt::DownloadDirectory, ToYUnicodeString(folder));
        session_.GetHost().SaveSessionConfig();
    }
    return true;
}

// --- What the engines write -----------------------------------------------------------------

TransferParts SessionTransfers::GetTransferParts() {
    return {*this, session_, script_};
}

bool SessionTransfers::CanTransferSend() {
    const YUnknownPointer<TermStream> connection = session_.GetStream();
    // Without a valid connection the answer is false, so an engine can ask at any time.
    return connection.IsValid() && connection->CanSend();
}

int SessionTransfers::TransferWrite(const char* bytes, int count) {
    return path_.TransferWrite(bytes, count);
}

int SessionTransfers::TransferWriteDirect(const char* bytes, int count) {
    return path_.SendBytesDirect(bytes, count);
}

void SessionTransfers::SetTransferMode(bool on) {
    const YUnknownPointer<TermStream> connection = session_.GetStream();
    // With no connection the request is dropped and not remembered for the next one;
    // GetTransferMode then reports 0.
    if (connection.IsValid()) {
        connection->SetTransferMode(on ? 1 : 0);
    }
}

int SessionTransfers::GetTransferMode() {
    const YUnknownPointer<TermStream> connection = session_.GetStream();
    return connection.IsValid() ? connection->GetTransferMode() : 0;
}

// --- The user and the terminal ------------------------------------------------------------

void SessionTransfers::ShowTransferMessage(const std::u16string& text) {
    session_.GetHost().ShowMessage(text);
}

void SessionTransfers::ReportTransferError(const YReportMessageParams& report) {
    session_.GetHost().ReportToUser(report);
}

void SessionTransfers::WriteToTerminal(std::string_view bytes) {
    if (TermEmulator* emulator = session_.GetEmulator()) {
        // The copy supplies the terminating zero that c_str promises and a string_view does not;
        // it lives until Run returns. The text goes straight to the emulator and not out on the
        // connection.
        emulator->Run(std::string(bytes).c_str());
    }
}

void SessionTransfers::ShowTerminalCursor(bool show) {
    TermScreen& screen = session_.GetScreen();
    screen.SetCursorVisible(show);
    // The screen's visibility and the drawn cursor are set separately, so both calls are needed to
    // keep them in step.
    screen.GetDisplay().UpdateCursor(show);
}

bool SessionTransfers::HasConfiguration() {
    return session_.GetSessionConfigObject() != nullptr;
}
