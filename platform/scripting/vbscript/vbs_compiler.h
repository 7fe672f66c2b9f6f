// The compiler: a text parsed, its names resolved and its constants folded into the
// program.
//
// Names are found in this order: the procedure's own variables (parameters, names given by
// Dim, ReDim or Const, and names the procedure assigns to that are nothing else), the
// function's own name (its return value), constants, script-level variables, procedures,
// named items, built-in constants, built-in functions. Script-level variables are the names
// the global code declares, assigns to or reads; a name a procedure reads that is none of
// these is looked up when the statement runs (a name a later text defines, or Empty). With
// Option Explicit no variable is made implicitly: such names are looked up when they run
// and fail with "Variable is undefined" when nothing has that name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/scripting/vbscript/vbs_program.h"

namespace platform::vbscript {

struct CompileError {
    LONG number = 0;  // a SyntaxErrorNumber
    SourcePos pos;
};

// Compiles the text into the program: its procedures (replacing those of an earlier text
// with the same names), variables and constants join the program's, and its global code
// waits in `program.pending`. On failure the program is unchanged.
bool CompileText(std::u16string_view code, DWORD_PTR cookie, ULONG startingLine,
                 const std::vector<std::u16string>& itemNames, Program& program,
                 CompileError* error);

// Compiles the text of one expression (Eval) where a procedure runs (null: the global
// code) on an instance of a class (null: none): its names are found as in that procedure's
// own text, and a name nothing has yet is looked up when the expression runs. Null with
// the error when the text is no expression.
ExprPtr CompileExpression(std::u16string_view text, Program& program, const Procedure* procedure,
                          const ClassDecl* owner, CompileError* error);

}  // namespace platform::vbscript
