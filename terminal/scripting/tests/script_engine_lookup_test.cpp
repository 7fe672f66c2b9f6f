// The script files the program offers to run: only the extensions whose file type names an
// installed script engine in the classes hive, whatever other file types the hive holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/registry/registry.h"
#include "platform/registry/tests/registry_fixture.h"
#include "terminal/scripting/script_engine_lookup.h"

namespace {

// Sets the default value of a key of the classes hive.
void SetClassesDefault(const std::u16string& subKey, const std::u16string& text) {
    platform::HKEY key = nullptr;
    ASSERT_EQ(platform::RegCreateKeyExW(platform::HKEY_CLASSES_ROOT, subKey.c_str(), 0, nullptr, 0,
                                        platform::KEY_WRITE, nullptr, &key, nullptr),
              platform::ERROR_SUCCESS);
    const std::vector<platform::BYTE> bytes = Utf16Bytes(text, true);
    EXPECT_EQ(platform::RegSetValueExW(key, nullptr, 0, platform::REG_SZ, bytes.data(),
                                       static_cast<platform::DWORD>(bytes.size())),
              platform::ERROR_SUCCESS);
    platform::RegCloseKey(key);
}

TEST(ScriptFilePatternsTest, OnlyTheInstalledEnginesExtensionsAreOffered) {
    PrivateRegistry registry;
    EXPECT_EQ(ScriptFilePatterns(), (std::vector<std::u16string>{u"*.js", u"*.vbs"}));
    EXPECT_EQ(ScriptFileDefaultPattern(), u"*.js; *.vbs");
    EXPECT_EQ(ScriptFileFilter(), u"Script Files (*.js;*.vbs)|*.js;*.vbs|All Files (*.*)|*.*||");

    // A file type without an engine is no script; one whose type names an engine is.
    SetClassesDefault(u".pl", u"PerlFile");
    SetClassesDefault(u".vbe", u"VBEFile");
    SetClassesDefault(u"VBEFile\\ScriptEngine", u"VBScript.Encode");
    EXPECT_EQ(ScriptFilePatterns(), (std::vector<std::u16string>{u"*.js", u"*.vbe", u"*.vbs"}));
}

}  // namespace
