// The names of enumerated options' values, read from the library's strings.
#include "linkdesk/options/option_value_sets.h"

#include "linkdesk/config/linkdesk_module.h"
#include "platform/framework/resources.h"

std::u16string NameOfValue(const NamedValue& named) {
    const char16_t* text = platform::FindResourceString(GetLinkdeskModule(), named.textId);
    return text != nullptr ? std::u16string(text) : std::u16string();
}
