// A printer stream for tests: it records the controlled data of its print job and ends
// the job's passage at the first of its end sequences (CSI 4 i in both forms, and DC4
// for the Wyse emulations), as a real pass-through printer stream does.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/emulation/printer_stream_interface.h"

// What one print job received, kept after its stream is gone.
struct RecordedPrintJob {
    // The printed bytes of every passage, without the end sequences.
    std::string data;
    // Passages ended by an end sequence.
    int passages = 0;
    // What the stream's Tick answers.
    bool idleEjected = false;
    // Set when the stream is released.
    bool released = false;
    // Set by Abort.
    bool aborted = false;
};

class RecordingPrinterStream : public IPrinterStream {
public:
    RecordingPrinterStream(std::shared_ptr<RecordedPrintJob> job,
                           std::vector<std::string> endSequences);
    ~RecordingPrinterStream() override;
    RecordingPrinterStream(const RecordingPrinterStream&) = delete;
    RecordingPrinterStream& operator=(const RecordingPrinterStream&) = delete;

    void GetText(std::u16string& text) override { text.clear(); }
    bool PrintReceived(IReceiveSource& received) override;
    // Characters are recorded as their low byte (the emulator prints 8-bit cells).
    bool PutChar(char16_t ch, platform::BYTE attribute) override;
    void Abort() override { job_->aborted = true; }
    bool Tick() override { return job_->idleEjected; }
    void FlushLine() override {}

    // The end sequences of the VT emulations: ESC [ 4 i and the 8-bit CSI 4 i.
    static std::vector<std::string> CsiEndSequences();

private:
    std::shared_ptr<RecordedPrintJob> job_;
    std::vector<std::string> endSequences_;
};
