// A session stand-in for the transfer engines' tests.
#include "terminal/session/transfer/testing/recording_transfer_session.h"

#include <algorithm>
#include <cstdio>

#include "platform/text.h"

namespace {

// UTF-8 both ways, as a session with a UTF-8 connection turns file names into bytes and
// back (a malformed character reads as U+FFFD).
class Utf8NameTransformer final : public IEncodingTransformer {
public:
    // Accepts any code page and ignores it; the conversion stays UTF-8.
    bool SetCodePage(platform::UINT /*codePage*/) override { return true; }
    // False means the byte was not taken: the pending character is already complete, or the byte
    // does not continue it. The caller then has to call ResetInput before pushing it again. After
    // C3 A9, for example, any further byte is refused.
    bool PushByte(platform::BYTE byte) override {
        if (!pending_.empty() && (IsComplete() || (byte & 0xC0) != 0x80)) {
            return false;
        }
        pending_.push_back(static_cast<char>(byte));
        return true;
    }
    // Leaves the pending bytes in place, so it gives the same character again until ResetInput.
    bool GetChar(char32_t& ch) override {
        if (pending_.empty() || !IsComplete()) {
            return false;
        }
        const std::u16string units = platform::ToUtf16(pending_, platform::CP_UTF8);
        // Two units are a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        ch = units.size() == 1 ? units[0]
             : units.size() == 2
                 ? 0x10000 + ((char32_t{units[0]} - 0xD800) << 10) + (units[1] - 0xDC00)
                 : 0xFFFD;
        return true;
    }
    bool GetDisplayBytes(char* /*bytes*/, int& /*count*/) override { return false; }
    void ResetInput() override { pending_.clear(); }
    int GetPassThroughLimit() const override { return 0x7F; }
    bool PutBytes(const char* bytes, std::size_t size) override {
        output_.append(bytes, size);
        return true;
    }
    bool PutText(std::u16string_view text) override {
        output_ += platform::FromUtf16(text, platform::CP_UTF8);
        return true;
    }
    // Appends to out and keeps the collected bytes, so a second call without ClearBytes in between
    // appends them again.
    bool TakeBytes(std::string& out) override {
        out += output_;
        return true;
    }
    void ClearBytes() override { output_.clear(); }
    std::unique_ptr<IEncodingTransformer> Clone() const override {
        return std::make_unique<Utf8NameTransformer>(*this);
    }

private:
    // Needs at least one pending byte, whose value tells the length: E2 asks for three bytes.
    // Values below C2 count as complete alone, which covers ASCII as well as bytes that cannot
    // start a character.
    bool IsComplete() const {
        const auto lead = static_cast<unsigned char>(pending_[0]);
        const std::size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 1;
        return pending_.size() >= need;
    }

    std::string pending_;
    std::string output_;
};

}  // namespace

RecordingTransferSession::RecordingTransferSession()
    : transformer_(std::make_unique<Utf8NameTransformer>()) {}

RecordingTransferSession::~RecordingTransferSession() = default;

int RecordingTransferSession::TransferWrite(const char* bytes, int count) {
    if (!canSend) {
        return 0;
    }
    // A negative limit takes everything. A limit of 10 takes 10 bytes of 25 in this call, which
    // lets a test see whether the engine keeps and resends the other 15.
    const int taken = acceptLimit < 0 ? count : std::min(count, acceptLimit);
    written.append(bytes, static_cast<std::size_t>(taken));
    return taken;
}

bool RecordingTransferSession::SelectUploadFiles(std::u16string_view protocolWord) {
    Note("select " + platform::FromUtf16(protocolWord, platform::CP_UTF8));
    uploadList.insert(uploadList.end(), selectedFiles.begin(), selectedFiles.end());
    // Files already in the list count too, so this can be true when nothing was selected now.
    return !uploadList.empty();
}

bool RecordingTransferSession::ChooseDownloadFolder() {
    Note("choose folder");
    // An empty chosenFolder plays a user who cancels; downloadFolder then keeps its value.
    if (chosenFolder.empty()) {
        return false;
    }
    downloadFolder = chosenFolder;
    return true;
}

void RecordingTransferSession::ShowTransferMessage(const std::u16string& text) {
    Note("message " + platform::FromUtf16(text, platform::CP_UTF8));
}

void RecordingTransferSession::ReportTransferError(const YReportMessageParams& report) {
    char line[32];
    std::snprintf(line, sizeof line, "report 0x%08X", static_cast<unsigned>(report.GetCode()));
    Note(line);
}

// Keeps the order of the calls; an empty prefix matches all of them.
std::vector<std::string> RecordingTransferSession::Matching(const std::string& prefix) const {
    std::vector<std::string> lines;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(lines),
                 [&](const std::string& line) { return line.starts_with(prefix); });
    return lines;
}

std::string RecordingTransferSession::TakeWritten() {
    std::string taken;
    // The swap empties written, so the next call returns just what was sent since this one.
    taken.swap(written);
    return taken;
}
