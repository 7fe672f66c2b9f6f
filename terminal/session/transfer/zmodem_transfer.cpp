// The Zmodem engine: its receive loop, both directions, timers and the end of a transfer.
#include "terminal/session/transfer/zmodem_transfer.h"

#include <algorithm>
#include <cstdio>

#include "platform/errors.h"
#include "platform/format.h"
#include "platform/time.h"
#include "terminal/session/transfer/file_transfer_screen.h"
#include "terminal/session/transfer/transfer_crc.h"
#include "terminal/session/transfer/transfer_names.h"

using namespace zmodem;

namespace {

// Runs one Zmodem transfer in either direction as a state machine fed by received bytes, a
// ready-to-send callback and two timers. The peer's frames decide the role: ZRQINIT or ZFILE makes
// this side the receiver, ZRINIT the sender. Received bytes pass through the reader to
// HandleHeader or HandleSubpacket, which answer with frames and move state_ on through SetState.
// SendData sends the file until output backs up, and later callbacks resume it. Repeated requests
// for one position and silences in a row are counted separately. A finished state is final:
// SetState then stops the timers and lets go of the files.
constexpr char16_t kFallbackText[] = u"Remote Zmodem protocol fell back to Xmodem/Ymodem.";
constexpr char16_t kNeverSentOoText[] = u"Remote peer never sent OO.  Sending cancel and exiting.";
constexpr char16_t kCannotWriteText[] = u"Unable to open %1 for writing";
constexpr char16_t kCannotOpenText[] = u"Unable to open: %1";
constexpr char16_t kDiskWriteFailedText[] = u"Disk write failed";
constexpr char16_t kReadFailedText[] = u"Error occured while reading file";
constexpr char16_t kStatusFailedText[] = u"*** GetStatus failed ***";
constexpr char16_t kCommandIgnoredText[] = u"ZCommand received (and ignored): %1";
constexpr char16_t kUnsupportedTypeText[] = u"-- Packet type %1!d! not supported --";

// The engine's own message: go on sending after a turn.
constexpr platform::UINT kContinueSendingMessage = 0x0400 + 1;
// The bytes read from a file at a time.
constexpr std::size_t kReadAheadBytes = 1024;
// Data bytes of a subpacket with "Force 1024 for ZModem", and the escaped length that ends
// one without it.
constexpr std::size_t kForcedSubpacketData = 1024;
// The limit is tested before a byte is added, so a last byte that needs an escape can bring the
// data to 1024 bytes on the wire: 1022, then two more.
constexpr std::size_t kSubpacketFrameBytes = 1023;
// File management in a ZFILE header we send (ZF1): send when dates or lengths differ.
constexpr std::uint8_t kSendWhenDifferent = 6;
// Attempts to open a received file, with the user choosing other folders.
constexpr int kOpenAttempts = 10;

// Passes exactly one argument, so a format given here may refer to %1 but not to %2.
std::u16string Formatted(const char16_t* format, platform::FormatArg argument) {
    std::u16string text;
    platform::FormatMessageW(platform::FORMAT_MESSAGE_FROM_STRING, format, text,
                             std::span<const platform::FormatArg>(&argument, 1));
    return text;
}

// The name a file is announced under: its last path part, without a trailing "." (unless
// that is all of it), made lower case when it is all upper case and the option says so.
std::u16string AnnouncedName(const std::u16string& path, bool lowerCaseAllCaps) {
    std::u16string name(LastPathPart(path));
    // Takes off one dot at most: "notes." becomes "notes", "a.." becomes "a.", and "." stays.
    if (name.size() > 1 && name.back() == u'.') {
        name.pop_back();
    }
    if (lowerCaseAllCaps) {
        YUnicodeString upper = ToYUnicodeString(name);
        YUnicodeString lower = ToYUnicodeString(name);
        upper.MakeUpper();
        lower.MakeLower();
        // Both tests are needed: "README" equals its upper case and differs from its lower case,
        // so it becomes "readme"; "Readme" fails the first test, and "123" fails the second.
        if (ToU16String(upper) == name && ToU16String(lower) != name) {
            name = ToU16String(lower);
        }
    }
    return name;
}

// "size mtime mode 0 1 size" after the name of a ZFILE subpacket.
std::string FileFields(std::uint64_t size, std::int64_t modified, bool ascii) {
    // 128 bytes are enough: two sizes of up to 20 digits, an octal time of up to 21, the three
    // short fields and the spaces come to 74 characters.
    char fields[128];
    const auto bytes = static_cast<unsigned long long>(size);
    // A time before 1970 goes out as 0, since a negative value would turn into a huge unsigned
    // one. A binary file of 1000 bytes with time 0 gives "1000 0 100644 0 1 1000".
    std::snprintf(fields, sizeof fields, "%llu %llo %o %o %d %llu", bytes,
                  static_cast<unsigned long long>(std::max<std::int64_t>(modified, 0)),
                  ascii ? 0u : 0100644u, 0u, 1, bytes);
    return fields;
}

}  // namespace

ZModemTransfer::ZModemTransfer(const TransferParts& parts, const ZmodemOptions& options)
    : session_(parts.session),
      core_(parts.core),
      ended_(parts.ended),
      options_(options),
      ui_(std::make_unique<FileTransferScreen>(parts, u"zmodem")),
      output_([&session = parts.session](const char* bytes, int count) {
          // The callback holds the session by reference, so the session has to outlive output_.
          return session.TransferWriteDirect(bytes, count);
      }),
      uploadListWasEmpty_(parts.session.GetUploadList().empty()) {
    // Control characters go unescaped until a ZRINIT says whether the receiver wants them escaped;
    // HandleReceiverReady then fills the table again.
    writer_.SetEscapes(false, options_.encodeDel);
    Create();
    // Leaves the peer time to speak first: when this timer fires and no role is set, OnTimer sends
    // ZRQINIT.
    SetTimer(kStartTimerId, kStartMilliseconds);
    Wait(kWaitMilliseconds);
    session_.SetTransferMode(true);
}

ZModemTransfer::~ZModemTransfer() {
    Destroy();
    // Covers a transfer destroyed before its end. After a finished one SetState has already made
    // this call and the next, so both are then made a second time.
    ui_->End();
    file_.Abandon(true);
}

// --- the receive loop ---------------------------------------------------------------------

void ZModemTransfer::OnDataReceived(IReceiveSource& received) {
    // The bytes are read once and walked with `at`; nothing is consumed until the loop is over.
    // What the reader did not take, such as half a header, stays in the source for the next call.
    const std::span<const std::uint8_t> bytes = received.Read();
    std::size_t at = 0;
    bool active = false;
    bool reading = true;
    // The loop leaves off in kWaitingOo because "OO" is not a frame: the header search would skip
    // it as noise.
    while (reading && !IsFinished() && state_ != kWaitingOo) {
        if (inData_) {
            switch (reader_.ReadSubpacket(bytes, at, dataCrc32_)) {
                case ReadResult::kNeedMore:
                    reading = false;
                    break;
                case ReadResult::kRemoteCancel:
                    // Every path through HandleRemoteCancel sets kAborted, which ends the loop, so
                    // `reading` needs no change.
                    HandleRemoteCancel();
                    break;
                case ReadResult::kFrame:
                    active = true;
                    HandleSubpacket(reader_.SubpacketEnd());
                    break;
                default:
                    // A failed check or an overlong subpacket. Recover takes all remaining bytes,
                    // so this pass has nothing left to read.
                    Recover(bytes, at);
                    reading = false;
                    break;
            }
            continue;
        }
        Header header;
        bool crc32 = false;
        // A lone "C" or NAK counts as a fallback only in kProcessingZrinit; in the other states
        // the search skips such bytes.
        switch (reader_.ReadHeader(bytes, at, header, crc32, state_ == kProcessingZrinit)) {
            case ReadResult::kNeedMore:
                reading = false;
                break;
            case ReadResult::kRemoteCancel:
                HandleRemoteCancel();
                break;
            case ReadResult::kFallback:
                Abort(4);
                session_.ShowTransferMessage(kFallbackText);
                break;
            case ReadResult::kIllegalEscape:
                Abort(1);
                session_.ReportTransferError(YReportMessageParams(kIllegalEscapeReport));
                break;
            case ReadResult::kFrame:
                active = true;
                dataCrc32_ = crc32;
                // Done before HandleHeader can set inData_, so that data after this header is
                // decoded from an empty start.
                reader_.StartSubpacket();
                HandleHeader(header);
                break;
            default:
                // Here the result is kBadCheck. The ZNAK asks the peer to repeat its step, and the
                // loop goes on behind the damaged header.
                ui_->OnError();
                SendHex(Header::At(ZNAK, 0));
                break;
        }
    }
    // Has to come before HandleWaitingOo, which reads the source again and expects the bytes
    // behind the ZFIN header at its front.
    received.Consume(at);
    // Only frames that passed their check count as activity, so line noise cannot hold off the
    // timeout.
    if (active) {
        NoteActivity();
    }
    if (state_ == kWaitingOo) {
        HandleWaitingOo(received);
    }
}

// Acts on a header that passed its check. For types followed by a subpacket it keeps the header
// and sets inData_; the receive loop then reads the subpacket, and HandleSubpacket does the rest.
void ZModemTransfer::HandleHeader(const Header& header) {
    switch (header.type) {
        case ZRQINIT:
            role_ = kReceiver;
            SendZrinit();
            SetState(kWaitingZfile);
            break;
        case ZRINIT:
            HandleReceiverReady(header);
            break;
        case ZSINIT:
        case ZFILE:
        case ZCOMMAND:
            dataHeader_ = header;
            inData_ = true;
            discardData_ = false;
            break;
        case ZDATA:
            HandleDataHeader(header);
            break;
        case ZACK:
            // File data goes out with ZCRCG or ZCRCE, which ask for no ZACK. One that comes while
            // sending is therefore handled like a ZRPOS: a new ZDATA header goes out for its
            // position.
            if (state_ == kSending) {
                RestartAt(header.Position());
            }
            break;
        case ZSKIP:
            // The file left the upload list when it was started, so moving on needs no more than
            // closing it.
            if (role_ == kSender) {
                sendFile_.Close();
                SendNextFile();
            }
            break;
        case ZNAK:
            RepeatLastStep(header);
            break;
        case ZABORT:
            Abort(1);
            break;
        case ZFIN:
            // The state tells the two sides apart. In kWaitingZfin this answers our own ZFIN, and
            // "OO" closes the session; otherwise the sender is finishing, gets a ZFIN back, and
            // its "OO" is awaited.
            if (state_ == kWaitingZfin) {
                output_.Send("OO");
                SetState(kDone);
            } else {
                SendFin();
                SetState(kWaitingOo);
            }
            break;
        case ZRPOS:
            // In kWaitingZrpos a ZRPOS is the normal answer to ZFILE; at other times it means that
            // the receiver lost data, so it shows as an error.
            if (state_ != kWaitingZrpos) {
                ui_->OnError();
            }
            RestartAt(header.Position());
            break;
        case ZEOF:
            HandleEndOfFile(header);
            break;
        case ZFERR: {
            YReportMessageParams report(kReceiverFileErrorReport);
            report.AddInsert(sendPath_.c_str());
            Abort(1);
            session_.ReportTransferError(report);
            break;
        }
        default:
            Abort(4);
            session_.ShowTransferMessage(
                Formatted(kUnsupportedTypeText, static_cast<int>(header.type)));
            break;
    }
}

void ZModemTransfer::HandleSubpacket(std::uint8_t end) {
    if (dataHeader_.type == ZDATA) {
        WriteReceivedData();
        // One ZDATA header covers many subpackets: after ZCRCG and ZCRCQ inData_ stays set and the
        // loop reads the next one without a header.
        if (end == ZCRCE || end == ZCRCW) {
            inData_ = false;
        }
        // Answered after the write, so the position includes this subpacket: 2048 plus 1024 bytes
        // is acknowledged as 3072. A failed write has left kReceiving through Cancel, and no ZACK
        // goes out.
        if ((end == ZCRCQ || end == ZCRCW) && state_ == kReceiving && !discardData_) {
            SendHex(Header::At(ZACK, static_cast<std::uint32_t>(filePosition_)));
        }
        return;
    }
    inData_ = false;
    switch (dataHeader_.type) {
        case ZFILE:
            HandleFileAnnouncement();
            break;
        case ZSINIT:
            // The attention string is not used.
            SendHex(Header::WithFlags(ZACK, 3));
            break;
        case ZCOMMAND: {
            const std::vector<std::uint8_t>& subpacket = reader_.Subpacket();
            const std::string_view command(reinterpret_cast<const char*>(subpacket.data()),
                                           subpacket.size());
            // The command ends at its first NUL; without one, find gives npos and substr takes the
            // whole subpacket.
            const std::u16string text = ShownName(
                BytesToName(core_.GetTransformer(), command.substr(0, command.find('\0'))));
            session_.ShowTransferMessage(Formatted(kCommandIgnoredText, text));
            SendHex(Header::At(ZCOMPL, 0));
            break;
        }
        default:
            break;
    }
}

void ZModemTransfer::Recover(std::span<const std::uint8_t> bytes, std::size_t& at) {
    ui_->OnError();
    recovering_ = true;
    inData_ = false;
    // Nothing marks where the damaged subpacket ends in these bytes, so all of them are dropped,
    // after a look for the remote's cancel.
    if (ZmodemReader::SkipHoldsCancel(bytes, at)) {
        HandleRemoteCancel();
        return;
    }
    if (state_ == kAborted) {
        return;
    }
    if (dataHeader_.type == ZDATA) {
        // filePosition_ counts only subpackets that passed their check, so the sender resumes at
        // the start of the damaged one.
        AskForPosition();
    } else {
        // A damaged file announcement (or command) is asked for again: a ZRPOS here would
        // tell the sender to start the data of a file never opened.
        SendHex(Header::At(ZNAK, 0));
    }
}

void ZModemTransfer::HandleRemoteCancel() {
    inData_ = false;
    // While this side is already aborting, a cancel is the peer's answer and not an error, so
    // nothing is reported.
    if (IsAborting()) {
        StopWait();
        SetState(kAborted);
        return;
    }
    SetState(kAborted);
    session_.ReportTransferError(YReportMessageParams(kRemoteCancelReport));
}

void ZModemTransfer::HandleWaitingOo(IReceiveSource& received) {
    std::span<const std::uint8_t> bytes = received.Read();
    // The flow control that ends a hex header is not part of what follows it.
    const std::size_t flowControl = static_cast<std::size_t>(
        std::find_if_not(bytes.begin(), bytes.end(), IsFlowControl) - bytes.begin());
    received.Consume(flowControl);
    bytes = bytes.subspan(flowControl);
    // A single byte could be the first half of "OO". It stays unread until more arrives or the
    // wait runs out.
    if (bytes.size() < 2) {
        return;
    }
    if (bytes[0] == 'O' && bytes[1] == 'O') {
        received.Consume(2);
    } else if (bytes[0] == ZPAD) {
        // A header: a sender that repeats its ZFIN, or asks for ours, did not get it.
        std::size_t at = 0;
        Header header;
        bool crc32 = false;
        const ReadResult result = reader_.ReadHeader(bytes, at, header, crc32, false);
        if (result == ReadResult::kNeedMore) {
            // The rest of a header is waited for only while what came can still begin one:
            // a search that skipped more than the padding met a damaged header, and the
            // "OO" behind it would never be looked at.
            if (std::all_of(
                    bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                    [](std::uint8_t byte) { return byte == ZPAD || IsFlowControl(byte); })) {
                return;
            }
            SetState(kDone);
            return;
        }
        if (result == ReadResult::kFrame && (header.type == ZFIN || header.type == ZNAK)) {
            received.Consume(at);
            RepeatFin();
            // RepeatFin sets kDone once the repeats are used up. Otherwise the remaining bytes are
            // examined again; each round has consumed a header and counted a repeat, so the
            // recursion ends.
            if (!IsFinished()) {
                Wait(kWaitMilliseconds);
                // The "OO" may follow at once.
                HandleWaitingOo(received);
            }
            return;
        }
    }
    // Anything else, such as a shell prompt, also ends the transfer as done, and those bytes stay
    // unconsumed in the source.
    SetState(kDone);
}

// --- receiving --------------------------------------------------------------------------

void ZModemTransfer::HandleFileAnnouncement() {
    // A repeated ZFILE, sent before our ZRPOS arrived, is dropped: the file is already open or
    // being opened.
    if (state_ == kWaitingToReceive || state_ == kProcessingZfile) {
        return;
    }
    if (state_ == kReceiving || state_ == kWaitingZfin || state_ == kWaitingOo) {
        Abort(4);
        return;
    }
    role_ = kReceiver;
    SetState(kProcessingZfile);
    // The two low bits tell the conversions apart: ZCNL is 2 and ZCRESUM 3, so a file is either
    // converted or resumed, not both.
    const std::uint8_t conversion = dataHeader_.Zf0() & 3;
    const std::vector<std::uint8_t>& subpacket = reader_.Subpacket();
    const FileAnnouncement announcement = ReadFileAnnouncement(
        std::string_view(reinterpret_cast<const char*>(subpacket.data()), subpacket.size()));
    // A sender may leave out the size; 0 then stands for it in the progress display.
    announcedSize_ = announcement.size.value_or(0);
    announcedTime_ = announcement.modified;
    convertNewlines_ = conversion == ZCNL;
    const std::u16string name = BytesToName(core_.GetTransformer(), announcement.nameBytes);
    ui_->SetFileName(std::u16string(LastPathPart(name)));
    ui_->OnProgress(0, 0, announcedSize_);
    OpenReceivedFile(name, conversion == ZCRESUM);
}

void ZModemTransfer::OpenReceivedFile(const std::u16string& name, bool resume) {
    for (int attempt = 1;; ++attempt) {
        // Read again on each attempt, since ChooseDownloadFolder may have changed it.
        const std::u16string folder = session_.GetDownloadFolder();
        const platform::DWORD error = file_.OpenInFolder(folder, name, resume);
        if (error == platform::ERROR_SUCCESS) {
            break;
        }
        if (error == platform::ERROR_INVALID_NAME ||
            error == platform::ERROR_FILENAME_EXCED_RANGE) {
            // A name no file may have here: the sender goes on with its next file.
            session_.ShowTransferMessage(Formatted(kCannotWriteText, ShownName(name)));
            SendHex(Header::At(ZSKIP, 0));
            SetState(kWaitingZfile);
            return;
        }
        session_.ShowTransferMessage(
            Formatted(kCannotWriteText, folder + u"/" + ShownName(LastPathPart(name))));
        // The transfer may have been cancelled while the message was up; Cancel must then not run
        // again.
        if (IsAborting()) {
            return;
        }
        // The tenth failure cancels without asking, so the user chooses a folder at most nine
        // times.
        if (attempt == kOpenAttempts || !session_.ChooseDownloadFolder()) {
            Cancel();
            return;
        }
    }
    // The size is where the data goes on: a kept part of 5000 bytes asks for position 5000, an
    // empty file for 0. fileStart_ keeps that point for the progress display.
    filePosition_ = file_.GetSize();
    fileStart_ = filePosition_;
    AskForPosition();
    SetState(kWaitingToReceive);
}

void ZModemTransfer::AskForPosition() {
    // Only requests for the same position add up; progress between two errors starts the count at
    // 1 again. The first request and kMaxRetries repeats are sent, and the next one fails the
    // transfer.
    if (filePosition_ == requestedPosition_ && requests_ > 0) {
        if (++requests_ > kMaxRetries + 1) {
            Fail(kPeerStoppedReport);
            return;
        }
    } else {
        requestedPosition_ = filePosition_;
        requests_ = 1;
    }
    SendHex(Header::At(ZRPOS, static_cast<std::uint32_t>(filePosition_)));
}

void ZModemTransfer::HandleDataHeader(const Header& header) {
    if (state_ == kWaitingToReceive) {
        SetState(kReceiving);
    }
    dataHeader_ = header;
    inData_ = true;
    // Compared in 32 bits, which is all a header carries. Unwanted data is still decoded, because
    // the loop has to find the end of the frame.
    discardData_ = header.Position() != static_cast<std::uint32_t>(filePosition_);
    if (!discardData_) {
        recovering_ = false;
        return;
    }
    // Data for another place (sent before our request for the right one arrived): read and
    // dropped, and the right place asked for.
    ui_->OnError();
    AskForPosition();
}

void ZModemTransfer::WriteReceivedData() {
    if (discardData_) {
        return;
    }
    const std::vector<std::uint8_t>& subpacket = reader_.Subpacket();
    if (file_.IsOpen() && state_ == kReceiving) {
        bool written;
        if (convertNewlines_) {
            // Text: this system's lines end with LF alone.
            std::vector<std::uint8_t> text;
            text.reserve(subpacket.size());
            // Drops every CR, not only one before an LF.
            std::copy_if(subpacket.begin(), subpacket.end(), std::back_inserter(text),
                         [](std::uint8_t byte) { return byte != '\r'; });
            written = file_.Write(text.data(), text.size());
        } else {
            written = file_.Write(subpacket.data(), subpacket.size());
        }
        // Cancel answers with ZABORT as this side is the receiver; returning here keeps the lost
        // bytes out of filePosition_.
        if (!written) {
            session_.ShowTransferMessage(kDiskWriteFailedText);
            Cancel();
            return;
        }
    }
    // Counts bytes as received, not as written, since ZRPOS and ZEOF refer to the sender's file:
    // "ab", CR, LF adds 4 though only 3 reach the disk.
    filePosition_ += subpacket.size();
    ui_->OnProgress(fileStart_, filePosition_, announcedSize_);
}

void ZModemTransfer::HandleEndOfFile(const Header& header) {
    // With no file open, as after a repeated ZEOF, the steps below just send the ZRINIT again,
    // which the sender must have missed.
    if (file_.IsOpen()) {
        if (header.Position() != static_cast<std::uint32_t>(filePosition_)) {
            // Data is missing (our request for it may cross this ZEOF): the file is not
            // complete yet.
            return;
        }
        file_.SetModificationTime(announcedTime_);
        const platform::DWORD error = file_.Complete();
        if (error != platform::ERROR_SUCCESS) {
            session_.ReportTransferError(YReportMessageParams(error));
        }
    }
    filePosition_ = 0;
    // Without this, asking for position 0 of the next file could count as a repeat of an earlier
    // request.
    requests_ = 0;
    SendZrinit();
    SetState(kWaitingZfile);
}

// --- sending ----------------------------------------------------------------------------

void ZModemTransfer::HandleReceiverReady(const Header& header) {
    // A ZRINIT after ZEOF says that the file arrived, so it is closed here and not when its last
    // byte went out.
    sendFile_.Close();
    switch (state_) {
        case kWaitingZfin:
            // The receiver is still waiting: our ZFIN was lost.
            RepeatFin();
            return;
        // The receiver did not get the ZFILE: the same file is opened and announced again.
        case kWaitingZrpos:
            ui_->OnError();
            StartFile(sendPath_);
            return;
        case kSending:
            Abort(4);
            return;
        // A second ZRINIT while the first is still being handled, for example with the file
        // selection open.
        case kProcessingZrinit:
            return;
        default:
            break;
    }
    role_ = kSender;
    SetState(kProcessingZrinit);
    escapeControls_ = (header.Zf0() & ESCCTL) != 0;
    receiverCrc32_ = (header.Zf0() & CANFC32) != 0;
    writer_.SetEscapes(escapeControls_, options_.encodeDel);
    // The user is asked once at most, and only when the list was empty at the start; a list
    // emptied by sending must not open the selection again.
    if (uploadListWasEmpty_ && !selectionShown_) {
        selectionShown_ = true;
        session_.SelectUploadFiles(u"Zmodem");
        // The transfer may have ended while the user was choosing.
        if (IsFinished()) {
            return;
        }
    }
    SendNextFile();
}

void ZModemTransfer::SendNextFile() {
    std::vector<std::u16string>& uploads = session_.GetUploadList();
    if (uploads.empty()) {
        SendFin();
        SetState(kWaitingZfin);
        return;
    }
    // A copy, because erasing the first entry would leave a reference to it dangling.
    const std::u16string path = uploads.front();
    uploads.erase(uploads.begin());
    StartFile(path);
}

void ZModemTransfer::StartFile(const std::u16string& path) {
    // To announce a file again, callers pass sendPath_ itself; assigning a string to itself leaves
    // it as it is.
    sendPath_ = path;
    sendFile_.Close();
    if (!sendFile_.Open(ToYUnicodeString(path), platform::GENERIC_READ,
                        platform::FILE_SHARE_READ | platform::FILE_SHARE_WRITE,
                        platform::OPEN_EXISTING, platform::FILE_ATTRIBUTE_NORMAL)) {
        session_.ShowTransferMessage(Formatted(kCannotOpenText, path));
        // A file that cannot be opened ends the whole transfer; the rest of the list is not tried.
        Cancel();
        return;
    }
    sendSize_ = sendFile_.GetSize();
    platform::BY_HANDLE_FILE_INFORMATION information{};
    std::int64_t modified = 0;
    if (sendSize_ == YFile::kInvalidSize ||
        !platform::GetFileInformationByHandle(sendFile_.GetHandle(), &information)) {
        // The file is announced all the same, with time 0 and, when its size is unknown, with size
        // 0.
        session_.ShowTransferMessage(kStatusFailedText);
        sendSize_ = sendSize_ == YFile::kInvalidSize ? 0 : sendSize_;
    } else {
        std::int64_t nanoseconds = 0;
        platform::UnixTimeFromFileTime(information.ftLastWriteTime, &modified, &nanoseconds);
    }
    const std::u16string name = AnnouncedName(path, options_.lowerCaseAllCapsNames);
    ui_->SetFileName(name);
    ui_->OnProgress(0, 0, sendSize_);
    // The subpacket holds the name, a NUL, the fields and a NUL: "a.txt", 0, "1000 0 100644 0 1
    // 1000", 0.
    std::string data = NameToBytes(core_.GetTransformer(), name);
    data.push_back('\0');
    data += FileFields(sendSize_, modified, options_.uploadAscii);
    data.push_back('\0');
    frame_.clear();
    const bool crc32 = UsesCrc32();
    writer_.AppendBinaryHeader(
        frame_, Header::WithFlags(ZFILE, options_.uploadAscii ? ZCNL : 0, kSendWhenDifferent),
        crc32);
    writer_.AppendSubpacket(frame_,
                            std::span<const std::uint8_t>(
                                reinterpret_cast<const std::uint8_t*>(data.data()), data.size()),
                            ZCRCW, crc32);
    output_.Send(frame_);
    sent_ = 0;
    readAhead_.clear();
    readAheadAt_ = 0;
    // The first ZRPOS for this file then counts as new even if it names the position last asked
    // for in the file before.
    requests_ = 0;
    SetState(kWaitingZrpos);
}

void ZModemTransfer::RestartAt(std::uint32_t position) {
    // The file stays open after ZEOF until the next ZRINIT, so a ZRPOS that comes in between can
    // still be served.
    if (IsAborting() || !sendFile_.IsOpen()) {
        return;
    }
    const bool pastEnd = position > sendSize_;
    // Counted as in AskForPosition: kMaxRetries repeats of one position are allowed, and any other
    // position starts again at 1.
    if (position == requestedPosition_ && requests_ > 0) {
        if (++requests_ > kMaxRetries + 1) {
            YReportMessageParams report(pastEnd ? kPositionPastEndReport : kPeerStoppedReport);
            if (pastEnd) {
                report.AddInsert(sendPath_.c_str());
            }
            Fail(report);
            return;
        }
    } else {
        requestedPosition_ = position;
        requests_ = 1;
    }
    if (pastEnd) {
        // A damaged header that passed its check, or a receiver that holds a longer file of
        // that name: no data lies there. The sender goes on as it was; a damaged request is
        // asked again by the receiver, one that stands ends the transfer above.
        return;
    }
    // When the position is the current one, the unread part of readAhead_ is still right and the
    // file pointer already stands behind it. Otherwise the buffer holds bytes from the old place
    // and must go.
    if (position != sent_) {
        sendFile_.Seek(position, platform::FILE_BEGIN);
        readAhead_.clear();
        readAheadAt_ = 0;
        sent_ = position;
    }
    frame_.clear();
    writer_.AppendBinaryHeader(frame_, Header::At(ZDATA, position), UsesCrc32());
    output_.Send(frame_);
    // SendData does nothing outside kSending, so the state has to be set first.
    SetState(kSending);
    SendData();
}

void ZModemTransfer::SendData() {
    const bool crc32 = UsesCrc32();
    // Stops as soon as output is left waiting or the session cannot send; OnReadyToSend then
    // resumes from sent_ and readAhead_, within the same ZDATA frame.
    for (int turn = 0; state_ == kSending && output_.IsEmpty() && session_.CanTransferSend();
         ++turn) {
        if (turn == kSubpacketsPerTurn) {
            // The session's thread reads what came in before the engine goes on.
            PostNotification(kContinueSendingMessage, 0, 0);
            return;
        }
        frame_.clear();
        std::uint32_t crc = crc32 ? transfer_crc::kCrc32Start : 0;
        std::size_t count = 0;
        bool endOfFile = false;
        // With force1024 the data bytes are counted, so a subpacket full of escapes can take 2048
        // bytes on the wire; otherwise the escaped length is limited.
        while (options_.force1024 ? count < kForcedSubpacketData
                                  : frame_.size() < kSubpacketFrameBytes) {
            // sendSize_ was taken when the file was announced, so bytes added to the file since
            // then are not sent.
            if (sent_ + count >= sendSize_) {
                endOfFile = true;
                break;
            }
            if (readAheadAt_ == readAhead_.size()) {
                // Never asks for more than is left: with 2048 of 2500 bytes sent, 452. The test
                // above makes sure that this is not 0.
                readAhead_.resize(static_cast<std::size_t>(
                    std::min<std::uint64_t>(kReadAheadBytes, sendSize_ - sent_ - count)));
                platform::DWORD read = 0;
                if (!sendFile_.Read(readAhead_.data(),
                                    static_cast<platform::DWORD>(readAhead_.size()), &read)) {
                    session_.ShowTransferMessage(kReadFailedText);
                    Cancel();
                    return;
                }
                // A short read is cut to what came; the next round of the loop reads on from
                // there.
                readAhead_.resize(read);
                readAheadAt_ = 0;
                if (read == 0) {
                    // The file shrank: its data ends here.
                    endOfFile = true;
                    break;
                }
            }
            const std::uint8_t byte = readAhead_[readAheadAt_++];
            // The byte is escaped for the wire, but the CRC below takes it as it was.
            writer_.AppendEscaped(frame_, byte);
            crc = crc32 ? transfer_crc::Crc32Byte(crc, byte)
                        : transfer_crc::Crc16Byte(static_cast<std::uint16_t>(crc), byte);
            ++count;
        }
        sent_ += count;
        // Also set when a full subpacket reaches the end exactly, so no empty one has to follow.
        // An empty file still sends one subpacket without data, closed by ZCRCE.
        endOfFile = endOfFile || sent_ >= sendSize_;
        writer_.AppendSubpacketEnd(frame_, endOfFile ? ZCRCE : ZCRCG, crc, crc32);
        ui_->OnProgress(0, sent_, sendSize_);
        output_.Send(frame_);
        if (endOfFile) {
            // sent_ and not sendSize_: for a file that shrank this is the length the receiver
            // counted, which it compares before it accepts the end.
            SendHex(Header::At(ZEOF, static_cast<std::uint32_t>(sent_)));
            SetState(kWaitingZrinit);
            return;
        }
    }
}

void ZModemTransfer::SendFin() {
    // Guards the first ZFIN only; repeats go through RepeatFin, which counts them.
    if (!finSent_) {
        finSent_ = true;
        SendHex(Header::At(ZFIN, 0));
    }
}

void ZModemTransfer::RepeatFin() {
    if (++finRepeats_ > kMaxRetries) {
        // Every file was delivered already; only the farewell went astray.
        SetState(kDone);
        return;
    }
    SendHex(Header::At(ZFIN, 0));
}

// --- both -------------------------------------------------------------------------------

void ZModemTransfer::RepeatLastStep(const Header& header) {
    ui_->OnError();
    switch (state_) {
        case kSending:
            RestartAt(header.Position());
            break;
        case kAbortSent:
            SendHex(Header::At(ZABORT, 0));
            break;
        case kWaitingZfin:
            RepeatFin();
            break;
        default:
            RepeatRequest();
            break;
    }
}

void ZModemTransfer::RepeatRequest() {
    switch (state_) {
        case kWaitingZrpos:
            StartFile(sendPath_);
            break;
        case kWaitingToReceive:
            // Sent directly and not through AskForPosition, so it adds nothing to requests_; after
            // a silence timeouts_ sets the limit.
            SendHex(Header::At(ZRPOS, static_cast<std::uint32_t>(filePosition_)));
            break;
        case kWaitingZrinit:
            // A receiver that missed the first ZEOF can now finish the file; one that lacks data
            // asks for it with ZRPOS.
            SendHex(Header::At(ZEOF, static_cast<std::uint32_t>(sent_)));
            break;
        case kWaitingZfile:
            SendZrinit();
            break;
        default:
            break;
    }
}

void ZModemTransfer::SendHex(const Header& header) {
    std::string frame;
    writer_.AppendHexHeader(frame, header);
    output_.Send(frame);
}

bool ZModemTransfer::UsesCrc32() const {
    // A sender also needs the receiver's CANFC32, as a receiver without it could not check the
    // frames.
    return options_.crc32 && (role_ != kSender || receiverCrc32_);
}

void ZModemTransfer::SendZrinit() {
    // Gives 0x23 with CRC-32 and 0x03 without.
    const std::uint8_t flags = CANFDX | CANOVIO | (options_.crc32 ? CANFC32 : 0);
    SendHex(Header::WithFlags(ZRINIT, flags));
}

void ZModemTransfer::Cancel() {
    if (IsFinished()) {
        return;
    }
    session_.StripCancelBytesNextPasses();
    sendFile_.Close();
    // A receiver sends ZABORT and stays in kAbortSent for the peer's answer; a sender, or a side
    // with no role yet, sends the cancel sequence and is finished at once.
    if (role_ == kReceiver) {
        SendHex(Header::At(ZABORT, 0));
        SetState(kAbortSent);
        return;
    }
    output_.Send(zmodem::CancelSequence());
    SetState(kAborted);
}

void ZModemTransfer::Abort(int times) {
    for (int i = 0; i < times; ++i) {
        output_.Send(zmodem::CancelSequence());
    }
    // Comes last because SetState reports the end of the transfer; the cancel bytes are handed to
    // output_ before that.
    SetState(kAborted);
}

void ZModemTransfer::Fail(platform::DWORD code) {
    Fail(YReportMessageParams(code));
}

void ZModemTransfer::Fail(const YReportMessageParams& report) {
    // Keeps a late failure from sending more cancels and a second report after the end.
    if (IsFinished()) {
        return;
    }
    Abort(1);
    session_.ReportTransferError(report);
}

void ZModemTransfer::SetState(int state) {
    // Callers rely on this: when AskForPosition gives up inside OpenReceivedFile, the
    // SetState(kWaitingToReceive) that follows has no effect.
    if (IsFinished()) {
        return;
    }
    state_ = state;
    // These two states get their deadline here, since NoteActivity does not extend it for them.
    if (state == kWaitingOo) {
        Wait(kWaitMilliseconds);
    } else if (state == kAbortSent) {
        Wait(kAbortMilliseconds);
    }
    if (!IsFinished()) {
        return;
    }
    StopWait();
    KillTimer(kStartTimerId);
    sendFile_.Close();
    // A partial download stays for a resume.
    file_.Abandon(true);
    if (state == kAborted) {
        session_.StripCancelBytesNextPasses();
    }
    // The object must survive this call: ui_ is used right after it, and callers go on to read
    // members such as state_.
    ended_.OnTransferEnded();
    ui_->End();
}

void ZModemTransfer::Wait(platform::UINT milliseconds) {
    // Called again while a wait is running, this counts on SetTimer with the same id starting the
    // time over.
    waiting_ = SetTimer(kWaitTimerId, milliseconds);
}

void ZModemTransfer::StopWait() {
    if (waiting_) {
        KillTimer(kWaitTimerId);
        waiting_ = false;
    }
}

void ZModemTransfer::NoteActivity() {
    // Only silences in a row count towards kMaxRetries.
    timeouts_ = 0;
    if (!IsFinished() && state_ != kWaitingOo && state_ != kAbortSent) {
        Wait(state_ == kWaitingZfin ? kFinRepeatMilliseconds : kWaitMilliseconds);
    }
}

void ZModemTransfer::OnReadyToSend() {
    // Noted before Flush, which may empty the output and hide that something was waiting.
    const bool hadWaiting = !output_.IsEmpty();
    if (!output_.Flush() || IsFinished()) {
        return;
    }
    if (hadWaiting || state_ == kSending) {
        // The peer takes our output: its waits start again. A connection that is merely
        // ready says nothing of the peer.
        NoteActivity();
    }
    SendData();
}

platform::LRESULT ZModemTransfer::OnNotify(platform::UINT message, platform::WPARAM,
                                           platform::LPARAM) {
    // The message was posted earlier, so the transfer may have ended in the meantime.
    if (message == kContinueSendingMessage && !IsFinished()) {
        SendData();
    }
    return 0;
}

platform::LRESULT ZModemTransfer::OnTimer(platform::UINT_PTR id) {
    if (id == kStartTimerId) {
        // Fires once only: ZRQINIT is repeated by OnWaitTimeout if the peer stays silent.
        KillTimer(kStartTimerId);
        if (role_ == kNoRole && !IsFinished()) {
            SendHex(Header::At(ZRQINIT, 0));
        }
    } else if (id == kWaitTimerId) {
        // Stopped first, so each timeout is handled once; OnWaitTimeout starts a new wait if the
        // transfer goes on.
        StopWait();
        if (!IsFinished()) {
            OnWaitTimeout();
        }
    }
    return 0;
}

void ZModemTransfer::OnWaitTimeout() {
    if (state_ == kWaitingOo) {
        Abort(4);
        session_.ShowTransferMessage(kNeverSentOoText);
        return;
    }
    if (state_ == kAbortSent) {
        Abort(4);
        return;
    }
    if (state_ == kWaitingZfin) {
        // These rounds are limited by finRepeats_, not timeouts_, and running out of them ends as
        // done, not as a failure.
        RepeatFin();
        if (!IsFinished()) {
            Wait(kFinRepeatMilliseconds);
        }
        return;
    }
    // kMaxRetries silent periods in a row are each answered with a repeat; the one after them
    // fails the transfer.
    if (++timeouts_ > kMaxRetries) {
        Fail(kPeerStoppedReport);
        return;
    }
    ui_->OnError();
    if (state_ == kUnknown) {
        SendHex(Header::At(ZRQINIT, 0));
    } else if (state_ == kReceiving) {
        // Asks for the first byte not yet received, so a sender that stalled or lost its place can
        // go on from there.
        SendHex(Header::At(ZRPOS, static_cast<std::uint32_t>(filePosition_)));
    } else {
        RepeatRequest();
    }
    // The repeat itself can end the transfer, for instance when the file to announce again no
    // longer opens.
    if (!IsFinished()) {
        Wait(kWaitMilliseconds);
    }
}
