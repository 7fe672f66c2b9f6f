// The parser: statements, blocks, procedures and expressions by recursive descent, with
// the operators' precedence from the loosest (Xor) to the tightest (^).
#include "platform/scripting/vbscript/vbs_parser.h"

#include <optional>

#include "platform/scripting/vbscript/vbs_errors.h"
#include "platform/text.h"

namespace platform::vbscript {

namespace {

// Precedence levels, loosest first.
enum Level : int {
    // ParseLevel climbs by adding 1 to the level, so the order of these values is the precedence
    // itself and the numbers must stay consecutive. ParseExpression starts at this one; a looser
    // operator would need its level before it and a new starting point there.
    kXorLevel,
    kOrLevel,
    kAndLevel,
    // This level and kUnaryLevel hold prefix operators only. They have no row in kOperators, and
    // ParseLevel passes through them when no prefix is present.
    kNotLevel,
    kCompareLevel,
    kConcatLevel,
    kAddLevel,
    kModLevel,
    kIntDivideLevel,
    kMultiplyLevel,
    // A sign is looser than ^ but tighter than *: -2 ^ 2 is -(2 ^ 2), or -4, while -2 * 3 is (-2)
    // * 3.
    kUnaryLevel,
    kPowerLevel,
};

// The binary operators: the level each binds at, and the keyword or symbol it is written as.
struct OperatorEntry {
    int level;
    // A row sets either the keyword or the symbol and leaves the other kNone. OperatorAt ignores
    // the kNone side, so that it cannot match a token by accident.
    Keyword keyword;
    Symbol symbol;
    BinaryOp op;
};

// Rows that share a level bind equally and are gathered into one run in the order written. The
// order of the rows does not matter, because a token matches at most one of them.
constexpr OperatorEntry kOperators[] = {
    {kXorLevel, Keyword::kXor, Symbol::kNone, BinaryOp::kXor},
    {kOrLevel, Keyword::kOr, Symbol::kNone, BinaryOp::kOr},
    {kAndLevel, Keyword::kAnd, Symbol::kNone, BinaryOp::kAnd},
    {kCompareLevel, Keyword::kNone, Symbol::kEquals, BinaryOp::kEqual},
    {kCompareLevel, Keyword::kNone, Symbol::kNotEquals, BinaryOp::kNotEqual},
    {kCompareLevel, Keyword::kNone, Symbol::kLess, BinaryOp::kLess},
    {kCompareLevel, Keyword::kNone, Symbol::kGreater, BinaryOp::kGreater},
    {kCompareLevel, Keyword::kNone, Symbol::kLessEqual, BinaryOp::kLessEqual},
    {kCompareLevel, Keyword::kNone, Symbol::kGreaterEqual, BinaryOp::kGreaterEqual},
    {kCompareLevel, Keyword::kIs, Symbol::kNone, BinaryOp::kIs},
    {kConcatLevel, Keyword::kNone, Symbol::kAmpersand, BinaryOp::kConcat},
    {kAddLevel, Keyword::kNone, Symbol::kPlus, BinaryOp::kAdd},
    {kAddLevel, Keyword::kNone, Symbol::kMinus, BinaryOp::kSubtract},
    {kModLevel, Keyword::kMod, Symbol::kNone, BinaryOp::kMod},
    {kIntDivideLevel, Keyword::kNone, Symbol::kBackslash, BinaryOp::kIntDivide},
    {kMultiplyLevel, Keyword::kNone, Symbol::kStar, BinaryOp::kMultiply},
    {kMultiplyLevel, Keyword::kNone, Symbol::kSlash, BinaryOp::kDivide},
    {kPowerLevel, Keyword::kNone, Symbol::kCaret, BinaryOp::kPower},
};

// The number's type was already chosen by the tokenizer; here it only decides which member of the
// VARIANT receives the value. The casts narrow without a range check, so numberType must be one
// that the number fits.
VARIANT NumberLiteral(const Token& token) {
    VARIANT value;
    VariantInit(&value);
    value.vt = token.numberType;
    if (token.numberType == VT_I2) {
        value.iVal = static_cast<SHORT>(token.number);
    } else if (token.numberType == VT_I4) {
        value.lVal = static_cast<LONG>(token.number);
    } else {
        // Any type other than VT_I2 and VT_I4 lands here, so it has to be one whose payload is a
        // double.
        value.dblVal = token.number;
    }
    return value;
}

// Reads a token list once, front to back, and builds the tree as it returns from the recursion.
// Nothing is thrown for a syntax error: Fail records it in result_, and the methods return null,
// false or a partial block until Run or RunExpression sees it. An object serves for one run,
// because the result is moved out at the end.
class Parser {
public:
    // The list must not be empty and must end with a kEnd token: Peek falls back on the last
    // token, and the loops over statements stop at kEnd.
    explicit Parser(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

    // Reads a whole script. Procedures and statements come back from their methods and are stored
    // here, whereas ParseClass adds its class to result_ itself, which is why nothing is done with
    // a return value there.
    ParseResult Run() {
        for (;;) {
            SkipNewlines();
            if (Peek().kind == TokenKind::kEnd || Failed()) {
                break;
            }
            if (AtClassStart()) {
                ParseClass();
            } else if (AtProcedureStart()) {
                // Null comes back only with an error recorded, and the check after this chain then
                // ends the loop.
                if (std::unique_ptr<Procedure> procedure = ParseProcedure(false)) {
                    result_.text.procedures.push_back(std::move(procedure));
                }
            } else if (StmtPtr statement = ParseStatement()) {
                result_.text.body.push_back(std::move(statement));
            }
            // Whatever was read must be followed by a newline, a colon or the end of the text. In
            // "x = 1 y = 2" the parse fails at y.
            if (Failed() || !EndStatement()) {
                break;
            }
        }
        // The half-built tree is dropped, so a failed result carries just the error and its
        // position.
        if (Failed()) {
            result_.text = ParsedText{};
        }
        return std::move(result_);
    }

    // One expression and nothing after it.
    ExprPtr RunExpression(LONG* error, SourcePos* errorPos) {
        // The outputs are written only on failure, so a caller that reads them after success sees
        // its own initial values. Newline tokens are allowed after the expression but not skipped
        // before it.
        ExprPtr expr = ParseExpression();
        SkipNewlines();
        if (expr != nullptr && Peek().kind != TokenKind::kEnd) {
            Fail(kExpectedEndOfStatement, Peek().pos);
        }
        if (Failed()) {
            *error = result_.error;
            *errorPos = result_.errorPos;
            return nullptr;
        }
        return expr;
    }

private:
    // Counts one level of nesting while it lives; past the limit the parse fails.
    class Nest {
    public:
        // The depth is raised even when the limit is passed, and the destructor lowers it in both
        // cases, so the count stays balanced. The caller has to test Ok() and return. With depth_
        // already at kMaxNesting the next level fails, which turns deeply nested source into a
        // script error instead of an exhausted native stack.
        explicit Nest(Parser& parser) : parser_(parser) {
            ok_ = ++parser_.depth_ <= kMaxNesting;
            if (!ok_) {
                parser_.Fail(kOutOfStackSpace, parser_.Peek().pos);
            }
        }
        ~Nest() { --parser_.depth_; }
        Nest(const Nest&) = delete;
        Nest& operator=(const Nest&) = delete;
        bool Ok() const { return ok_; }

    private:
        Parser& parser_;
        bool ok_;
    };

    // The kind of procedure being read, for its Exit statement.
    enum class OpenProcedure { kNone, kSub, kFunction, kProperty };

    // --- Tokens ---

    const Token& Peek(std::size_t ahead = 0) const {
        // Looking past the end gives the last token again, so callers may look one or more tokens
        // ahead without checking the length.
        const std::size_t at = index_ + ahead;
        return at < tokens_.size() ? tokens_[at] : tokens_.back();
    }
    // The reference points into tokens_, which does not change while parsing, so it remains valid
    // after later calls of Take. Several methods keep using a token they have already taken.
    const Token& Take() {
        const Token& token = Peek();
        // The index stays on the last token, so taking kEnd repeatedly is harmless and Peek keeps
        // reporting the end.
        if (index_ + 1 < tokens_.size()) {
            ++index_;
        }
        return token;
    }
    bool IsKeyword(Keyword keyword, std::size_t ahead = 0) const {
        return Peek(ahead).kind == TokenKind::kKeyword && Peek(ahead).keyword == keyword;
    }
    bool IsSymbol(Symbol symbol) const {
        return Peek().kind == TokenKind::kSymbol && Peek().symbol == symbol;
    }
    // Words such as Class, Property, Get, Let, Default, Step, Error, Explicit and New are looked
    // for as ordinary names, ignoring case, and get their special meaning only from where they
    // stand. Elsewhere a script can use them as identifiers.
    bool IsWord(std::u16string_view word, std::size_t ahead = 0) const {
        return Peek(ahead).kind == TokenKind::kName && CompareNoCase(Peek(ahead).text, word) == 0;
    }
    // A colon also arrives as a kNewline token, with its colon flag set, so both "a : b" and two
    // separate lines end the statement a.
    bool AtStatementEnd() const {
        return Peek().kind == TokenKind::kNewline || Peek().kind == TokenKind::kEnd;
    }
    // Unlike AtStatementEnd this does not stop at a colon, which lets a one-line If hold several
    // statements: "If a Then b : c" ends after c.
    bool AtLineEnd() const {
        return (Peek().kind == TokenKind::kNewline && !Peek().colon) ||
               Peek().kind == TokenKind::kEnd;
    }

    bool Failed() const { return result_.error != 0; }
    // Only the first error is kept. Callers further up may fail again while the recursion unwinds,
    // and their later error would otherwise hide the real place. The result is false so that a
    // bool method can write "return Fail(...)"; a method that returns a pointer must return null
    // itself.
    bool Fail(LONG error, SourcePos pos) {
        if (!Failed()) {
            result_.error = error;
            result_.errorPos = pos;
        }
        return false;
    }
    // On a match the token is consumed. On a mismatch it is left in place and the error points at
    // it.
    bool ExpectKeyword(Keyword keyword, LONG error) {
        if (!IsKeyword(keyword)) {
            return Fail(error, Peek().pos);
        }
        Take();
        return true;
    }
    bool ExpectSymbol(Symbol symbol, LONG error) {
        if (!IsSymbol(symbol)) {
            return Fail(error, Peek().pos);
        }
        Take();
        return true;
    }
    void SkipNewlines() {
        while (Peek().kind == TokenKind::kNewline) {
            Take();
        }
    }
    // Consumes one newline or colon. The end of the text also counts as an end but is not
    // consumed, so the enclosing loop can still see it.
    bool EndStatement() {
        if (Peek().kind == TokenKind::kNewline) {
            Take();
            return true;
        }
        if (Peek().kind == TokenKind::kEnd) {
            return true;
        }
        return Fail(kExpectedEndOfStatement, Peek().pos);
    }
    // A keyword is refused here, since only a kName token will do. The caller picks the error
    // because the same mistake is reported differently, for example as kInvalidForVariable after
    // For.
    std::unique_ptr<NameExpr> TakeName(LONG error) {
        if (Peek().kind != TokenKind::kName) {
            Fail(error, Peek().pos);
            return nullptr;
        }
        const Token& token = Take();
        return std::make_unique<NameExpr>(token.pos, token.text);
    }

    // --- Procedures and blocks ---

    // [Public [Default] | Private] Sub, Function or Property Get, Let or Set.
    bool AtProcedureStart() const {
        // Only looks ahead, because Public and Private also start variable declarations. For
        // "Public Default Property Get X" the index moves to 1, then 2, and finds Property at 2
        // and Get at 3; for "Public x" it finds no procedure word at 1 and answers false.
        std::size_t at = IsKeyword(Keyword::kPublic) || IsKeyword(Keyword::kPrivate) ? 1 : 0;
        // Default is skipped after Private too, so that ParseProcedure gets to report
        // kDefaultNeedsPublic instead of the line being read as a declaration.
        if (at == 1 && IsWord(u"Default", 1)) {
            at = 2;
        }
        return IsKeyword(Keyword::kSub, at) || IsKeyword(Keyword::kFunction, at) ||
               (IsWord(u"Property", at) && (IsWord(u"Get", at + 1) || IsWord(u"Let", at + 1) ||
                                            IsKeyword(Keyword::kSet, at + 1)));
    }

    // The name after it is required so that Class can still be used as a variable, as in "Class =
    // 1".
    bool AtClassStart() const { return IsWord(u"Class") && Peek(1).kind == TokenKind::kName; }

    // The procedure's kind, after its Sub, Function or Property Get, Let or Set.
    bool ParseProcedureKind(Procedure& procedure, bool inClass) {
        // Expects AtProcedureStart to have answered true, with Public, Private and Default already
        // taken. What is not Sub or Function here is therefore the word Property, which is taken
        // without another check.
        if (IsKeyword(Keyword::kSub) || IsKeyword(Keyword::kFunction)) {
            procedure.isFunction = Take().keyword == Keyword::kFunction;
            procedure.kind = procedure.isFunction ? ProcedureKind::kFunction : ProcedureKind::kSub;
            return true;
        }
        if (!inClass) {
            return Fail(kMustBeInsideClass, Peek().pos);
        }
        Take();  // Property
        if (IsWord(u"Get")) {
            // A Get yields a value, so it counts as a function as well. Code that distinguishes
            // the kinds must test for a property before it looks at isFunction.
            procedure.kind = ProcedureKind::kPropertyGet;
            procedure.isFunction = true;
        } else if (IsWord(u"Let")) {
            procedure.kind = ProcedureKind::kPropertyLet;
        } else if (IsKeyword(Keyword::kSet)) {
            procedure.kind = ProcedureKind::kPropertySet;
        } else {
            return Fail(kExpectedPropertyKind, Peek().pos);
        }
        Take();
        return true;
    }

    // The list is optional: "Sub A" and "Sub A()" both leave params empty. A parameter with
    // neither ByVal nor ByRef keeps the default of Param::byVal.
    bool ParseParameters(Procedure& procedure) {
        if (!IsSymbol(Symbol::kOpenParen)) {
            return true;
        }
        Take();
        while (!IsSymbol(Symbol::kCloseParen)) {
            Procedure::Param param;
            if (IsKeyword(Keyword::kByVal) || IsKeyword(Keyword::kByRef)) {
                param.byVal = Take().keyword == Keyword::kByVal;
            }
            std::unique_ptr<NameExpr> paramName = TakeName(kExpectedIdentifier);
            if (!paramName) {
                return false;
            }
            param.name = paramName->name;
            if (IsSymbol(Symbol::kOpenParen)) {  // an array parameter: "a()"
                // The parentheses must be empty, and they leave no mark in the Param: "a()" and
                // "a" give the same entry.
                Take();
                if (!ExpectSymbol(Symbol::kCloseParen, kExpectedCloseParen)) {
                    return false;
                }
            }
            procedure.params.push_back(std::move(param));
            if (!IsSymbol(Symbol::kComma)) {
                break;
            }
            Take();
        }
        return ExpectSymbol(Symbol::kCloseParen, kExpectedCloseParen);
    }

    // Reads from Public, Private or the kind word through the closing End line. The newline after
    // that line is left for the caller's EndStatement. Null means that an error has been recorded.
    std::unique_ptr<Procedure> ParseProcedure(bool inClass) {
        if (procedure_ != OpenProcedure::kNone) {
            Fail(kSyntaxError, Peek().pos);
            return nullptr;
        }
        auto procedure = std::make_unique<Procedure>();
        // Without either word isPublic keeps the default that Procedure gives it.
        if (IsKeyword(Keyword::kPublic) || IsKeyword(Keyword::kPrivate)) {
            procedure->isPublic = Take().keyword == Keyword::kPublic;
            if (IsWord(u"Default")) {
                if (!procedure->isPublic || !inClass) {
                    Fail(kDefaultNeedsPublic, Peek().pos);
                    return nullptr;
                }
                Take();
                procedure->isDefault = true;
            }
        }
        // The position is that of Sub, Function or Property, not of a Public or Private before it.
        procedure->pos = Peek().pos;
        if (!ParseProcedureKind(*procedure, inClass)) {
            return nullptr;
        }
        std::unique_ptr<NameExpr> name = TakeName(kExpectedIdentifier);
        if (!name || !ParseParameters(*procedure)) {
            return nullptr;
        }
        procedure->name = name->name;
        // A Let or Set receives the assigned value as a parameter, so an empty list leaves it
        // nowhere to go. The test has to wait until both the kind and the parameters are known.
        if ((procedure->kind == ProcedureKind::kPropertyLet ||
             procedure->kind == ProcedureKind::kPropertySet) &&
            procedure->params.empty()) {
            Fail(kPropertyNeedsArgument, procedure->pos);
            return nullptr;
        }
        if (!EndStatement()) {
            return nullptr;
        }
        const bool isProperty = procedure->kind == ProcedureKind::kPropertyGet ||
                                procedure->kind == ProcedureKind::kPropertyLet ||
                                procedure->kind == ProcedureKind::kPropertySet;
        // Remembered while the body is read, so that ParseExit accepts only the matching Exit and
        // ParseOption refuses Option Explicit. The property test comes first because a Property
        // Get also has isFunction set.
        procedure_ = isProperty              ? OpenProcedure::kProperty
                     : procedure->isFunction ? OpenProcedure::kFunction
                                             : OpenProcedure::kSub;
        // Looks at two tokens and takes neither. An End with the wrong word, such as End Function
        // in a Sub, does not stop the block and is then refused by ParseStatement with
        // kExpectedStatement.
        auto atEnd = [&] {
            if (!IsKeyword(Keyword::kEnd)) {
                return false;
            }
            if (isProperty) {
                return IsWord(u"Property", 1);
            }
            return IsKeyword(procedure->isFunction ? Keyword::kFunction : Keyword::kSub, 1);
        };
        procedure->body = ParseBlock(atEnd, kExpectedEnd);
        // Cleared before the failure test, so that no way out of the method leaves a procedure
        // marked as open.
        procedure_ = OpenProcedure::kNone;
        if (Failed()) {
            return nullptr;
        }
        // ParseBlock returned without an error, so atEnd was true and these are the two words it
        // saw.
        Take();  // End
        Take();  // Sub, Function or Property
        return procedure;
    }

    // Class Name ... End Class: fields (Dim, Public, Private) and procedures.
    void ParseClass() {
        // Returns nothing: success shows as a new entry in result_, failure as the recorded error.
        // The class is added only after its End Class, so an incomplete one does not get in.
        auto declaration = std::make_unique<ClassDecl>();
        declaration->pos = Take().pos;  // Class
        std::unique_ptr<NameExpr> name = TakeName(kExpectedIdentifier);
        if (!name || !EndStatement()) {
            return;
        }
        declaration->name = name->name;
        for (;;) {
            SkipNewlines();
            if (Failed()) {
                return;
            }
            if (IsKeyword(Keyword::kEnd) && IsWord(u"Class", 1)) {
                Take();
                Take();
                break;
            }
            // This test must come before the one for fields. "Public Sub A" also starts with
            // Public, and read as a field it would fail because Sub is not a name.
            if (AtProcedureStart()) {
                std::unique_ptr<Procedure> procedure = ParseProcedure(true);
                if (!procedure) {
                    return;
                }
                declaration->procedures.push_back(std::move(procedure));
            } else if (IsKeyword(Keyword::kDim) || IsKeyword(Keyword::kPublic) ||
                       IsKeyword(Keyword::kPrivate)) {
                // Only Private hides a field; Dim and Public both make it public.
                const bool isPublic = Take().keyword != Keyword::kPrivate;
                std::vector<DimItem> items;
                if (!ParseDimItems(items, false)) {
                    return;
                }
                for (DimItem& item : items) {
                    // The two lists run in parallel, entry i of one belonging to entry i of the
                    // other, and must grow together. "Private a, b" adds two fields and two false
                    // values.
                    declaration->fields.push_back(std::move(item));
                    declaration->fieldIsPublic.push_back(isPublic);
                }
            } else {
                // Running out of text means that End Class is missing, while any other token is
                // something a class body cannot hold.
                Fail(Peek().kind == TokenKind::kEnd ? kExpectedEnd : kExpectedStatement,
                     Peek().pos);
                return;
            }
            if (!EndStatement()) {
                return;
            }
        }
        result_.text.classes.push_back(std::move(declaration));
    }

    // Reads statements until stop() is true at the start of one. The closing words are left for
    // the caller to take, since their number and meaning differ from block to block. After an
    // error the block comes back partly filled, so callers must check Failed() before they use it
    // or take the closing words.
    template <class Stop>
    Block ParseBlock(const Stop& stop, LONG errorAtEnd) {
        Block block;
        for (;;) {
            SkipNewlines();
            // The closing words have to be recognised before ParseStatement sees them, because
            // there they are errors: a Loop, for instance, would be reported as kLoopWithoutDo.
            if (Failed() || stop()) {
                return block;
            }
            if (Peek().kind == TokenKind::kEnd) {
                // The text ended inside the block. The caller's error names what was missing, such
                // as kExpectedNext or kExpectedWend.
                Fail(errorAtEnd, Peek().pos);
                return block;
            }
            // Procedures and classes cannot stand inside a block. As a result no loop is open when
            // a procedure begins, and the counts in loops_ do not carry over from one procedure to
            // another.
            if (AtProcedureStart() || AtClassStart()) {
                Fail(kSyntaxError, Peek().pos);
                return block;
            }
            StmtPtr statement = ParseStatement();
            if (Failed()) {
                return block;
            }
            block.push_back(std::move(statement));
            if (!EndStatement()) {
                return block;
            }
        }
    }

    // --- Statements ---

    StmtPtr ParseStatement() {
        // Each statement counts as a nesting level, which bounds blocks within blocks. The
        // terminator after the statement is not consumed here: ParseBlock, ParseLineStatements and
        // Run treat it differently. Null is returned only after an error.
        Nest nest(*this);
        if (!nest.Ok()) {
            return nullptr;
        }
        const Token& token = Peek();
        // A leading dot starts a statement, as in ".Name = 1", only while a With is open.
        // Elsewhere it falls through to kExpectedStatement.
        if (token.kind == TokenKind::kName || (IsSymbol(Symbol::kDot) && !withNames_.empty())) {
            return ParseNameStatement();
        }
        if (token.kind != TokenKind::kKeyword) {
            Fail(kExpectedStatement, token.pos);
            return nullptr;
        }
        switch (token.keyword) {
            case Keyword::kDim:
            // At this level Public and Private declare variables just as Dim does, and the DimStmt
            // does not record which word was used.
            case Keyword::kPublic:
            case Keyword::kPrivate:
                return ParseDim();
            case Keyword::kReDim:
                return ParseReDim();
            case Keyword::kErase:
                return ParseErase();
            case Keyword::kWith:
                return ParseWith();
            case Keyword::kConst:
                return ParseConst();
            case Keyword::kIf:
                return ParseIf();
            case Keyword::kDo:
                return ParseDo();
            case Keyword::kWhile:
                return ParseWhile();
            case Keyword::kFor:
                return ParseFor();
            case Keyword::kSelect:
                return ParseSelect();
            case Keyword::kExit:
                return ParseExit();
            case Keyword::kOn:
                return ParseOnError();
            case Keyword::kOption:
                return ParseOption();
            case Keyword::kSet:
                Take();
                return ParseAssignment(token.pos, true);
            case Keyword::kCall:
                return ParseCallKeyword();
            // An open Do takes its Loop through its own stop test, so one arriving here has no Do
            // to close in the innermost block. This includes a Loop written before the End If of
            // an If inside the Do.
            case Keyword::kLoop:
                Fail(kLoopWithoutDo, token.pos);
                return nullptr;
            default:
                // Closing words that do not belong to the innermost block, such as a stray Next,
                // Wend, Case or End, also end up here.
                Fail(kExpectedStatement, token.pos);
                return nullptr;
        }
    }

    // Reads one or more names with optional bounds. "a(2, 3), b(), c" gives a two bounds, b
    // isArray with no bounds, and c neither. Bounds are kept as expressions and are not evaluated
    // here.
    bool ParseDimItems(std::vector<DimItem>& items, bool boundsRequired) {
        // The loop condition takes the comma, so each pass starts at a name, and a comma with
        // nothing after it fails in TakeName.
        do {
            DimItem item;
            item.name = TakeName(kExpectedIdentifier);
            if (!item.name) {
                return false;
            }
            if (IsSymbol(Symbol::kOpenParen)) {
                Take();
                item.isArray = true;
                while (!IsSymbol(Symbol::kCloseParen)) {
                    ExprPtr bound = ParseExpression();
                    if (!bound) {
                        return false;
                    }
                    item.bounds.push_back(std::move(bound));
                    if (!IsSymbol(Symbol::kComma)) {
                        break;
                    }
                    Take();
                }
                if (!ExpectSymbol(Symbol::kCloseParen, kExpectedCloseParen)) {
                    return false;
                }
            }
            // This is the ReDim case: both "ReDim a" and "ReDim a()" lack the new size and are
            // refused.
            if (boundsRequired && item.bounds.empty()) {
                return Fail(kExpectedOpenParen, Peek().pos);
            }
            items.push_back(std::move(item));
        } while (IsSymbol(Symbol::kComma) && (Take(), true));
        return true;
    }

    StmtPtr ParseDim() {
        auto statement = std::make_unique<DimStmt>(Take().pos);
        return ParseDimItems(statement->items, false) ? std::move(statement) : nullptr;
    }

    StmtPtr ParseReDim() {
        auto statement = std::make_unique<ReDimStmt>(Take().pos);
        if (IsKeyword(Keyword::kPreserve)) {
            Take();
            statement->preserve = true;
        }
        return ParseDimItems(statement->items, true) ? std::move(statement) : nullptr;
    }

    StmtPtr ParseWith() {
        // With is reduced to simpler nodes: a Set of the object into a hidden variable, then the
        // body, in which ".Count" becomes a member of that variable. The object expression is thus
        // written into the tree once, however many dots refer to it.
        auto statement = std::make_unique<WithStmt>(Take().pos);
        ExprPtr object = ParseExpression();
        if (!object) {
            return nullptr;
        }
        // The name is made from the nesting depth: the outermost With uses " with0" and one inside
        // it " with1". Two Withs one after the other share a name, as the first is closed by then.
        // The leading blank keeps it apart from identifiers in the script.
        const std::string level = std::to_string(withNames_.size());
        const std::u16string hidden = u" with" + std::u16string(level.begin(), level.end());
        statement->bind = std::make_unique<AssignStmt>(statement->pos, true);
        statement->bind->target = std::make_unique<NameExpr>(statement->pos, hidden);
        statement->bind->value = std::move(object);
        // Added only after the object has been read, so that in "With .Inner" the dot still refers
        // to the outer With. It is removed right after the body, before the failure test, to keep
        // the list in step with the open Withs.
        withNames_.push_back(hidden);
        statement->body = ParseBlock(
            [&] { return IsKeyword(Keyword::kEnd) && IsKeyword(Keyword::kWith, 1); }, kExpectedEnd);
        withNames_.pop_back();
        if (Failed()) {
            return nullptr;
        }
        Take();  // End
        Take();  // With
        return statement;
    }

    StmtPtr ParseErase() {
        auto statement = std::make_unique<EraseStmt>(Take().pos);
        do {
            std::unique_ptr<NameExpr> name = TakeName(kExpectedIdentifier);
            if (!name) {
                return nullptr;
            }
            statement->names.push_back(std::move(name));
        } while (IsSymbol(Symbol::kComma) && (Take(), true));
        return statement;
    }

    StmtPtr ParseConst() {
        // Every name needs its own "= value", and several may follow one Const: "Const a = 1, b =
        // 2" gives two items, each with its own position.
        auto statement = std::make_unique<ConstStmt>(Take().pos);
        do {
            std::unique_ptr<NameExpr> name = TakeName(kExpectedIdentifier);
            if (!name || !ExpectSymbol(Symbol::kEquals, kExpectedEquals)) {
                return nullptr;
            }
            ExprPtr value = ParseExpression();
            if (!value) {
                return nullptr;
            }
            statement->items.push_back({name->name, name->pos, std::move(value)});
        } while (IsSymbol(Symbol::kComma) && (Take(), true));
        return statement;
    }

    StmtPtr ParseIf() {
        auto statement = std::make_unique<IfStmt>(Take().pos);
        ExprPtr condition = ParseExpression();
        if (!condition || !ExpectKeyword(Keyword::kThen, kExpectedThen)) {
            return nullptr;
        }
        // What follows Then decides the form. A statement on the same line makes a one-line If,
        // which has no End If; the end of the statement opens the block form, which must have one.
        if (!AtStatementEnd()) {
            // One line: statements separated by ':', and an Else part.
            IfStmt::Branch branch{std::move(condition), ParseLineStatements(true)};
            statement->branches.push_back(std::move(branch));
            // The first part stopped either at the line's end or at this Else. The Else is tested
            // for here, not inside the list, so that it goes to the innermost If: in "If a Then If
            // b Then c Else d" it belongs to b.
            if (!Failed() && IsKeyword(Keyword::kElse)) {
                Take();
                statement->elseBody = ParseLineStatements(false);
            }
            return Failed() ? nullptr : std::move(statement);
        }
        // Used for the If and ElseIf bodies. It stops at the next branch without taking it, and
        // the code below finds out which kind of branch it is.
        auto atBranchEnd = [&] {
            return IsKeyword(Keyword::kElseIf) || IsKeyword(Keyword::kElse) ||
                   (IsKeyword(Keyword::kEnd) && IsKeyword(Keyword::kIf, 1));
        };
        statement->branches.push_back(
            {std::move(condition), ParseBlock(atBranchEnd, kExpectedEnd)});
        while (!Failed() && IsKeyword(Keyword::kElseIf)) {
            Take();
            ExprPtr next = ParseExpression();
            if (!next || !ExpectKeyword(Keyword::kThen, kExpectedThen) || !EndStatement()) {
                return nullptr;
            }
            statement->branches.push_back({std::move(next), ParseBlock(atBranchEnd, kExpectedEnd)});
        }
        // The Else body ends only at End If. A second Else or an ElseIf after it therefore reaches
        // ParseStatement and is refused.
        if (!Failed() && IsKeyword(Keyword::kElse)) {
            Take();
            statement->elseBody =
                ParseBlock([&] { return IsKeyword(Keyword::kEnd) && IsKeyword(Keyword::kIf, 1); },
                           kExpectedEnd);
        }
        if (Failed()) {
            return nullptr;
        }
        Take();  // End
        Take();  // If
        return statement;
    }

    // The statements of a one-line If, up to the line's end (or its Else).
    Block ParseLineStatements(bool stopAtElse) {
        // A colon goes on with the list and a real newline ends it without being taken, so the
        // caller's EndStatement still finds it. "If a Then b : c Else d" gives b and c here and
        // leaves Else as the next token.
        Block block;
        for (;;) {
            while (Peek().kind == TokenKind::kNewline && Peek().colon) {
                Take();
            }
            if (Failed() || AtLineEnd() || (stopAtElse && IsKeyword(Keyword::kElse))) {
                return block;
            }
            StmtPtr statement = ParseStatement();
            if (Failed()) {
                return block;
            }
            block.push_back(std::move(statement));
            // After a statement only a colon, the line's end or an Else may follow. With
            // stopAtElse false an Else passes this test, but the next round hands it to
            // ParseStatement, which refuses it.
            if (!(Peek().kind == TokenKind::kNewline && Peek().colon) && !AtLineEnd() &&
                !IsKeyword(Keyword::kElse)) {
                Fail(kExpectedEndOfStatement, Peek().pos);
                return block;
            }
        }
    }

    StmtPtr ParseDo() {
        // The condition may stand after Do, after Loop or nowhere. In the last case test stays
        // kNone and condition null, and the loop has no test of its own.
        auto statement = std::make_unique<DoLoopStmt>(Take().pos);
        if (IsKeyword(Keyword::kWhile) || IsKeyword(Keyword::kUntil)) {
            statement->test = Take().keyword == Keyword::kWhile ? DoLoopStmt::Test::kWhileBefore
                                                                : DoLoopStmt::Test::kUntilBefore;
            statement->condition = ParseExpression();
            if (!statement->condition) {
                return nullptr;
            }
        }
        if (!AtStatementEnd()) {
            Fail(kExpectedWhileOrUntil, Peek().pos);
            return nullptr;
        }
        // ParseExit accepts Exit Do only while this count is above zero. It is lowered before the
        // failure test so that it balances on both paths.
        ++loops_.doDepth;
        statement->body = ParseBlock([&] { return IsKeyword(Keyword::kLoop); }, kExpectedLoop);
        --loops_.doDepth;
        if (Failed()) {
            return nullptr;
        }
        Take();  // Loop
        if (IsKeyword(Keyword::kWhile) || IsKeyword(Keyword::kUntil)) {
            // A loop takes one condition at most: with "Do While a" already read, "Loop Until b"
            // fails at Until.
            if (statement->test != DoLoopStmt::Test::kNone) {
                Fail(kExpectedEndOfStatement, Peek().pos);
                return nullptr;
            }
            statement->test = Take().keyword == Keyword::kWhile ? DoLoopStmt::Test::kWhileAfter
                                                                : DoLoopStmt::Test::kUntilAfter;
            statement->condition = ParseExpression();
            if (!statement->condition) {
                return nullptr;
            }
        }
        return statement;
    }

    StmtPtr ParseWhile() {
        // While ... Wend uses the Do loop's node with the test in front and isWend to tell them
        // apart. It does not raise doDepth, so an Exit Do inside it is valid only if a real Do
        // surrounds it.
        auto statement = std::make_unique<DoLoopStmt>(Take().pos);
        statement->isWend = true;
        statement->test = DoLoopStmt::Test::kWhileBefore;
        statement->condition = ParseExpression();
        if (!statement->condition || !EndStatement()) {
            return nullptr;
        }
        statement->body = ParseBlock([&] { return IsKeyword(Keyword::kWend); }, kExpectedWend);
        if (Failed()) {
            return nullptr;
        }
        Take();  // Wend
        return statement;
    }

    // The body of a For or For Each, up to Next and the loop variable's name after it.
    bool ParseForBody(Block& body) {
        // Shared by For and For Each, so Exit For works in both. The count surrounds just the
        // body: the header's expressions are read before it rises.
        ++loops_.forDepth;
        body = ParseBlock([&] { return IsKeyword(Keyword::kNext); }, kExpectedNext);
        --loops_.forDepth;
        if (Failed()) {
            return false;
        }
        Take();  // Next
        // The name after Next is optional and is not kept in the tree.
        if (Peek().kind == TokenKind::kName) {
            Take();
        }
        return true;
    }

    StmtPtr ParseFor() {
        // The word after For picks the form: Each leads to For Each, anything else to a counted
        // loop. In both the variable must be a plain name, so "For a.b = 1 To 2" fails at the dot,
        // where = is expected.
        const SourcePos pos = Take().pos;
        if (IsKeyword(Keyword::kEach)) {
            Take();
            auto statement = std::make_unique<ForEachStmt>(pos);
            statement->variable = TakeName(kInvalidForVariable);
            if (!statement->variable || !ExpectKeyword(Keyword::kIn, kExpectedIn)) {
                return nullptr;
            }
            statement->collection = ParseExpression();
            if (!statement->collection || !EndStatement() || !ParseForBody(statement->body)) {
                return nullptr;
            }
            return statement;
        }
        auto statement = std::make_unique<ForStmt>(pos);
        statement->variable = TakeName(kInvalidForVariable);
        if (!statement->variable || !ExpectSymbol(Symbol::kEquals, kExpectedEquals)) {
            return nullptr;
        }
        statement->start = ParseExpression();
        if (!statement->start || !ExpectKeyword(Keyword::kTo, kExpectedTo)) {
            return nullptr;
        }
        statement->end = ParseExpression();
        if (!statement->end) {
            return nullptr;
        }
        // The end value stops before Step by itself, because a name cannot continue a finished
        // expression. Without Step the pointer stays null.
        if (IsWord(u"Step")) {
            Take();
            statement->step = ParseExpression();
            if (!statement->step) {
                return nullptr;
            }
        }
        if (!EndStatement() || !ParseForBody(statement->body)) {
            return nullptr;
        }
        return statement;
    }

    StmtPtr ParseSelect() {
        auto statement = std::make_unique<SelectStmt>(Take().pos);
        if (!ExpectKeyword(Keyword::kCase, kExpectedCase)) {
            return nullptr;
        }
        statement->subject = ParseExpression();
        if (!statement->subject || !EndStatement()) {
            return nullptr;
        }
        // A body ends at the next Case or at End Select. Neither is taken, so the loop below
        // starts its next round on that word.
        auto atCaseEnd = [&] {
            return IsKeyword(Keyword::kCase) ||
                   (IsKeyword(Keyword::kEnd) && IsKeyword(Keyword::kSelect, 1));
        };
        for (;;) {
            SkipNewlines();
            if (IsKeyword(Keyword::kEnd)) {
                Take();
                return ExpectKeyword(Keyword::kSelect, kExpectedSelect) ? std::move(statement)
                                                                        : nullptr;
            }
            // After Case Else only End Select may follow, so a further Case gives kExpectedEnd.
            // Before it, anything that is not a Case gives kExpectedCase, including a statement
            // between the header and the first Case.
            if (!IsKeyword(Keyword::kCase) || statement->hasElse) {
                Fail(statement->hasElse ? kExpectedEnd : kExpectedCase, Peek().pos);
                return nullptr;
            }
            Take();
            if (IsKeyword(Keyword::kElse)) {
                Take();
                // Recorded separately from the body, because a Case Else may be empty and still
                // has to be the last one.
                statement->hasElse = true;
                statement->elseBody = ParseBlock(atCaseEnd, kExpectedEnd);
            } else {
                SelectStmt::Case item;
                // Values separated by commas share one body: "Case 1, 2" makes a single item with
                // two values.
                do {
                    ExprPtr value = ParseExpression();
                    if (!value) {
                        return nullptr;
                    }
                    item.values.push_back(std::move(value));
                } while (IsSymbol(Symbol::kComma) && (Take(), true));
                item.body = ParseBlock(atCaseEnd, kExpectedEnd);
                statement->cases.push_back(std::move(item));
            }
            if (Failed()) {
                return nullptr;
            }
        }
    }

    StmtPtr ParseExit() {
        const SourcePos pos = Take().pos;
        // The target is set only if the thing to leave is open at this point. Loops are counted,
        // so Exit Do works from a For inside a Do, but the procedure must match in kind: Exit Sub
        // in a Function leaves the target unset and fails.
        std::optional<ExitStmt::Target> target;
        if (IsKeyword(Keyword::kDo) && loops_.doDepth > 0) {
            target = ExitStmt::Target::kDo;
        } else if (IsKeyword(Keyword::kFor) && loops_.forDepth > 0) {
            target = ExitStmt::Target::kFor;
        } else if (IsKeyword(Keyword::kSub) && procedure_ == OpenProcedure::kSub) {
            target = ExitStmt::Target::kSub;
        } else if (IsKeyword(Keyword::kFunction) && procedure_ == OpenProcedure::kFunction) {
            target = ExitStmt::Target::kFunction;
        } else if (IsWord(u"Property") && procedure_ == OpenProcedure::kProperty) {
            target = ExitStmt::Target::kProperty;
        }
        if (!target) {
            Fail(kInvalidExit, Peek().pos);
            return nullptr;
        }
        Take();
        return std::make_unique<ExitStmt>(pos, *target);
    }

    StmtPtr ParseOnError() {
        const SourcePos pos = Take().pos;
        if (!IsWord(u"Error")) {
            Fail(kSyntaxError, Peek().pos);
            return nullptr;
        }
        Take();
        // There are two forms: Resume Next makes a statement with true, and GoTo 0 one with false.
        // Any label or number other than 0 after GoTo is refused.
        if (IsKeyword(Keyword::kResume)) {
            Take();
            if (!ExpectKeyword(Keyword::kNext, kSyntaxError)) {
                return nullptr;
            }
            return std::make_unique<OnErrorStmt>(pos, true);
        }
        if (!ExpectKeyword(Keyword::kGoTo, kSyntaxError)) {
            return nullptr;
        }
        if (Peek().kind != TokenKind::kNumber || Peek().number != 0) {
            Fail(kSyntaxError, Peek().pos);
            return nullptr;
        }
        Take();
        return std::make_unique<OnErrorStmt>(pos, false);
    }

    StmtPtr ParseOption() {
        const SourcePos pos = Take().pos;
        // Only its place relative to procedures is checked here. A plain Stmt is enough, as the
        // kind says everything.
        if (!IsWord(u"Explicit") || procedure_ != OpenProcedure::kNone) {
            Fail(kSyntaxError, Peek().pos);
            return nullptr;
        }
        Take();
        return std::make_unique<Stmt>(StmtKind::kOptionExplicit, pos);
    }

    static bool IsAssignable(const Expr& target) {
        // Accepts "a", "a.b", "a(1)", "a.b(1)" and "f(1)(2)". An array element looks just like a
        // call, since the parser does not know what a name stands for, so calls have to be
        // allowed. Literals and "(a)" are refused.
        if (target.kind == ExprKind::kName || target.kind == ExprKind::kMember) {
            return true;
        }
        if (target.kind != ExprKind::kCall) {
            return false;
        }
        const ExprKind callee = static_cast<const CallExpr&>(target).callee->kind;
        return callee == ExprKind::kName || callee == ExprKind::kMember ||
               callee == ExprKind::kCall;
    }

    // The target is read with ParsePostfix because ParseExpression would take the = as a
    // comparison. The value is a full expression, so in "Set a = b = c" the second = does compare.
    StmtPtr ParseAssignment(SourcePos pos, bool isSet) {
        auto statement = std::make_unique<AssignStmt>(pos, isSet);
        statement->target = ParsePostfix(nullptr);
        if (!statement->target) {
            return nullptr;
        }
        if (!IsAssignable(*statement->target)) {
            Fail(kExpectedIdentifier, statement->target->pos);
            return nullptr;
        }
        if (!ExpectSymbol(Symbol::kEquals, kExpectedEquals)) {
            return nullptr;
        }
        statement->value = ParseExpression();
        return statement->value ? std::move(statement) : nullptr;
    }

    StmtPtr ParseCallKeyword() {
        const SourcePos pos = Take().pos;
        // After Call the parentheses are a true argument list, so "Call f(a, b)" is accepted and
        // its arguments are not wrapped in a ParenExpr. ParseNameStatement treats "f (a)"
        // differently.
        ExprPtr target = ParsePostfix(nullptr);
        if (!target) {
            return nullptr;
        }
        if (target->kind != ExprKind::kName && target->kind != ExprKind::kMember &&
            target->kind != ExprKind::kCall) {
            Fail(kExpectedIdentifier, target->pos);
            return nullptr;
        }
        auto statement = std::make_unique<CallStmt>(pos);
        statement->call = AsCall(std::move(target));
        return statement;
    }

    // Makes sure that a statement holds a call. An existing call is handed over as the same node,
    // with ownership passing to the new pointer; a name or member becomes the callee of a call
    // without arguments.
    static std::unique_ptr<CallExpr> AsCall(ExprPtr target) {
        if (target->kind == ExprKind::kCall) {
            return std::unique_ptr<CallExpr>(static_cast<CallExpr*>(target.release()));
        }
        const SourcePos pos = target->pos;
        return std::make_unique<CallExpr>(pos, std::move(target));
    }

    // A statement that starts with a name: an assignment, or a call with its arguments
    // with or without parentheses.
    StmtPtr ParseNameStatement() {
        const SourcePos pos = Peek().pos;
        // Stops before an = or a first bare argument, and the next token then tells the forms
        // apart. It does swallow a parenthesised group: "f (a), b" comes back as the call f(a),
        // which is taken apart again below.
        ExprPtr head = ParsePostfix(nullptr);
        if (!head) {
            return nullptr;
        }
        // The first = after the target assigns and later ones compare: "a = b = c" stores the
        // result of b = c in a.
        if (IsSymbol(Symbol::kEquals)) {
            if (!IsAssignable(*head)) {
                Fail(kExpectedStatement, pos);
                return nullptr;
            }
            Take();
            auto statement = std::make_unique<AssignStmt>(pos, false);
            statement->target = std::move(head);
            statement->value = ParseExpression();
            return statement->value ? std::move(statement) : nullptr;
        }
        auto statement = std::make_unique<CallStmt>(pos);
        // Else ends the statement as well, for calls in a one-line If such as "If a Then f Else
        // g".
        const bool argumentsFollow = !AtStatementEnd() && !IsKeyword(Keyword::kElse);
        if (head->kind != ExprKind::kCall) {
            // "Name args": the arguments without parentheses.
            statement->call = std::make_unique<CallExpr>(pos, std::move(head));
            if (argumentsFollow && !ParseArguments(statement->call->args, nullptr)) {
                return nullptr;
            }
            return statement;
        }
        auto* call = static_cast<CallExpr*>(head.get());
        // In "f(1)(2)" the last list belongs to the value that f(1) returns, so the call is kept
        // as it is and no bare arguments may follow.
        if (call->callee->kind == ExprKind::kCall) {
            if (argumentsFollow) {
                Fail(kExpectedEndOfStatement, Peek().pos);
                return nullptr;
            }
            statement->call = AsCall(std::move(head));
            return statement;
        }
        // "Name(...)": the parentheses enclose the first argument (so that a variable in
        // them goes by value); a list of several in them is not a call's argument list.
        statement->call = std::make_unique<CallExpr>(pos, std::move(call->callee));
        // The number in the parentheses decides: "f()" is a call without arguments, "f(a)" has one
        // argument to be wrapped, and "f(a, b)" fails with kParenthesesOnSubCall.
        const bool oneArgument = call->args.size() == 1 && call->args[0] != nullptr;
        if (call->args.size() > 1 || (call->args.size() == 1 && !oneArgument)) {
            Fail(kParenthesesOnSubCall, pos);
            return nullptr;
        }
        if (!oneArgument) {
            if (argumentsFollow) {
                Fail(kExpectedEndOfStatement, Peek().pos);
                return nullptr;
            }
            return statement;
        }
        ExprPtr first = std::make_unique<ParenExpr>(call->args[0]->pos, std::move(call->args[0]));
        if (!argumentsFollow) {
            statement->call->args.push_back(std::move(first));
            return statement;
        }
        // The group may be just the start of the first argument. In "f (a) + 1, b" it is passed on
        // as the seed, giving the arguments (a) + 1 and b.
        return ParseArguments(statement->call->args, std::move(first)) ? std::move(statement)
                                                                       : nullptr;
    }

    // Arguments without parentheses, up to the statement's end; `first`, when given, is the
    // start of the first argument.
    bool ParseArguments(std::vector<ExprPtr>& args, ExprPtr first) {
        // A null entry marks an argument left out: "f , 2" gives null and 2. Moving `first` into
        // ParseExpression empties it, so later rounds begin with a fresh expression and may be
        // left out too.
        for (;;) {
            const bool leftOut = (first == nullptr) && IsSymbol(Symbol::kComma);
            if (leftOut) {
                args.push_back(nullptr);
            } else {
                ExprPtr argument = ParseExpression(std::move(first));
                if (!argument) {
                    return false;
                }
                args.push_back(std::move(argument));
            }
            if (!IsSymbol(Symbol::kComma)) {
                break;
            }
            Take();
            // A comma right before the end stands for one more argument left out: "f 1," gives 1
            // and null.
            if (AtStatementEnd() || IsKeyword(Keyword::kElse)) {
                args.push_back(nullptr);
                break;
            }
        }
        if (!AtStatementEnd() && !IsKeyword(Keyword::kElse)) {
            return Fail(kExpectedEndOfStatement, Peek().pos);
        }
        return true;
    }

    // --- Expressions ---

    ExprPtr ParseExpression(ExprPtr seed = nullptr) {
        // Counts a level for each expression inside another, such as parentheses, arguments and
        // bounds. A seed is an operand that the caller has already read; it is passed down the
        // levels and becomes the leftmost operand.
        Nest nest(*this);
        if (!nest.Ok()) {
            return nullptr;
        }
        return ParseLevel(kXorLevel, std::move(seed));
    }

    // The binary operator of the level the next token is, if any.
    std::optional<BinaryOp> OperatorAt(int level) const {
        // Only looks, so an operator of another level stays for whoever handles that level. For a
        // + it answers nothing at kMultiplyLevel, which ends that run, and kAdd once control is
        // back at kAddLevel.
        const Token& token = Peek();
        for (const OperatorEntry& entry : kOperators) {
            if (entry.level != level) {
                continue;
            }
            if ((token.kind == TokenKind::kKeyword && entry.keyword != Keyword::kNone &&
                 token.keyword == entry.keyword) ||
                (token.kind == TokenKind::kSymbol && entry.symbol != Symbol::kNone &&
                 token.symbol == entry.symbol)) {
                return entry.op;
            }
        }
        return std::nullopt;
    }

    // Reads an operand at the next tighter level, then gathers the operators of this level with
    // their right operands into one flat BinaryExpr. "1 + 2 * 3 - 4" becomes 1 with the steps + (2
    // * 3) and - 4. Without an operator the operand is returned unwrapped. A long chain such as a
    // & b & c adds steps, not depth.
    ExprPtr ParseLevel(int level, ExprPtr seed) {
        // Not covers a whole comparison but not an And: "Not a = b And c" is (Not (a = b)) And c.
        // With a seed the operand has already begun, so a prefix can no longer come before it.
        if (level == kNotLevel && seed == nullptr && IsKeyword(Keyword::kNot)) {
            return ParsePrefix(UnaryOp::kNot, kNotLevel);
        }
        if (level == kUnaryLevel && seed == nullptr &&
            (IsSymbol(Symbol::kMinus) || IsSymbol(Symbol::kPlus))) {
            return ParsePrefix(IsSymbol(Symbol::kMinus) ? UnaryOp::kNegate : UnaryOp::kPlus,
                               kUnaryLevel);
        }
        // These two levels have no binary operators, so without a prefix they just pass the seed
        // on.
        if (level == kNotLevel || level == kUnaryLevel) {
            return ParseLevel(level + 1, std::move(seed));
        }
        ExprPtr left = level == kPowerLevel ? ParsePostfix(std::move(seed))
                                            : ParseLevel(level + 1, std::move(seed));
        if (!left) {
            return nullptr;
        }
        std::optional<BinaryOp> op = OperatorAt(level);
        if (!op) {
            return left;
        }
        auto run = std::make_unique<BinaryExpr>(left->pos, std::move(left));
        while (op) {
            // The position of the operator itself is kept with its step, besides that of the whole
            // run, which is where its left operand begins.
            const SourcePos pos = Take().pos;
            ExprPtr right =
                level == kPowerLevel ? ParsePowerOperand() : ParseLevel(level + 1, nullptr);
            if (!right) {
                return nullptr;
            }
            run->steps.push_back({*op, std::move(right), pos});
            // For ^ the loop makes "2 ^ 3 ^ 2" a 2 with the steps ^ 3 and ^ 2, not 2 ^ (3 ^ 2).
            op = OperatorAt(level);
        }
        return run;
    }

    ExprPtr ParsePrefix(UnaryOp op, int level) {
        const SourcePos pos = Take().pos;
        // Repeated prefixes, as in "Not Not Not a", recurse through here without passing
        // ParseExpression, so they need a count of their own. Reading the operand at the same
        // level is what allows them to repeat.
        Nest nest(*this);
        if (!nest.Ok()) {
            return nullptr;
        }
        ExprPtr operand = ParseLevel(level, nullptr);
        return operand ? std::make_unique<UnaryExpr>(pos, op, std::move(operand)) : nullptr;
    }

    // The right side of '^' may carry a sign of its own: 2 ^ -1.
    ExprPtr ParsePowerOperand() {
        // The sign covers only the operand next to it: in "2 ^ -1 ^ 3" the steps are -1 and 3.
        // Several signs in a row recurse, each counting as a nesting level.
        if (IsSymbol(Symbol::kMinus) || IsSymbol(Symbol::kPlus)) {
            const UnaryOp op = IsSymbol(Symbol::kMinus) ? UnaryOp::kNegate : UnaryOp::kPlus;
            const SourcePos pos = Take().pos;
            Nest nest(*this);
            if (!nest.Ok()) {
                return nullptr;
            }
            ExprPtr operand = ParsePowerOperand();
            return operand ? std::make_unique<UnaryExpr>(pos, op, std::move(operand)) : nullptr;
        }
        return ParsePostfix(nullptr);
    }

    // A primary followed by members and argument lists; `seed`, when given, is the primary.
    // Each member or list nests the tree one level deeper, and counts against the nesting
    // limit until the chain ends.
    ExprPtr ParsePostfix(ExprPtr seed) {
        ExprPtr expr = seed ? std::move(seed) : ParsePrimary();
        // Saved after the primary and restored whatever the outcome, because the steps below raise
        // depth_ directly, without a Nest to lower it again.
        const int depth = depth_;
        ExprPtr result = ParsePostfixSteps(std::move(expr));
        depth_ = depth;
        return result;
    }

    ExprPtr ParsePostfixSteps(ExprPtr expr) {
        // A null primary skips the loop and comes back as null. For "a.b(1)" the passes wrap a in
        // a MemberExpr, wrap that in a CallExpr, and then find nothing more; each earlier result
        // becomes the child of the next node.
        while (expr) {
            if (++depth_ > kMaxNesting) {
                Fail(kOutOfStackSpace, Peek().pos);
                return nullptr;
            }
            if (IsSymbol(Symbol::kDot) && !DotStartsWithReference()) {
                Take();
                std::unique_ptr<NameExpr> member = TakeName(kExpectedIdentifier);
                if (!member) {
                    return nullptr;
                }
                expr = std::make_unique<MemberExpr>(member->pos, std::move(expr), member->name);
            } else if (IsSymbol(Symbol::kOpenParen)) {
                // A blank before the parenthesis makes no difference here: "f (a)" and "f(a)" both
                // become a call, and ParseNameStatement sorts out the statement form.
                const SourcePos pos = Take().pos;
                auto call = std::make_unique<CallExpr>(pos, std::move(expr));
                if (!ParseParenthesisedArguments(call->args)) {
                    return nullptr;
                }
                expr = std::move(call);
            } else {
                break;
            }
        }
        return expr;
    }

    // Inside With, a dot with a blank before it starts a ".member" reference of its own
    // ("host.Echo .Count"), where one right after a name or ')' steps into a member.
    bool DotStartsWithReference() const {
        // Outside With there is nothing that a bare dot could refer to, so a dot there steps into
        // a member even after a blank.
        if (withNames_.empty() || index_ == 0) {
            return false;
        }
        const Token& before = tokens_[index_ - 1];
        const Token& dot = Peek();
        // The column just after the token before the dot. If Echo starts at column 6 it ends at
        // 10: a dot at 10 is a member of Echo, one at 11 starts a reference. This relies on a
        // name's text being as long as its spelling in the source.
        LONG end = 0;
        if (before.kind == TokenKind::kName) {
            end = before.pos.column + static_cast<LONG>(before.text.size());
        } else if (before.kind == TokenKind::kSymbol && before.symbol == Symbol::kCloseParen) {
            end = before.pos.column + 1;
        } else {
            return false;
        }
        // Tokens on different lines count as separated, since their columns cannot be compared.
        return before.pos.line != dot.pos.line || dot.pos.column > end;
    }

    // Called with the opening parenthesis already taken. Empty parentheses give no arguments at
    // all; otherwise a missing one becomes null: "(,2)" gives null and 2, "(1,)" gives 1 and null.
    bool ParseParenthesisedArguments(std::vector<ExprPtr>& args) {
        if (IsSymbol(Symbol::kCloseParen)) {
            Take();
            return true;
        }
        for (;;) {
            if (IsSymbol(Symbol::kComma) || IsSymbol(Symbol::kCloseParen)) {
                args.push_back(nullptr);
            } else {
                ExprPtr argument = ParseExpression();
                if (!argument) {
                    return false;
                }
                args.push_back(std::move(argument));
            }
            if (!IsSymbol(Symbol::kComma)) {
                break;
            }
            Take();
        }
        return ExpectSymbol(Symbol::kCloseParen, kExpectedCloseParen);
    }

    // New ClassName: a call of the built-in that makes objects by class name (a name no
    // script can write), with the name as its text.
    ExprPtr ParseNew() {
        const SourcePos pos = Take().pos;
        // ParsePrimary has already checked that a name follows New, so it is taken without a test.
        const Token& name = Take();
        auto call = std::make_unique<CallExpr>(
            pos, std::make_unique<NameExpr>(pos, std::u16string(kNewBuiltin)));
        VARIANT literal;
        VariantInit(&literal);
        literal.vt = VT_BSTR;
        literal.bstrVal = SysAllocStringLen(name.text.data(), static_cast<UINT>(name.text.size()));
        call->args.push_back(std::make_unique<LiteralExpr>(name.pos, literal));
        // The string allocated above belongs to this method and is freed here, so the LiteralExpr
        // must not go on pointing to it. The string case in ParsePrimary follows the same order.
        VariantClear(&literal);
        return call;
    }

    ExprPtr ParsePrimary() {
        // The reference is used after Take below, which works because the token list does not
        // move.
        const Token& token = Peek();
        if (IsSymbol(Symbol::kDot) && !withNames_.empty()) {
            // ".member" inside With: a member of the With's object.
            const SourcePos pos = Take().pos;
            std::unique_ptr<NameExpr> member = TakeName(kExpectedIdentifier);
            if (!member) {
                return nullptr;
            }
            // The dot stands for the innermost With: inside two of them, ".x" becomes the member x
            // of the hidden variable " with1".
            return std::make_unique<MemberExpr>(
                member->pos, std::make_unique<NameExpr>(pos, withNames_.back()), member->name);
        }
        VARIANT literal;
        // Leaves the value Empty, so the case for that keyword has nothing to set.
        VariantInit(&literal);
        switch (token.kind) {
            case TokenKind::kNumber:
                Take();
                return std::make_unique<LiteralExpr>(token.pos, NumberLiteral(token));
            case TokenKind::kString: {
                Take();
                literal.vt = VT_BSTR;
                literal.bstrVal =
                    SysAllocStringLen(token.text.data(), static_cast<UINT>(token.text.size()));
                auto expr = std::make_unique<LiteralExpr>(token.pos, literal);
                VariantClear(&literal);
                return expr;
            }
            case TokenKind::kName:
                // New is special only in front of another name; otherwise it is an ordinary
                // identifier.
                if (CompareNoCase(token.text, u"New") == 0 && Peek(1).kind == TokenKind::kName) {
                    return ParseNew();
                }
                Take();
                return std::make_unique<NameExpr>(token.pos, token.text);
            case TokenKind::kKeyword:
                switch (token.keyword) {
                    // ParseLevel looks for Not at its own level only, so a Not after a tighter
                    // operator arrives here. Its operand is again read at kNotLevel and may hold a
                    // comparison: "a & Not b = c" is a & (Not (b = c)).
                    case Keyword::kNot:
                        // Not where an operand stands: "a & Not b" is a & (Not b).
                        return ParsePrefix(UnaryOp::kNot, kNotLevel);
                    case Keyword::kTrue:
                    case Keyword::kFalse:
                        literal.vt = VT_BOOL;
                        literal.boolVal =
                            token.keyword == Keyword::kTrue ? VARIANT_TRUE : VARIANT_FALSE;
                        break;
                    case Keyword::kEmpty:
                        break;
                    case Keyword::kNull:
                        literal.vt = VT_NULL;
                        break;
                    // Nothing is an object value with a null pointer, distinct from Null and
                    // Empty, which are not objects.
                    case Keyword::kNothing:
                        literal.vt = VT_DISPATCH;
                        literal.pdispVal = nullptr;
                        break;
                    default:
                        Fail(kExpectedExpression, token.pos);
                        return nullptr;
                }
                // Taken only once the keyword is known to be a literal. None of these values owns
                // memory, so there is nothing to clear afterwards.
                Take();
                return std::make_unique<LiteralExpr>(token.pos, literal);
            case TokenKind::kSymbol:
                if (token.symbol == Symbol::kOpenParen) {
                    Take();
                    // The parentheses stay in the tree as a ParenExpr, so that "(a)" can be told
                    // from "a": IsAssignable, for example, refuses the first as a target.
                    ExprPtr inner = ParseExpression();
                    if (!inner || !ExpectSymbol(Symbol::kCloseParen, kExpectedCloseParen)) {
                        return nullptr;
                    }
                    return std::make_unique<ParenExpr>(token.pos, std::move(inner));
                }
                break;
            default:
                break;
        }
        // Reached for a symbol that cannot begin an expression, and for a newline or the end of
        // the text where an operand was expected.
        Fail(kExpectedExpression, token.pos);
        return nullptr;
    }

    // How many loops of each kind surround the text being read, for ParseExit. For and For Each
    // share a count, and While ... Wend has none.
    struct LoopDepth {
        int doDepth = 0;
        int forDepth = 0;
    };

    // The hidden variables of the With statements around the text being read, innermost last.
    std::vector<std::u16string> withNames_;
    // Not changed after construction, because references handed out by Peek and Take point into
    // it.
    std::vector<Token> tokens_;
    std::size_t index_ = 0;
    // The current nesting, raised by Nest and by the steps of ParsePostfixSteps, and compared with
    // kMaxNesting.
    int depth_ = 0;
    OpenProcedure procedure_ = OpenProcedure::kNone;
    LoopDepth loops_;
    // An error other than 0 in here is the parser's failure flag, and it is not reset during a
    // run.
    ParseResult result_;
};

}  // namespace

// The whole text is split into tokens before any parsing, so a lexical error near the end is
// reported even if a syntax error stands before it.
ParseResult Parse(std::u16string_view text) {
    LexResult lexed = Tokenize(text);
    if (lexed.error != 0) {
        ParseResult result;
        result.error = lexed.error;
        result.errorPos = lexed.errorPos;
        return result;
    }
    return Parser(std::move(lexed.tokens)).Run();
}

// The result is null exactly when an error was stored. The expression is read with no With open,
// so a leading ".member" is refused.
ExprPtr ParseExpressionText(std::u16string_view text, LONG* error, SourcePos* errorPos) {
    LexResult lexed = Tokenize(text);
    if (lexed.error != 0) {
        *error = lexed.error;
        *errorPos = lexed.errorPos;
        return nullptr;
    }
    return Parser(std::move(lexed.tokens)).RunExpression(error, errorPos);
}

}  // namespace platform::vbscript
