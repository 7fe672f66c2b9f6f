// The layout of command bars over a configuration store key.
#include "foundation_ui/command_bars_layout_key.h"

namespace {}  // namespace

// Carries the command bars' layout interface over to a store key: names and string values are
// converted on the way in and out, and the store key's results are passed back.
// OpenCommandBarsLayoutKey gives the top wrapper, which also owns the document key; wrappers made
// by OpenSubKey own just their own key.
std::unique_ptr<platform::CommandBarsStateKey> YProfileCommandBarsStateKey::OpenSubKey(
    const std::u16string& name) {
    return std::make_unique<YProfileCommandBarsStateKey>(
        std::make_unique<YProfileKey>(*key_, ToYUnicodeString(name)));
}

bool YProfileCommandBarsStateKey::GetString(const std::u16string& name, std::u16string& value) {
    YUnicodeString text;
    // On failure `value` keeps what the caller had in it.
    if (!key_->GetString(ToYUnicodeString(name), text)) {
        return false;
    }
    value = ToU16String(text);
    return true;
}

bool YProfileCommandBarsStateKey::SetString(const std::u16string& name,
                                            const std::u16string& value) {
    return key_->SetString(ToYUnicodeString(name), ToYUnicodeString(value));
}

bool YProfileCommandBarsStateKey::GetDword(const std::u16string& name, platform::DWORD& value) {
    return key_->GetDword(ToYUnicodeString(name), value);
}

bool YProfileCommandBarsStateKey::SetDword(const std::u16string& name, platform::DWORD value) {
    return key_->SetDword(ToYUnicodeString(name), value);
}

bool YProfileCommandBarsStateKey::DeleteSubKey(const std::u16string& name) {
    return key_->DeleteSubKey(ToYUnicodeString(name));
}

std::unique_ptr<YProfileCommandBarsStateKey> OpenCommandBarsLayoutKey(YProfileStore& store) {
    auto document = std::make_unique<YProfileKey>(store.GetRootKey(), u"OndrelMenuToolbar");
    auto key = std::make_unique<YProfileKey>(*document, u"CommandBars");
    // Both keys move into the wrapper, whose members are destroyed in reverse order of
    // declaration: the "CommandBars" key goes first, then the document key above it.
    return std::make_unique<YProfileCommandBarsStateKey>(std::move(key), std::move(document));
}
