// The installed editor of a printer port's serial settings.
#include "linkdesk/options/pass_through_settings.h"

namespace {

// Null until an editor is installed; EditPassThroughSettings then answers false.
PassThroughSettingsEditor installedEditor = nullptr;

}  // namespace

// Hands back the replaced editor, so a caller can reinstall it later.
PassThroughSettingsEditor SetPassThroughSettingsEditor(PassThroughSettingsEditor editor) {
    const PassThroughSettingsEditor previous = installedEditor;
    installedEditor = editor;
    return previous;
}

bool EditPassThroughSettings(YSerialDeviceConfig& settings, platform::Wnd* parent) {
    return installedEditor != nullptr && installedEditor(settings, parent);
}
