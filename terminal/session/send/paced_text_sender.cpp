// The paced sender: chunks of a line, line prefixes, line feeds, delays and resends.
#include "terminal/session/send/paced_text_sender.h"

#include <algorithm>
#include <vector>

#include "foundation/file.h"
#include "platform/text.h"
#include "terminal/session/send/clipboard_buffer.h"

namespace {

// The text up to its first NUL.
std::u16string_view PacedTextUpToNul(std::u16string_view text) {
    // Without a NUL, find gives npos, the largest value, and min picks the whole length.
    return text.substr(0, std::min(text.find(u'\0'), text.size()));
}

}  // namespace

PacedTextSender::PacedTextSender(const PacedSendHost& host, std::u16string text)
    : host_(host), guard_(host.pacing), text_(PacedTextUpToNul(text)) {}

PacedTextSender::PacedTextSender(const PacedSendHost& host, ClipboardBuffer* clipboard)
    : host_(host), guard_(host.pacing), clipboard_(clipboard) {
    // The text is converted and copied into text_ at once; a null clipboard leaves it empty.
    if (clipboard != nullptr) {
        std::u16string text;
        clipboard->AppendTo(text);
        text_ = PacedTextUpToNul(text);
    }
}

std::unique_ptr<PacedTextSender> PacedTextSender::PacedTextSenderFromText(
    const PacedSendHost& host, std::u16string_view text) {
    return std::unique_ptr<PacedTextSender>(new PacedTextSender(host, std::u16string(text)));
}

std::unique_ptr<PacedTextSender> PacedTextSender::PacedTextSenderFromFile(const PacedSendHost& host,
                                                                          YFile& file) {
    platform::ULONGLONG size = file.GetSize();
    // Null is returned for an unknown size, a size above 2 GB - 1 or a failed read. An empty file
    // is no failure and gives a sender with no text.
    if (size == YFile::kInvalidSize || size > 0x7FFFFFFF) {
        return nullptr;
    }
    std::vector<char> bytes(static_cast<std::size_t>(size));
    platform::DWORD done = 0;
    if (!bytes.empty() &&
        !file.Read(bytes.data(), static_cast<platform::DWORD>(bytes.size()), &done)) {
        return nullptr;
    }
    // Only the `done` bytes really read count, and they are cut at the first NUL before the
    // conversion.
    std::string_view read(bytes.data(), done);
    read = read.substr(0, std::min(read.find('\0'), read.size()));
    return std::unique_ptr<PacedTextSender>(new PacedTextSender(host, platform::ToUtf16(read)));
}

PacedTextSender::~PacedTextSender() = default;

void PacedTextSender::SetDelays(platform::DWORD characterDelay, platform::DWORD lineDelay) {
    characterDelay_ = characterDelay;
    lineDelay_ = lineDelay;
    // A character delay needs chunks of one UTF-16 unit, because SendNextChunk sleeps once after a
    // chunk.
    chunkSize_ = characterDelay != 0 ? 1 : kChunkSize;
}

// Sets what goes before each line, not the text to send. BuildChunk reads it at a line start, so a
// change in mid-line shows from the next line on.
void PacedTextSender::SetText(std::string_view prefix) {
    prefix_ = platform::ToUtf16(prefix);
}

bool PacedTextSender::IsFinished() const {
    // Both tests are needed: position_ moves past a chunk as soon as it is built, while part of it
    // may still wait in pending_.
    return pending_.empty() && position_ >= text_.size();
}

void PacedTextSender::BuildChunk() {
    if (atLineStart_) {
        pending_ = prefix_;
        atLineStart_ = false;
    }
    // A line ends at LF, CR LF or a lone CR (the clipboards of Linux programs end lines with
    // LF alone); every end goes out as the Enter key does: CR, and LF after it when line
    // feeds are sent (the host's new-line mode).
    const std::size_t lineEnd = text_.find_first_of(u"\r\n", position_);
    const bool found = lineEnd != std::u16string::npos;
    const std::size_t length = (found ? lineEnd : text_.size()) - position_;
    // The line end goes out with the last piece of its line. With chunkSize_ 1, "ab\r\ncd" gives
    // "a", then "b\r" with position_ at 4, then "c" and "d".
    if (chunkSize_ >= length) {
        atLineStart_ = true;
        pending_.append(text_, position_, length);
        std::size_t endLength = 0;
        if (found) {
            pending_ += sendLineFeeds_ ? u"\r\n" : u"\r";
            // compare stops at the end of the text, so a CR in last place counts as one unit.
            endLength = text_.compare(lineEnd, 2, u"\r\n") == 0 ? 2 : 1;
        }
        position_ += length + endLength;
    } else {
        pending_.append(text_, position_, chunkSize_);
        position_ += chunkSize_;
    }
}

void PacedTextSender::SendNextChunk() {
    if (pending_.empty()) {
        BuildChunk();
        if (pending_.empty()) {
            return;
        }
    }
    int taken = host_.chunks.SendPacedChunk(pending_);
    // The part not taken stays in pending_ for the next call, without a delay; a negative result
    // counts as nothing taken.
    if (taken < static_cast<int>(pending_.size())) {
        pending_.erase(0, static_cast<std::size_t>(std::max(taken, 0)));
        return;
    }
    pending_.clear();
    // The line delay replaces the character delay after the last piece of a line; when it is 0 the
    // character delay applies there too.
    if (atLineStart_ && lineDelay_ > 0) {
        host_.pacing.Sleep(lineDelay_);
    } else if (characterDelay_ > 0) {
        host_.pacing.Sleep(characterDelay_);
    }
}
