// The names of keys as a person reads them on the keyboard, for the dialogs that show a key;
// the ".key" files keep their "VK_" names (keymap_key_names.cpp).
#include <iterator>

#include "linkdesk/keymap/keymap.h"

namespace {

struct KeyDisplayName {
    int virtualKey;
    const char16_t* name;
};

// The keys whose names differ from their "VK_" names without the prefix.
constexpr KeyDisplayName kKeyDisplayNames[] = {
    {0x03, u"Break"},         {0x08, u"Backspace"},   {0x09, u"Tab"},     {0x0C, u"Clear"},
    {0x0D, u"Enter"},         {0x10, u"Shift"},       {0x11, u"Ctrl"},    {0x12, u"Alt"},
    {0x13, u"Pause"},         {0x14, u"Caps Lock"},   {0x1B, u"Esc"},     {0x20, u"Space"},
    {0x21, u"Page Up"},       {0x22, u"Page Down"},   {0x23, u"End"},     {0x24, u"Home"},
    {0x25, u"Left"},          {0x26, u"Up"},          {0x27, u"Right"},   {0x28, u"Down"},
    {0x29, u"Select"},        {0x2A, u"Print"},       {0x2B, u"Execute"}, {0x2C, u"Print Screen"},
    {0x2D, u"Insert"},        {0x2E, u"Delete"},      {0x2F, u"Help"},    {0x5B, u"Left Windows"},
    {0x5C, u"Right Windows"}, {0x5D, u"Menu"},        {0x6A, u"Num *"},   {0x6B, u"Num +"},
    {0x6C, u"Separator"},     {0x6D, u"Num -"},       {0x6E, u"Num ."},   {0x6F, u"Num /"},
    {0x90, u"Num Lock"},      {0x91, u"Scroll Lock"},
};

}  // namespace

std::u16string VirtualKeyDisplayName(int virtualKey) {
    for (const KeyDisplayName& row : kKeyDisplayNames) {
        if (row.virtualKey == virtualKey) {
            return row.name;
        }
    }
    if (virtualKey >= 0x60 && virtualKey <= 0x69) {
        return u"Num " + std::u16string(1, static_cast<char16_t>(u'0' + virtualKey - 0x60));
    }
    // Letters, digits and F1 to F24 are named as their keys are labelled.
    std::u16string name = LookupVirtualKeyName(virtualKey);
    constexpr std::u16string_view kPrefix = u"VK_";
    if (name.starts_with(kPrefix)) {
        name.erase(0, kPrefix.size());
    }
    return name;
}
