// Keys through the send road: key-downs, characters and key-ups against a recording session.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/window/virtual_keys.h"
#include "terminal/emulation/key_sequences.h"
#include "terminal/session/send/session_send.h"
#include "terminal/session/send/tests/fake_send_session.h"

namespace {

// Feeds key-downs, characters and key-ups to KeyInput the way the view does, then compares the
// bytes that reached the fake connection and the calls the fake session noted. The kKeyCases table
// holds cases that need just a setup, a list of events and an expected result; the tests after it
// look at state and order, such as the NumLock cycle, settings reads before a write, or two
// sessions sharing one key state. The modifier values are also ORed onto a virtual key to form its
// key map index, so 'K' and 'K' | kAlt are separate entries.
constexpr int kCtrl = 0x200;
constexpr int kShift = 0x400;
constexpr int kAlt = 0x800;
// The extended-key bit of a key message. It tells the separate Delete key from the keypad's, and a
// NumLock key-down that carries it is looked up at its key code | 0x100.
constexpr platform::DWORD kExtended = 0x01000000;

// One event of the view: a key-down, a character or a key-up.
struct KeyTestEvent {
    enum class Kind { kDown, kChar, kUp } kind;
    int key;  // virtual key or character
    int modifiers = 0;
    platform::DWORD flags = 0;
};

KeyTestEvent Down(int key, int modifiers = 0, platform::DWORD flags = 0) {
    return {KeyTestEvent::Kind::kDown, key, modifiers, flags};
}
KeyTestEvent Char(int ch) {
    return {KeyTestEvent::Kind::kChar, ch};
}
KeyTestEvent Up(int key) {
    return {KeyTestEvent::Kind::kUp, key};
}

// The sent bytes must match exactly, but calls is a list of what must at least be heard: an empty
// list does not demand silence, and the order of the calls is not checked.
struct KeyTestCase {
    const char* name;
    std::function<void(FakeSendSession&)> setup;
    std::vector<KeyTestEvent> events;
    std::string sent;                // the bytes the connection got
    std::vector<std::string> calls;  // calls the session must have heard
};

class KeyInputFixture : public ::testing::Test {
protected:
    KeyInputFixture() { session.Attach(&send); }

    // Nothing turns a key-down into its character here, so a row lists the Char itself. What the
    // key-down left behind in KeyInput then decides whether that character is sent or swallowed.
    void Run(const std::vector<KeyTestEvent>& events) {
        for (const KeyTestEvent& event : events) {
            switch (event.kind) {
                case KeyTestEvent::Kind::kDown:
                    send.Keys().OnKeyDown(event.key, 1, event.flags, event.modifiers, false);
                    break;
                case KeyTestEvent::Kind::kChar:
                    send.Keys().OnChar(static_cast<char16_t>(event.key), 1, 0, event.modifiers);
                    break;
                case KeyTestEvent::Kind::kUp:
                    send.Keys().OnKeyUp(event.key, 1, event.flags, event.modifiers, true);
                    break;
            }
        }
    }

    // Must be declared before send, which is built from it and keeps a reference to it.
    FakeSendSession session;
    SessionSend send{session, session.Roles()};
};

void KeyTestEmacs(FakeSendSession& session) {
    session.settings.emacsMode = true;
}

// Where the key-down already did the work, the Char after it must add nothing. The mapped
// Backspace sends 0x7F at its key-down, so the 0x08 that follows may not show up in the sent
// bytes.
const KeyTestCase kKeyCases[] = {
    {"PlainLetterGoesThroughTheCharacterPath", nullptr, {Down('A'), Char('a')}, "a", {}},
    {"CtrlAWithEmacsAndNoMappingIsACharacter",
     KeyTestEmacs,
     {Down('A', kCtrl), Char(1)},
     "\x01",
     {}},
    {"AltXWithEmacsSendsEscapeX", KeyTestEmacs, {Down('X', kAlt), Char('x')}, "\x1bx", {}},
    {"AltXWithEmacs8BitSendsTopBit",
     [](FakeSendSession& s) {
         // With both options on, Meta sets the top bit instead of sending an escape first: 'x' is
         // 0x78, and 0x78 | 0x80 is 0xF8.
         s.settings.emacsMode = true;
         s.settings.emacsMode8Bit = true;
     },
     {Down('X', kAlt), Char('x')},
     "\xF8",
     {}},
    {"AltXWithoutEmacsIsThePlainCharacter", nullptr, {Down('X', kAlt), Char('x')}, "x", {}},
    {"CtrlAltAWithEmacsSendsMetaCtrlA",
     KeyTestEmacs,
     {Down('A', kCtrl | kAlt), Char(1)},
     "\x1b\x01",
     {}},
    {"AltDigitWithEmacsSkipsTheAltEntry",
     [](FakeSendSession& s) {
         // The two entries send different texts to show which one is used. The result is an escape
         // followed by the "x" of the plain key, so the "y" mapped for Alt+1 was passed over.
         s.settings.emacsMode = true;
         s.keymap.SetKeyCode('1', IKeymap::kFunctionSend);
         s.keymap.SetKeyValue('1', u"x");
         s.keymap.SetKeyCode('1' | kAlt, IKeymap::kFunctionSend);
         s.keymap.SetKeyValue('1' | kAlt, u"y");
     },
     {Down('1', kAlt), Char('1')},
     "\x1bx",
     {}},
    {"MetaTextOfSeveralBytesIsASendString",
     [](FakeSendSession& s) {
         // Two bytes of mapped text go out without the escape that a single byte gets in the row
         // above.
         s.settings.emacsMode = true;
         s.keymap.SetKeyCode('K', IKeymap::kFunctionSend);
         s.keymap.SetKeyValue('K', u"ab");
     },
     {Down('K', kAlt), Char('k')},
     "ab",
     {}},
    {"MappedBackspaceSendsDelete",
     [](FakeSendSession& s) { s.settings.mapBackspace = true; },
     {Down(platform::VK_BACK), Char(8)},
     "\x7F",
     {}},
    {"UnmappedBackspaceIsTheCharacter", nullptr, {Down(platform::VK_BACK), Char(8)}, "\x08", {}},
    {"CtrlBackspaceGoesToTheKeyMap",
     [](FakeSendSession& s) {
         // The Backspace option is on, yet the Ctrl entry wins. Its value is the four characters
         // \027, an octal escape: 2 * 8 + 7 = 23, which is 0x17.
         s.settings.mapBackspace = true;
         s.keymap.SetKeyCode(platform::VK_BACK | kCtrl, IKeymap::kFunctionSend);
         s.keymap.SetKeyValue(platform::VK_BACK | kCtrl, u"\\027");
     },
     {Down(platform::VK_BACK, kCtrl), Char(0x7F)},
     "\x17",
     {}},
    {"AltBackspaceWithEmacsSendsEscapeDelete",
     [](FakeSendSession& s) {
         // Both options act together: the escape comes from Meta and the 0x7F from the Backspace
         // mapping. The key-down alone sends both bytes.
         s.settings.emacsMode = true;
         s.settings.mapBackspace = true;
     },
     {Down(platform::VK_BACK, kAlt)},
     "\x1b\x7F",
     {}},
    {"ExtendedDeleteMapsToBackspace",
     [](FakeSendSession& s) { s.settings.mapDelete = true; },
     {Down(platform::VK_DELETE, 0, kExtended)},
     "\x08",
     {}},
    {"KeypadDeleteIsNeverBackspace",
     [](FakeSendSession& s) { s.settings.mapDelete = true; },
     {Down(platform::VK_DELETE), Char('.')},
     ".",
     {}},
    {"EnterOnDisconnectedSavedSessionReconnects",
     [](FakeSendSession& s) { s.SetConnected(false); },
     {Down(platform::VK_RETURN), Char('\r')},
     "",
     {"reconnect"}},
    {"EnterInNewlineModeSendsCrLf",
     [](FakeSendSession& s) { s.newlineMode = true; },
     {Down(platform::VK_RETURN), Char('\r')},
     "\r\n",
     {}},
    {"ModifierKeysAloneSendNothing", nullptr, {Down(platform::VK_SHIFT, kShift)}, "", {}},
    {"KeyTakenByTheConnectionIsNotSent",
     [](FakeSendSession& s) { s.Stream().takenKey = 'Q'; },
     {Down('Q'), Char('q')},
     "",
     {}},
    {"BusyIgnoresKeysAndCharacters",
     [](FakeSendSession& s) { s.busy = 1; },
     {Down('A'), Char('a')},
     "",
     {}},
    {"BusyCtrlCCancelsTheTransfer",
     [](FakeSendSession& s) { s.busy = 1; },
     {Char(3)},
     "",
     {"cancel-transfer"}},
    {"CountdownEnterReconnectsNow",
     [](FakeSendSession& s) {
         // A countdown counts as busy, so these two fields belong together; with busy alone, Enter
         // would be ignored like other keys.
         s.busy = 1;
         s.reconnectPending = true;
     },
     {Down(platform::VK_RETURN), Char('\r')},
     "",
     {"reconnect-now"}},
    {"CountdownCtrlCCancelsIt",
     [](FakeSendSession& s) {
         // The same state as above, but Ctrl+C must end the countdown and not ask for a transfer
         // to be cancelled, as it does when no reconnect is pending.
         s.busy = 1;
         s.reconnectPending = true;
     },
     {Char(3)},
     "",
     {"cancel-reconnect"}},
    {"SftpTabCtrlCWhileBusySends03",
     [](FakeSendSession& s) {
         // The tab setting turns the cancel into a plain 0x03 byte, the choice that
         // SessionSend::CancelSending makes.
         s.busy = 1;
         s.settings.sftpTab = true;
     },
     {Char(3)},
     "\x03",
     {}},
    {"LocalFlowControlHoldsAndReleases",
     [](FakeSendSession& s) { s.settings.localFlowControl = true; },
     {Char(0x13), Char(0x11)},
     "",
     {"flow-hold 1", "flow-hold 0"}},
    {"RloginCtrlCFlushesThenSends",
     [](FakeSendSession& s) { s.settings.rloginProtocol = true; },
     {Char(3)},
     "\x03",
     {"flush-output"}},
    {"ApplicationKeyOpensTheContextMenu", nullptr, {Down(0x5D)}, "", {"context-menu 4 4"}},
    {"MappedSendKeyExpandsEscapes",
     [](FakeSendSession& s) {
         // The value holds a backslash and an r, not a carriage return; the escape is expanded
         // when the text is sent.
         s.keymap.SetKeyCode(platform::VK_F1, IKeymap::kFunctionSend);
         s.keymap.SetKeyValue(platform::VK_F1, u"ls\\r");
     },
     {Down(platform::VK_F1)},
     "ls\r",
     {}},
    {"DisabledKeyIsSwallowed",
     [](FakeSendSession& s) { s.keymap.SetKeyCode('Z', IKeymap::kFunctionDisabled); },
     {Down('Z'), Char('z')},
     "",
     {}},
    {"RunKeyRunsTheScript",
     [](FakeSendSession& s) {
         s.keymap.SetKeyCode(platform::VK_F2, IKeymap::kFunctionRun);
         s.keymap.SetKeyValue(platform::VK_F2, u"/tmp/x.vbs");
     },
     {Down(platform::VK_F2)},
     "",
     {"run /tmp/x.vbs"}},
    {"VtKeyThroughTheKeyMap",
     [](FakeSendSession& s) { s.keymap.SetKeyCode(platform::VK_F1, VT_PF1); },
     {Down(platform::VK_F1)},
     "\x1bOP",
     {"scroll 12"}},
    {"PrintScreenUnmappedAtKeyUp", nullptr, {Down(0x2C), Up(0x2C)}, "", {"print screen"}},
    {"TabSwitchingEndsWithCtrlUp",
     [](FakeSendSession& s) {
         // Function 67 is heard by the host as next-tab. The switching stays open after it, and
         // the release of Ctrl in the second event closes it.
         s.settings.enableTabSwitchingHistory = true;
         s.keymap.SetKeyCode(platform::VK_TAB | kCtrl, 67);
     },
     {Down(platform::VK_TAB, kCtrl), Up(platform::VK_CONTROL)},
     "",
     {"next-tab", "end-tab-switching"}},
    {"MappedNumLockIsRestoredAtKeyUp",
     [](FakeSendSession& s) { s.keymap.SetKeyCode(platform::VK_NUMLOCK | 0x100, VT_PF1); },
     {Down(platform::VK_NUMLOCK, 0, kExtended), Up(platform::VK_NUMLOCK)},
     "\x1bOP",
     {"press-numlock"}},
    {"LockedSessionSendsNothing",
     [](FakeSendSession& s) { s.locked = true; },
     {Down('A'), Char('a')},
     "",
     {}},
};

// Each row runs as a test of its own with a fresh session and SessionSend, so nothing a setup
// changes can reach the next row.
class KeyInputCases : public KeyInputFixture, public ::testing::WithParamInterface<KeyTestCase> {};

TEST_P(KeyInputCases, SendsAndCalls) {
    const KeyTestCase& test = GetParam();
    // Rows without a setup pass nullptr, and calling an empty std::function would throw.
    if (test.setup) {
        // SessionSend already exists at this point, so a setup takes effect only because settings
        // and key map are asked from the session when a key arrives.
        test.setup(session);
    }
    Run(test.events);
    EXPECT_EQ(session.Stream().written, test.sent);
    for (const std::string& call : test.calls) {
        // Called matches by prefix, so a noted call may be longer than the expected text.
        EXPECT_TRUE(session.Called(call)) << call;
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyInputCases, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The mapped key sends its three bytes once, at the first key-down. The later down and up stand
// for the press that the program makes itself to restore the lock, and the final check on the
// written bytes shows that they sent nothing more.
TEST_F(KeyInputFixture, NumLockStatesRunThroughTheSyncCycle) {
    session.keymap.SetKeyCode(platform::VK_NUMLOCK | 0x100, VT_PF1);
    Run({Down(platform::VK_NUMLOCK, 0, kExtended)});
    EXPECT_EQ(session.Keys().numLockSync, KeyInput::kNumLockMapped);
    Run({Up(platform::VK_NUMLOCK)});
    EXPECT_EQ(session.Keys().numLockSync, KeyInput::kNumLockRestored);
    // The program's own press: its key-down is ignored, its key-up ends the cycle.
    Run({Down(platform::VK_NUMLOCK, 0, kExtended), Up(platform::VK_NUMLOCK)});
    EXPECT_EQ(session.Keys().numLockSync, 0u);
    EXPECT_EQ(session.Stream().written, "\x1bOP");
}

struct FoundEntryCase {
    const char* what;
    KeymapEntry found;
    std::string sent;
};

TEST_F(KeyInputFixture, AKeyDownActsOnTheEntryTheViewFoundForItsKeyIndexOnly) {
    // The map says "map" for K; the view's entry says otherwise. It stands for the map's
    // entry of its own key index, never for another key's.
    const FoundEntryCase cases[] = {
        {"the entry of the key", {'K', IKeymap::kFunctionSend, u"found"}, "found"},
        {"the entry of the key with Alt", {'K' | kAlt, IKeymap::kFunctionSend, u"found"}, "map"},
        {"an unmapped entry of the key", {'K', IKeymap::kFunctionNone, u""}, ""},
    };
    session.keymap.SetKeyCode('K', IKeymap::kFunctionSend);
    session.keymap.SetKeyValue('K', u"map");
    for (const FoundEntryCase& row : cases) {
        SCOPED_TRACE(row.what);
        // The rows share one stream, so the bytes of the row before have to go.
        session.Stream().written.clear();
        // In the second row the entry's index is 0x4B | 0x800 = 0x84B while the pressed key gives
        // 0x4B, so the map's own text is sent. In the third the index fits, and the entry without
        // a function hides the map's text.
        send.Keys().OnKeyDown('K', 1, 0, 0, false, &row.found);
        EXPECT_EQ(session.Stream().written, row.sent);
    }
}

// What a typed key waits for is its write: before it, a typed character and a typed byte
// read the session's send settings once (for the character's own options), and the view
// scrolls to the bottom only after it.
TEST_F(KeyInputFixture, ATypedKeyReadsTheSettingsOnceBeforeItsWriteAndScrollsAfterIt) {
    const struct {
        const char* what;
        std::vector<KeyTestEvent> events;
        std::string sent;
        int readsBeforeWrite;  // the key-down's own read, and the character's
    } cases[] = {
        {"a character", {Down('A'), Char('a')}, "a", 2},
        {"a mapped backspace", {Down(platform::VK_BACK)}, "\x7F", 1},
    };
    session.settings.scrollToBottomOnKeypress = true;
    session.settings.mapBackspace = true;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        session.Stream().written.clear();
        session.calls.clear();
        // Both start with values that fail the checks below, so a row whose write never happens
        // cannot pass.
        int readsBeforeWrite = -1;
        bool scrolledBeforeWrite = true;
        // The counter runs on through the rows, so each one counts from its own start.
        const int readsAtStart = session.settingsReads;
        session.Stream().onWrite = [&] {
            readsBeforeWrite = session.settingsReads - readsAtStart;
            scrolledBeforeWrite = session.Called("scroll 12");
        };
        Run(row.events);
        // The hook refers to variables of this loop pass and must not outlive them.
        session.Stream().onWrite = nullptr;
        EXPECT_EQ(session.Stream().written, row.sent);
        EXPECT_EQ(readsBeforeWrite, row.readsBeforeWrite);
        EXPECT_FALSE(scrolledBeforeWrite);
        EXPECT_TRUE(session.Called("scroll 12"));
    }
}

// The key state is the window's: Ctrl+Tab switches to another tab, and the release of Ctrl
// arrives at the session of that tab, which must end the switching.
TEST(KeyInputTabs, TabSwitchingEndsInTheTabItSwitchedTo) {
    FakeSendSession first;
    FakeSendSession second;
    // Both hosts now point to one key state, as two tabs of one window do. With separate states
    // the second session would know nothing of the switching that the first began.
    second.host.keyState = first.host.keyState;
    SessionSend firstSend(first, first.Roles());
    SessionSend secondSend(second, second.Roles());
    for (FakeSendSession* session : {&first, &second}) {
        session->settings.enableTabSwitchingHistory = true;
        session->keymap.SetKeyCode(platform::VK_TAB | kCtrl, 67);
    }
    firstSend.Keys().OnKeyDown(platform::VK_TAB, 1, 0, kCtrl, false);
    // The first session never gets a key-up; the release goes to the other one alone.
    secondSend.Keys().OnKeyUp(platform::VK_CONTROL, 1, 0, 0, true);
    EXPECT_TRUE(first.Called("next-tab"));
    EXPECT_TRUE(second.Called("end-tab-switching"));
    // Read through the first session, to show that the second cleared the shared state.
    EXPECT_EQ(first.Keys().tabSwitching, 0u);
}

TEST_F(KeyInputFixture, VtKeyFunctionAnswersItsLength) {
    // Three is the length of the sequence ESC O P.
    EXPECT_EQ(send.Keys().SendKeyFunction(VT_PF1), 3);
    // Outside application mode the keypad's Enter sends a CR instead of an escape sequence, so the
    // answer is 1 for the CR and 1 for the LF.
    session.modes.keypadApplication = false;
    session.newlineMode = true;
    // The numeric keypad's Enter is CR: in newline mode an LF follows and counts.
    EXPECT_EQ(send.Keys().SendKeyFunction(VT_KEYPAD_ENTER), 2);
    EXPECT_EQ(session.Stream().written, "\x1bOP\r\n");
}

TEST_F(KeyInputFixture, ConnectionFunctionsNeedAConnection) {
    // The answer is 0 although the stream was called: these functions ask the connection to act
    // and add no bytes to what was written.
    EXPECT_EQ(send.Keys().SendKeyFunction(107), 0);
    EXPECT_EQ(send.Keys().SendKeyFunction(109), 0);
    EXPECT_EQ(session.Stream().calls, (std::vector<std::string>{"abort-output", "break"}));
    // From here the session has no connection to offer, and the functions that would act on one
    // must leave the session's call list without a disconnect.
    session.SetConnected(false);
    send.Keys().SendKeyFunction(108);
    send.Keys().SendKeyFunction(115);
    EXPECT_FALSE(session.Called("disconnect"));
    // The screen keys work without a connection.
    send.Keys().SendKeyFunction(VT_HOLD_SCREEN);
    EXPECT_TRUE(session.holdScreen);
    // The hold is already on, so a second call that got through and toggled it would turn it off;
    // still being on shows that the lock stopped it.
    session.locked = true;
    send.Keys().SendKeyFunction(VT_HOLD_SCREEN);
    EXPECT_TRUE(session.holdScreen);
}

TEST_F(KeyInputFixture, DocumentTakesSessionSwitchingFirst) {
    // A code listed here is taken by the document, and the answer is then 0 with nothing sent.
    session.host.documentCodes = {113};
    EXPECT_EQ(send.Keys().SendKeyFunction(113), 0);
    EXPECT_TRUE(session.Called("document 113"));
    EXPECT_EQ(session.Stream().written, "");
}

TEST_F(KeyInputFixture, TypedSurrogatePairIsOneCharacter) {
    // The two halves form U+1F600, which UTF-8 writes as four bytes. The first half has no
    // encoding of its own, so it has to wait for the second.
    session.SetTransformer("UTF-8");
    Run({Char(0xD83D), Char(0xDE00)});
    EXPECT_EQ(session.Stream().written, "\xF0\x9F\x98\x80");
}

TEST_F(KeyInputFixture, CharacterDelaySleepsAfterEachCharacter) {
    session.settings.keyboardCharSendDelay = 7;
    Run({Char('a'), Char('b')});
    // One sleep for each character, the last one included.
    EXPECT_EQ(session.sleeps, (std::vector<platform::DWORD>{7, 7}));
}

TEST_F(KeyInputFixture, ModifiersOfTheLastKeyDown) {
    // No key-up follows, so the answers still reflect this key-down. They come from the modifiers
    // passed with it, and 'A' is not a modifier even though it was the key pressed.
    Run({Down('A', kCtrl | kShift)});
    EXPECT_TRUE(send.Keys().IsModifierDown(platform::VK_CONTROL));
    EXPECT_TRUE(send.Keys().IsModifierDown(platform::VK_SHIFT));
    EXPECT_FALSE(send.Keys().IsModifierDown(platform::VK_MENU));
    EXPECT_FALSE(send.Keys().IsModifierDown('A'));
}

}  // namespace
