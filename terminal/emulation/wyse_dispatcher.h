// WyseDispatcher: carries out the complete sequences of the Wyse 50 and Wyse 60 tables:
// the ground controls, the one-byte escape commands, addressing, attributes, pages,
// graphics, boxes and function keys. It keeps the Wyse state of its own (protect mode and
// the rendition of each page); everything else it reaches through the screen, the session,
// the interpreter state and the emulator core.
#pragma once

#include <array>
#include <string_view>

#include "terminal/emulation/emulation_services.h"
#include "terminal/emulation/emulator_core.h"
#include "terminal/emulation/emulator_state.h"
#include "terminal/emulation/screen/term_screen.h"

class WyseDispatcher {
public:
    WyseDispatcher(IEmulatorCore& core, EmulatorState& state, TermScreen& screen,
                   const TermSessionServices& session)
        : core_(core), state_(state), screen_(screen), session_(session) {}

    // Carries out a Wyse action (b is its final byte, arguments the parser's); false when
    // the action is not a Wyse action.
    bool Dispatch(int action, int b, std::string_view arguments);
    // The Wyse state of a full reset.
    void Reset() { pageRenditions_.fill(0); }

    // The rendition with a Wyse attribute code applied (0x30-0x3F, 0x70-0x7E; any other
    // code leaves it as it is).
    static int Attribute(int rendition, int code);

private:
    // Rows and columns of the addressing commands and the cursor read-back are biased by a
    // space.
    static constexpr int kBias = 0x20;

    void Address(std::string_view arguments);
    void AddressDecimal(std::string_view arguments);
    void Graphic(std::string_view arguments);
    void ScreenFeature(int x);
    void SelectAttribute(int action, int code);
    void EscapeC(std::string_view arguments);
    void Box(std::string_view corner);
    void Page(std::string_view arguments);
    void FunctionKey(std::string_view arguments);
    void EscapeZ(std::string_view arguments);
    void PrintControl(int b);
    void Clear(bool unprotectedOnly);
    void SwitchPage(int page);
    void ProgramKey(std::string_view text);

    IEmulatorCore& core_;
    EmulatorState& state_;
    TermScreen& screen_;
    const TermSessionServices& session_;
    bool protectMode_ = false;
    // The rendition kept with each page while another page is shown.
    std::array<int, TERM_PAGE_COUNT> pageRenditions_{};
};
