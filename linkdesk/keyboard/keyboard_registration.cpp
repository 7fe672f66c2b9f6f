// Registers the controls the key-mapping dialogs are made of; their templates come with
// the library's resources.
#include "linkdesk/keyboard/keyboard_registration.h"

#include "platform/controls/common_controls.h"

void RegisterKeyboardDialogs() {
    static const bool registered = [] {
        platform::InitCommonControls();
        return true;
    }();
    (void)registered;
}
