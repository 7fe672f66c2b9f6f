// The command line and the start of a further instance of the program.
#include "terminal/app/further_instance.h"

#include <string>

#include "platform/errors.h"
#include "platform/framework/message_box.h"
#include "platform/window/message_queue.h"
#include "platform/window/window_messages.h"
#include "terminal/frame/program_launch.h"

namespace {

// Builds the command line for another instance of the program and starts it. The options become
// switches in a fixed order, and the caller's extra arguments go last. The launch takes the
// finished line as it stands: it first dispatches this thread's pending paint messages, then turns
// a start-up error into a message box and a false result.
std::u16string Number(int value) {
    const std::string text = std::to_string(value);
    return {text.begin(), text.end()};
}

}  // namespace

std::u16string FurtherInstanceCommandLine(std::u16string_view program,
                                          const FurtherInstanceOptions& options,
                                          std::u16string_view extraArguments) {
    std::u16string line = u"\"" + std::u16string(program) + u"\"";
    line += options.newInstanceOptions;
    // Each switch brings its own leading space, so the pieces join without a separator: a saved
    // position of 100, 50 adds " /POS_INTERNAL 122 72".
    line +=
        u" /POS_INTERNAL " + Number(options.xPosition + 22) + u" " + Number(options.yPosition + 22);
    if (options.maxColumns != 132) {
        line += u" /MAX_COLS " + Number(options.maxColumns);
    }
    if (options.noMenu) {
        line += u" /NOMENU";
    }
    if (options.noToolbar) {
        line += u" /NOTOOLBAR";
    }
    if (options.noSave) {
        line += u" /NOSAVE";
    }
    if (options.noSelect) {
        line += u" /NOSELECT";
    }
    line += u" ";
    line += extraArguments;
    return line;
}

bool LaunchFurtherInstance(const std::u16string& commandLine) {
    // The windows are repainted before the wait cursor shows.
    platform::MSG message{};
    // The filter names WM_PAINT alone, so typed keys and clicks stay queued until after the
    // launch.
    while (platform::PeekMessageW(&message, nullptr, platform::WM_PAINT, platform::WM_PAINT,
                                  platform::PM_REMOVE) != 0) {
        platform::DispatchMessageW(&message);
    }
    const platform::DWORD error = LaunchProgram(commandLine);
    if (error != platform::ERROR_SUCCESS) {
        platform::AfxMessageBox(NewInstanceFailureText(error), platform::MB_OK);
        return false;
    }
    return true;
}
