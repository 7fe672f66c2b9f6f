// The language's error numbers and texts: run-time errors (number 1 to 65535, raised as
// the scode 0x800A0000 + number) and compilation errors (syntax errors), with the source
// each is reported under.
#pragma once

#include <string_view>

#include "platform/types.h"

namespace platform::vbscript {

// Run-time errors.
enum RuntimeErrorNumber : LONG {
    kInvalidProcedureCall = 5,
    kOverflow = 6,
    kOutOfMemory = 7,
    kSubscriptOutOfRange = 9,
    kArrayFixedOrLocked = 10,
    kDivisionByZero = 11,
    kTypeMismatch = 13,
    kOutOfStringSpace = 14,
    kOutOfStackSpace = 28,
    kPermissionDenied = 70,
    kSubNotDefined = 35,
    kObjectVariableNotSet = 91,
    kForLoopNotInitialized = 92,
    kInvalidUseOfNull = 94,
    kObjectRequired = 424,
    kCannotCreateObject = 429,
    kNoSuchMember = 438,
    kWrongArgumentCount = 450,
    kNotACollection = 451,
    kKeyExists = 457,
    kVariableUndefined = 500,
    kClassNotDefined = 506,
    kIllegalAssignment = 501,
};

// Compilation errors.
enum SyntaxErrorNumber : LONG {
    kSyntaxError = 1002,
    kExpectedOpenParen = 1005,
    kExpectedCloseParen = 1006,
    kExpectedIdentifier = 1010,
    kExpectedEquals = 1011,
    kExpectedIf = 1012,
    kExpectedTo = 1013,
    kExpectedEnd = 1014,
    kExpectedFunction = 1015,
    kExpectedSub = 1016,
    kExpectedThen = 1017,
    kExpectedWend = 1018,
    kExpectedLoop = 1019,
    kExpectedNext = 1020,
    kExpectedCase = 1021,
    kExpectedSelect = 1022,
    kExpectedExpression = 1023,
    kExpectedStatement = 1024,
    kExpectedEndOfStatement = 1025,
    kExpectedIntegerConstant = 1026,
    kExpectedWhileOrUntil = 1027,
    kInvalidCharacter = 1032,
    kUnterminatedString = 1033,
    kLoopWithoutDo = 1038,
    kInvalidExit = 1039,
    kInvalidForVariable = 1040,
    kNameRedefined = 1041,
    kParenthesesOnSubCall = 1044,
    kExpectedLiteralConstant = 1045,
    kExpectedIn = 1046,
    kMustBeInsideClass = 1048,
    kExpectedPropertyKind = 1049,
    kMultipleDefault = 1052,
    kInitializeArguments = 1053,
    kPropertyNeedsArgument = 1054,
    kDefaultNeedsPublic = 1057,
};

// The scode of an error number: 0x800A0000 + number for 1 to 65535, the number itself
// otherwise (a number raised from an HRESULT).
HRESULT ScodeOfNumber(LONG number);
// The number Err.Number shows for a scode: the low word of a 0x800A.... scode, the scode
// itself otherwise.
LONG NumberOfScode(HRESULT scode);

// The standard text of an error number ("Division by zero"); "Unknown runtime error" for a
// number without one.
std::u16string_view ErrorText(LONG number);

// The sources errors are reported under.
inline constexpr std::u16string_view kRuntimeErrorSource = u"VBScript runtime error";
inline constexpr std::u16string_view kSyntaxErrorSource = u"VBScript compilation error";

}  // namespace platform::vbscript
