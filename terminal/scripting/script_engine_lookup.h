// The script engine a file runs with, found by its extension in the classes hive: the
// default value of "\<extension>" names a file type, and the default value of
// "\<file type>\ScriptEngine" the engine's language.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The language for the file's extension (from the last '.' of the file's name); empty when
// the name has no extension or either key is missing.
std::u16string ScriptEngineForFile(std::u16string_view path);

// The patterns of the script files an installed engine runs ("*.js", "*.vbs"): every
// extension of the classes hive whose file type names a script engine, in name order.
std::vector<std::u16string> ScriptFilePatterns();
// The Run Script dialog's filter: "Script Files (*.js;*.vbs)|*.js;*.vbs|All Files (*.*)|*.*||"
// with the patterns above, and its default pattern ("*.js; *.vbs").
std::u16string ScriptFileFilter();
std::u16string ScriptFileDefaultPattern();
