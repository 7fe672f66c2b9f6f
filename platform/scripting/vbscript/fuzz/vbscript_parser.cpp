// Fuzzes the VBScript compiler (lexer, parser and name resolution) with arbitrary text, as a
// script file gives it.
//
// Checks: a text that does not compile leaves the program as it was and names a syntax
// error (or the nesting limit) at a place inside the text; one that compiles adds its
// global code as one waiting unit.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/fuzz/fuzz_support.h"
#include "platform/scripting/vbscript/vbs_compiler.h"
#include "platform/scripting/vbscript/vbs_errors.h"
#include "platform/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace platform;
    using namespace platform::vbscript;
    const std::u16string text =
        ToUtf16(std::string_view(reinterpret_cast<const char*>(data), size), CP_UTF8);
    Program program;
    CompileError error;
    const std::vector<std::u16string> items = {u"host"};
    if (!CompileText(text, 0, 0, items, program, &error)) {
        const bool known =
            (error.number >= 1001 && error.number <= 1099) || error.number == kOutOfStackSpace;
        std::size_t lines = 1;
        for (const char16_t c : text) {
            lines += c == u'\n' || c == u'\r' ? 1 : 0;
        }
        fuzz::Check(known && error.pos.line < lines && program.pending.empty() &&
                    program.procedures.empty() && program.globals.empty());
        return 0;
    }
    fuzz::Check(program.pending.size() == 1 && program.texts.size() == 1);
    return 0;
}
