// ITransferSession: what the X/Y/Zmodem engines and their progress display ask of the
// session's transfer role, beside the writes of IFileTransferSink: the upload list and the
// folders, the user's prompts, and the terminal the progress is shown in. TransferParts
// joins it to the other parts of the session they reach.
//
// The session's transfer role (SessionTransfers) implements it; tests use a recording
// double. Every call comes on the user-interface thread of the session's window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/report.h"
#include "terminal/session/transfer/file_transfer.h"

// The Zmodem engine's session options, read when it is made.
struct ZmodemOptions {
    // "ZModem Uses 32 Bit CRC": 32-bit frames when the receiver offers them; our receiver
    // offers them.
    bool crc32 = false;
    // "ZModem Encodes DEL": 0x7F and 0xFF go out escaped.
    bool encodeDel = true;
    // "Force 1024 for ZModem": every data subpacket but the last carries 1024 bytes.
    bool force1024 = false;
    // "ZModem Force All Caps Filenames to Lower Case on Upload".
    bool lowerCaseAllCapsNames = true;
    // The global "ZModem Upload ASCII": files go out announced as text.
    bool uploadAscii = false;
};

class ITransferSession : public IFileTransferSink {
public:
    // --- the connection

    // Writes as the session's direct send does (the Zmodem engine's frames); the number
    // the connection took.
    virtual int TransferWriteDirect(const char* bytes, int count) = 0;
    // The connection's transfer mode (0 without a connection).
    virtual int GetTransferMode() = 0;
    // After a Zmodem transfer was cancelled, the next passes of the receive pump strip the
    // cancel and backspace bytes the far end still sends.
    virtual void StripCancelBytesNextPasses() = 0;

    // --- files

    // The paths chosen for an upload, in order; the Zmodem engine takes them from the
    // front as it sends them.
    virtual std::vector<std::u16string>& GetUploadList() = 0;
    // Lets the user add files to the upload list (a multi-select file dialog titled for
    // the protocol word); true when the list is not empty afterwards.
    virtual bool SelectUploadFiles(std::u16string_view protocolWord) = 0;
    // The expanded "Download Directory" (empty when unset).
    virtual std::u16string GetDownloadFolder() = 0;
    // Asks the user for another download folder, starting at the current one; a folder
    // that differs becomes the session's "Download Directory". False when cancelled.
    virtual bool ChooseDownloadFolder() = 0;

    // --- the user

    // A message box with an OK button.
    virtual void ShowTransferMessage(const std::u16string& text) = 0;
    // Shows a report (a message id of the transfers or a system error code).
    virtual void ReportTransferError(const YReportMessageParams& report) = 0;

    // --- the terminal, for the progress display

    // Runs the bytes through the session's interpreter as if they had been received (the
    // session's own text: a partial sequence of the host's stays pending).
    virtual void WriteToTerminal(std::string_view bytes) = 0;
    // Hides or shows the terminal's cursor (on the screen and on the display).
    virtual void ShowTerminalCursor(bool show) = 0;
    // True while the session still has its configuration (not closed down).
    virtual bool HasConfiguration() = 0;
};

// The parts of its session an engine and its progress display reach, each the owner of
// what is asked of it: the transfer role, the session itself, and the script host that
// hears a transfer end.
struct TransferParts {
    ITransferSession& session;
    ITransferSessionCore& core;
    ITransferEndListener& ended;
};
