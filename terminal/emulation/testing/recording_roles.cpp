// The small recording doubles of the interpreter's role interfaces.
#include "terminal/emulation/testing/recording_roles.h"

#include <cstdio>

#include "foundation/text_file.h"
#include "platform/text.h"

// Records host commands, titles and colours as lines of text, and answers settings from fields the
// test fills in. It needs no screen or receive buffer, so a component can be tested without a
// whole session.
void RecordingHostCommandServices::PassHostCommand(std::string_view command) {
    calls.push_back("pass " + std::string(command));
}

void RecordingHostCommandServices::StartPacedSend(std::unique_ptr<YTextFile> file) {
    // The file is released unread; the line records only that a paced send was asked for.
    file.reset();
    calls.emplace_back("paced send");
}

void RecordingTitles::SetHostTitle(std::u16string_view title) {
    calls.push_back("title " + platform::FromUtf16(title, platform::CP_UTF8));
}

bool RecordingTitles::SetPaletteColor(int index, platform::DWORD color) {
    // A refused index returns before anything is recorded.
    if (index < 0 || index > 255) {
        return false;
    }
    char text[32];
    std::snprintf(text, sizeof text, "palette %d %06x", index, static_cast<unsigned>(color));
    calls.emplace_back(text);
    return true;
}

std::string FixedSettings::GetEmulationText(EmulationTextOption option) {
    switch (option) {
        case EmulationTextOption::TitleBar:
            return titleBar;
        case EmulationTextOption::Answerback:
            return answerback;
        // Only the two texts above can be set; every other option reads as empty.
        default:
            return {};
    }
}
