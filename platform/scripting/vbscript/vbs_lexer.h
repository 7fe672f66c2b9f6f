// The lexer: script text to tokens. Names and keywords compare without regard to case;
// a newline or a ':' ends a statement; a '_' after white space at the end of a line joins
// the next line; comments run from "'" or the word Rem to the end of the line. A word
// after '.' is always a name, so that members may be named like keywords.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/variant.h"

namespace platform::vbscript {

enum class TokenKind { kEnd, kNewline, kName, kKeyword, kNumber, kString, kSymbol };

enum class Keyword {
    kNone,
    kAnd,
    kByRef,
    kByVal,
    kCall,
    kCase,
    kConst,
    kDim,
    kDo,
    kEach,
    kElse,
    kElseIf,
    kEmpty,
    kEnd,
    kErase,
    kExit,
    kFalse,
    kFor,
    kFunction,
    kGoTo,
    kIf,
    kIn,
    kIs,
    kLoop,
    kMod,
    kNext,
    kNot,
    kNothing,
    kNull,
    kOn,
    kOption,
    kOr,
    kPreserve,
    kPrivate,
    kPublic,
    kReDim,
    kResume,
    kSelect,
    kSet,
    kSub,
    kThen,
    kTo,
    kTrue,
    kUntil,
    kWend,
    kWith,
    kWhile,
    kXor,
};

enum class Symbol {
    kNone,
    kOpenParen,
    kCloseParen,
    kComma,
    kDot,
    kEquals,
    kNotEquals,
    kLess,
    kGreater,
    kLessEqual,
    kGreaterEqual,
    kPlus,
    kMinus,
    kStar,
    kSlash,
    kBackslash,
    kCaret,
    kAmpersand,
};

// A place in a text: its line and the position in that line, both from 0.
struct SourcePos {
    ULONG line = 0;
    LONG column = 0;
};

struct Token {
    TokenKind kind = TokenKind::kEnd;
    Keyword keyword = Keyword::kNone;
    Symbol symbol = Symbol::kNone;
    std::u16string text;            // a name as written, or a string's value
    VARTYPE numberType = VT_EMPTY;  // VT_I2, VT_I4, VT_R8 or VT_DATE (a #date# literal)
    double number = 0.0;
    bool colon = false;  // a statement end written as ':'
    SourcePos pos;
};

struct LexResult {
    std::vector<Token> tokens;  // ends with kEnd
    LONG error = 0;             // a SyntaxErrorNumber, or 0
    SourcePos errorPos;
};

LexResult Tokenize(std::u16string_view text);

}  // namespace platform::vbscript
