// SessionKeymaps: the key maps of one session as the view and the keys consult them (the
// session's IKeymap face): the run-time map the host programs first, then the session's
// own map ("Keymap v2"), then the key map of the session's emulation.
//
// The emulation's map is loaded by name ("Keymap Name", "Keymap Filename") when the session
// is made; the interpreter replaces it when it selects a termcap entry. Changes through
// the face go to the emulation's map.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "foundation/strings.h"
#include "linkdesk/keymap/keymap.h"
#include "terminal/emulation/emulation_services.h"

class ISessionHost;
class SessionConfig;

class SessionKeymaps final : public IKeymap, public IEmulationKeymaps {
public:
    SessionKeymaps() = default;
    SessionKeymaps(const SessionKeymaps&) = delete;
    SessionKeymaps& operator=(const SessionKeymaps&) = delete;

    // The session's configuration, whose own map comes before the emulation's; it must
    // outlive its use here (the session sets it again when it changes).
    void SetConfig(SessionConfig* config) { config_ = config; }
    // The emulation's map by name: "VT100" ... "Xterm" the built-in maps, "Custom" the file
    // (its load report, errors or warnings, shown through the host), anything else the
    // default map; the name that took effect is stored in "Keymap Name" (and the file in
    // "Keymap Filename" for a custom map that loaded).
    void LoadKeymap(const YUnicodeString& name, const YUnicodeString& file, ISessionHost& host);
    // The interpreter's choice (a termcap entry's map); null keeps the map.
    void SetEmulationKeymap(std::unique_ptr<Keymap> keymap) override;
    const Keymap& GetEmulationKeymap() const { return *emulation_; }
    // What the host programs (function-key programming, user-defined keys): laid over the
    // other maps for the life of the session and never saved.
    IKeymap& GetRuntimeKeymap() override { return runtime_; }

    int GetKeyCode(int keyIndex) const override;
    std::u16string GetKeyValue(int keyIndex) const override;
    void SetKeyCode(int keyIndex, int functionCode) override;
    void SetKeyValue(int keyIndex, std::u16string_view text) override;

private:
    SessionConfig* config_ = nullptr;
    std::unique_ptr<Keymap> emulation_ = std::make_unique<Keymap>();
    Keymap runtime_;
};
