// The lexer's scanning of names, numbers, strings, symbols, comments and line ends.
#include "platform/scripting/vbscript/vbs_lexer.h"

#include <cmath>

#include "platform/hex_digits.h"
#include "platform/scripting/vbscript/vbs_errors.h"
#include "platform/text.h"

namespace platform::vbscript {

namespace {

// Turns script text into a flat list of tokens in one forward pass. Run calls ScanOne until the
// text ends or an error is set; ScanOne looks at the character at the current position and passes
// control to the scanner for that kind of token, which moves the position past what it read. The
// scanners share the position, the line count and the start of the current line, from which token
// places are derived. Two choices depend on the token pushed last: whether a word may be a
// keyword, and whether a '.' may begin a number.
struct KeywordEntry {
    std::u16string_view name;
    Keyword keyword;
};

// Entries are matched as whole words, so their order does not matter. A word missing here, such as
// class or step, comes out as a kName token. Rem is missing too, because ScanWord turns it into a
// comment.
constexpr KeywordEntry kKeywords[] = {
    {u"and", Keyword::kAnd},         {u"byref", Keyword::kByRef},
    {u"byval", Keyword::kByVal},     {u"call", Keyword::kCall},
    {u"case", Keyword::kCase},       {u"const", Keyword::kConst},
    {u"dim", Keyword::kDim},         {u"do", Keyword::kDo},
    {u"each", Keyword::kEach},       {u"else", Keyword::kElse},
    {u"elseif", Keyword::kElseIf},   {u"empty", Keyword::kEmpty},
    {u"end", Keyword::kEnd},         {u"erase", Keyword::kErase},
    {u"exit", Keyword::kExit},       {u"false", Keyword::kFalse},
    {u"for", Keyword::kFor},         {u"function", Keyword::kFunction},
    {u"goto", Keyword::kGoTo},       {u"if", Keyword::kIf},
    {u"in", Keyword::kIn},           {u"is", Keyword::kIs},
    {u"loop", Keyword::kLoop},       {u"mod", Keyword::kMod},
    {u"next", Keyword::kNext},       {u"not", Keyword::kNot},
    {u"nothing", Keyword::kNothing}, {u"null", Keyword::kNull},
    {u"on", Keyword::kOn},           {u"option", Keyword::kOption},
    {u"or", Keyword::kOr},           {u"preserve", Keyword::kPreserve},
    {u"private", Keyword::kPrivate}, {u"public", Keyword::kPublic},
    {u"redim", Keyword::kReDim},     {u"resume", Keyword::kResume},
    {u"select", Keyword::kSelect},   {u"set", Keyword::kSet},
    {u"sub", Keyword::kSub},         {u"then", Keyword::kThen},
    {u"to", Keyword::kTo},           {u"true", Keyword::kTrue},
    {u"until", Keyword::kUntil},     {u"wend", Keyword::kWend},
    {u"with", Keyword::kWith},       {u"while", Keyword::kWhile},
    {u"xor", Keyword::kXor},
};

// Every code unit from 0x80 up counts as a letter, which keeps accented letters and both halves of
// a surrogate pair inside a name. 0xA0 satisfies this test and IsBlank alike, so ScanOne has to
// ask IsBlank first.
bool IsLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c >= 0x80;
}

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Line ends are deliberately not blanks: ScanContinuation skips blanks and must then still find
// the line end.
bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == 0xA0 || c == u'\f' || c == u'\v';
}

Keyword KeywordOf(std::u16string_view word) {
    for (const KeywordEntry& entry : kKeywords) {
        if (CompareNoCase(word, entry.name) == 0) {
            return entry.keyword;
        }
    }
    return Keyword::kNone;
}

// Serves for one text only, since Run moves the result out. It keeps a view, so the text must stay
// alive until Run returns.
class Lexer {
public:
    explicit Lexer(std::u16string_view text) : text_(text) {}

    LexResult Run() {
        // Each ScanOne call either moves the position forward or sets an error, and the end of
        // this loop relies on that. A new scanner must keep to it.
        while (result_.error == 0 && position_ < text_.size()) {
            ScanOne();
        }
        // The closing kEnd token is added only on success; after an error the list just holds the
        // tokens read before it.
        if (result_.error == 0) {
            Token end;
            end.kind = TokenKind::kEnd;
            end.pos = Here();
            result_.tokens.push_back(end);
        }
        // A member is not moved implicitly on return, so without the move the whole token list
        // would be copied.
        return std::move(result_);
    }

private:
    // The column counts UTF-16 code units from the start of the line, so a tab counts as one.
    SourcePos Here() const { return SourcePos{line_, static_cast<LONG>(position_ - lineStart_)}; }
    // Gives 0 past the end, so look-ahead needs no bounds check. A zero character in the text
    // looks the same, which is why loops that must find the real end compare the position with the
    // size.
    char16_t At(std::size_t offset) const {
        return position_ + offset < text_.size() ? text_[position_ + offset] : 0;
    }
    // Only records the error. The calling scanner must return at once, and Run then stops.
    void Fail(LONG error, SourcePos pos) {
        result_.error = error;
        result_.errorPos = pos;
    }
    void NewLine(std::size_t length) {
        position_ += length;
        ++line_;
        lineStart_ = position_;
    }
    // The length of the line end at the position (CR LF, LF or CR), or 0.
    std::size_t LineEndLength(std::size_t at) const {
        if (at >= text_.size()) {
            return 0;
        }
        if (text_[at] == u'\r') {
            // CR LF has to count as one line end, or the line number would go up twice.
            return at + 1 < text_.size() && text_[at + 1] == u'\n' ? 2 : 1;
        }
        return text_[at] == u'\n' ? 1 : 0;
    }
    // Stops in front of the line end, so a comment still leaves the newline token that ends its
    // statement.
    void SkipToLineEnd() {
        while (position_ < text_.size() && LineEndLength(position_) == 0) {
            ++position_;
        }
    }
    // The pointer goes into the token vector and is invalid after the next Push.
    const Token* Last() const { return result_.tokens.empty() ? nullptr : &result_.tokens.back(); }
    // Looks at tokens and not at characters, so blanks or a joined line between the dot and the
    // word make no difference.
    bool AfterDot() const { return Last() != nullptr && Last()->symbol == Symbol::kDot; }

    void Push(Token token) { result_.tokens.push_back(std::move(token)); }

    void PushNewline(bool colon) {
        Token token;
        token.kind = TokenKind::kNewline;
        token.colon = colon;
        token.pos = Here();
        Push(std::move(token));
    }

    void ScanOne() {
        const char16_t c = text_[position_];
        if (const std::size_t end = LineEndLength(position_)) {
            // The token must be pushed before NewLine moves on, or it would be placed on the
            // following line.
            PushNewline(false);
            NewLine(end);
            return;
        }
        if (IsBlank(c)) {
            ++position_;
            return;
        }
        if (c == u'\'') {
            SkipToLineEnd();
            return;
        }
        // Without a blank before it, '_' does not join lines: in "x_" ScanWord has already taken
        // it into the name, while in "x _" it arrives here. The line start test comes first so
        // that position 0 never reads the character before it.
        if (c == u'_' && (position_ == lineStart_ || IsBlank(text_[position_ - 1]))) {
            ScanContinuation();
            return;
        }
        if (c == u':') {
            PushNewline(true);
            ++position_;
            return;
        }
        if (IsLetter(c)) {
            ScanWord();
            return;
        }
        // After "=", ".5" is a number; after a name or a closing parenthesis the same '.' must
        // become a kDot symbol.
        if (IsDigit(c) || (c == u'.' && IsDigit(At(1)) && !FollowsOperand())) {
            ScanNumber();
            return;
        }
        // Must come before ScanSymbol, which would take the '&' as the joining operator.
        if (c == u'&' && (At(1) == u'H' || At(1) == u'h' || At(1) == u'O' || At(1) == u'o')) {
            ScanRadixNumber();
            return;
        }
        if (c == u'"') {
            ScanString();
            return;
        }
        if (c == u'#') {
            ScanDate();
            return;
        }
        ScanSymbol();
    }

    // A line ends in "_": the statement goes on on the next line.
    void ScanContinuation() {
        const SourcePos pos = Here();
        std::size_t at = position_ + 1;
        while (at < text_.size() && IsBlank(text_[at])) {
            ++at;
        }
        const std::size_t end = LineEndLength(at);
        // Something other than blanks follows the '_' on its line. Reaching the end of the text is
        // accepted.
        if (end == 0 && at < text_.size()) {
            Fail(kInvalidCharacter, pos);
            return;
        }
        position_ = at;
        if (end != 0) {
            // Counts the line without pushing a newline token, and that is what joins the two
            // lines.
            NewLine(end);
        }
    }

    // Keywords do not count as operands, so ".5" after Then is a number.
    bool FollowsOperand() const {
        const Token* last = Last();
        return last != nullptr &&
               (last->kind == TokenKind::kName || last->kind == TokenKind::kNumber ||
                last->kind == TokenKind::kString || last->symbol == Symbol::kCloseParen);
    }

    void ScanWord() {
        Token token;
        token.pos = Here();
        const std::size_t start = position_;
        while (
            position_ < text_.size() &&
            (IsLetter(text_[position_]) || IsDigit(text_[position_]) || text_[position_] == u'_')) {
            ++position_;
        }
        token.text = text_.substr(start, position_ - start);
        // After a dot neither the keyword table nor Rem applies, so obj.End and obj.Rem give
        // names.
        const Keyword keyword = AfterDot() ? Keyword::kNone : KeywordOf(token.text);
        if (keyword == Keyword::kNone && !AfterDot() && CompareNoCase(token.text, u"rem") == 0) {
            SkipToLineEnd();
            return;
        }
        token.kind = keyword == Keyword::kNone ? TokenKind::kName : TokenKind::kKeyword;
        token.keyword = keyword;
        Push(std::move(token));
    }

    void ScanNumber() {
        Token token;
        token.kind = TokenKind::kNumber;
        token.pos = Here();
        std::string ascii;
        bool whole = true;
        while (IsDigit(At(0))) {
            ascii.push_back(static_cast<char>(text_[position_++]));
        }
        // The dot belongs to the number only if a digit follows; in "5." it is left for
        // ScanSymbol. For ".5" the loop above read nothing and this part does all the work.
        if (At(0) == u'.' && IsDigit(At(1))) {
            whole = false;
            ascii.push_back('.');
            ++position_;
            while (IsDigit(At(0))) {
                ascii.push_back(static_cast<char>(text_[position_++]));
            }
        }
        // An 'e' without digits after it is left alone, so "2e+x" gives the number 2 and then the
        // name e.
        if ((At(0) == u'e' || At(0) == u'E') &&
            (IsDigit(At(1)) || ((At(1) == u'+' || At(1) == u'-') && IsDigit(At(2))))) {
            whole = false;
            ascii.push_back('e');
            ++position_;
            if (At(0) == u'+' || At(0) == u'-') {
                ascii.push_back(static_cast<char>(text_[position_++]));
            }
            while (IsDigit(At(0))) {
                ascii.push_back(static_cast<char>(text_[position_++]));
            }
        }
        token.number = std::strtod(ascii.c_str(), nullptr);
        if (!std::isfinite(token.number)) {
            Fail(kSyntaxError, token.pos);  // the language reports an overflow here
            return;
        }
        // 32767 is an Integer, 32768 a Long, 2147483648 a Double, and 1.0 a Double because of its
        // point. A minus sign is a separate token, so in -32768 the literal itself is a Long.
        if (whole && token.number <= 32767) {
            token.numberType = VT_I2;
        } else if (whole && token.number <= 2147483647.0) {
            token.numberType = VT_I4;
        } else {
            token.numberType = VT_R8;
        }
        Push(std::move(token));
    }

    // "&H" or "&O" and digits: up to 4 hex (or 6 octal) digits make an Integer, up to 8
    // (or 11) a Long, each a bit pattern read as signed.
    void ScanRadixNumber() {
        Token token;
        token.kind = TokenKind::kNumber;
        token.pos = Here();
        const bool hex = At(1) == u'H' || At(1) == u'h';
        position_ += 2;
        unsigned long long value = 0;
        std::size_t digits = 0;
        for (;;) {
            const char16_t c = At(0);
            const int digit = platform::HexDigitValue(c);
            if (digit < 0 || digit >= (hex ? 16 : 8)) {
                break;
            }
            value = value * (hex ? 16 : 8) + static_cast<unsigned>(digit);
            ++digits;
            ++position_;
            // Checked after every digit, so the 64-bit value cannot overflow however many digits
            // follow.
            if (value > 0xFFFFFFFFull) {
                Fail(kSyntaxError, token.pos);
                return;
            }
        }
        if (digits == 0) {
            Fail(kSyntaxError, token.pos);
            return;
        }
        if (At(0) == u'&') {
            ++position_;  // the Long type suffix
        }
        // The count of digits matters as well as the value: &HFFFF has four and gives the Integer
        // -1, while &H0FFFF has five and gives the Long 65535.
        if (value <= 0xFFFF && digits <= (hex ? 4u : 6u)) {
            token.numberType = VT_I2;
            token.number = static_cast<SHORT>(static_cast<unsigned short>(value));
        } else {
            token.numberType = VT_I4;
            token.number = static_cast<LONG>(static_cast<ULONG>(value));
        }
        Push(std::move(token));
    }

    void ScanString() {
        Token token;
        token.kind = TokenKind::kString;
        token.pos = Here();
        ++position_;
        for (;;) {
            // A string cannot run over a line end; the error is placed at its opening quote.
            if (position_ >= text_.size() || LineEndLength(position_) != 0) {
                Fail(kUnterminatedString, token.pos);
                return;
            }
            const char16_t c = text_[position_++];
            if (c == u'"') {
                // A doubled quote stands for one. In "a""b" the second quote is followed by
                // another, which is skipped, and a single quote is added, giving a"b.
                if (At(0) != u'"') {
                    break;
                }
                ++position_;
            }
            token.text.push_back(c);
        }
        Push(std::move(token));
    }

    // A date literal, #1/31/2024# or #2024-01-31 13:45#, on one line: a number token of
    // kind VT_DATE. A text that is no date is a syntax error.
    void ScanDate() {
        Token token;
        token.kind = TokenKind::kNumber;
        token.pos = Here();
        const std::size_t start = ++position_;
        while (position_ < text_.size() && text_[position_] != u'#' &&
               LineEndLength(position_) == 0) {
            ++position_;
        }
        if (position_ >= text_.size() || text_[position_] != u'#') {
            Fail(kSyntaxError, token.pos);
            return;
        }
        const std::u16string_view written = text_.substr(start, position_ - start);
        ++position_;
        VARIANT text;
        VariantInit(&text);
        text.vt = VT_BSTR;
        text.bstrVal = SysAllocStringLen(written.data(), static_cast<UINT>(written.size()));
        VARIANT date;
        VariantInit(&date);
        const HRESULT read = VariantChangeType(&date, &text, 0, VT_DATE);
        // Freed before the result is looked at, so neither path leaks the string. The converted
        // date holds no memory of its own.
        VariantClear(&text);
        if (FAILED(read)) {
            Fail(kSyntaxError, token.pos);
            return;
        }
        token.numberType = VT_DATE;
        token.number = date.date;
        Push(std::move(token));
    }

    void ScanSymbol() {
        struct SymbolEntry {
            std::u16string_view text;
            Symbol symbol;
        };
        // The first match wins, so the two-character symbols must stand before "<" and ">";
        // otherwise "<=" would split into two tokens.
        static constexpr SymbolEntry kSymbols[] = {
            {u"<>", Symbol::kNotEquals},    {u"<=", Symbol::kLessEqual},
            {u">=", Symbol::kGreaterEqual}, {u"(", Symbol::kOpenParen},
            {u")", Symbol::kCloseParen},    {u",", Symbol::kComma},
            {u".", Symbol::kDot},           {u"=", Symbol::kEquals},
            {u"<", Symbol::kLess},          {u">", Symbol::kGreater},
            {u"+", Symbol::kPlus},          {u"-", Symbol::kMinus},
            {u"*", Symbol::kStar},          {u"/", Symbol::kSlash},
            {u"\\", Symbol::kBackslash},    {u"^", Symbol::kCaret},
            {u"&", Symbol::kAmpersand},
        };
        for (const SymbolEntry& entry : kSymbols) {
            // substr shortens itself at the end of the text, so a lone "<" there is compared
            // without reading past it.
            if (text_.substr(position_, entry.text.size()) == entry.text) {
                Token token;
                token.kind = TokenKind::kSymbol;
                token.symbol = entry.symbol;
                token.pos = Here();
                position_ += entry.text.size();
                Push(std::move(token));
                return;
            }
        }
        Fail(kInvalidCharacter, Here());
    }

    std::u16string_view text_;
    std::size_t position_ = 0;
    std::size_t lineStart_ = 0;
    ULONG line_ = 0;
    LexResult result_;
};

}  // namespace

// Token texts are copies, so the result may outlive the text passed in.
LexResult Tokenize(std::u16string_view text) {
    return Lexer(text).Run();
}

}  // namespace platform::vbscript
