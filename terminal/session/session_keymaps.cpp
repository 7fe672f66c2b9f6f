// The session's key maps: the run-time map, the session's own and the emulation's.
#include "terminal/session/session_keymaps.h"

#include "foundation/report.h"
#include "linkdesk/config/session_config.h"
#include "terminal/session/host/session_host.h"

// Resolves a key through three layers, the run-time map, the session's own map and the emulation's
// map, where a code of 0 means that the layer leaves the key to the next one. Writes through the
// face reach only the last layer, so a key set there stays hidden while an upper layer defines it.
// SetConfig must come before LoadKeymap, which stores the chosen names in the configuration.
int SessionKeymaps::GetKeyCode(int keyIndex) const {
    if (const int code = runtime_.GetKeyCode(keyIndex); code != 0) {
        return code;
    }
    if (config_ != nullptr) {
        if (const int code = config_->Option(opt::KeymapV2).GetKeyCode(keyIndex); code != 0) {
            return code;
        }
    }
    return emulation_->GetKeyCode(keyIndex);
}

std::u16string SessionKeymaps::GetKeyValue(int keyIndex) const {
    // The code, not the text, picks the layer, so code and text come from the same map even if its
    // text is empty.
    if (runtime_.GetKeyCode(keyIndex) != 0) {
        return runtime_.GetKeyValue(keyIndex);
    }
    if (config_ != nullptr && config_->Option(opt::KeymapV2).GetKeyCode(keyIndex) != 0) {
        return config_->Option(opt::KeymapV2).GetKeyValue(keyIndex);
    }
    return emulation_->GetKeyValue(keyIndex);
}

void SessionKeymaps::SetKeyCode(int keyIndex, int functionCode) {
    emulation_->SetKeyCode(keyIndex, functionCode);
}

void SessionKeymaps::SetKeyValue(int keyIndex, std::u16string_view text) {
    emulation_->SetKeyValue(keyIndex, text);
}

void SessionKeymaps::SetEmulationKeymap(std::unique_ptr<Keymap> keymap) {
    if (keymap != nullptr) {
        emulation_ = std::move(keymap);
    }
}

void SessionKeymaps::LoadKeymap(const YUnicodeString& name, const YUnicodeString& file,
                                ISessionHost& host) {
    auto keymap = std::make_unique<Keymap>();
    SessionConfig& config = *config_;
    const std::u16string_view text = ToU16View(name);
    if (text == u"Custom") {
        YReportMessageParams report;
        const YUnicodeString path = config.ExpandPath(file);
        const bool loaded = keymap->Load(ToU16String(path), &report);
        if (loaded) {
            config.Set(opt::KeymapName, name);
            config.Set(opt::KeymapFilename, file);
        }
        // Tested apart from the load result, because a map that loaded can still carry warnings.
        if (report.GetCode() != 0) {
            host.ShowMessage(report.GetText());
        }
    } else if (text != u"Default" && LoadBuiltinKeymap(*keymap, text)) {
        config.Set(opt::KeymapName, name);
    } else {
        // Reached for "Default" itself and for a name with no built-in map; the stored name is
        // corrected to match.
        config.Set(opt::KeymapName, YUnicodeString(u"Default"));
        keymap->LoadDefault();
    }
    emulation_ = std::move(keymap);
}
