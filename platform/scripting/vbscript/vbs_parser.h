// The parser: tokens to a syntax tree of the text's global code and its procedures, or the
// first syntax error with its place. Names are left for the compiler to resolve.
//
// Limits: statements and expressions nest at most kMaxNesting deep (an error past that),
// so that no text can exhaust the stack while it is parsed or run.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/scripting/vbscript/vbs_ast.h"

namespace platform::vbscript {

constexpr int kMaxNesting = 100;

struct ParsedText {
    Block body;
    std::vector<std::unique_ptr<Procedure>> procedures;
    std::vector<std::unique_ptr<ClassDecl>> classes;
};

struct ParseResult {
    ParsedText text;
    LONG error = 0;  // a SyntaxErrorNumber (or kOutOfStackSpace past the nesting limit)
    SourcePos errorPos;
};

ParseResult Parse(std::u16string_view text);

// The text of one expression (Eval), where '=' compares: its tree, or null with the syntax
// error and its place.
ExprPtr ParseExpressionText(std::u16string_view text, LONG* error, SourcePos* errorPos);

}  // namespace platform::vbscript
