// Input methods: XMODIFIERS chooses one; when the one chosen does not run, the keyboard's
// own translation, compose sequences included, types the characters.
#include <gtest/gtest.h>
// clang-format off
#include <X11/keysym.h>
// clang-format on

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/window/window.h"
#include "platform/x11/x11_backend.h"
#include "platform/x11/x11_input_method.h"

// Xlib's macros (None, Bool, Status) come last, after every name they could clash with.
#include "platform/x11/testing/x11_test_support.h"

namespace platform {
namespace {

// The characters typed into a focused window of a thread of its own (so with a connection
// of its own, opened under `modifiers`) by XTest chords, one after another.
std::u16string TypedOnOwnConnection(const std::string& modifiers,
                                    const std::vector<std::vector<KeySym>>& chords) {
    const char* saved = std::getenv("XMODIFIERS");
    const std::string previous = saved != nullptr ? saved : "";
    setenv("XMODIFIERS", modifiers.c_str(), 1);
    std::u16string typed;
    std::thread typist([&] {
        const HWND window = x11test::MakeRecordingWindow(u"typed", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                                         300, 300, 200, 100);
        const unsigned long xid = X11WindowOf(window);
        EXPECT_TRUE(x11test::PumpUntil([&] { return x11test::IsMappedOnServer(xid); }));
        XSetInputFocus(x11test::Server().peer, xid, RevertToParent, CurrentTime);
        XFlush(x11test::Server().peer);
        EXPECT_TRUE(x11test::PumpUntil([&] { return GetFocus() == window; }));
        const std::size_t first = x11test::Recorded().size();
        for (const auto& chord : chords) {
            for (KeySym keysym : chord) {
                x11test::PressKeysym(keysym, true);
            }
            for (auto keysym = chord.rbegin(); keysym != chord.rend(); ++keysym) {
                x11test::PressKeysym(*keysym, false);
            }
        }
        // The end: a key typed after the chords.
        x11test::PressKeysym(XK_period, true);
        x11test::PressKeysym(XK_period, false);
        EXPECT_TRUE(x11test::PumpUntil([&] {
            typed.clear();
            for (std::size_t i = first; i < x11test::Recorded().size(); ++i) {
                if (x11test::Recorded()[i].message == WM_CHAR) {
                    typed += static_cast<char16_t>(x11test::Recorded()[i].wParam);
                }
            }
            return !typed.empty() && typed.back() == u'.';
        }));
        DestroyWindow(window);
    });
    typist.join();
    setenv("XMODIFIERS", previous.c_str(), 1);
    return typed;
}

TEST(X11InputMethodTest, TheModifiersChooseTheInputMethod) {
    const struct {
        const char* modifiers;
        const char* chosen;
    } cases[] = {
        {nullptr, ""},
        {"", ""},
        {"@im=uim", "uim"},
        {"@im=none", ""},
        {"@im=fcitx@lang=de", "fcitx"},
        {"@lang=de", ""},
        {"@im=", ""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.modifiers != nullptr ? test.modifiers : "(unset)");
        EXPECT_EQ(x11::ChosenInputMethod(test.modifiers), test.chosen);
    }
}

TEST(X11InputMethodTest, WithoutARunningInputMethodTheKeyboardComposes) {
    ONDREL_REQUIRE_XSERVER();
    ASSERT_NE(x11test::Server().composeKeycode, 0u);
    EXPECT_EQ(TypedOnOwnConnection("@im=ondrel-absent",
                                   {{XK_a}, {XK_Multi_key}, {XK_apostrophe}, {XK_e}}),
              u"a\u00E9.");
}

}  // namespace
}  // namespace platform
