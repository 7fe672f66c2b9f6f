// The keyboard's meanings of key events, read from the test server's key map: a key typed
// again under the same modifiers takes the meaning kept from its first event, and what it
// types stays what the key map and a compose sequence say.
#include <gtest/gtest.h>
// clang-format off
#include <X11/keysym.h>
// clang-format on

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/x11/x11_keyboard.h"

// Xlib's macros (None, Bool, Status) come last, after every name they could clash with.
#include "platform/x11/testing/x11_test_support.h"

namespace platform {
namespace {

struct KeyEvent {
    KeySym keysym;
    unsigned int state;
    bool down;
};

struct KeptMeaningCase {
    const char* what;
    std::vector<KeyEvent> events;
    // Reads the key map again before the last event (as a layout change does).
    bool reloadBeforeLast;
    std::u16string typed;
    int lookups;
};

TEST(X11KeyboardTest, AKeyTypedAgainTakesItsKeptMeaning) {
    ONDREL_REQUIRE_XSERVER();
    Display* display = x11test::Server().peer;
    // The server's compose key, mapped again: a test that switched layouts took it away.
    KeySym multi = XK_Multi_key;
    ASSERT_NE(x11test::Server().composeKeycode, 0u);
    XChangeKeyboardMapping(display, static_cast<int>(x11test::Server().composeKeycode), 1, &multi,
                           1);
    XSync(display, False);
    const KeptMeaningCase cases[] = {
        {"a letter typed three times",
         {{XK_a, 0, true}, {XK_a, 0, false}, {XK_a, 0, true}, {XK_a, 0, false}, {XK_a, 0, true}},
         false,
         u"aaa",
         1},
        {"the letter with Shift held, then without",
         {{XK_a, ShiftMask, true}, {XK_a, ShiftMask, true}, {XK_a, 0, true}},
         false,
         u"AAa",
         2},
        {"a compose sequence after its last key was typed alone",
         {{XK_e, 0, true},
          {XK_Multi_key, 0, true},
          {XK_apostrophe, 0, true},
          {XK_e, 0, true},
          {XK_e, 0, true}},
         false,
         u"e\u00E9e",
         3},
        {"a letter after a new key map", {{XK_a, 0, true}, {XK_a, 0, true}}, true, u"aa", 2},
    };
    // The compose table is the locale's: one that has the sequence, whatever the test's.
    const char* const locale = std::getenv("LC_ALL");
    const std::string kept = locale != nullptr ? locale : "";
    setenv("LC_ALL", "en_US.UTF-8", 1);
    for (const KeptMeaningCase& test : cases) {
        SCOPED_TRACE(test.what);
        x11::Keyboard keyboard;
        ASSERT_TRUE(keyboard.Load(display));
        std::u16string typed;
        for (std::size_t index = 0; index < test.events.size(); ++index) {
            const KeyEvent& event = test.events[index];
            if (test.reloadBeforeLast && index + 1 == test.events.size()) {
                ASSERT_TRUE(keyboard.Load(display));
            }
            // The compose key is the one the test server maps (a layout test may have
            // changed the map since this connection read it).
            const auto keycode =
                event.keysym == XK_Multi_key
                    ? x11test::Server().composeKeycode
                    : static_cast<std::uint32_t>(XKeysymToKeycode(display, event.keysym));
            typed += keyboard.Interpret(keycode, event.state, event.down).characters;
        }
        EXPECT_EQ(typed, test.typed);
        EXPECT_EQ(keyboard.Lookups(), test.lookups);
    }
    if (locale != nullptr) {
        setenv("LC_ALL", kept.c_str(), 1);
    } else {
        unsetenv("LC_ALL");
    }
}

}  // namespace
}  // namespace platform
