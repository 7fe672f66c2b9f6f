// The syntax tree of a compiled text: expressions, statements and procedures, as the
// parser makes them and the compiler completes them (names resolved, constants folded),
// for the interpreter to walk.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/automation/variant.h"
#include "platform/scripting/vbscript/vbs_lexer.h"

namespace platform::vbscript {

// A name folded for comparison.
std::u16string FoldName(std::u16string_view name);

// Indices by name, without regard to case.
class NameTable {
public:
    std::optional<std::uint32_t> Find(std::u16string_view name) const;
    void Set(std::u16string_view name, std::uint32_t index);
    void Clear() { indices_.clear(); }

private:
    std::unordered_map<std::u16string, std::uint32_t> indices_;  // by folded name
};

// --- Expressions ---------------------------------------------------------------------------

enum class ExprKind : std::uint8_t {
    kLiteral,
    kName,
    kMember,
    kCall,  // a call, an array element or an object's default member
    kUnary,
    kBinary,
    kParen,  // kept so that a variable in parentheses is passed by value
};

enum class UnaryOp : std::uint8_t { kNegate, kPlus, kNot };

enum class BinaryOp : std::uint8_t {
    kAdd,
    kSubtract,
    kMultiply,
    kDivide,
    kIntDivide,
    kMod,
    kPower,
    kConcat,
    kEqual,
    kNotEqual,
    kLess,
    kGreater,
    kLessEqual,
    kGreaterEqual,
    kIs,
    kAnd,
    kOr,
    kXor,
};

// Where a name leads, decided when its text compiles.
enum class NameScope : std::uint8_t {
    kUnresolved,
    kLocal,        // a variable or parameter of the procedure: index into its frame
    kGlobal,       // a script-level variable: index into the program's globals
    kReturnValue,  // a function's own name inside it
    kProcedure,    // a Sub or Function: index into the program's procedures
    kItem,         // a host object added as a named item: index into the items
    kBuiltin,      // a built-in function: index into the built-in table
    kLate,         // not known when compiled: looked up by name when reached
    kField,        // a field of the instance a class's procedure runs on: index into its fields
    kMember,       // a procedure or property of that instance's class: index into its members
    kMe,           // the instance itself
};

struct NameRef {
    NameScope scope = NameScope::kUnresolved;
    std::uint32_t index = 0;
};

struct Expr {
    Expr(ExprKind kind, SourcePos pos) : kind(kind), pos(pos) {}
    virtual ~Expr() = default;
    const ExprKind kind;
    SourcePos pos;
};
using ExprPtr = std::unique_ptr<Expr>;

struct LiteralExpr : Expr {
    LiteralExpr(SourcePos pos, const VARIANT& literal) : Expr(ExprKind::kLiteral, pos) {
        VariantInit(&value);
        VariantCopy(&value, &literal);
    }
    ~LiteralExpr() override { VariantClear(&value); }
    VARIANT value;
};

struct NameExpr : Expr {
    NameExpr(SourcePos pos, std::u16string name)
        : Expr(ExprKind::kName, pos), name(std::move(name)) {}
    std::u16string name;
    NameRef ref;
};

struct MemberExpr : Expr {
    MemberExpr(SourcePos pos, ExprPtr object, std::u16string name)
        : Expr(ExprKind::kMember, pos), object(std::move(object)), name(std::move(name)) {}
    ExprPtr object;
    std::u16string name;
};

struct CallExpr : Expr {
    CallExpr(SourcePos pos, ExprPtr callee)
        : Expr(ExprKind::kCall, pos), callee(std::move(callee)) {}
    ExprPtr callee;             // a name, a member or another call
    std::vector<ExprPtr> args;  // a null entry is an argument left out
};

struct UnaryExpr : Expr {
    UnaryExpr(SourcePos pos, UnaryOp op, ExprPtr operand)
        : Expr(ExprKind::kUnary, pos), op(op), operand(std::move(operand)) {}
    UnaryOp op;
    ExprPtr operand;
};

// A run of operators of one precedence, applied from left to right: first, then each step's
// operator with its operand. Kept as a run rather than a tree, so that a long chain (a
// recorded line of many joined parts) nests no deeper than a short one.
struct BinaryExpr : Expr {
    struct Step {
        BinaryOp op;
        ExprPtr operand;
        SourcePos pos;
    };
    BinaryExpr(SourcePos pos, ExprPtr first)
        : Expr(ExprKind::kBinary, pos), first(std::move(first)) {}
    ExprPtr first;
    std::vector<Step> steps;
    // The first step's operand cannot change a variable (no calls in it): the first operand
    // may then be read in place, without a copy.
    bool firstMayBeRead = false;
};

struct ParenExpr : Expr {
    ParenExpr(SourcePos pos, ExprPtr inner)
        : Expr(ExprKind::kParen, pos), inner(std::move(inner)) {}
    ExprPtr inner;
};

// --- Statements ----------------------------------------------------------------------------

enum class StmtKind : std::uint8_t {
    kAssign,
    kCall,
    kDim,
    kReDim,
    kConst,
    kIf,
    kDoLoop,
    kFor,
    kForEach,
    kSelect,
    kExit,
    kOnError,
    kOptionExplicit,
    kErase,
    kWith,
};

struct Stmt {
    Stmt(StmtKind kind, SourcePos pos) : kind(kind), pos(pos) {}
    virtual ~Stmt() = default;
    const StmtKind kind;
    SourcePos pos;
};
using StmtPtr = std::unique_ptr<Stmt>;
using Block = std::vector<StmtPtr>;

struct AssignStmt : Stmt {
    AssignStmt(SourcePos pos, bool isSet) : Stmt(StmtKind::kAssign, pos), isSet(isSet) {}
    bool isSet;      // Set: the value must be an object and is stored as it is
    ExprPtr target;  // a name, a member, or a call of either (an element or indexed member)
    ExprPtr value;
};

// With object ... End With: the object is bound to a hidden variable (a name no script can
// write, one per nesting level) that the body's ".member" references read.
struct WithStmt : Stmt {
    explicit WithStmt(SourcePos pos) : Stmt(StmtKind::kWith, pos) {}
    std::unique_ptr<AssignStmt> bind;  // Set <hidden> = object
    Block body;
};

// Whether a name is one of the hidden variables of With (they start with a blank).
inline bool IsHiddenName(std::u16string_view name) {
    return !name.empty() && name.front() == u' ';
}

struct CallStmt : Stmt {
    explicit CallStmt(SourcePos pos) : Stmt(StmtKind::kCall, pos) {}
    std::unique_ptr<CallExpr> call;
};

// One name of a Dim or ReDim, with its bounds (upper bounds, lower bounds being 0).
struct DimItem {
    std::unique_ptr<NameExpr> name;
    bool isArray = false;  // written with parentheses, bounds or not
    std::vector<ExprPtr> bounds;
};

struct DimStmt : Stmt {
    explicit DimStmt(SourcePos pos) : Stmt(StmtKind::kDim, pos) {}
    std::vector<DimItem> items;
};

// Erase: a fixed array's elements become Empty, a dynamic array loses them all.
struct EraseStmt : Stmt {
    explicit EraseStmt(SourcePos pos) : Stmt(StmtKind::kErase, pos) {}
    std::vector<std::unique_ptr<NameExpr>> names;
};

struct ReDimStmt : Stmt {
    explicit ReDimStmt(SourcePos pos) : Stmt(StmtKind::kReDim, pos) {}
    bool preserve = false;
    std::vector<DimItem> items;
};

// Constants are folded where they are used; the statement stays for its place only.
struct ConstStmt : Stmt {
    explicit ConstStmt(SourcePos pos) : Stmt(StmtKind::kConst, pos) {}
    struct Item {
        std::u16string name;
        SourcePos pos;
        ExprPtr value;
    };
    std::vector<Item> items;
};

struct IfStmt : Stmt {
    explicit IfStmt(SourcePos pos) : Stmt(StmtKind::kIf, pos) {}
    struct Branch {
        ExprPtr condition;
        Block body;
    };
    std::vector<Branch> branches;
    Block elseBody;
};

struct DoLoopStmt : Stmt {
    enum class Test : std::uint8_t { kNone, kWhileBefore, kUntilBefore, kWhileAfter, kUntilAfter };
    explicit DoLoopStmt(SourcePos pos) : Stmt(StmtKind::kDoLoop, pos) {}
    Test test = Test::kNone;
    bool isWend = false;  // While ... Wend: Exit Do does not leave it
    ExprPtr condition;
    Block body;
};

struct ForStmt : Stmt {
    explicit ForStmt(SourcePos pos) : Stmt(StmtKind::kFor, pos) {}
    std::unique_ptr<NameExpr> variable;
    ExprPtr start;
    ExprPtr end;
    ExprPtr step;  // null: 1
    Block body;
};

struct ForEachStmt : Stmt {
    explicit ForEachStmt(SourcePos pos) : Stmt(StmtKind::kForEach, pos) {}
    std::unique_ptr<NameExpr> variable;
    ExprPtr collection;
    Block body;
};

struct SelectStmt : Stmt {
    explicit SelectStmt(SourcePos pos) : Stmt(StmtKind::kSelect, pos) {}
    struct Case {
        std::vector<ExprPtr> values;
        Block body;
    };
    ExprPtr subject;
    std::vector<Case> cases;
    bool hasElse = false;
    Block elseBody;
};

struct ExitStmt : Stmt {
    enum class Target : std::uint8_t { kDo, kFor, kSub, kFunction, kProperty };
    ExitStmt(SourcePos pos, Target target) : Stmt(StmtKind::kExit, pos), target(target) {}
    Target target;
};

struct OnErrorStmt : Stmt {
    OnErrorStmt(SourcePos pos, bool resumeNext)
        : Stmt(StmtKind::kOnError, pos), resumeNext(resumeNext) {}
    bool resumeNext;  // else GoTo 0
};

// --- Texts and procedures ----------------------------------------------------------------------

// A compiled text's lines (for error reports) and its place among the host's texts.
struct SourceText {
    std::vector<std::u16string> lines;
    DWORD_PTR cookie = 0;
    ULONG startingLine = 0;
};

// What a procedure is: a Property Get returns a value as a Function does; a Property Let
// or Set takes the assigned value as its last parameter.
enum class ProcedureKind : std::uint8_t {
    kSub,
    kFunction,
    kPropertyGet,
    kPropertyLet,
    kPropertySet
};

struct Procedure {
    struct Param {
        std::u16string name;
        bool byVal = false;
    };
    std::u16string name;
    bool isFunction = false;  // a Function or Property Get: it has a return value
    ProcedureKind kind = ProcedureKind::kSub;
    bool isPublic = true;
    bool isDefault = false;  // a class's default member (Public Default)
    SourcePos pos;
    std::vector<Param> params;
    Block body;
    // Filled by the compiler: the frame's slots (the parameters first) and their names.
    std::vector<std::u16string> locals;
    const SourceText* text = nullptr;
};

// A member of a class by name: a field, a Sub or Function, or a property with its Get, Let
// and Set procedures (indices into the class's procedures; -1 where there is none).
struct ClassMember {
    std::u16string name;
    bool isPublic = true;
    int field = -1;
    int method = -1;
    int get = -1;
    int let = -1;
    int set = -1;
};

// Class ... End Class: its fields (with their array bounds, if any) and procedures, and
// the members they make up.
struct ClassDecl {
    std::u16string name;
    SourcePos pos;
    std::vector<DimItem> fields;
    std::vector<bool> fieldIsPublic;
    std::vector<std::unique_ptr<Procedure>> procedures;
    // Filled by the compiler.
    std::vector<ClassMember> members;
    NameTable memberIndex;
    int defaultMember = -1;
    int initialize = -1;  // Class_Initialize: an index into the procedures
    int terminate = -1;   // Class_Terminate
};

// The global code of one text.
struct Unit {
    Block body;
    const SourceText* text = nullptr;
};

}  // namespace platform::vbscript
