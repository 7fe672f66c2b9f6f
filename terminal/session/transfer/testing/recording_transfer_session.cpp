// A session stand-in for the transfer engines' tests.
#include "terminal/session/transfer/testing/recording_transfer_session.h"

#include <algorithm>
#include <cstdio>

#include "platform/text.h"
#include "terminal/emulation/testing/fake_encodings.h"

RecordingTransferSession::RecordingTransferSession()
    : transformer_(MakeTestTransformer(TestEncoding::Utf8)) {}

RecordingTransferSession::~RecordingTransferSession() = default;

int RecordingTransferSession::TransferWrite(const char* bytes, int count) {
    if (!canSend) {
        return 0;
    }
    const int taken = acceptLimit < 0 ? count : std::min(count, acceptLimit);
    written.append(bytes, static_cast<std::size_t>(taken));
    return taken;
}

bool RecordingTransferSession::SelectUploadFiles(std::u16string_view protocolWord) {
    Note("select " + platform::FromUtf16(protocolWord, platform::CP_UTF8));
    uploadList.insert(uploadList.end(), selectedFiles.begin(), selectedFiles.end());
    return !uploadList.empty();
}

bool RecordingTransferSession::ChooseDownloadFolder() {
    Note("choose folder");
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

std::vector<std::string> RecordingTransferSession::Matching(const std::string& prefix) const {
    std::vector<std::string> lines;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(lines),
                 [&](const std::string& line) { return line.starts_with(prefix); });
    return lines;
}

std::string RecordingTransferSession::TakeWritten() {
    std::string taken;
    taken.swap(written);
    return taken;
}
