// Key maps: what each key of the keyboard does.
//
// A key index is a virtual-key code (bits 0-7) with the extended (0x100), Ctrl (0x200),
// Shift (0x400) and Alt (0x800) bits: 4096 indexes. A `Keymap` gives each index a
// key-function code (keymap_code_table.h) and a text: code SEND sends the text, RUN runs
// the script it names, LAUNCH starts the program it names, the other codes are carried out
// by the session and the window. A map may own a parent that answers for every index it
// leaves empty; code and text fall back independently.
//
// Texts are kept as given: the built-in maps and ".key" files hold the send path's escape
// notation ("\033", "\e"), which is interpreted when a key is sent; texts that the
// emulation programs (termcap key strings, host-programmed keys) are bytes already, each
// kept as the character of its value (KeymapTextFromBytes).
//
// The built-in maps (keymap_builtin*.cpp), the ".key" reader and writer
// (keymap_file_*.cpp) and the virtual-key names (keymap_key_names.cpp) are declared here.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "linkdesk/keymap/keymap_code_table.h"

class IReportMessageParams;

// The interface of anything that maps keys (a key map, a session).
class IKeymap {
public:
    static constexpr int kExtended = 0x100;
    static constexpr int kCtrl = 0x200;
    static constexpr int kShift = 0x400;
    static constexpr int kAlt = 0x800;
    static constexpr int kKeyCount = 4096;

    static constexpr int kFunctionNone = 0;
    static constexpr int kFunctionSend = 1;
    static constexpr int kFunctionRun = 2;
    static constexpr int kFunctionLaunch = 3;
    static constexpr int kFunctionDisabled = 4;

    // The function code at the index (0: nothing assigned).
    virtual int GetKeyCode(int keyIndex) const = 0;
    // The text at the index (empty: none).
    virtual std::u16string GetKeyValue(int keyIndex) const = 0;
    virtual void SetKeyCode(int keyIndex, int functionCode) = 0;
    virtual void SetKeyValue(int keyIndex, std::u16string_view text) = 0;
    virtual ~IKeymap() = default;
};

class Keymap : public IKeymap {
public:
    using code_tuple = KeymapCodeTuple;

    // All codes 0, all texts empty, no parent, no comments.
    Keymap();
    // Copy the 4096 codes and texts; the copy has no parent and a clear comment flag.
    // Assignment releases the parent the target had; assigning a map to itself does nothing.
    Keymap(const Keymap& other);
    Keymap& operator=(const Keymap& other);

    // The code at the index when it is not 0, else the parent's, else 0 (also for an index
    // outside 0-4095).
    int GetKeyCode(int keyIndex) const override;
    // The text at the index when it is not empty, else the parent's, else empty.
    std::u16string GetKeyValue(int keyIndex) const override;
    // Store into this map only; an index outside 0-4095 is ignored.
    void SetKeyCode(int keyIndex, int functionCode) override;
    void SetKeyValue(int keyIndex, std::u16string_view text) override;
    ~Keymap() override;

    // Reads a ".key" file into this map (entries already set stay, those of the file are
    // added). The name is tried as given, then in the "keymaps" folder beside the program.
    // True with at most two bad lines (then the report holds the warning 0xA1090008 with the
    // error lines); false, with 0xE1090007 in the report, when the file cannot be opened or
    // three errors are found (reading stops at the third; what was read before stays). On
    // success the parent becomes a new default map. The report may be null.
    virtual bool Load(const std::u16string& path, IReportMessageParams* report);
    // Writes this map's own entries (parents are not written) as a ".key" file, UTF-8 or in
    // the ANSI code page, replacing the file in one step. A raw CR or LF in a text is
    // written as "\r" or "\n", so that it cannot split its line. False when the file
    // cannot be written.
    virtual bool Save(const std::u16string& path, bool utf8) const;
    // True when the last Load met comment lines (which Save does not write back).
    int ContainsComments() const { return containsComments_ ? 1 : 0; }

    // The built-in maps: each writes its assignments into this map (other entries stay).
    // With `parent` set, the map's parent becomes a new default map (LoadOrbisk always).
    void LoadDefault();
    void LoadVT100(bool parent, bool keypad);
    void LoadVT220(bool parent);
    void LoadLinux(bool parent);
    void LoadSCOANSI(bool parent);
    void LoadWyse50(bool parent);
    void LoadWyse60(bool parent) { LoadWyse50(parent); }
    void LoadXterm(bool parent);
    void LoadOrbisk();

    // The parent, owned by this map (null: none).
    void SetParent(std::unique_ptr<Keymap> parent) { parent_ = std::move(parent); }
    const Keymap* GetParent() const { return parent_.get(); }

    // The key-function table and its lookups (keymap_code_table.h).
    static std::span<const code_tuple> code_table() { return KeymapCodeTable(); }
    static int LookupCodeByName(std::u16string_view name);
    static std::u16string LookupNameByCode(int code);
    // Row i of the table; the caller keeps 0 <= i < 166.
    static int GetCodeByIndex(int row);
    static std::u16string GetNameByIndex(int row);

private:
    static bool IsKeyIndex(int keyIndex) { return keyIndex >= 0 && keyIndex < kKeyCount; }
    void SetDefaultParent();

    std::array<int, kKeyCount> codes_{};
    // Only the texts that are set: most keys have none.
    std::unordered_map<int, std::u16string> values_;
    std::unique_ptr<Keymap> parent_;
    bool containsComments_ = false;
};

// The virtual-key code of a key name: a name that begins with a digit is a number
// (decimal, hexadecimal after "0x", octal after a leading 0) accepted below 256; otherwise
// the name from the table of virtual-key names ("VK_F1"), case-sensitive. -1 when neither.
int LookupVirtualKeyCode(std::u16string_view name);
// The table's name of a virtual-key code, else the code as "0x%X" ("0xDC").
std::u16string LookupVirtualKeyName(int virtualKey);
// The name a person knows a key by, for showing it ("F5", "M", "Enter", "Page Up", "Num 7"):
// never a file's "VK_" name; a code without a name as LookupVirtualKeyName gives it.
std::u16string VirtualKeyDisplayName(int virtualKey);

// The key-map names a session may choose: the built-in maps, and "Custom" for a ".key"
// file. "Orbisk" is offered only to programs other than "Ondrel".
std::vector<std::u16string> GetBuiltinKeymapNames(std::u16string_view applicationName);
// Fills the map by a built-in key-map name ("VT100" with keypad, each with a default parent;
// "Default" the default map alone). False, the map untouched, for any other name ("Custom"
// included).
bool LoadBuiltinKeymap(Keymap& map, std::u16string_view name);

// Bytes that the emulation programs into a key, each kept as the character of its value.
std::u16string KeymapTextFromBytes(std::string_view bytes);
