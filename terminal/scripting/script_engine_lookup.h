// The script engine a file runs with, found by its extension in the classes hive: the
// default value of "\<extension>" names a file type, and the default value of
// "\<file type>\ScriptEngine" the engine's language.
#pragma once

#include <string>
#include <string_view>

// The language for the file's extension (from the last '.' of the file's name); empty when
// the name has no extension or either key is missing.
std::u16string ScriptEngineForFile(std::u16string_view path);
