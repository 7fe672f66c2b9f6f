// EmulatorState: the modes, rendition, character sets, tab stops and saved cursor of one
// interpreter. The interpreter's print path reads them for every byte and the dispatchers
// set them, so they are plain fields that both reach without a call.
#pragma once

#include <array>
#include <string>

#include "platform/types.h"
#include "terminal/emulation/screen/term_screen.h"

struct EmulatorState {
    using Charset = TermScreen::Charset;

    // Rendition bits above the stored attribute byte.
    static constexpr int kRenditionDisplayControls = TERM_PUT_DISPLAY_CONTROLS;  // SGR 11
    static constexpr int kRenditionGraphicsAll = TERM_PUT_GRAPHICS_ALL;          // SCO SGR 12

    // Tab stops, one per column of the widest line the program allows.
    static constexpr int kTabStopCount = 1024;

    struct SavedCursor {
        // A cursor has been saved (DECSC, modes 1048 and 1049).
        bool present = false;
        int row = 0;
        int column = 0;
        int rendition = 0;
        bool originMode = false;
        bool autoWrap = true;
        Charset g[4] = {};
    };

    bool scoAnsi = false;
    // The Wyse emulations wrap eagerly, inserting or not.
    bool wyse = false;

    bool singleShift2 = false;
    bool singleShift3 = false;
    std::string csiIntroducer = "\033[";
    std::string ss3Introducer = "\033O";
    int rendition = 0;
    int keypadApplication = 0;
    bool autoWrap = true;
    bool cursorKeysApplication = false;
    bool newlineMode = false;
    bool insertMode = false;
    bool originMode = false;
    int mouseTrackingMode = 0;
    // The alternate screen is shown (modes 47, 1047, 1049).
    bool alternateScreen = false;

    // Which of G0-G3 a pending designation names (-1: none).
    int designationTarget = -1;
    Charset g[4] = {};
    int gl = 0;
    int gr = 0;
    std::array<platform::BYTE, kTabStopCount> tabStops{};
    SavedCursor saved;
};
