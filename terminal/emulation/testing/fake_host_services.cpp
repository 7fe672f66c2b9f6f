// The test doubles' titles, palette and host command channel: recorded one line per call.
#include <cstdio>
#include <string>

#include "foundation/text_file.h"
#include "platform/text.h"
#include "terminal/emulation/term_emulator.h"
#include "terminal/emulation/testing/fake_session.h"

namespace {

// Stands in for the session, the document and the application when the emulator asks for titles,
// colours, programs, printers or host commands. Text arguments become UTF-8 and go into the
// object's own calls list as one line each, in call order, so a test can compare plain strings.
// Some calls then return a result the test has set beforehand. Pump is the exception: it records
// nothing itself and moves received bytes between the interpreter and the receive file.
std::string Utf8(std::u16string_view text) {
    return platform::FromUtf16(text, platform::CP_UTF8);
}

std::string JoinArguments(const std::vector<std::u16string>& arguments) {
    std::string out;
    for (const std::u16string& argument : arguments) {
        out += (out.empty() ? "" : "|") + Utf8(argument);
    }
    return out;
}

}  // namespace

void FakeSession::SetHostTitle(std::u16string_view title) {
    calls.push_back("title " + Utf8(title));
}

bool FakeSession::SetPaletteColor(int index, platform::DWORD color) {
    // The check comes before the recording, so a refused index leaves no line in calls.
    if (index < 0 || index > 255) {
        return false;
    }
    char text[32];
    // The colour is padded to six hex digits: index 1 with 0x0000FF gives "palette 1 0000ff".
    std::snprintf(text, sizeof text, "palette %d %06x", index, static_cast<unsigned>(color));
    calls.emplace_back(text);
    return true;
}

void FakeSession::ResetPalette() {
    calls.emplace_back("reset palette");
}

void FakeSession::PassHostCommand(std::string_view command) {
    calls.push_back("pass " + std::string(command));
}

void FakeSession::StartPacedSend(std::unique_ptr<YTextFile> file) {
    std::string lines;
    YUnicodeString line;
    // The first flag, not a test for empty text, decides on the bar, so an empty first line still
    // counts: "" and "a" give "|a".
    for (bool first = true; file->ReadLine(line); first = false) {
        lines += (first ? "" : "|") + Utf8(ToU16View(line));
    }
    calls.push_back("paced send " + lines);
}

void FakeSession::Pump(TermEmulator& emulator) {
    for (;;) {
        // The file may still be open from an earlier Pump; then the interpreter must not see these
        // bytes, and the file gets them first.
        if (!receiveFile.IsOpen()) {
            emulator.RunReceived(*this);
            if (!receiveFile.IsOpen()) {
                return;
            }
        }
        // Only the count that the file reports as taken is consumed; the rest stays unread for the
        // next round.
        Consume(receiveFile.TakeReceivedBytes(Read()));
        // A file that is still open waits for another Feed. If it closed with bytes left over, the
        // loop goes round and the interpreter gets them.
        if (receiveFile.IsOpen() || Unconsumed().empty()) {
            return;
        }
    }
}

std::u16string FakeDocument::ExpandTitleBar(std::u16string_view title) {
    // The title is put in once per "%x" or "%X" of the template; a "%x" in the title itself
    // stays as it is.
    std::u16string text;
    for (std::size_t at = 0; at < titleBar.size(); ++at) {
        // A "%" that ends the template has no letter after it and is copied as it stands.
        if (titleBar[at] == u'%' && at + 1 < titleBar.size() &&
            (titleBar[at + 1] == u'x' || titleBar[at + 1] == u'X')) {
            text += title;
            // Steps over the letter as well. The inserted title is never scanned, so "[%x]" with
            // the title "a%x" gives "[a%x]".
            ++at;
        } else {
            text += titleBar[at];
        }
    }
    return text;
}

void FakeDocument::SetFrameTitle(std::u16string_view caption) {
    calls.push_back("frame " + Utf8(caption));
}

std::intptr_t FakeDocument::ShellOpen(std::u16string_view target) {
    calls.push_back("open " + Utf8(target));
    return shellResult;
}

void FakeDocument::RunScript(std::u16string_view path) {
    calls.push_back("script " + Utf8(path));
}

bool FakeApplication::OpenUrlInBrowser(std::u16string_view url) {
    calls.push_back("url " + Utf8(url));
    return urlResult;
}

platform::DWORD FakeApplication::LaunchProgram(const std::vector<std::u16string>& arguments) {
    calls.push_back("launch " + JoinArguments(arguments));
    return launchResult;
}

int FakeApplication::SelectPrinter(std::u16string_view name, int orientation, int paperSize,
                                   int paperSource) {
    calls.push_back("printer " + Utf8(name) + " " + std::to_string(orientation) + " " +
                    std::to_string(paperSize) + " " + std::to_string(paperSource));
    return printerResult;
}
