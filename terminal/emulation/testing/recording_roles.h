// Small recording doubles of the interpreter's role interfaces, for the tests of one
// component (a channel) and its fuzz target: a host link that records every reply as exact
// bytes, host-command services that record their calls and name files only inside a folder
// the test gives, titles that record their calls, and settings that a test fills in.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/emulation/emulation_services.h"
#include "terminal/emulation/host_receive_file.h"
#include "terminal/emulation/testing/fake_encodings.h"

class RecordingHostLink : public IHostLink {
public:
    void SendReply(const char* bytes, std::size_t length) override {
        replies.append(bytes, length);
    }

    // Every reply in order.
    std::string replies;
};

// Calls recorded one line each: "pass COMMAND", "paced send" (the file is dropped).
class RecordingHostCommandServices : public IHostCommandServices, public IDownloadFolder {
public:
    void PassHostCommand(std::string_view command) override;
    std::u16string GetDownloadFolder() override { return downloadFolder; }
    HostReceiveFile& GetHostReceiveFile() override { return receiveFile; }
    void StartPacedSend(std::unique_ptr<YTextFile> file) override;

    std::u16string downloadFolder;
    HostReceiveFile receiveFile;
    std::vector<std::string> calls;
};

// Calls recorded one line each: "title TEXT" (UTF-8), "palette INDEX BBGGRR" (refused
// outside 0-255), "reset palette", "blink 0|1", "style N".
class RecordingTitles : public ISessionTitles, public ICursorLook {
public:
    void SetHostTitle(std::u16string_view title) override;
    std::u16string GetWindowTitle() override { return windowTitle; }
    bool SetPaletteColor(int index, platform::DWORD color) override;
    void ResetPalette() override { calls.emplace_back("reset palette"); }
    void SetBlink(bool on) override { calls.push_back(on ? "blink 1" : "blink 0"); }
    void SetStyle(int style) override { calls.push_back("style " + std::to_string(style)); }

    std::u16string windowTitle;
    std::vector<std::string> calls;
};

// Options and texts as the test sets them; the transformer of a test encoding.
class FixedSettings : public ISessionSettings {
public:
    explicit FixedSettings(TestEncoding encoding = TestEncoding::Ansi)
        : transformer_(MakeTestTransformer(encoding)) {}
    IEncodingTransformer& GetEncodingTransformer() override { return *transformer_; }
    void GetEmulationOptions(EmulationOptions& out) override { out = options; }
    std::string GetEmulationText(EmulationTextOption option) override;

    EmulationOptions options;
    std::string titleBar;
    std::string answerback;

private:
    std::unique_ptr<IEncodingTransformer> transformer_;
};
