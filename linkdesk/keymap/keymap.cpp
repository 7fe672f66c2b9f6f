// Keymap: the model (codes, texts, parent fallback) and the key-function lookups.
#include "linkdesk/keymap/keymap.h"

#include <cassert>

// Holds the codes and a sparse set of texts, and answers a lookup in three steps: range check, own
// entry, then the parent. The parent is asked through the same getter, so a chain of several
// parents is searched to its end. The static lookups pass on to the shared key-function table and
// need no map.
Keymap::Keymap() = default;

Keymap::Keymap(const Keymap& other) : codes_(other.codes_), values_(other.values_) {}

Keymap& Keymap::operator=(const Keymap& other) {
    if (this != &other) {
        codes_ = other.codes_;
        values_ = other.values_;
        parent_.reset();
        containsComments_ = false;
    }
    return *this;
}

Keymap::~Keymap() = default;

int Keymap::GetKeyCode(int keyIndex) const {
    if (!IsKeyIndex(keyIndex)) {
        return 0;
    }
    // A stored 0 looks the same as an unset index, so it cannot hide a parent's function; DISABLED
    // (4) can.
    if (codes_[keyIndex] != 0 || parent_ == nullptr) {
        return codes_[keyIndex];
    }
    return parent_->GetKeyCode(keyIndex);
}

std::u16string Keymap::GetKeyValue(int keyIndex) const {
    if (!IsKeyIndex(keyIndex)) {
        return {};
    }
    const auto found = values_.find(keyIndex);
    if (found != values_.end()) {
        return found->second;
    }
    return parent_ == nullptr ? std::u16string() : parent_->GetKeyValue(keyIndex);
}

void Keymap::SetKeyCode(int keyIndex, int functionCode) {
    if (IsKeyIndex(keyIndex)) {
        codes_[keyIndex] = functionCode;
    }
}

void Keymap::SetKeyValue(int keyIndex, std::u16string_view text) {
    if (!IsKeyIndex(keyIndex)) {
        return;
    }
    // No empty text is stored here, so GetKeyValue can take a found entry as set.
    if (text.empty()) {
        values_.erase(keyIndex);
    } else {
        values_[keyIndex] = std::u16string(text);
    }
}

void Keymap::SetDefaultParent() {
    auto parent = std::make_unique<Keymap>();
    parent->LoadDefault();
    parent_ = std::move(parent);
}

int Keymap::LookupCodeByName(std::u16string_view name) {
    // The table lookup reads up to a terminating null, which a view need not have, so the name is
    // copied first.
    return KeymapLookupCodeByName(std::u16string(name).c_str());
}

std::u16string Keymap::LookupNameByCode(int code) {
    return KeymapLookupNameByCode(code);
}

int Keymap::GetCodeByIndex(int row) {
    assert(row >= 0 && static_cast<std::size_t>(row) < KeymapCodeTable().size());
    return KeymapCodeTable()[row].code;
}

std::u16string Keymap::GetNameByIndex(int row) {
    assert(row >= 0 && static_cast<std::size_t>(row) < KeymapCodeTable().size());
    return KeymapCodeTable()[row].name;
}

std::u16string KeymapTextFromBytes(std::string_view bytes) {
    std::u16string text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        // Without the cast, a signed char would turn byte 0xE9 into 0xFFE9 instead of 0x00E9.
        text.push_back(static_cast<unsigned char>(byte));
    }
    return text;
}
