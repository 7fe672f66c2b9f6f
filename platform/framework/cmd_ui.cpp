// The recording command user interface and the update request.
#include "platform/framework/cmd_ui.h"

#include "platform/framework/cmd_target.h"

namespace platform {

// Records the state that update handlers give a command's item, and sends the item along the
// command route to collect it.
void CmdUI::Enable(bool on) {
    enabled = on;
    enableChanged = true;
}

void CmdUI::SetCheck(int state) {
    check = state;
}

void CmdUI::SetRadio(bool on) {
    radio = on;
    check = on ? 1 : 0;
}

void CmdUI::SetText(const std::u16string& newText) {
    text = newText;
    textChanged = true;
}

void CmdUI::Show(bool on) {
    shown = on;
}

bool CmdUI::DoUpdate(CmdTarget& target, bool disableIfNoHandler) {
    CommandRequest update;
    update.kind = CommandRequest::Kind::UpdateCommand;
    update.id = id;
    update.cmdUI = this;
    if (target.OnCmdMsg(update)) {
        return true;
    }
    // A handler that called Enable and then passed the request on has already decided; otherwise a
    // probe of the default Command kind finds out whether anything would run the command.
    if (disableIfNoHandler && !enableChanged) {
        CommandRequest probe;
        probe.id = id;
        probe.probe = true;
        Enable(target.OnCmdMsg(probe));
    }
    return false;
}

}  // namespace platform
