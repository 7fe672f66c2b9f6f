// A printer stream for tests that records its print job.
#include "terminal/emulation/testing/recording_printer_stream.h"

#include <algorithm>

// Copies printed bytes from the receive source into a job that outlives the stream, until an end
// sequence turns up. PrintReceived returns true while the passage goes on and false once it has
// ended; whatever follows the end sequence stays in the source.
RecordingPrinterStream::RecordingPrinterStream(std::shared_ptr<RecordedPrintJob> job,
                                               std::vector<std::string> endSequences)
    : job_(std::move(job)), endSequences_(std::move(endSequences)) {}

RecordingPrinterStream::~RecordingPrinterStream() {
    job_->released = true;
}

std::vector<std::string> RecordingPrinterStream::CsiEndSequences() {
    // The second literal is split because a hex escape takes every hex digit after it and would
    // swallow the 4.
    return {"\033[4i",
            "\x9b"
            "4i"};
}

bool RecordingPrinterStream::PrintReceived(IReceiveSource& received) {
    const std::span<const platform::BYTE> bytes = received.Read();
    const std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The earliest complete end sequence ends the passage.
    std::size_t end = std::string_view::npos;
    std::size_t endLength = 0;
    for (const std::string& sequence : endSequences_) {
        const std::size_t at = data.find(sequence);
        // A failed find gives npos, the largest value, so it never passes this test.
        if (at < end) {
            end = at;
            endLength = sequence.size();
        }
    }
    if (end != std::string_view::npos) {
        job_->data.append(data.substr(0, end));
        ++job_->passages;
        // The end sequence is consumed but not recorded: "ab", ESC [ 4 i, "cd" records "ab",
        // consumes 6 bytes and leaves "cd".
        received.Consume(end + endLength);
        return false;
    }
    // A tail that may begin an end sequence waits for the rest of it.
    std::size_t keep = 0;
    for (const std::string& sequence : endSequences_) {
        // Tries the longest possible tail first, and only lengths that beat the one already found.
        // A whole sequence was ruled out above, hence size minus one.
        for (std::size_t length = std::min(sequence.size() - 1, data.size()); length > keep;
             --length) {
            if (data.substr(data.size() - length) == std::string_view{sequence}.substr(0, length)) {
                keep = length;
                break;
            }
        }
    }
    job_->data.append(data.substr(0, data.size() - keep));
    // The kept tail stays unconsumed and heads the next Read: "ab", ESC, "[" records "ab" and
    // leaves 2 bytes.
    received.Consume(data.size() - keep);
    return true;
}

bool RecordingPrinterStream::PutChar(char16_t ch, platform::BYTE /*attribute*/) {
    job_->data.push_back(static_cast<char>(ch & 0xFF));
    return true;
}
