// The pass-through port dialog as the printing pages open it. The dialog belongs to the
// connect dialog's folder (linkdesk/connect), which installs it here when the library is
// loaded; the pages only name what they need of it.
#pragma once

class YSerialDeviceConfig;
namespace platform {
class Wnd;
}

// Edits the serial settings of a printer port; true when the user confirmed them.
using PassThroughSettingsEditor = bool (*)(YSerialDeviceConfig& settings, platform::Wnd* parent);

// Installs the editor (null: none) and returns the one installed before.
PassThroughSettingsEditor SetPassThroughSettingsEditor(PassThroughSettingsEditor editor);
// Opens the installed editor on the settings; false, with the settings unchanged, without
// one.
bool EditPassThroughSettings(YSerialDeviceConfig& settings, platform::Wnd* parent);
