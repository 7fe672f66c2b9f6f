// XIM input methods and their input contexts.
#include "platform/x11/x11_input_method.h"

#include <X11/Xutil.h>

#include <cstdlib>
#include <vector>

#include "platform/text.h"

namespace platform::x11 {

std::string ChosenInputMethod(const char* modifiers) {
    if (modifiers == nullptr) {
        return {};
    }
    const std::string text = modifiers;
    const std::string key = "@im=";
    const std::size_t start = text.find(key);
    if (start == std::string::npos) {
        return {};
    }
    const std::size_t from = start + key.size();
    const std::string name = text.substr(from, text.find('@', from) - from);
    // "none" asks for no input method, as an empty name does.
    return name == "none" ? std::string() : name;
}

std::unique_ptr<InputMethod> InputMethod::Open(Display* display) {
    const std::string name = ChosenInputMethod(std::getenv("XMODIFIERS"));
    if (name.empty()) {
        return nullptr;
    }
    // A running input method server owns the selection named after it; without one Xlib
    // would fall back to its own compose handling, which the keyboard already does.
    const std::string selection = "@server=" + name;
    if (XGetSelectionOwner(display, XInternAtom(display, selection.c_str(), False)) == None) {
        return nullptr;
    }
    // The input method serves the locale the program runs in; its text comes back as UTF-8
    // whatever that locale is.
    if (!XSupportsLocale() || XSetLocaleModifiers("") == nullptr) {
        return nullptr;
    }
    XIM method = XOpenIM(display, nullptr, nullptr, nullptr);
    if (method == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<InputMethod>(new InputMethod(display, method));
}

InputMethod::~InputMethod() {
    XCloseIM(method_);
}

XIC InputMethod::CreateContext(::Window window) const {
    XIC context = XCreateIC(method_, XNInputStyle, XIMPreeditNothing | XIMStatusNothing,
                            XNClientWindow, window, XNFocusWindow, window, nullptr);
    if (context == nullptr) {
        return nullptr;
    }
    unsigned long wanted = 0;
    XGetICValues(context, XNFilterEvents, &wanted, nullptr);
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_, window, &attributes);
    XSelectInput(display_, window, attributes.your_event_mask | static_cast<long>(wanted));
    return context;
}

std::u16string CommittedText(XIC context, XKeyEvent& event) {
    std::vector<char> text(64);
    KeySym keysym = NoSymbol;
    Status status = 0;
    int length = Xutf8LookupString(context, &event, text.data(), static_cast<int>(text.size()),
                                   &keysym, &status);
    if (status == XBufferOverflow) {
        text.resize(static_cast<std::size_t>(length));
        length = Xutf8LookupString(context, &event, text.data(), static_cast<int>(text.size()),
                                   &keysym, &status);
    }
    if ((status != XLookupChars && status != XLookupBoth) || length <= 0) {
        return {};
    }
    return ToUtf16(std::string(text.data(), static_cast<std::size_t>(length)), CP_UTF8);
}

}  // namespace platform::x11
