// TermcapDispatcher: carries out the sequences of a termcap entry while one is the
// emulation. Received bytes collect in a pending sequence that the entry's sequences are
// matched against; a complete match performs its capability on the screen. It keeps the
// termcap state of its own (the entry, the pending sequence, the rendition of printed
// cells); everything else it reaches through the screen, the session and the emulator core.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "terminal/emulation/emulation_services.h"
#include "terminal/emulation/emulator_core.h"
#include "terminal/emulation/screen/term_screen.h"

class TermcapDispatcher {
public:
    using Step = IEmulatorCore::Step;

    // The longest sequence the termcap mode waits for; a longer one is dropped, so that a
    // sequence that never completes cannot hold the output.
    static constexpr std::size_t kMaxSequence = 128;

    TermcapDispatcher(IEmulatorCore& core, TermScreen& screen, const TermSessionServices& session)
        : core_(core), screen_(screen), session_(session) {}

    // Enters the termcap mode when the session accepts the name as a selected termcap
    // entry, else leaves it.
    void Select(std::string_view name);
    // The session's termcap while a termcap entry is the emulation, else null.
    Termcap* GetTermcap() const { return termcap_; }
    // The bytes received since the last sequence ended (a local text swaps in its own).
    std::string& Pending() { return pending_; }

    // Adds a received byte to the pending sequence and carries out the capability it
    // completes; printed tells whether the byte was printed as a character. A text mode
    // run prints bytes from 0x80 up as well.
    Step Dispatch(int b, bool textMode, bool& printed);

private:
    Step Execute(std::uint32_t identifier, std::string_view sequence, std::string_view capability,
                 int b);
    void Tab();

    IEmulatorCore& core_;
    TermScreen& screen_;
    const TermSessionServices& session_;
    Termcap* termcap_ = nullptr;
    std::string pending_;
    // Attribute bits of printed cells: 0x01 bold, 0x02 underline, 0x04 blink, 0x08
    // reverse, 0x10 invisible, 0x40 line drawing.
    int rendition_ = 0;
};
