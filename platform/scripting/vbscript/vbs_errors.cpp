// The error numbers' texts and their scodes.
#include "platform/scripting/vbscript/vbs_errors.h"

namespace platform::vbscript {

namespace {

// Converts between error numbers and scodes and looks up the text of a number. Both conversions
// are plain bit arithmetic on the 0x800A0000 range, and the text comes from a linear search of a
// constant table keyed by number, so nothing here holds state. A caller that has a scode takes it
// through NumberOfScode before it asks ErrorText, as the interpreter's Raise does.
struct ErrorTextEntry {
    LONG number;
    std::u16string_view text;
};

// The search takes the first entry whose number matches, so the order is free, but a second entry
// for a number would not be reached. The texts are views of literals, so the views ErrorText
// returns stay valid for the life of the program.
constexpr ErrorTextEntry kErrorTexts[] = {
    {kInvalidProcedureCall, u"Invalid procedure call or argument"},
    {kOverflow, u"Overflow"},
    {kOutOfMemory, u"Out of memory"},
    {kSubscriptOutOfRange, u"Subscript out of range"},
    {kArrayFixedOrLocked, u"This array is fixed or temporarily locked"},
    {kDivisionByZero, u"Division by zero"},
    {kTypeMismatch, u"Type mismatch"},
    {kOutOfStringSpace, u"Out of string space"},
    {kOutOfStackSpace, u"Out of stack space"},
    {kPermissionDenied, u"Permission denied"},
    {kSubNotDefined, u"Sub or Function not defined"},
    {kObjectVariableNotSet, u"Object variable not set"},
    {kForLoopNotInitialized, u"For loop not initialized"},
    {kInvalidUseOfNull, u"Invalid use of Null"},
    {kObjectRequired, u"Object required"},
    {kCannotCreateObject, u"ActiveX component can't create object"},
    {kNoSuchMember, u"Object doesn't support this property or method"},
    {kWrongArgumentCount, u"Wrong number of arguments or invalid property assignment"},
    {kNotACollection, u"Object not a collection"},
    {kKeyExists, u"This key is already associated with an element of this collection"},
    {kVariableUndefined, u"Variable is undefined"},
    {kClassNotDefined, u"Class not defined"},
    {kIllegalAssignment, u"Illegal assignment"},
    {kSyntaxError, u"Syntax error"},
    {kExpectedOpenParen, u"Expected '('"},
    {kExpectedCloseParen, u"Expected ')'"},
    {kExpectedIdentifier, u"Expected identifier"},
    {kExpectedEquals, u"Expected '='"},
    {kExpectedIf, u"Expected 'If'"},
    {kExpectedTo, u"Expected 'To'"},
    {kExpectedEnd, u"Expected 'End'"},
    {kExpectedFunction, u"Expected 'Function'"},
    {kExpectedSub, u"Expected 'Sub'"},
    {kExpectedThen, u"Expected 'Then'"},
    {kExpectedWend, u"Expected 'Wend'"},
    {kExpectedLoop, u"Expected 'Loop'"},
    {kExpectedNext, u"Expected 'Next'"},
    {kExpectedCase, u"Expected 'Case'"},
    {kExpectedSelect, u"Expected 'Select'"},
    {kExpectedExpression, u"Expected expression"},
    {kExpectedStatement, u"Expected statement"},
    {kExpectedEndOfStatement, u"Expected end of statement"},
    {kExpectedIntegerConstant, u"Expected integer constant"},
    {kExpectedWhileOrUntil, u"Expected 'While', 'Until' or end of statement"},
    {kInvalidCharacter, u"Invalid character"},
    {kUnterminatedString, u"Unterminated string constant"},
    {kLoopWithoutDo, u"'loop' without 'do'"},
    {kInvalidExit, u"Invalid 'exit' statement"},
    {kInvalidForVariable, u"Invalid 'for' loop control variable"},
    {kNameRedefined, u"Name redefined"},
    {kParenthesesOnSubCall, u"Cannot use parentheses when calling a Sub"},
    {kExpectedLiteralConstant, u"Expected literal constant"},
    {kExpectedIn, u"Expected 'In'"},
    {kMustBeInsideClass, u"Must be defined inside a Class"},
    {kExpectedPropertyKind, u"Expected Let or Set or Get in property declaration"},
    {kMultipleDefault, u"Cannot have multiple default property/method in a Class"},
    {kInitializeArguments, u"Class initialize or terminate do not have arguments"},
    {kPropertyNeedsArgument, u"Property set or let must have at least one argument"},
    {kDefaultNeedsPublic, u"'Default' must go with 'Public'"},
};

}  // namespace

// Division by zero, number 11, becomes 0x800A000B.
HRESULT ScodeOfNumber(LONG number) {
    // Zero and negative numbers skip the mapping: 0 stays 0, which is a success code, and a number
    // that came from an HRESULT, such as 0x80004005, is negative as a LONG and passes unchanged.
    if (number > 0 && number <= 0xFFFF) {
        return static_cast<HRESULT>(0x800A0000u | static_cast<ULONG>(number));
    }
    return number;
}

// Undoes ScodeOfNumber for 1 to 65535: 0x800A01A8 gives 424.
LONG NumberOfScode(HRESULT scode) {
    // The upper half is compared as unsigned, since a failing HRESULT is negative and the constant
    // is not.
    if ((static_cast<ULONG>(scode) & 0xFFFF0000u) == 0x800A0000u) {
        return static_cast<LONG>(static_cast<ULONG>(scode) & 0xFFFFu);
    }
    return scode;
}

// Expects a number, not a scode: 11 finds its text, while 0x800A000B would match no entry and give
// the fallback.
std::u16string_view ErrorText(LONG number) {
    for (const ErrorTextEntry& entry : kErrorTexts) {
        if (entry.number == number) {
            return entry.text;
        }
    }
    return u"Unknown runtime error";
}

}  // namespace platform::vbscript
