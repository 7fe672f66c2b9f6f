// The progress of a transfer in the session's terminal.
#include "terminal/session/transfer/file_transfer_screen.h"

#include <array>

#include "platform/format.h"
#include "platform/text.h"
#include "platform/window/message_clock.h"
#include "terminal/session/transfer/transfer_names.h"

namespace {

// Turns the calls of a transfer engine into text and writes it to the session's terminal. Begin
// and End bracket the display and are paired through started_. In between, the file name, the
// error count and the next-file flag are just stored, and the next OnProgress call shows them. A
// call with done at 0 opens a file: it writes the name line and sets the second from which rates
// and times are measured.
constexpr char kStartingLine[] = "\r\nStarting %1!s! transfer.  Press Ctrl+C to cancel.";
// The progress lines go on the row below the name and are rewritten there.
constexpr char16_t kFileLine[] = u"\r\nTransferring %1!s!...\r\n";
// The carriage return without a line feed puts the text over the previous line, and the field
// widths keep the columns in place.
constexpr char kUnknownSizeLine[] =
    "\r %1!10d! bytes %2!5d! bytes/sec %3!02d!:%4!02d!:%5!02d! %6!3d! Errors";
constexpr char kKnownSizeLine[] =
    "\r  %1!3u!%% %2!7d! %3!s! %4!4d! %5!s!/s %6!02d!:%7!02d!:%8!02d! %9!s! %10!3d! Errors";
constexpr char kEndLines[] = "\r\n\r\n";

std::uint64_t NowSecond() {
    return platform::GetTickCount64() / 1000;
}

std::string FormatLine(std::string_view format, std::span<const platform::FormatArg> args) {
    std::string line;
    platform::FormatMessageA(platform::FORMAT_MESSAGE_FROM_STRING, format, line, args);
    return line;
}

}  // namespace

FileTransferScreen::FileTransferScreen(const TransferParts& parts, std::u16string protocolWord)
    : session_(parts.session), core_(parts.core), protocolWord_(std::move(protocolWord)) {}

void FileTransferScreen::Write(const std::string& bytes) {
    session_.WriteToTerminal(bytes);
}

void FileTransferScreen::Begin() {
    started_ = true;
    core_.BeginBusy();
    session_.ShowTerminalCursor(false);
    const std::string word = platform::FromUtf16(protocolWord_, platform::GetACP());
    const platform::FormatArg args[] = {word};
    Write(FormatLine(kStartingLine, args));
}

void FileTransferScreen::End() {
    // Covers End without Begin and a second End: the busy count must not drop more often than it
    // was raised.
    if (!started_) {
        return;
    }
    started_ = false;
    if (session_.HasConfiguration()) {
        Write(kEndLines);
        session_.ShowTerminalCursor(true);
        core_.EndBusy();
    }
}

void FileTransferScreen::OnProgress(std::uint64_t start, std::uint64_t done, std::uint64_t total) {
    const std::uint64_t now = NowSecond();
    if (nextFile_) {
        nextFile_ = false;
        Write("\r\n");
    }
    if (done == 0) {
        startSecond_ = now;
        // For a known size this also holds back the first line until the second changes, because
        // WriteProgressLine skips a line in the same second.
        lastLineSecond_ = now;
        std::u16string line;
        const std::u16string shown = ShownName(fileName_);
        const platform::FormatArg args[] = {shown};
        platform::FormatMessageW(platform::FORMAT_MESSAGE_FROM_STRING, kFileLine, line, args);
        Write(NameToBytes(core_.GetTransformer(), line));
    }
    WriteProgressLine(start, done, total, now);
}

void FileTransferScreen::WriteProgressLine(std::uint64_t start, std::uint64_t done,
                                           std::uint64_t total, std::uint64_t now) {
    // At least 1, since the first calls fall into the starting second and elapsed is a divisor
    // below.
    const std::uint64_t elapsed = std::max<std::uint64_t>(now - startSecond_, 1);
    const std::uint64_t sent = done > start ? done - start : 0;
    if (total == 0) {
        // 3725 elapsed seconds show as 01:02:05: 3725 / 3600 is 1, 62 % 60 is 2 and 3725 % 60 is
        // 5.
        const platform::FormatArg args[] = {
            static_cast<long long>(done),           static_cast<long long>(sent / elapsed),
            static_cast<long long>(elapsed / 3600), static_cast<long long>(elapsed / 60 % 60),
            static_cast<long long>(elapsed % 60),   errors_};
        Write(FormatLine(kUnknownSizeLine, args));
        return;
    }
    const bool atEnd = done == total;
    if (!atEnd && now == lastLineSecond_) {
        return;
    }
    lastLineSecond_ = now;
    const bool inKilobytes = total > 1024;
    const std::uint64_t scale = inKilobytes ? 1024 : 1;
    const std::uint64_t shownStart = start / scale;
    const std::uint64_t shownDone = done / scale;
    const std::uint64_t shownTotal = total / scale;
    // Counted in shown units: going from byte 1100 to 2000 of a larger file gives 1 - 1 = 0 KB and
    // a rate of 0.
    const std::uint64_t shownSent = shownDone > shownStart ? shownDone - shownStart : 0;
    const std::uint64_t rate = shownSent / elapsed;
    unsigned percent = 100;
    std::uint64_t time = elapsed;
    if (!atEnd) {
        // Half the total is added to round to the nearest percent: 2 of 3 bytes gives 201 / 3 =
        // 67.
        percent = static_cast<unsigned>((done * 100 + total / 2) / total);
        // Time left at the average rate so far: with 2 of 8 KB after 10 seconds, 10 * 6 / 2 = 30
        // seconds. It is 0 while no whole unit was sent, which also avoids a division by zero.
        time = shownSent < 1 ? 0 : elapsed * (shownTotal - shownDone) / shownSent;
    }
    const char* unit = inKilobytes ? "KB" : "bytes";
    const platform::FormatArg args[] = {percent,
                                        static_cast<long long>(shownDone),
                                        unit,
                                        static_cast<long long>(rate),
                                        unit,
                                        static_cast<long long>(time / 3600),
                                        static_cast<long long>(time / 60 % 60),
                                        static_cast<long long>(time % 60),
                                        atEnd ? "   " : "ETA",
                                        errors_};
    Write(FormatLine(kKnownSizeLine, args));
    if (atEnd) {
        // The final line stays: the cursor moves below it.
        Write("\r\n");
    }
}
