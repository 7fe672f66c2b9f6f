// Input methods through XIM (internal to the X11 back end). When the input method the user
// chose (XMODIFIERS "@im=NAME") runs on the display, each top-level X window gets an input
// context of it, without preedit or status areas of ours; key events pass through it
// first, and what it commits becomes the characters typed. Without one, the keyboard's own
// translation (xkbcommon, with the locale's compose sequences) gives the characters.
#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <optional>
#include <string>

namespace platform::x11 {

class InputMethod {
public:
    // Null when no input method runs on the display (none chosen, its server absent, or it
    // cannot be opened).
    static std::unique_ptr<InputMethod> Open(Display* display);
    ~InputMethod();
    InputMethod(const InputMethod&) = delete;
    InputMethod& operator=(const InputMethod&) = delete;

    // An input context for a top-level X window, whose event mask gains what the input
    // method needs; null when the input method refuses.
    XIC CreateContext(::Window window) const;

private:
    InputMethod(Display* display, XIM method) : display_(display), method_(method) {}

    Display* display_;
    XIM method_;
};

// The name of the input method XMODIFIERS chooses ("@im=NAME"; other modifiers may stand
// beside it); empty when it chooses none.
std::string ChosenInputMethod(const char* modifiers);

// The text an input context commits for a key press; empty when it commits none (a key of
// a conversion under way, or one that types nothing).
std::u16string CommittedText(XIC context, XKeyEvent& event);

}  // namespace platform::x11
