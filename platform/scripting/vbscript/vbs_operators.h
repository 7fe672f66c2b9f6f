// The operators on values, as the language defines them:
// - + - * make the wider of the operands' kinds (Integer, Long, Double; Empty and booleans
//   count as Integer, text as Double), moving up a kind when the result does not fit; + of
//   two texts joins them; a date plus or minus a number is a date, and two dates differ
//   by a Double. / always makes a Double; \ and Mod round both operands to whole numbers.
//   ^ makes a Double. Null in any of them makes Null.
// - & joins the operands' texts (Null counts as empty unless both are Null).
// - Comparisons give a boolean (Null when either side is Null): numbers by value, texts by
//   their characters' codes; a number against a text is less than it, unless one side is
//   written as a literal, when the other side is read as the literal's kind (a text that
//   is no number being a type mismatch).
// - And, Or, Xor and Not work on booleans as logic and on numbers bit by bit; Null And
//   False is False and Null Or True is True, Null otherwise.
// - Is compares two objects by identity.
// The operands are plain values (objects already replaced by their default values) except
// for Is. Each call returns S_OK or the scode of the language's error.
#pragma once

#include "platform/scripting/vbscript/vbs_ast.h"
#include "platform/scripting/vbscript/vbs_value.h"

namespace platform::vbscript {

HRESULT ApplyBinary(BinaryOp op, const VARIANT& left, const VARIANT& right, bool leftIsLiteral,
                    bool rightIsLiteral, Value& result);
HRESULT ApplyUnary(UnaryOp op, const VARIANT& operand, Value& result);

// The order of two values as = and < see them: -1, 0 or 1, or `*isNull` when either is
// Null.
HRESULT CompareValues(const VARIANT& left, const VARIANT& right, bool leftIsLiteral,
                      bool rightIsLiteral, int* order, bool* isNull);

}  // namespace platform::vbscript
