// Registers the frame's resources and the common controls once.
#include "terminal/frame/terminal_frame_registration.h"

#include "platform/controls/common_controls.h"
#include "platform/framework/resources.h"
#include "terminal/frame/terminal_frame_resources.h"

void RegisterTerminalFrameResources() {
    static const bool registered = [] {
        platform::InitCommonControls();
        platform::RegisterResources(nullptr, &kTerminalFrameResources);
        return true;
    }();
    (void)registered;
}
