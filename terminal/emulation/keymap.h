// Keymap: what each key of the keyboard does: 4096 key-function codes and 4096 texts,
// indexed by key index = virtual-key code | 0x100 extended | 0x200 Ctrl | 0x400 Shift |
// 0x800 Alt, with an optional parent map that answers for every index this map leaves
// empty.
//
// The texts are stored as they are given: the built-in maps keep their escape notation
// ("\010"), which the session's send path interprets; a termcap entry's key strings are
// already decoded bytes.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "terminal/emulation/emulation_services.h"

class Keymap : public IKeymap {
public:
    // All codes 0, all texts empty, no parent.
    Keymap();
    // Copy the 4096 codes and texts; the copy has no parent. Assignment releases the
    // parent the target had.
    Keymap(const Keymap& other);
    Keymap& operator=(const Keymap& other);
    ~Keymap() override;

    // The code at the index when it is not 0, else the parent's, else 0 (also for an
    // index outside 0-4095).
    int GetKeyCode(int keyIndex) const;
    // The text at the index when it is not empty, else the parent's, else empty. Code and
    // text fall back independently.
    const std::string& GetKeyValue(int keyIndex) const;
    // Store into this map only; an index outside 0-4095 is ignored.
    void SetKeyCode(int keyIndex, int functionCode) override;
    void SetKeyValue(int keyIndex, std::string_view text) override;

    // The parent, owned by this map (null: none).
    void SetParent(std::unique_ptr<Keymap> parent);
    const Keymap* GetParent() const { return parent_.get(); }

    // Writes the built-in default assignments into this map (other entries stay).
    void LoadDefault();

private:
    static bool IsKeyIndex(int keyIndex) { return keyIndex >= 0 && keyIndex < kKeyCount; }

    std::array<int, kKeyCount> codes_{};
    // Only the texts that are set: most keys have none.
    std::unordered_map<int, std::string> values_;
    std::unique_ptr<Keymap> parent_;
};
