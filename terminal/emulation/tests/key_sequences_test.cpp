// The key-sequence generator: every VT key function code 119-164 with the keypad and
// cursor keys in numeric and application mode and with 7-bit and 8-bit introducers, and
// the modes as the host sets them.
#include <gtest/gtest.h>

#include <string>

#include "terminal/emulation/key_sequences.h"
#include "terminal/emulation/testing/emulator_factory.h"

namespace {

// The sequence of a code in numeric and in application mode; "CSI" and "SS3" stand for
// the introducers. Application mode is the keypad's for 123-136 and the cursor keys' for
// 137-140; the other codes do not depend on the mode.
struct KeyRow {
    int code;
    const char* numeric;
    const char* application;
};

const KeyRow kKeys[] = {
    {119, "SS3P", "SS3P"},
    {120, "SS3Q", "SS3Q"},
    {121, "SS3R", "SS3R"},
    {122, "SS3S", "SS3S"},
    {123, "0", "SS3p"},
    {124, "1", "SS3q"},
    {125, "2", "SS3r"},
    {126, "3", "SS3s"},
    {127, "4", "SS3t"},
    {128, "5", "SS3u"},
    {129, "6", "SS3v"},
    {130, "7", "SS3w"},
    {131, "8", "SS3x"},
    {132, "9", "SS3y"},
    {133, "-", "SS3m"},
    {134, ",", "SS3l"},
    {135, ".", "SS3n"},
    {136, "\r", "SS3M"},
    {137, "CSIA", "SS3A"},
    {138, "CSIB", "SS3B"},
    {139, "CSID", "SS3D"},
    {140, "CSIC", "SS3C"},
    {141, "", ""},
    {142, "", ""},
    {143, "", ""},
    {144, "CSI17~", "CSI17~"},
    {145, "CSI18~", "CSI18~"},
    {146, "CSI19~", "CSI19~"},
    {147, "CSI20~", "CSI20~"},
    {148, "CSI21~", "CSI21~"},
    {149, "CSI23~", "CSI23~"},
    {150, "CSI24~", "CSI24~"},
    {151, "CSI25~", "CSI25~"},
    {152, "CSI26~", "CSI26~"},
    {153, "CSI28~", "CSI28~"},
    {154, "CSI29~", "CSI29~"},
    {155, "CSI31~", "CSI31~"},
    {156, "CSI32~", "CSI32~"},
    {157, "CSI33~", "CSI33~"},
    {158, "CSI34~", "CSI34~"},
    {159, "CSI1~", "CSI1~"},
    {160, "CSI2~", "CSI2~"},
    {161, "CSI3~", "CSI3~"},
    {162, "CSI4~", "CSI4~"},
    {163, "CSI5~", "CSI5~"},
    {164, "CSI6~", "CSI6~"},
};

std::string Expand(std::string text, bool eightBit) {
    const std::string csi = eightBit ? "\x9B" : "\033[";
    const std::string ss3 = eightBit ? "\x8F" : "\033O";
    for (std::size_t at; (at = text.find("CSI")) != std::string::npos;) {
        text.replace(at, 3, csi);
    }
    for (std::size_t at; (at = text.find("SS3")) != std::string::npos;) {
        text.replace(at, 3, ss3);
    }
    return text;
}

TEST(KeySequencesTest, EveryCodeInEveryMode) {
    for (bool application : {false, true}) {
        for (bool eightBit : {false, true}) {
            KeySequenceModes modes;
            modes.keypadApplication = application;
            modes.cursorKeysApplication = application;
            modes.csi = eightBit ? "\x9B" : "\033[";
            modes.ss3 = eightBit ? "\x8F" : "\033O";
            for (const KeyRow& key : kKeys) {
                SCOPED_TRACE(testing::Message() << "code " << key.code << " application "
                                                << application << " 8-bit " << eightBit);
                EXPECT_EQ(MakeKeySequence(key.code, modes),
                          Expand(application ? key.application : key.numeric, eightBit));
            }
        }
    }
}

TEST(KeySequencesTest, KeypadAndCursorModesAreIndependent) {
    KeySequenceModes modes;
    modes.keypadApplication = true;
    EXPECT_EQ(MakeKeySequence(VT_CURSOR_UP, modes), "\033[A");
    EXPECT_EQ(MakeKeySequence(VT_KEYPAD_5, modes), "\033Ou");
    modes = {};
    modes.cursorKeysApplication = true;
    EXPECT_EQ(MakeKeySequence(VT_CURSOR_UP, modes), "\033OA");
    EXPECT_EQ(MakeKeySequence(VT_KEYPAD_5, modes), "5");
}

TEST(KeySequencesTest, CodesOutsideTheVtKeysAreEmpty) {
    for (int code : {0, 1, 118, 165, 4095, -1}) {
        EXPECT_EQ(MakeKeySequence(code, {}), "") << code;
    }
}

// The interpreter's modes as the host and the options set them.
TEST(KeySequencesTest, TheHostSetsTheModes) {
    FakeSession session;
    std::unique_ptr<TermEmulator> emulator = CreateEmulator("VT220", session);
    EXPECT_EQ(emulator->GetKeySequence(VT_KEYPAD_5), "5");
    EXPECT_EQ(emulator->GetKeySequence(VT_CURSOR_UP), "\033[A");
    session.Feed("\x1b=\x1b[?1h");
    emulator->RunReceived(session);
    EXPECT_EQ(emulator->GetKeySequence(VT_KEYPAD_5), "\033Ou");
    EXPECT_EQ(emulator->GetKeySequence(VT_CURSOR_UP), "\033OA");
    session.Feed("\x1b G");
    emulator->RunReceived(session);
    EXPECT_EQ(emulator->GetKeySequence(VT_CURSOR_UP),
              "\x8F"
              "A");
    EXPECT_EQ(emulator->GetKeySequence(VT_F11),
              "\x9B"
              "23~");
    EXPECT_EQ(emulator->GetKeySequence(VT_PRINT_SCREEN), "");

    // The options give the modes at every mode reset.
    session.options.keypadMode = true;
    session.options.cursorKeyMode = false;
    emulator->Reset();
    EXPECT_EQ(emulator->GetKeySequence(VT_KEYPAD_ENTER), "\033OM");
    EXPECT_EQ(emulator->GetKeySequence(VT_CURSOR_LEFT), "\033[D");
    EXPECT_EQ(emulator->GetKeySequence(VT_PF1), "\033OP");
}

}  // namespace
