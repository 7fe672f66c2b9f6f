// The initial tree of the classes hive: the script file types and their engines.
#include "platform/registry/registry_classes.h"

#include <string_view>

#include "platform/registry/registry.h"
#include "platform/registry/registry_classes_desktop.h"

namespace platform {

namespace {

void SetDefaultText(RegistryKeyNode& key, std::u16string_view text) {
    RegistryValue value;
    value.type = REG_SZ;
    for (const char16_t unit : text) {
        value.data.push_back(static_cast<BYTE>(unit & 0xFF));
        value.data.push_back(static_cast<BYTE>(unit >> 8));
    }
    value.data.insert(value.data.end(), {0, 0});
    key.values.push_back(std::move(value));
}

// "\<extension>" naming the file type, and "\<file type>\ScriptEngine" naming the engine.
void AddScriptFileType(RegistryKeyNode& root, std::u16string_view extension,
                       std::u16string_view fileType, std::u16string_view language) {
    SetDefaultText(root.AddSubKey(extension), fileType);
    SetDefaultText(root.AddSubKey(fileType).AddSubKey(u"ScriptEngine"), language);
}

}  // namespace

RegistryKeyNode DefaultClassesTree() {
    RegistryKeyNode root;
    AddScriptFileType(root, u".vbs", u"VBSFile", u"VBScript");
    AddScriptFileType(root, u".js", u"JSFile", u"JScript");
    AddDesktopFileTypes(root, SystemDesktopDatabases());
    return root;
}

}  // namespace platform
