// Test doubles of the interpreter's neighbours.
#include "terminal/emulation/testing/fake_session.h"

#include <algorithm>
#include <cstdio>

using platform::BYTE;

namespace {

// Lines of a screen are as wide as the widest column mode the program allows at least.
constexpr int kMinimumLineCapacity = 132;

}  // namespace

// Keeps a session's received bytes and notes what the interpreter does with its neighbours. Bytes
// wait either in the session's own buffer or in a view of the caller's memory, and Read, Consume
// and Unconsumed use the view while it is not empty. The view is only set when the buffer has
// nothing unread, which keeps the bytes in order of arrival. Read shows what waits without
// removing it; Consume then drops what was used. Print and log calls, key changes and printer jobs
// are stored for tests to inspect.
void RecordingKeymap::SetKeyCode(int keyIndex, int functionCode) {
    changes.push_back("key " + std::to_string(keyIndex) + " code " + std::to_string(functionCode));
}

void RecordingKeymap::SetKeyValue(int keyIndex, std::u16string_view text) {
    std::string bytes;
    for (const char16_t c : text) {
        // Keeps the low byte of each UTF-16 unit, so U+0141 is recorded as 0x41.
        bytes.push_back(static_cast<char>(c));
    }
    changes.push_back("key " + std::to_string(keyIndex) + " value " + bytes);
}

// The line capacity is the larger of the two widths: 80 columns give 132, 200 columns give 200.
FakeSession::FakeSession(const FakeSessionSettings& settings)
    : screen_(settings.rows, settings.columns, std::max(settings.columns, kMinimumLineCapacity),
              settings.scrollback, settings.colorArrays, false),
      transformer_(MakeTestTransformer(settings.encoding)) {}

void FakeSession::Feed(std::string_view bytes) {
    if (!held_.empty()) {
        // What is held is received first.
        buffer_.assign(held_);
        consumed_ = 0;
        // From here on Read and Consume work on the buffer, and the caller's memory is no longer
        // needed.
        held_ = {};
    }
    buffer_.append(bytes);
}

void FakeSession::HoldReceived(std::string_view bytes) {
    if (buffer_.size() > consumed_ || !held_.empty()) {
        // Bytes received before still wait: these follow them.
        Feed(bytes);
        return;
    }
    held_ = bytes;
}

std::string FakeSession::Unconsumed() const {
    return held_.empty() ? buffer_.substr(consumed_) : std::string(held_);
}

// The span points into the session's storage or the caller's. Feed and Consume may move or erase
// the buffer, so a span must not be used after either.
std::span<const BYTE> FakeSession::Read() {
    ++receiveBatches;
    if (!held_.empty()) {
        return {reinterpret_cast<const BYTE*>(held_.data()), held_.size()};
    }
    return {reinterpret_cast<const BYTE*>(buffer_.data()) + consumed_, buffer_.size() - consumed_};
}

void FakeSession::Consume(std::size_t count) {
    if (!held_.empty()) {
        held_.remove_prefix(std::min(count, held_.size()));
        return;
    }
    // The limit keeps consumed_ within the buffer, which the subtraction in Read and the substr in
    // Unconsumed rely on.
    consumed_ += std::min(count, buffer_.size() - consumed_);
    if (consumed_ == buffer_.size()) {
        buffer_.clear();
        consumed_ = 0;
    } else if (consumed_ > buffer_.size() / 2) {
        // A sequence left waiting at the end of each feed must not keep every byte fed
        // before it.
        buffer_.erase(0, consumed_);
        consumed_ = 0;
    }
}

void FakeSession::SendReply(const char* bytes, std::size_t length) {
    replies.append(bytes, length);
}

std::string FakeSession::ExpandSendString(std::string_view text) {
    return std::string(text);
}

std::string FakeSession::GetEmulationText(EmulationTextOption option) {
    switch (option) {
        case EmulationTextOption::Emulation:
            return emulation;
        case EmulationTextOption::DefaultScs:
            return defaultScs;
        case EmulationTextOption::DisplayTabString:
            return displayTabString;
        case EmulationTextOption::Answerback:
            return answerback;
        case EmulationTextOption::TitleBar:
            return titleBar;
    }
    return {};
}

void FakeSession::PrintCursorLine(BYTE terminator) {
    if (!autoPrint) {
        return;
    }
    char text[16];
    // Two hex digits, so a line feed is recorded as "print 0a".
    std::snprintf(text, sizeof text, "print %02x", terminator);
    events.emplace_back(text);
}

void FakeSession::LogScreenLine() {
    const TermLine* line = screen_.GetLine(screen_.GetCursorRow());
    events.push_back("log " + line->GetText(0, line->GetLastUsedColumn()));
}

void FakeSession::ContinueLogLine() {
    events.emplace_back("continue");
}

void FakeSession::StartPrinting() {
    autoPrint = true;
    events.emplace_back("autoprint on");
}

void FakeSession::StopPrinting() {
    autoPrint = false;
    events.emplace_back("autoprint off");
}

std::shared_ptr<IPrinterStream> FakeDocument::CreatePassThroughPrinter() {
    if (!hasPrinter) {
        return nullptr;
    }
    // The document and the stream share the job, so a test can still read it after the stream is
    // destroyed. The stream gets its own copy of the end sequences; later changes affect new
    // streams only.
    printJobs.push_back(std::make_shared<RecordedPrintJob>());
    return std::make_shared<RecordingPrinterStream>(printJobs.back(), printerEndSequences);
}

bool FakeSession::IsValidTermcap(std::string_view name) {
    return std::find(selectedTermcapEntries.begin(), selectedTermcapEntries.end(), name) !=
           selectedTermcapEntries.end();
}

void FakeSession::SetEmulationKeymap(std::unique_ptr<Keymap> map) {
    termcapKeymap = std::move(map);
}

void FakeApplication::DispatchOneNotification() {
    // Counted before the callback, so a nested run started from it already sees this dispatch.
    ++dispatches;
    // Calling an empty std::function would throw.
    if (onDispatch) {
        onDispatch();
    }
}
