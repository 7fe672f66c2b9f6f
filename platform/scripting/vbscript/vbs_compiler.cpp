// The compiler: declarations gathered first (procedures, script-level and procedure
// variables, constants), then every name resolved and every constant folded, and the
// result joined to the program only when the whole text compiled.
#include "platform/scripting/vbscript/vbs_compiler.h"

#include "platform/scripting/vbscript/vbs_builtins.h"
#include "platform/scripting/vbscript/vbs_errors.h"
#include "platform/scripting/vbscript/vbs_operators.h"
#include "platform/scripting/vbscript/vbs_parser.h"
#include "platform/text.h"

namespace platform::vbscript {

namespace {

// Splits a text into its lines, for error reports.
std::vector<std::u16string> SplitLines(std::u16string_view text) {
    std::vector<std::u16string> lines;
    std::size_t start = 0;
    // The index runs one past the last character so that the final line is added without a line
    // break after it. An empty text gives one empty line, and a text that ends in a break gives an
    // empty last line.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == u'\n' || text[i] == u'\r') {
            lines.emplace_back(text.substr(start, i - start));
            // A CR followed by LF is one break. For "a", CR, LF, "b" the loop adds "a" at index 1,
            // steps over index 2 and starts the next line at 3, so the lines are "a" and "b".
            // Counting both characters would shift the later line numbers.
            if (i + 1 < text.size() && text[i] == u'\r' && text[i + 1] == u'\n') {
                ++i;
            }
            start = i + 1;
        }
    }
    return lines;
}

// Calls `visit` for each block a compound statement holds.
template <class Visit>
void ForEachInnerBlock(Stmt& statement, const Visit& visit) {
    // Goes one level deep only; ForEachStatement supplies the recursion. A new kind of statement
    // with a body needs a case here, or the declarations and assignments inside it go unseen by
    // the passes that gather names.
    switch (statement.kind) {
        case StmtKind::kIf: {
            auto& ifStatement = static_cast<IfStmt&>(statement);
            for (IfStmt::Branch& branch : ifStatement.branches) {
                visit(branch.body);
            }
            visit(ifStatement.elseBody);
            break;
        }
        case StmtKind::kDoLoop:
            visit(static_cast<DoLoopStmt&>(statement).body);
            break;
        case StmtKind::kFor:
            visit(static_cast<ForStmt&>(statement).body);
            break;
        case StmtKind::kForEach:
            visit(static_cast<ForEachStmt&>(statement).body);
            break;
        case StmtKind::kWith:
            visit(static_cast<WithStmt&>(statement).body);
            break;
        case StmtKind::kSelect: {
            auto& select = static_cast<SelectStmt&>(statement);
            for (SelectStmt::Case& item : select.cases) {
                visit(item.body);
            }
            visit(select.elseBody);
            break;
        }
        default:
            break;
    }
}

// Calls `visit` for every statement of the block, nested blocks included.
template <class Visit>
void ForEachStatement(Block& block, const Visit& visit) {
    for (StmtPtr& statement : block) {
        // The statement is visited before its inner blocks, so names are met in source order. The
        // declaring passes count on this to find a name that is declared twice, whichever
        // declaration comes first.
        visit(*statement);
        ForEachInnerBlock(*statement, [&](Block& inner) { ForEachStatement(inner, visit); });
    }
}

// Calls `visit` for every name a block assigns to: assignment targets (of a variable or
// its element), loop variables and ReDim names, nested blocks included.
template <class Visit>
void ForEachAssignedName(Block& block, const Visit& visit) {
    ForEachStatement(block, [&](Stmt& statement) {
        switch (statement.kind) {
            case StmtKind::kAssign: {
                Expr* target = static_cast<AssignStmt&>(statement).target.get();
                // An element assignment such as a(1) = 5 has a call expression as its target, so
                // the array's name is its callee. A member target such as obj.Size = 5 is neither
                // case and yields no name, because it assigns to no variable.
                if (target->kind == ExprKind::kCall) {
                    target = static_cast<CallExpr*>(target)->callee.get();
                }
                if (target->kind == ExprKind::kName) {
                    visit(static_cast<NameExpr&>(*target));
                }
                break;
            }
            case StmtKind::kReDim:
                for (DimItem& item : static_cast<ReDimStmt&>(statement).items) {
                    visit(*item.name);
                }
                break;
            case StmtKind::kFor:
                visit(*static_cast<ForStmt&>(statement).variable);
                break;
            case StmtKind::kForEach:
                visit(*static_cast<ForEachStmt&>(statement).variable);
                break;
            case StmtKind::kWith:
                // A With statement keeps its object in a variable through the assignment in bind.
                // The cast is unchecked, so the target of bind must be a plain name.
                visit(static_cast<NameExpr&>(*static_cast<WithStmt&>(statement).bind->target));
                break;
            default:
                break;
        }
    });
}

// Calls `visit` for every statement that declares (Dim, Const), nested blocks included.
template <class Visit>
void ForEachDeclaration(Block& block, const Visit& visit) {
    ForEachStatement(block, [&](Stmt& statement) {
        if (statement.kind == StmtKind::kDim || statement.kind == StmtKind::kConst) {
            visit(statement);
        }
    });
}

// Looks at the outermost statements only, without entering nested blocks.
bool HasOptionExplicit(const Block& block) {
    for (const StmtPtr& statement : block) {
        if (statement->kind == StmtKind::kOptionExplicit) {
            return true;
        }
    }
    return false;
}

// Whether evaluating the expression can run code that changes a variable.
bool IsPure(const Expr& expr) {
    // True for literals, for names that stand for storage (locals, globals, the return value,
    // fields) or Me, and for operators applied to just these. Calls, member accesses, and names of
    // procedures, built-ins, items or late-bound things give false, as they may run code.
    switch (expr.kind) {
        case ExprKind::kLiteral:
            return true;
        case ExprKind::kName: {
            // The scope is filled in by ResolveName, so the expression must be resolved before
            // this is asked.
            const NameScope scope = static_cast<const NameExpr&>(expr).ref.scope;
            return scope == NameScope::kLocal || scope == NameScope::kGlobal ||
                   scope == NameScope::kReturnValue || scope == NameScope::kField ||
                   scope == NameScope::kMe;
        }
        case ExprKind::kUnary:
            return IsPure(*static_cast<const UnaryExpr&>(expr).operand);
        case ExprKind::kParen:
            return IsPure(*static_cast<const ParenExpr&>(expr).inner);
        case ExprKind::kBinary: {
            const auto& run = static_cast<const BinaryExpr&>(expr);
            if (!IsPure(*run.first)) {
                return false;
            }
            for (const BinaryExpr::Step& step : run.steps) {
                if (!IsPure(*step.operand)) {
                    return false;
                }
            }
            return true;
        }
        default:
            return false;
    }
}

// Holds what one text adds (globals, procedures, classes, constants) in the new... members, and
// touches the program only in Commit, so a text that fails leaves it as it was. Indexes are handed
// out early as the program's size plus a position in the new list. They hold only if the program
// does not grow in between and Commit appends in the same order.
class Compiler {
public:
    Compiler(Program& program, const std::vector<std::u16string>& itemNames, CompileError* error)
        : program_(program), itemNames_(itemNames), error_(error) {}

    // Resolves an expression of its own in the scope of a procedure of the program (null:
    // the global code) that may belong to a class.
    bool RunExpression(ExprPtr& expr, const Procedure* procedure, const ClassDecl* owner) {
        // With this set, ResolveName leaves an unknown name to be looked up at run time instead of
        // adding a global, which would be lost because an expression is never committed.
        evaluating_ = true;
        class_ = owner;
        LocalScope scope;
        if (procedure != nullptr) {
            scope.procedure = procedure;
            // The procedure's locals keep the order in which CompileProcedure added them, so
            // position i here is the same index its compiled body uses. The scope's own locals
            // pointer stays null, so nothing may call AddLocal in this mode.
            for (std::size_t i = 0; i < procedure->locals.size(); ++i) {
                scope.variables.Set(procedure->locals[i], static_cast<std::uint32_t>(i));
            }
            local_ = &scope;
        }
        const bool resolved = ResolveExpr(expr);
        // The scope lives on this function's stack, so the pointer to it must not outlast the
        // call.
        local_ = nullptr;
        class_ = nullptr;
        return resolved;
    }

    // Procedures, classes and script-level names are declared before a body is resolved, so code
    // can use what is written further down. The global code is resolved last, and only then is the
    // text committed. A failure at any step returns false before Commit.
    bool Run(ParsedText& parsed, std::unique_ptr<SourceText> text) {
        explicit_ = HasOptionExplicit(parsed.body);
        if (!DeclareProcedures(parsed) || !DeclareClasses(parsed) || !DeclareGlobals(parsed.body)) {
            return false;
        }
        for (std::unique_ptr<Procedure>& procedure : parsed.procedures) {
            if (!CompileProcedure(*procedure)) {
                return false;
            }
        }
        for (std::unique_ptr<ClassDecl>& declaration : parsed.classes) {
            if (!CompileClass(*declaration)) {
                return false;
            }
        }
        local_ = nullptr;
        // With no local scope, an unknown name read in the global code becomes a new global. The
        // procedures are resolved by now, so they have left such a name to be looked up at run
        // time.
        if (!ResolveBlock(parsed.body)) {
            return false;
        }
        Commit(parsed, std::move(text));
        return true;
    }

private:
    // A procedure's own names while it compiles.
    struct LocalScope {
        const Procedure* procedure = nullptr;
        std::vector<std::u16string>* locals = nullptr;  // where new variables go, if any
        // Maps a name to its index in the procedure's locals; constantIndex does the same for the
        // values in constants. A name may stand in one of the two, not both.
        NameTable variables;
        std::vector<Value> constants;
        NameTable constantIndex;
    };

    // Keeps the first error and ignores later ones, with 0 meaning none yet. It returns false so
    // that callers can report and give up in one statement.
    bool Fail(LONG number, SourcePos pos) {
        if (error_ != nullptr && error_->number == 0) {
            error_->number = number;
            error_->pos = pos;
        }
        return false;
    }

    // --- What the text adds, until it is committed ---

    std::optional<std::uint32_t> FindGlobal(std::u16string_view name) const {
        // Globals are shared between texts, so one the program already has wins and no second slot
        // is made. Both tables hold indexes into the final list, so the caller need not know which
        // one answered.
        if (auto index = program_.globalIndex.Find(name)) {
            return index;
        }
        return newGlobalIndex_.Find(name);
    }
    // With 5 globals in the program and 2 waiting, the next index is 7, the place Commit will give
    // it. Callers check FindGlobal first, since this does not look for duplicates.
    std::uint32_t AddGlobal(std::u16string_view name) {
        const auto index = static_cast<std::uint32_t>(program_.globals.size() + newGlobals_.size());
        newGlobals_.emplace_back(name);
        newGlobalIndex_.Set(name, index);
        return index;
    }
    std::optional<std::uint32_t> FindProcedure(std::u16string_view name) const {
        // Unlike globals, the new text is searched first, so a procedure it redefines replaces the
        // program's for the code compiled here.
        if (auto index = newProcedureIndex_.Find(name)) {
            return index;
        }
        return program_.procedureNames.Find(name);
    }
    // Searches from the inside out: the procedure's constants, this text's, then the program's.
    // The pointer leads into a vector, so it must be used before another constant is added.
    const VARIANT* FindConstant(std::u16string_view name) const {
        if (local_ != nullptr) {
            if (auto index = local_->constantIndex.Find(name)) {
                return &local_->constants[*index].Get();
            }
        }
        if (auto index = newConstantIndex_.Find(name)) {
            return &newConstants_[*index].Get();
        }
        if (auto index = program_.constantIndex.Find(name)) {
            return &program_.constants[*index].Get();
        }
        return nullptr;
    }
    // The index is the position in itemNames_, compared without regard to case. An expression
    // compiled on its own gets an empty list, so there no name matches an item.
    std::optional<std::uint32_t> FindItem(std::u16string_view name) const {
        for (std::size_t i = 0; i < itemNames_.size(); ++i) {
            if (CompareNoCase(itemNames_[i], name) == 0) {
                return static_cast<std::uint32_t>(i);
            }
        }
        return std::nullopt;
    }
    // A name that is something other than a variable: a constant, a procedure or an item,
    // or inside a class, a member of the class or Me.
    bool IsOtherThing(std::u16string_view name) const {
        return FindConstant(name) != nullptr || FindProcedure(name) || FindItem(name) ||
               IsClassName(name);
    }
    // A member of the class whose procedures compile, or Me.
    bool IsClassName(std::u16string_view name) const {
        // False in code outside a class, where class_ is null and Me is an ordinary name.
        return class_ != nullptr &&
               (class_->memberIndex.Find(name) || CompareNoCase(name, u"Me") == 0);
    }

    // --- Declarations ---

    bool DeclareProcedures(ParsedText& parsed) {
        // Procedure i of this text gets the program's count plus i, the slot Commit appends it to.
        // With 4 procedures in the program, the first new one is number 4.
        const auto first = static_cast<std::uint32_t>(program_.procedures.size());
        for (std::size_t i = 0; i < parsed.procedures.size(); ++i) {
            const Procedure& procedure = *parsed.procedures[i];
            // A procedure may not repeat a name within the text or take that of a global already
            // in the program. Redefining a procedure of an earlier text passes, since only the new
            // index is searched. This text's own Dim names are not known yet, so DeclareGlobals
            // finds that clash.
            if (newProcedureIndex_.Find(procedure.name) || FindGlobal(procedure.name)) {
                return Fail(kNameRedefined, procedure.pos);
            }
            newProcedureIndex_.Set(procedure.name, first + static_cast<std::uint32_t>(i));
        }
        return true;
    }

    bool DeclareClasses(ParsedText& parsed) {
        for (const std::unique_ptr<ClassDecl>& declaration : parsed.classes) {
            if (newClassIndex_.Find(declaration->name) ||
                newProcedureIndex_.Find(declaration->name)) {
                return Fail(kNameRedefined, declaration->pos);
            }
            // Only the presence of the name matters here, so the stored 0 is no index; Commit
            // gives the class its real number.
            newClassIndex_.Set(declaration->name, 0);
            if (!DeclareMembers(*declaration)) {
                return false;
            }
        }
        return true;
    }

    // The member of the name, made when it is new.
    ClassMember& MemberNamed(ClassDecl& declaration, std::u16string_view name, bool isPublic) {
        // When the name is already there, isPublic is ignored, so the first of a property's Get,
        // Let and Set decides whether the property can be seen from outside.
        if (auto index = declaration.memberIndex.Find(name)) {
            return declaration.members[*index];
        }
        declaration.memberIndex.Set(name, static_cast<std::uint32_t>(declaration.members.size()));
        // The reference returned points into the vector and is good only until the next member is
        // added.
        ClassMember& member = declaration.members.emplace_back();
        member.name = name;
        member.isPublic = isPublic;
        return member;
    }

    // The class's members by name: each field, Sub and Function once; a property once with
    // each of Get, Let and Set.
    bool DeclareMembers(ClassDecl& declaration) {
        // Fields go in first, so a procedure that shares a field's name is the one that finds the
        // clash. The entries of fieldIsPublic run parallel to fields.
        for (std::size_t i = 0; i < declaration.fields.size(); ++i) {
            const NameExpr& name = *declaration.fields[i].name;
            if (declaration.memberIndex.Find(name.name)) {
                return Fail(kNameRedefined, name.pos);
            }
            MemberNamed(declaration, name.name, declaration.fieldIsPublic[i]).field =
                static_cast<int>(i);
        }
        for (std::size_t i = 0; i < declaration.procedures.size(); ++i) {
            const Procedure& procedure = *declaration.procedures[i];
            const bool existed = declaration.memberIndex.Find(procedure.name).has_value();
            ClassMember& member = MemberNamed(declaration, procedure.name, procedure.isPublic);
            // Picks the place in the member that this procedure fills; a Sub or Function takes the
            // method slot. A negative number in a slot means it is empty.
            int* slot = &member.method;
            if (procedure.kind == ProcedureKind::kPropertyGet) {
                slot = &member.get;
            } else if (procedure.kind == ProcedureKind::kPropertyLet) {
                slot = &member.let;
            } else if (procedure.kind == ProcedureKind::kPropertySet) {
                slot = &member.set;
            }
            const bool isMethod = slot == &member.method;
            // Property Get P followed by Property Let P passes, since let is still empty and P has
            // no field or method. A second Get finds its slot taken, a Sub P after the property
            // fails on existed, and a property after Sub P fails on member.method.
            if (*slot >= 0 || member.field >= 0 || (isMethod && existed) || member.method >= 0) {
                return Fail(kNameRedefined, procedure.pos);
            }
            *slot = static_cast<int>(i);
            if (procedure.isDefault) {
                const int index = static_cast<int>(*declaration.memberIndex.Find(procedure.name));
                // Two procedures may both be marked default when they belong to one property,
                // because they share a member index. A second, different member is an error.
                if (declaration.defaultMember >= 0 && declaration.defaultMember != index) {
                    return Fail(kMultipleDefault, procedure.pos);
                }
                declaration.defaultMember = index;
            }
            const bool initialize = CompareNoCase(procedure.name, u"Class_Initialize") == 0;
            // The two names are special only for a Sub or Function, not for a property. They are
            // called without arguments or a result, so parameters or a Function are refused. The
            // index stored is a position in procedures, not in members.
            if (isMethod &&
                (initialize || CompareNoCase(procedure.name, u"Class_Terminate") == 0)) {
                if (!procedure.params.empty() || procedure.isFunction) {
                    return Fail(kInitializeArguments, procedure.pos);
                }
                (initialize ? declaration.initialize : declaration.terminate) = static_cast<int>(i);
            }
        }
        return true;
    }

    bool CompileClass(ClassDecl& declaration) {
        // While class_ is set, names resolve to the class's fields and members before constants
        // and globals.
        class_ = &declaration;
        for (DimItem& field : declaration.fields) {
            if (!ResolveDimBounds(field, true)) {
                return false;
            }
        }
        for (std::unique_ptr<Procedure>& procedure : declaration.procedures) {
            if (!CompileProcedure(*procedure)) {
                return false;
            }
        }
        // The next code compiled may lie outside a class, and would otherwise find this one's
        // members.
        class_ = nullptr;
        return true;
    }

    // Folds a constant's value: a literal, a signed literal, another constant; otherwise
    // the error given.
    bool FoldConstant(ExprPtr& value, Value& folded, LONG error) {
        // Resolving first turns the name of a constant into a literal, which is how one constant
        // can be built from another. A failure here has already been reported.
        if (!ResolveExpr(value)) {
            return false;
        }
        const Expr* expr = value.get();
        while (expr->kind == ExprKind::kParen) {
            expr = static_cast<const ParenExpr*>(expr)->inner.get();
        }
        if (expr->kind == ExprKind::kLiteral) {
            folded.CopyFrom(static_cast<const LiteralExpr*>(expr)->value);
            return true;
        }
        if (expr->kind == ExprKind::kUnary) {
            const auto* unary = static_cast<const UnaryExpr*>(expr);
            // A sign is applied to a literal directly beneath it. With A = 5, Const B = -A
            // resolves to minus a literal and folds to -5. Not is left out, and other expressions,
            // such as 1 + 2 or -(5), end in the caller's error.
            if (unary->operand->kind == ExprKind::kLiteral && unary->op != UnaryOp::kNot &&
                SUCCEEDED(ApplyUnary(
                    unary->op, static_cast<const LiteralExpr&>(*unary->operand).value, folded))) {
                return true;
            }
        }
        return Fail(error, value->pos);
    }

    // Declares the constants of a Const statement in the current scope.
    bool DeclareConstants(ConstStmt& statement) {
        // Each item is declared before the next is folded, so Const A = 1, B = A works.
        for (ConstStmt::Item& item : statement.items) {
            Value folded;
            if (!FoldConstant(item.value, folded, kExpectedLiteralConstant)) {
                return false;
            }
            if (local_ != nullptr) {
                // Inside a procedure only its own names count, so a local constant may hide a
                // global or a constant outside.
                if (local_->constantIndex.Find(item.name) || local_->variables.Find(item.name)) {
                    return Fail(kNameRedefined, item.pos);
                }
                local_->constantIndex.Set(item.name,
                                          static_cast<std::uint32_t>(local_->constants.size()));
                local_->constants.push_back(std::move(folded));
            } else {
                // At script level the name must be free among globals and procedures, the
                // program's included. Of the constants only this text's are checked, so a later
                // text may redefine an earlier one's; FindConstant then finds the new value first.
                if (newConstantIndex_.Find(item.name) || FindGlobal(item.name) ||
                    FindProcedure(item.name)) {
                    return Fail(kNameRedefined, item.pos);
                }
                newConstantIndex_.Set(item.name, static_cast<std::uint32_t>(newConstants_.size()));
                newConstantNames_.push_back(item.name);
                newConstants_.push_back(std::move(folded));
            }
        }
        return true;
    }

    // Declares the constants and Dim names of a block in the current scope: `declare`
    // takes each name given by Dim and returns false for one that may not be declared.
    template <class Declare>
    bool DeclareBlock(Block& block, const Declare& declare) {
        // The walk cannot be stopped, so after the first failure this flag makes the remaining
        // visits do nothing.
        bool ok = true;
        ForEachDeclaration(block, [&](Stmt& statement) {
            if (!ok) {
                return;
            }
            if (statement.kind == StmtKind::kConst) {
                ok = DeclareConstants(static_cast<ConstStmt&>(statement));
                return;
            }
            for (DimItem& item : static_cast<DimStmt&>(statement).items) {
                if (!declare(item.name->name)) {
                    ok = Fail(kNameRedefined, item.name->pos);
                    return;
                }
            }
        });
        return ok;
    }

    bool DeclareGlobals(Block& body) {
        NameTable dimmed;
        const bool declared = DeclareBlock(body, [&](const std::u16string& name) {
            // The dimmed table finds a second Dim in this text. A global of an earlier text is no
            // error: Dim x there and again here use the same slot, and AddGlobal is skipped.
            if (dimmed.Find(name) || FindProcedure(name) || FindConstant(name)) {
                return false;
            }
            dimmed.Set(name, 0);
            if (!FindGlobal(name)) {
                AddGlobal(name);
            }
            return true;
        });
        if (!declared) {
            return false;
        }
        // A second pass, after the Dim and Const names are known, makes globals of names that are
        // merely assigned. It runs before procedures compile, so x = 1 in the global code makes x
        // inside a Sub mean that global. Under Option Explicit only names accepted by IsHiddenName
        // are added.
        ForEachAssignedName(body, [&](NameExpr& name) {
            if ((!explicit_ || IsHiddenName(name.name)) && !FindGlobal(name.name) &&
                !IsOtherThing(name.name)) {
                AddGlobal(name.name);
            }
        });
        return true;
    }

    bool CompileProcedure(Procedure& procedure) {
        LocalScope scope;
        scope.procedure = &procedure;
        scope.locals = &procedure.locals;
        local_ = &scope;
        // Parameters take the first locals, so parameter i is local i. This must come before the
        // Dim names are added. A Dim that repeats a parameter is then refused as a redefinition.
        for (const Procedure::Param& param : procedure.params) {
            if (scope.variables.Find(param.name)) {
                return Fail(kNameRedefined, procedure.pos);
            }
            AddLocal(param.name);
        }
        const bool declared = DeclareBlock(procedure.body, [&](const std::u16string& name) {
            if (scope.variables.Find(name) || scope.constantIndex.Find(name)) {
                return false;
            }
            AddLocal(name);
            return true;
        });
        if (!declared) {
            return false;
        }
        ForEachAssignedName(procedure.body, [&](NameExpr& name) {
            // Assigning to a function's own name sets its return value, so it must not become a
            // local, which ResolveName would find first.
            const bool ownName =
                procedure.isFunction && CompareNoCase(name.name, procedure.name) == 0;
            // An undeclared name that is assigned becomes a local only when nothing else claims
            // it. If x is a global, x = 1 here changes that global; if not, x belongs to this
            // procedure.
            if ((!explicit_ || IsHiddenName(name.name)) && !ownName &&
                !scope.variables.Find(name.name) && !FindGlobal(name.name) &&
                !IsOtherThing(name.name)) {
                AddLocal(name.name);
            }
        });
        const bool resolved = ResolveBlock(procedure.body);
        // The scope is about to leave the stack. The early returns above leave the pointer set,
        // but their failure ends the whole compilation.
        local_ = nullptr;
        return resolved;
    }

    void AddLocal(std::u16string_view name) {
        // The index is the list's size before the name is appended. Needs a scope whose locals
        // pointer is set, as CompileProcedure makes it.
        local_->variables.Set(name, static_cast<std::uint32_t>(local_->locals->size()));
        local_->locals->emplace_back(name);
    }

    // --- Resolution ---

    // Resolves a name that is read (constants are folded by the caller) or assigned.
    void ResolveName(NameExpr& name, bool assigned) {
        // The order of the tests decides which name hides which: locals and the function's return
        // value, the class's members and Me, constants, globals, procedures, items, then
        // built-ins.
        NameRef& ref = name.ref;
        if (local_ != nullptr) {
            if (auto index = local_->variables.Find(name.name)) {
                ref = {NameScope::kLocal, *index};
                return;
            }
            if (local_->procedure->isFunction &&
                CompareNoCase(name.name, local_->procedure->name) == 0) {
                ref = {NameScope::kReturnValue, 0};
                return;
            }
        }
        if (class_ != nullptr) {
            if (auto index = class_->memberIndex.Find(name.name)) {
                const ClassMember& member = class_->members[*index];
                // A field is referred to by its index among the fields, for direct access to its
                // variable; any other member by its index in members.
                ref = member.field >= 0
                          ? NameRef{NameScope::kField, static_cast<std::uint32_t>(member.field)}
                          : NameRef{NameScope::kMember, *index};
                return;
            }
            if (CompareNoCase(name.name, u"Me") == 0) {
                ref = {NameScope::kMe, 0};
                return;
            }
        }
        if (FindConstant(name.name) != nullptr) {
            ref = {NameScope::kUnresolved, 0};  // assigning to a constant fails when run
            return;
        }
        if (auto index = FindGlobal(name.name)) {
            ref = {NameScope::kGlobal, *index};
            return;
        }
        if (auto index = FindProcedure(name.name)) {
            ref = {NameScope::kProcedure, *index};
            return;
        }
        if (auto index = FindItem(name.name)) {
            ref = {NameScope::kItem, *index};
            return;
        }
        // A target of an assignment is not matched with the built-ins, since a built-in function
        // cannot hold a value.
        if (!assigned) {
            if (auto index = FindBuiltin(name.name)) {
                ref = {NameScope::kBuiltin, *index};
                return;
            }
        }
        // What is still unknown is looked up when it runs; the 1 or 0 records whether Option
        // Explicit was on. Only global code without it makes a global at once, with the next free
        // index.
        if (explicit_) {
            ref = {NameScope::kLate, 1};
        } else if (local_ != nullptr || evaluating_) {
            ref = {NameScope::kLate, 0};
        } else {
            ref = {NameScope::kGlobal, AddGlobal(name.name)};
        }
    }

    // Replaces a name of a constant by its value; false for a name of anything else.
    bool ReplaceConstant(ExprPtr& slot) {
        const auto& name = static_cast<const NameExpr&>(*slot);
        if ((local_ != nullptr && local_->variables.Find(name.name)) || IsClassName(name.name)) {
            return false;  // a variable of the procedure or its class hides constants outside
        }
        if (const VARIANT* constant = FindConstant(name.name)) {
            // Assigning to slot destroys the name expression that name refers to, so the position
            // is passed on first and name must not be used afterwards.
            slot = std::make_unique<LiteralExpr>(name.pos, *constant);
            return true;
        }
        // The script's own globals, procedures and items hide a built-in constant of the same
        // name, so they are tested before the built-in is looked up.
        if (FindGlobal(name.name) || FindProcedure(name.name) || FindItem(name.name)) {
            return false;
        }
        Value builtin;
        if (!FindBuiltinConstant(name.name, &builtin.Get())) {
            return false;
        }
        slot = std::make_unique<LiteralExpr>(name.pos, builtin.Get());
        return true;
    }

    bool ResolveExpr(ExprPtr& slot) {
        if (slot == nullptr) {
            return true;  // an argument left out
        }
        Expr& expr = *slot;
        switch (expr.kind) {
            case ExprKind::kLiteral:
                return true;
            case ExprKind::kName:
                // When the replacement succeeds, expr refers to an expression that is gone; it is
                // used only on the path where the name was kept.
                if (!ReplaceConstant(slot)) {
                    ResolveName(static_cast<NameExpr&>(expr), false);
                }
                return true;
            case ExprKind::kMember:
                // Only the object is resolved. The member's name depends on what the object is at
                // run time.
                return ResolveExpr(static_cast<MemberExpr&>(expr).object);
            case ExprKind::kCall:
                return ResolveCall(static_cast<CallExpr&>(expr));
            case ExprKind::kUnary:
                return ResolveExpr(static_cast<UnaryExpr&>(expr).operand);
            case ExprKind::kParen:
                return ResolveExpr(static_cast<ParenExpr&>(expr).inner);
            case ExprKind::kBinary: {
                auto& run = static_cast<BinaryExpr&>(expr);
                if (!ResolveExpr(run.first)) {
                    return false;
                }
                for (BinaryExpr::Step& step : run.steps) {
                    if (!ResolveExpr(step.operand)) {
                        return false;
                    }
                }
                // Asked after the operands are resolved, because IsPure reads their scopes. Only
                // the first step's operand is looked at: in a + b + f(x) that is b, so the answer
                // is true. A binary expression must have at least one step.
                run.firstMayBeRead = IsPure(*run.steps.front().operand);
                return true;
            }
        }
        return true;
    }

    bool ResolveCall(CallExpr& call) {
        // The callee is resolved as a name that is read, so it can be a built-in. Left-out
        // arguments are null and pass through ResolveExpr.
        if (!ResolveExpr(call.callee)) {
            return false;
        }
        for (ExprPtr& arg : call.args) {
            if (!ResolveExpr(arg)) {
                return false;
            }
        }
        return true;
    }

    // An assignment's target: a variable (not folded as a constant), an element, a member.
    bool ResolveTarget(ExprPtr& target) {
        if (target->kind == ExprKind::kName) {
            // Bypasses ReplaceConstant on purpose: a literal put in the target's place would leave
            // no name to assign to.
            ResolveName(static_cast<NameExpr&>(*target), true);
            return true;
        }
        if (target->kind == ExprKind::kCall) {
            auto& call = static_cast<CallExpr&>(*target);
            if (call.callee->kind == ExprKind::kName) {
                // In a(i) = 5 the array's name is treated as assigned, so it cannot become a
                // built-in function, while the index i is an ordinary expression. A callee that is
                // no name, as in obj.Items(1) = 5, is resolved as usual.
                ResolveName(static_cast<NameExpr&>(*call.callee), true);
            } else if (!ResolveExpr(call.callee)) {
                return false;
            }
            for (ExprPtr& arg : call.args) {
                if (!ResolveExpr(arg)) {
                    return false;
                }
            }
            return true;
        }
        return ResolveExpr(target);
    }

    // A loop's variable: it must be a variable.
    bool ResolveLoopVariable(NameExpr& name) {
        ResolveName(name, true);
        const NameScope scope = name.ref.scope;
        // A constant, procedure, item, class member other than a field, or Me is refused. A late
        // name passes, as it may turn out to be a variable when it runs.
        if (scope != NameScope::kLocal && scope != NameScope::kGlobal &&
            scope != NameScope::kLate && scope != NameScope::kReturnValue &&
            scope != NameScope::kField) {
            return Fail(kInvalidForVariable, name.pos);
        }
        return true;
    }

    // The bounds of a Dim: whole constants.
    bool ResolveDimBounds(DimItem& item, bool constant) {
        for (ExprPtr& bound : item.bounds) {
            // ReDim passes false, so its bounds may be any expression and are worked out at run
            // time. Dim and class fields pass true, and their bounds must fold now.
            if (!constant) {
                if (!ResolveExpr(bound)) {
                    return false;
                }
                continue;
            }
            Value folded;
            if (!FoldConstant(bound, folded, kExpectedIntegerConstant)) {
                return false;
            }
            // Folding alone is not enough: a bound of 2.5 or "3" folds, but its type is neither of
            // the whole-number types and it is refused.
            const VARTYPE type = folded.Type();
            if (type != VT_I2 && type != VT_I4) {
                return Fail(kExpectedIntegerConstant, bound->pos);
            }
            // The tree then holds a plain literal: with Const N = 10, a(N) is stored as a(10).
            bound = std::make_unique<LiteralExpr>(bound->pos, folded.Get());
        }
        return true;
    }

    bool ResolveBlock(Block& block) {
        for (StmtPtr& statement : block) {
            if (!ResolveStmt(*statement)) {
                return false;
            }
        }
        return true;
    }

    bool ResolveStmt(Stmt& statement) {
        switch (statement.kind) {
            case StmtKind::kAssign: {
                auto& assign = static_cast<AssignStmt&>(statement);
                return ResolveTarget(assign.target) && ResolveExpr(assign.value);
            }
            case StmtKind::kCall:
                return ResolveCall(*static_cast<CallStmt&>(statement).call);
            case StmtKind::kDim:
                for (DimItem& item : static_cast<DimStmt&>(statement).items) {
                    // The name was declared in the earlier pass, so this finds the slot given to
                    // it then.
                    ResolveName(*item.name, true);
                    if (!ResolveDimBounds(item, true)) {
                        return false;
                    }
                }
                return true;
            case StmtKind::kReDim:
                for (DimItem& item : static_cast<ReDimStmt&>(statement).items) {
                    ResolveName(*item.name, true);
                    if (!ResolveDimBounds(item, false)) {
                        return false;
                    }
                }
                return true;
            case StmtKind::kWith: {
                auto& with = static_cast<WithStmt&>(statement);
                // The bound variable is resolved before the body, whose statements are free to use
                // it.
                return ResolveTarget(with.bind->target) && ResolveExpr(with.bind->value) &&
                       ResolveBlock(with.body);
            }
            case StmtKind::kErase:
                for (std::unique_ptr<NameExpr>& name : static_cast<EraseStmt&>(statement).names) {
                    ResolveName(*name, false);
                }
                return true;
            case StmtKind::kIf: {
                auto& ifStatement = static_cast<IfStmt&>(statement);
                for (IfStmt::Branch& branch : ifStatement.branches) {
                    if (!ResolveExpr(branch.condition) || !ResolveBlock(branch.body)) {
                        return false;
                    }
                }
                return ResolveBlock(ifStatement.elseBody);
            }
            case StmtKind::kDoLoop: {
                auto& loop = static_cast<DoLoopStmt&>(statement);
                // The condition may be null, for a loop with none, and so may a For loop's step
                // below; ResolveExpr accepts both.
                return ResolveExpr(loop.condition) && ResolveBlock(loop.body);
            }
            case StmtKind::kFor: {
                auto& loop = static_cast<ForStmt&>(statement);
                return ResolveLoopVariable(*loop.variable) && ResolveExpr(loop.start) &&
                       ResolveExpr(loop.end) && ResolveExpr(loop.step) && ResolveBlock(loop.body);
            }
            case StmtKind::kForEach: {
                auto& loop = static_cast<ForEachStmt&>(statement);
                return ResolveLoopVariable(*loop.variable) && ResolveExpr(loop.collection) &&
                       ResolveBlock(loop.body);
            }
            case StmtKind::kSelect: {
                auto& select = static_cast<SelectStmt&>(statement);
                if (!ResolveExpr(select.subject)) {
                    return false;
                }
                for (SelectStmt::Case& item : select.cases) {
                    for (ExprPtr& value : item.values) {
                        if (!ResolveExpr(value)) {
                            return false;
                        }
                    }
                    if (!ResolveBlock(item.body)) {
                        return false;
                    }
                }
                return ResolveBlock(select.elseBody);
            }
            default:
                // Statements that reach this have nothing left to resolve. Const is among them,
                // its values having been folded when it was declared.
                return true;
        }
    }

    // --- Joining the program ---

    void Commit(ParsedText& parsed, std::unique_ptr<SourceText> text) {
        // Taken before the move. The text is held by a unique_ptr, so its address stays the same
        // when ownership passes to the program, and procedures and the unit can point to it.
        const SourceText* source = text.get();
        program_.texts.push_back(std::move(text));
        // Appending in the order AddGlobal used gives each name the index already written into the
        // resolved code. Sorting or skipping entries here would make that code use the wrong
        // variables.
        for (const std::u16string& name : newGlobals_) {
            program_.globalIndex.Set(name, static_cast<std::uint32_t>(program_.globals.size()));
            program_.globalNames.push_back(name);
            program_.globals.emplace_back();
        }
        for (std::size_t i = 0; i < newConstants_.size(); ++i) {
            // The index is the size before the value is appended, so the two statements must stay
            // in this order. The loops for classes and procedures keep the same rule.
            program_.constantIndex.Set(newConstantNames_[i],
                                       static_cast<std::uint32_t>(program_.constants.size()));
            program_.constants.push_back(std::move(newConstants_[i]));
        }
        for (std::unique_ptr<ClassDecl>& declaration : parsed.classes) {
            for (std::unique_ptr<Procedure>& procedure : declaration->procedures) {
                procedure->text = source;
            }
            program_.classNames.Set(declaration->name,
                                    static_cast<std::uint32_t>(program_.classes.size()));
            // Moving the pointer leaves the declaration where it is, so references to it stay good
            // as long as the program keeps it.
            program_.classes.push_back(std::move(declaration));
        }
        for (std::unique_ptr<Procedure>& procedure : parsed.procedures) {
            procedure->text = source;
            program_.procedureNames.Set(procedure->name,
                                        static_cast<std::uint32_t>(program_.procedures.size()));
            // Appended in the text's order, which makes the numbers given out by DeclareProcedures
            // come true.
            program_.procedures.push_back(std::move(procedure));
        }
        auto unit = std::make_unique<Unit>();
        unit->body = std::move(parsed.body);
        unit->text = source;
        // The global code is only queued here; compiling a text does not run it.
        program_.pending.push_back(std::move(unit));
    }

    Program& program_;
    // Kept by reference, so the caller's list must outlive the compiler.
    const std::vector<std::u16string>& itemNames_;
    CompileError* error_;
    bool explicit_ = false;
    bool evaluating_ = false;  // an expression of its own: it makes no variables
    // Null means global code. Otherwise it points to a scope on the stack of CompileProcedure or
    // RunExpression.
    LocalScope* local_ = nullptr;
    const ClassDecl* class_ = nullptr;  // the class whose procedures compile, if any

    std::vector<std::u16string> newGlobals_;
    NameTable newGlobalIndex_;
    NameTable newProcedureIndex_;
    NameTable newClassIndex_;
    std::vector<Value> newConstants_;
    // Runs parallel to newConstants_: entry i names value i, as Commit needs both to add a
    // constant to the program.
    std::vector<std::u16string> newConstantNames_;
    NameTable newConstantIndex_;
};

}  // namespace

// Gives null on failure, with the reason in error, which must not be null here. With a procedure
// and owner given, the names are resolved as code inside that procedure and class would see them.
ExprPtr CompileExpression(std::u16string_view text, Program& program, const Procedure* procedure,
                          const ClassDecl* owner, CompileError* error) {
    ExprPtr expr = ParseExpressionText(text, &error->number, &error->pos);
    if (expr == nullptr) {
        return nullptr;
    }
    static const std::vector<std::u16string> kNoItems;  // items are found when they run
    Compiler compiler(program, kNoItems, error);        // reads the program, adds nothing to it
    return compiler.RunExpression(expr, procedure, owner) ? std::move(expr) : nullptr;
}

// Returns true once the text has joined the program; on false the program is unchanged. The
// error's number must be 0 on entry, because Fail keeps a number that is already there. Error may
// be null.
bool CompileText(std::u16string_view code, DWORD_PTR cookie, ULONG startingLine,
                 const std::vector<std::u16string>& itemNames, Program& program,
                 CompileError* error) {
    // A syntax error ends the work before a compiler is made.
    ParseResult parsed = Parse(code);
    if (parsed.error != 0) {
        if (error != nullptr) {
            error->number = parsed.error;
            error->pos = parsed.errorPos;
        }
        return false;
    }
    auto text = std::make_unique<SourceText>();
    text->lines = SplitLines(code);
    text->cookie = cookie;
    text->startingLine = startingLine;
    // Takes the error when the caller passed none.
    CompileError local;
    Compiler compiler(program, itemNames, error != nullptr ? error : &local);
    return compiler.Run(parsed.text, std::move(text));
}

}  // namespace platform::vbscript
