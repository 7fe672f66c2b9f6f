// The interpreter: runs the compiled global code and procedures of a program by walking
// their trees.
//
// Failures travel as results: every step returns whether it succeeded, and a failure
// leaves its error (number, source, description, and the statement where it arose) in the
// interpreter until a statement under On Error Resume Next takes it (into the Err object)
// or it leaves the script. Before every statement, and every turn of a loop, the
// interpreter asks its host whether the script is to stop, and counts a step against the
// step limit when one is set; either stop is an error On Error Resume Next cannot take.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scripting/vbscript/vbs_builtins.h"
#include "platform/scripting/vbscript/vbs_program.h"

namespace platform::vbscript {

class ClassInstance;
struct ClassRuntimeLink;
class ErrObject;

// An error leaving a statement: what it is and where it arose.
struct RuntimeError {
    HRESULT scode = S_OK;
    std::u16string source;
    std::u16string description;
    const SourceText* text = nullptr;  // null until placed at a statement
    SourcePos pos;
    bool uncatchable = false;  // a stop: On Error Resume Next does not take it
};

// What the interpreter asks of the engine that runs it.
class InterpreterHost {
public:
    // The object of a named item (an index into the compiler's item names), or null.
    virtual IDispatch* ItemObject(std::uint32_t index) = 0;
    // A named item by name, for names looked up when they run.
    virtual std::optional<std::uint32_t> FindItem(std::u16string_view name) = 0;
    // Whether the script is to stop, and with what error (scode, source, description).
    virtual bool IsInterrupted() = 0;
    virtual void FillInterrupt(RuntimeError& error) = 0;
    // The owner of the script's own dialogs (MsgBox, InputBox); null when none.
    virtual HWND DialogOwner() = 0;
    // A new reference to the dispatch of the scripts' globals (GetRef calls procedures
    // through it); null when none.
    virtual IDispatch* GlobalDispatch() = 0;
    // Compiles a text into the program and runs its global code at once (ExecuteGlobal):
    // S_OK, or the scode of its syntax or run-time error.
    virtual HRESULT RunGlobalText(std::u16string_view text) = 0;
    // What the instances of the script's classes call back through.
    virtual const std::shared_ptr<ClassRuntimeLink>& ClassLink() = 0;

protected:
    ~InterpreterHost() = default;
};

class Interpreter {
public:
    Interpreter(Program& program, InterpreterHost& host);
    ~Interpreter();
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    // Runs the global code waiting in the program, text by text. False with the error
    // when a script failed (the rest of that text does not run; later texts still wait).
    bool RunPending(RuntimeError* error);
    // Calls a procedure with arguments passed by value (the host calling a script's
    // function). False with the error when it failed.
    bool CallProcedure(std::uint32_t index, Value* args, std::size_t count, Value* result,
                       RuntimeError* error);

    // Calls a member of a class instance for the host (through the instance's dispatch):
    // the arguments by value, `putValue` for a property set. False with the error when it
    // failed.
    bool CallInstanceMember(ClassInstance& instance, std::uint32_t member, WORD flags, Value* args,
                            std::size_t count, Value* putValue, Value* result, RuntimeError* error);
    // Runs the instance's Class_Terminate; its errors go nowhere, and an error the script
    // was handling meanwhile stays.
    void TerminateInstance(ClassInstance& instance);
    // Whether script code runs now (a call from the host into it comes from inside it).
    bool Running() const { return depth_ > 0; }

    // Reads and sets a script-level variable for the host.
    bool ReadGlobal(std::uint32_t index, Value* value);
    bool WriteGlobal(std::uint32_t index, const VARIANT& value);

    // Stops each run of a script (global code, or a call from the host) after this many
    // steps (0: no limit), with the error E_ABORT. A step is
    // a statement, a turn of a loop, or a share of a large value made or read (4096
    // characters of a text, 256 elements of an array), so that no script runs long under
    // a limit, however much each step does. For fuzzing.
    void SetStepLimit(std::uint64_t steps) { stepLimit_ = steps; }

    // The Err object the scripts see.
    IDispatch* ErrDispatch();

    // A frame of a procedure or of global code.
    struct Frame;
    enum class Flow : std::uint8_t;
    class Arguments;

private:
    void Enter();
    bool Leave(bool ok, RuntimeError* error);

    // --- Errors ---
    bool Raise(HRESULT scode);
    bool RaiseNamed(HRESULT scode, std::u16string_view name);
    bool RaiseStop();
    bool RaiseStepLimit();
    bool Tick();
    // Whether the calls in progress have used up the script's share of the stack.
    bool StackExhausted() const;
    // Counts the steps a value's size stands for, under a step limit; false past it.
    bool Charge(const VARIANT& value);

    // --- Statements ---
    // Records the error of a failed statement in Err and clears it when the frame resumes
    // next (and the error may be caught); false when it must end the procedure.
    bool ResumeAfterError(const Stmt& statement);
    Flow ExecBlock(const Block& block);
    Flow Exec(const Stmt& statement);
    Flow ExecAssign(const AssignStmt& statement);
    Flow ExecDim(const DimStmt& statement);
    Flow ExecErase(const EraseStmt& statement);
    Flow ExecReDim(const ReDimStmt& statement);
    Flow ExecIf(const IfStmt& statement);
    Flow ExecDoLoop(const DoLoopStmt& statement);
    Flow ExecFor(const ForStmt& statement);
    Flow ExecForEach(const ForEachStmt& statement);
    Flow ExecSelect(const SelectStmt& statement);
    Flow RunLoopBody(const Block& body, bool* leave);

    // --- Expressions ---
    bool Eval(const Expr& expr, Value& out);
    bool EvalValue(const Expr& expr, Value& out);
    const VARIANT* EvalRef(const Expr& expr, Value& temp);
    const VARIANT* EvalPlain(const Expr& expr, Value& temp);
    bool EvalCondition(const Expr& expr, bool* flag);
    bool EvalName(const NameExpr& name, Value& out);
    bool EvalMember(const MemberExpr& member, Value& out);
    bool EvalCall(const CallExpr& call, Value& out);
    bool EvalBinary(const BinaryExpr& run, Value& out);
    bool EvalObject(const Expr& expr, Value& object);

    // --- Names and variables ---
    NameRef Resolve(const NameExpr& name);
    VARIANT* VariableAt(const NameRef& ref);
    Variable* SlotAt(const NameRef& ref);
    bool Store(VARIANT& variable, Value& value);
    bool AssignTo(const Expr& target, Value& value, bool isSet);
    bool AssignName(const NameExpr& name, Value& value);

    // --- Calls ---
    enum class Passing : std::uint8_t { kAsGiven, kPlain, kVariablesByReference };
    bool EvalArguments(const std::vector<ExprPtr>& exprs, Passing passing, Arguments& args);
    bool CallUser(const Procedure& procedure, const std::vector<ExprPtr>* exprs, Value* given,
                  std::size_t givenCount, Value* out, ClassInstance* instance);
    bool NewInstance(const ClassDecl& declaration, Value& out);
    HRESULT EvaluateText(std::u16string_view text, Value& out);
    bool CallMember(ClassInstance& instance, std::uint32_t member, WORD flags, Value* args,
                    std::size_t count, Value* putValue, Value* out);
    // An instance of this program's classes (current or not), or null for any other object.
    ClassInstance* OwnInstance(IUnknown* object);
    // The member of that name a script may reach where it runs: a public one, or any from
    // the instance's own procedures.
    std::optional<std::uint32_t> ReachableMember(ClassInstance& instance, std::u16string_view name);
    bool AccessField(Variable& field, Value* args, std::size_t count, Value* putValue, Value* out);
    bool CallBuiltin(std::uint32_t index, const std::vector<ExprPtr>& exprs, Value& out);
    bool CallValue(const VARIANT& callee, const std::vector<ExprPtr>& exprs, Value& out);
    bool InvokeMember(IDispatch* object, DISPID id, WORD flags, Arguments& args, Value* putValue,
                      Value* out, std::u16string_view name);
    bool InvokeByName(const VARIANT& object, std::u16string_view name, WORD flags, Arguments& args,
                      Value* putValue, Value* out);

    // --- Arrays ---
    bool IndexArray(SAFEARRAY* array, Value* args, std::size_t count, VARIANT** element);

    Program& program_;
    InterpreterHost& host_;
    ErrObject* err_ = nullptr;
    BuiltinState builtins_;
    std::uint32_t newBuiltin_ = 0;  // the built-in New, which makes the script's classes too
    Frame* frame_ = nullptr;
    int depth_ = 0;  // calls from the host in progress
    const char* stackBase_ = nullptr;
    std::uint64_t steps_ = 0;
    std::uint64_t stepLimit_ = 0;
    RuntimeError error_;
};

}  // namespace platform::vbscript
