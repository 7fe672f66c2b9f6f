// The terminal program's dialog templates and the controls they name, registered once per
// process before the first of its dialogs opens.
#pragma once

void RegisterTerminalFrameResources();
