// The interpreter's walk over statements and expressions: variables and frames, calls of
// procedures, built-ins and host objects, loops, error handling and stops.
#include "platform/scripting/vbscript/vbs_interpreter.h"

#include <cstdlib>

#include "platform/scripting/vbscript/vbs_arrays.h"
#include "platform/scripting/vbscript/vbs_class_instance.h"
#include "platform/scripting/vbscript/vbs_compiler.h"
#include "platform/scripting/vbscript/vbs_conversions.h"
#include "platform/scripting/vbscript/vbs_dispatch_calls.h"
#include "platform/scripting/vbscript/vbs_err_object.h"
#include "platform/scripting/vbscript/vbs_errors.h"
#include "platform/scripting/vbscript/vbs_limits.h"
#include "platform/scripting/vbscript/vbs_operators.h"

namespace platform::vbscript {

// Runs a compiled program by walking its trees of statements and expressions. Entry points such as
// RunPending and CallProcedure bracket their work with Enter and Leave; ExecBlock runs statements
// through Exec, and the Eval methods produce the values they need. A failure travels up as false,
// null or Flow::kError with its details in error_, until ResumeAfterError either records it in Err
// or lets it go on; exits from loops and procedures travel up as Flow values too. frame_ gives
// names their storage and is switched around the body of a procedure or unit. Tick and Charge
// count the work against the step limit.
enum class Interpreter::Flow : std::uint8_t { kNormal, kError, kExitDo, kExitFor, kExitProcedure };

// What one running body needs to find its variables. It lives on the native stack of CallUser or
// RunPending, and frame_ points to it only while the body runs. For global code the locals, the
// result and the instance stay null.
struct Interpreter::Frame {
    const Procedure* procedure = nullptr;  // null for global code
    const SourceText* text = nullptr;
    Variable* locals = nullptr;
    VARIANT* result = nullptr;          // a function's return value
    ClassInstance* instance = nullptr;  // the instance a class's procedure runs on
    // Held per frame, so a called procedure starts without it even when its caller has set it. An
    // error then ends the called procedure and is judged again at the caller's statement, by the
    // caller's flag.
    bool resumeNext = false;
};

// The arguments of one call, kept inline for the common few.
class Interpreter::Arguments {
public:
    // The count picks the storage: four arguments lie in inline_, five in heap_. A pointer from
    // here is good until the next Resize.
    Value* Data() { return count_ <= kInline ? inline_ : heap_.data(); }
    std::size_t Size() const { return count_; }
    // Values are not carried between the inline and the heap storage, so the size has to be set
    // before the arguments are filled in, as EvalArguments does.
    void Resize(std::size_t count) {
        count_ = count;
        if (count > kInline) {
            heap_.resize(count);
        }
    }
    Value& operator[](std::size_t index) { return Data()[index]; }

private:
    static constexpr std::size_t kInline = 4;
    Value inline_[kInline];
    std::vector<Value> heap_;
    std::size_t count_ = 0;
};

namespace {

// An argument list that is present but empty. Passing its address to CallUser marks a call made by
// script code, as opposed to a null list, which means the values were handed in ready.
const std::vector<ExprPtr> kNoArguments;

// Both bits are given because the script's syntax does not tell a method call from a property
// read; the object called decides which one it is.
constexpr WORD kCallFlags = DISPATCH_METHOD | DISPATCH_PROPERTYGET;

// The scopes whose storage VariableAt finds without a further lookup. A late name is not among
// them even if it turns out to be a global, because it has to go through Resolve first.
bool IsVariableScope(NameScope scope) {
    return scope == NameScope::kLocal || scope == NameScope::kGlobal ||
           scope == NameScope::kReturnValue || scope == NameScope::kField;
}

// Gives back the arrays locked for elements passed by reference when a call ends.
class ArrayLocks {
public:
    ArrayLocks() = default;
    // Unlocking in the destructor covers the early returns of CallUser as well, where a later
    // argument or the body has failed.
    ~ArrayLocks() {
        for (SAFEARRAY* array : arrays_) {
            SafeArrayUnaccessData(array);
        }
    }
    ArrayLocks(const ArrayLocks&) = delete;
    ArrayLocks& operator=(const ArrayLocks&) = delete;
    // SafeArrayAccessData raises the array's lock count, which makes clearing or resizing it fail.
    // Two elements of one array passed to the same call lock it twice, and the two entries in
    // arrays_ undo that one by one.
    void Lock(SAFEARRAY* array) {
        void* data = nullptr;
        SafeArrayAccessData(array, &data);
        arrays_.push_back(array);
    }

private:
    std::vector<SAFEARRAY*> arrays_;
};

// A reference to a dispatch interface, given back when it goes.
class DispatchReference {
public:
    DispatchReference() = default;
    ~DispatchReference() {
        if (object_ != nullptr) {
            object_->Release();
        }
    }
    DispatchReference(const DispatchReference&) = delete;
    DispatchReference& operator=(const DispatchReference&) = delete;
    // Takes the object's IDispatch; false for a value that is no such object.
    bool From(const VARIANT& value) {
        // A value held by reference is refused here, so callers that may have one pass it through
        // Deref first. VT_DISPATCH and VT_UNKNOWN keep their pointer in the same place of the
        // union, so punkVal reads either.
        if (value.vt != VT_DISPATCH && value.vt != VT_UNKNOWN) {
            return false;
        }
        void* found = nullptr;
        // Nothing is an object value with a null pointer and gives false as well. On success
        // QueryInterface has added the reference that the destructor gives back. Use an instance
        // for one object, because the held pointer is simply overwritten.
        if (value.punkVal == nullptr ||
            FAILED(value.punkVal->QueryInterface(IID_IDispatch, &found))) {
            return false;
        }
        object_ = static_cast<IDispatch*>(found);
        return true;
    }
    IDispatch* Get() const { return object_; }

private:
    IDispatch* object_ = nullptr;
};

}  // namespace

Interpreter::Interpreter(Program& program, InterpreterHost& host)
    : program_(program), host_(host), err_(ErrObject::Create()) {
    // Borrowed: the reference from Create belongs to err_ and is given back in the destructor. The
    // callbacks below capture `this`, so builtins_ must not be used after the interpreter is gone.
    builtins_.errObject = err_;
    builtins_.dialogOwner = [this] { return host_.DialogOwner(); };
    builtins_.globalDispatch = [this] { return host_.GlobalDispatch(); };
    builtins_.runGlobalText = [this](std::u16string_view text) {
        return host_.RunGlobalText(text);
    };
    builtins_.evaluate = [this](std::u16string_view text, Value& out) {
        return EvaluateText(text, out);
    };
    // Kept so that EvalCall can recognize a call of this built-in by comparing indexes instead of
    // names.
    newBuiltin_ = FindBuiltin(kNewBuiltin).value_or(0);
}

Interpreter::~Interpreter() {
    err_->Release();
}

// No reference is added for the caller.
IDispatch* Interpreter::ErrDispatch() {
    return err_;
}

// --- Entry points ---------------------------------------------------------------------------

void Interpreter::Enter() {
    // Script code can be entered again while it runs, for example when a host object calls back.
    // The inner entry keeps the outermost stack base and step count, so that recursion through the
    // host draws on the same limits.
    if (depth_++ == 0) {
        stackBase_ = static_cast<const char*>(__builtin_frame_address(0));
        steps_ = 0;  // the limit holds for each run the host starts
    }
    // This drops an error that is still on its way up, so code that may enter in the middle of one
    // has to save error_ first, as TerminateInstance does.
    error_ = RuntimeError{};
}

// Passes `ok` through so that an entry point can end with it. The error moves to the caller only
// on failure and only if the caller gave a place for it; error_ is emptied either way.
bool Interpreter::Leave(bool ok, RuntimeError* error) {
    --depth_;
    if (!ok && error != nullptr) {
        *error = std::move(error_);
    }
    error_ = RuntimeError{};
    return ok;
}

// Runs the waiting units in order and stops at the first that fails; those behind it stay in the
// queue for a later call. An exit flow that reaches the top of a unit ends that unit without an
// error.
bool Interpreter::RunPending(RuntimeError* error) {
    Enter();
    bool ok = true;
    while (ok && !program_.pending.empty()) {
        // The unit leaves the queue before it runs, so that neither a failure nor a nested
        // RunPending runs it a second time. The local pointer keeps its statements alive until its
        // body has ended.
        std::unique_ptr<Unit> unit = std::move(program_.pending.front());
        program_.pending.erase(program_.pending.begin());
        Frame frame;
        frame.text = unit->text;
        // Not necessarily null: a built-in or a host object may start this while a procedure is
        // running, and that procedure needs its frame back afterwards.
        Frame* previous = frame_;
        frame_ = &frame;
        ok = ExecBlock(unit->body) != Flow::kError;
        frame_ = previous;
    }
    return Leave(ok, error);
}

// The null expression list tells CallUser that the arguments are finished values, which it copies.
// An index past the end fails as an undefined procedure instead of reaching the table.
bool Interpreter::CallProcedure(std::uint32_t index, Value* args, std::size_t count, Value* result,
                                RuntimeError* error) {
    Enter();
    const bool ok =
        index < program_.procedures.size()
            ? CallUser(*program_.procedures[index], nullptr, args, count, result, nullptr)
            : Raise(ScodeOfNumber(kSubNotDefined));
    return Leave(ok, error);
}

// `member` indexes the class's member list without a range check in CallMember, so the caller must
// pass an index of that class.
bool Interpreter::CallInstanceMember(ClassInstance& instance, std::uint32_t member, WORD flags,
                                     Value* args, std::size_t count, Value* putValue, Value* result,
                                     RuntimeError* error) {
    Enter();
    return Leave(CallMember(instance, member, flags, args, count, putValue, result), error);
}

// Store can drop an object's last reference in the middle of a statement, so this may run while
// another error is being carried up. Enter and Leave both empty error_; the saved copy puts it
// back. An error inside the terminate procedure itself is dropped, since Leave is given no place
// for it.
void Interpreter::TerminateInstance(ClassInstance& instance) {
    if (!instance.IsCurrent() || instance.Class().terminate < 0) {
        return;
    }
    RuntimeError handled = std::move(error_);
    Enter();
    const Procedure& terminate =
        *instance.Class().procedures[static_cast<std::size_t>(instance.Class().terminate)];
    Leave(CallUser(terminate, nullptr, nullptr, 0, nullptr, &instance), nullptr);
    error_ = std::move(handled);
}

bool Interpreter::ReadGlobal(std::uint32_t index, Value* value) {
    return index < program_.globals.size() &&
           SUCCEEDED(value->CopyFrom(program_.globals[index].Get()));
}

// A fixed array cannot be replaced as a whole from outside either. The copy is made before the
// variable is touched, so if it fails the old value stays, and the caller's value remains the
// caller's.
bool Interpreter::WriteGlobal(std::uint32_t index, const VARIANT& value) {
    if (index >= program_.globals.size() || program_.globals[index].fixedArray) {
        return false;
    }
    Value copy;
    return SUCCEEDED(copy.CopyFrom(value)) && Store(program_.globals[index].Get(), copy);
}

// --- Errors ---------------------------------------------------------------------------------

bool Interpreter::Raise(HRESULT scode) {
    // Starting from an empty error keeps nothing of an earlier one. In particular `text` stays
    // null, which tells ResumeAfterError that the place has not been recorded yet. The result is
    // false so that callers can write `return Raise(...)`. The scode 0x800A000B gives the
    // description "Division by zero".
    error_ = RuntimeError{};
    error_.scode = scode;
    error_.source = kRuntimeErrorSource;
    error_.description = ErrorText(NumberOfScode(scode));
    return false;
}

// Adds the name to the standard text: kTypeMismatch with the name total reads "Type mismatch:
// 'total'".
bool Interpreter::RaiseNamed(HRESULT scode, std::u16string_view name) {
    Raise(scode);
    error_.description += u": '";
    error_.description += name;
    error_.description += u"'";
    return false;
}

bool Interpreter::RaiseStop() {
    error_ = RuntimeError{};
    host_.FillInterrupt(error_);
    // Set after the host has filled in the error, so the stop cannot be caught whatever the host
    // put there.
    error_.uncatchable = true;
    return false;
}

// Uncatchable, because under On Error Resume Next the script would otherwise carry on with its
// next statement and the limit would end nothing.
bool Interpreter::RaiseStepLimit() {
    Raise(E_ABORT);
    error_.description = u"The script ran past its step limit";
    error_.uncatchable = true;
    return false;
}

// Called for each statement and again for each turn of a loop, so that a loop with an empty body
// can still be stopped. A limit of 0 turns counting off; with a limit of 1000, the 1001st step
// fails.
bool Interpreter::Tick() {
    if (host_.IsInterrupted()) {
        return RaiseStop();
    }
    if (stepLimit_ != 0 && ++steps_ > stepLimit_) {
        return RaiseStepLimit();
    }
    return true;
}

// Makes large values cost steps in proportion to their size, since a few statements can double a
// string many times over. One step is counted per 4096 characters and one per 256 array elements:
// a string of 1,000,000 characters costs 244 steps, and an array of 100 by 100 costs 39. The
// division rounds down, so small values are free.
bool Interpreter::Charge(const VARIANT& given) {
    if (stepLimit_ == 0) {
        return true;
    }
    const VARIANT& value = Deref(given);
    if (value.vt == VT_BSTR) {
        steps_ += SysStringLen(value.bstrVal) / 4096;
    } else if (IsArray(value) && value.parray != nullptr) {
        // The product is taken in 64 bits: two dimensions of 65536 elements would wrap to 0 in 32.
        std::uint64_t count = 1;
        for (UINT i = 0; i < value.parray->cDims; ++i) {
            count *= value.parray->rgsabound[i].cElements;
        }
        steps_ += count / 256;
    }
    return steps_ <= stepLimit_ || RaiseStepLimit();
}

// --- Names and variables --------------------------------------------------------------------

NameRef Interpreter::Resolve(const NameExpr& name) {
    // Names settled by the compiler keep their reference. Only late ones are searched for now, and
    // the order below decides which meaning wins: a script's global variable hides a procedure, a
    // host item or a built-in of the same name. The outcome is not stored in the tree, so a name
    // unknown now can be found on a later run.
    if (name.ref.scope != NameScope::kLate) {
        return name.ref;
    }
    if (auto index = program_.globalIndex.Find(name.name)) {
        return {NameScope::kGlobal, *index};
    }
    if (auto index = program_.procedureNames.Find(name.name)) {
        return {NameScope::kProcedure, *index};
    }
    if (auto index = host_.FindItem(name.name)) {
        return {NameScope::kItem, *index};
    }
    if (auto index = FindBuiltin(name.name)) {
        return {NameScope::kBuiltin, *index};
    }
    return name.ref;  // still late: nothing has the name
}

// Gives null for a scope without a Variable. A function's return value is one of these: it is a
// bare VARIANT in the frame and has no fixedArray flag. Locals and fields are reached through
// frame_, so a frame of the right kind must be current.
Variable* Interpreter::SlotAt(const NameRef& ref) {
    switch (ref.scope) {
        case NameScope::kLocal:
            return &frame_->locals[ref.index];
        case NameScope::kGlobal:
            return &program_.globals[ref.index];
        case NameScope::kField:
            return &frame_->instance->Field(ref.index);
        default:
            return nullptr;
    }
}

// Null means that the name is not a variable, and callers use that to tell assignable names from
// the rest. In a Sub the return value has no storage, so the result is null there too.
VARIANT* Interpreter::VariableAt(const NameRef& ref) {
    if (ref.scope == NameScope::kReturnValue) {
        return frame_->result;
    }
    Variable* slot = SlotAt(ref);
    return slot != nullptr ? &slot->Get() : nullptr;
}

// Moves the value out of `value` on success. On failure the variable keeps its old content and
// `value` still owns its own.
bool Interpreter::Store(VARIANT& variable, Value& value) {
    if (variable.vt == VT_DISPATCH || variable.vt == VT_UNKNOWN) {
        // The object goes only once the variable holds its new value: its last release may
        // run a Class_Terminate, which may read or set the variable.
        Value previous;
        // A plain copy of the bits with no reference added: the variable's one reference moves
        // into `previous`, which gives it up at the return, after the new value is in place.
        previous.Get() = variable;
        variable = value.Release();
        return true;
    }
    // Clearing fails for a locked array, which is the case while one of its elements is passed by
    // reference to a running procedure.
    if (FAILED(VariantClear(&variable))) {
        return Raise(ScodeOfNumber(kArrayFixedOrLocked));
    }
    variable = value.Release();
    return true;
}

bool Interpreter::AssignName(const NameExpr& name, Value& value) {
    const NameRef ref = Resolve(name);
    // Tested before the storage is looked up, because VariableAt would hand out a fixed array like
    // any other variable and the assignment would replace it.
    if (Variable* slot = SlotAt(ref); slot != nullptr && slot->fixedArray) {
        return Raise(ScodeOfNumber(kArrayFixedOrLocked));
    }
    if (VARIANT* variable = VariableAt(ref)) {
        return Store(*variable, value);
    }
    // The name is a property of the class whose procedure is running, so the assignment becomes a
    // property call on the same instance.
    if (ref.scope == NameScope::kMember) {
        return CallMember(*frame_->instance, ref.index, DISPATCH_PROPERTYPUT, nullptr, 0, &value,
                          nullptr);
    }
    // Still late means that nothing has the name. What falls past this has a meaning that cannot
    // be assigned to, such as a procedure or a built-in.
    if (ref.scope == NameScope::kLate) {
        return RaiseNamed(ScodeOfNumber(kVariableUndefined), name.name);
    }
    return RaiseNamed(ScodeOfNumber(kIllegalAssignment), name.name);
}

// `Set x = obj` stores the reference and fails for a value that is not an object; `x = obj` stores
// the plain value that PlainValue makes of the object. After that the form of the target decides:
// a name, a member, or something with arguments in parentheses.
bool Interpreter::AssignTo(const Expr& target, Value& value, bool isSet) {
    if (isSet) {
        if (!IsObject(value.Get())) {
            return Raise(ScodeOfNumber(kObjectRequired));
        }
    } else if (IsObject(value.Get())) {
        Value plain;
        const HRESULT made = PlainValue(value.Get(), plain);
        if (FAILED(made)) {
            return Raise(made);
        }
        value = std::move(plain);
    }
    const WORD putFlags = isSet ? DISPATCH_PROPERTYPUTREF : DISPATCH_PROPERTYPUT;
    if (target.kind == ExprKind::kName) {
        return AssignName(static_cast<const NameExpr&>(target), value);
    }
    if (target.kind == ExprKind::kMember) {
        const auto& member = static_cast<const MemberExpr&>(target);
        Value object;
        Arguments none;
        return EvalObject(*member.object, object) &&
               InvokeByName(object.Get(), member.name, putFlags, none, &value, nullptr);
    }
    // The cast relies on the compiler accepting just names, members and calls as targets.
    const auto& call = static_cast<const CallExpr&>(target);
    Arguments args;
    // For `obj.prop(i) = v` the object is evaluated first, then the arguments, then the put is
    // made. The value was already computed before this method was called.
    if (call.callee->kind == ExprKind::kMember) {
        const auto& member = static_cast<const MemberExpr&>(*call.callee);
        Value object;
        return EvalObject(*member.object, object) &&
               EvalArguments(call.args, Passing::kAsGiven, args) &&
               InvokeByName(object.Get(), member.name, putFlags, args, &value, nullptr);
    }
    // Keeps a host item or a computed container alive while `container` points into it. For a
    // variable, `container` points to the variable itself, so that storing an element changes the
    // script's own array and not a copy.
    Value holder;
    const VARIANT* container = nullptr;
    if (call.callee->kind == ExprKind::kName) {
        const auto& name = static_cast<const NameExpr&>(*call.callee);
        const NameRef ref = Resolve(name);
        container = VariableAt(ref);
        if (ref.scope == NameScope::kMember) {
            const WORD flags = isSet ? DISPATCH_PROPERTYPUTREF : DISPATCH_PROPERTYPUT;
            return EvalArguments(call.args, Passing::kAsGiven, args) &&
                   CallMember(*frame_->instance, ref.index, flags, args.Data(), args.Size(), &value,
                              nullptr);
        }
        // Among the names without storage, just a host item can take this form, through its
        // default property.
        if (container == nullptr) {
            if (ref.scope != NameScope::kItem) {
                return RaiseNamed(ScodeOfNumber(kIllegalAssignment), name.name);
            }
            holder = Value::Object(host_.ItemObject(ref.index));
            container = &holder.Get();
        }
    } else {
        if (!Eval(*call.callee, holder)) {
            return false;
        }
        container = &holder.Get();
    }
    if (IsArray(*container)) {
        if (!EvalArguments(call.args, Passing::kPlain, args)) {
            return false;
        }
        VARIANT* element = nullptr;
        return IndexArray(container->parray, args.Data(), args.Size(), &element) &&
               Store(*element, value);
    }
    DispatchReference object;
    if (!object.From(*container)) {
        // Nothing, or an object without IDispatch, gives "Object variable not set"; `x(1) = 2`
        // with x holding 5 gives "Type mismatch".
        return Raise(ScodeOfNumber(IsObject(*container) ? kObjectVariableNotSet : kTypeMismatch));
    }
    return EvalArguments(call.args, Passing::kAsGiven, args) &&
           InvokeMember(object.Get(), DISPID_VALUE, putFlags, args, &value, nullptr, u"");
}

// --- Statements -----------------------------------------------------------------------------

Interpreter::Flow Interpreter::ExecBlock(const Block& block) {
    // A nested body runs through its own ExecBlock, so an error inside a loop resumes at the next
    // statement of that body, not after the loop. Exit flows are not errors and leave the block at
    // once, for the enclosing loop or procedure to act on.
    for (const StmtPtr& statement : block) {
        const Flow flow = Exec(*statement);
        if (flow == Flow::kNormal) {
            continue;
        }
        if (flow != Flow::kError) {
            return flow;
        }
        if (!ResumeAfterError(*statement)) {
            return Flow::kError;
        }
    }
    return Flow::kNormal;
}

bool Interpreter::ResumeAfterError(const Stmt& statement) {
    // Only the innermost block finds `text` empty. Callers further up leave the place alone, so
    // the error keeps pointing to where it arose and not to the call that led there.
    if (error_.text == nullptr) {
        error_.text = frame_->text;
        error_.pos = statement.pos;
    }
    if (!frame_->resumeNext || error_.uncatchable) {
        return false;
    }
    // Err shows the language's number, so 0x800A000B appears as 11. error_ is emptied because the
    // error now counts as handled.
    err_->Set(NumberOfScode(error_.scode), error_.source, error_.description);
    error_ = RuntimeError{};
    return true;
}

Interpreter::Flow Interpreter::Exec(const Stmt& statement) {
    if (!Tick()) {
        return Flow::kError;
    }
    switch (statement.kind) {
        case StmtKind::kAssign:
            return ExecAssign(static_cast<const AssignStmt&>(statement));
        // The result of a call used as a statement is dropped here, so calling a function this way
        // needs no case of its own.
        case StmtKind::kCall: {
            Value ignored;
            return EvalCall(*static_cast<const CallStmt&>(statement).call, ignored) ? Flow::kNormal
                                                                                    : Flow::kError;
        }
        case StmtKind::kDim:
            return ExecDim(static_cast<const DimStmt&>(statement));
        case StmtKind::kReDim:
            return ExecReDim(static_cast<const ReDimStmt&>(statement));
        case StmtKind::kErase:
            return ExecErase(static_cast<const EraseStmt&>(statement));
        // The object is evaluated once, by the binding assignment. If that fails the body is not
        // run, and a resume goes on after the whole With.
        case StmtKind::kWith: {
            const auto& with = static_cast<const WithStmt&>(statement);
            const Flow bound = ExecAssign(*with.bind);
            return bound == Flow::kNormal ? ExecBlock(with.body) : bound;
        }
        case StmtKind::kIf:
            return ExecIf(static_cast<const IfStmt&>(statement));
        case StmtKind::kDoLoop:
            return ExecDoLoop(static_cast<const DoLoopStmt&>(statement));
        case StmtKind::kFor:
            return ExecFor(static_cast<const ForStmt&>(statement));
        case StmtKind::kForEach:
            return ExecForEach(static_cast<const ForEachStmt&>(statement));
        case StmtKind::kSelect:
            return ExecSelect(static_cast<const SelectStmt&>(statement));
        // An exit is just a flow value here; the loop or procedure it belongs to turns it back
        // into a normal end on the way up.
        case StmtKind::kExit:
            switch (static_cast<const ExitStmt&>(statement).target) {
                case ExitStmt::Target::kDo:
                    return Flow::kExitDo;
                case ExitStmt::Target::kFor:
                    return Flow::kExitFor;
                default:
                    return Flow::kExitProcedure;
            }
        case StmtKind::kOnError:
            // Changes the running frame alone. Both forms of the statement clear Err, so a script
            // has to read Err before it switches handling off.
            frame_->resumeNext = static_cast<const OnErrorStmt&>(statement).resumeNext;
            err_->Clear();
            return Flow::kNormal;
        case StmtKind::kConst:
        case StmtKind::kOptionExplicit:
            return Flow::kNormal;
    }
    return Flow::kNormal;
}

Interpreter::Flow Interpreter::ExecAssign(const AssignStmt& statement) {
    // The right side is evaluated before the target's object and indices: in `a(i) = f()` the call
    // of f comes first, and a change it makes to i decides which element is set.
    Value value;
    if (!Eval(*statement.value, value)) {
        return Flow::kError;
    }
    return AssignTo(*statement.target, value, statement.isSet) ? Flow::kNormal : Flow::kError;
}

Interpreter::Flow Interpreter::ExecDim(const DimStmt& statement) {
    for (const DimItem& item : statement.items) {
        Variable* slot = SlotAt(Resolve(*item.name));
        // A Dim of a plain variable does nothing at run time, so one inside a loop does not reset
        // its variable.
        if (!item.isArray || slot == nullptr || slot->fixedArray) {
            continue;  // a fixed array is made once, when its Dim first runs
        }
        Value array;
        const HRESULT made = MakeDeclaredArray(item, array);
        if (FAILED(made)) {
            Raise(made);
            return Flow::kError;
        }
        if (!Charge(array.Get()) || !Store(slot->Get(), array)) {
            return Flow::kError;
        }
        // `Dim a(5)` makes a fixed array, which ReDim refuses. `Dim a()` has no bounds and leaves
        // the flag false, so ReDim may size it.
        slot->fixedArray = !item.bounds.empty();
    }
    return Flow::kNormal;
}

Interpreter::Flow Interpreter::ExecReDim(const ReDimStmt& statement) {
    // Items are handled one after another, so an error in the second leaves the first already
    // resized.
    for (const DimItem& item : statement.items) {
        const NameRef ref = Resolve(*item.name);
        if (Variable* slot = SlotAt(ref); slot != nullptr && slot->fixedArray) {
            Raise(ScodeOfNumber(kArrayFixedOrLocked));
            return Flow::kError;
        }
        // The upper bounds in the order written: `ReDim a(2, 3)` collects 2 and 3.
        std::vector<LONG> uppers;
        for (const ExprPtr& bound : item.bounds) {
            Value temp;
            const VARIANT* value = EvalPlain(*bound, temp);
            LONG upper = 0;
            if (value == nullptr) {
                return Flow::kError;
            }
            const HRESULT converted = ToLong(*value, &upper);
            if (FAILED(converted)) {
                Raise(converted);
                return Flow::kError;
            }
            uppers.push_back(upper);
        }
        // Looked up after the bounds have been evaluated, since a bound may call script code and
        // no pointer into the variables should be held across that.
        VARIANT* variable = VariableAt(ref);
        if (variable == nullptr) {
            RaiseNamed(ScodeOfNumber(kVariableUndefined), item.name->name);
            return Flow::kError;
        }
        const HRESULT resized = ResizeArray(*variable, uppers, statement.preserve);
        if (FAILED(resized)) {
            Raise(resized);
            return Flow::kError;
        }
        // The size is charged after the array is made, so a script that runs into the step limit
        // here already has the new array.
        if (!Charge(*variable)) {
            return Flow::kError;
        }
    }
    return Flow::kNormal;
}

Interpreter::Flow Interpreter::ExecErase(const EraseStmt& statement) {
    for (const std::unique_ptr<NameExpr>& name : statement.names) {
        const NameRef ref = Resolve(*name);
        VARIANT* variable = VariableAt(ref);
        if (variable == nullptr) {
            RaiseNamed(ScodeOfNumber(kVariableUndefined), name->name);
            return Flow::kError;
        }
        if (!IsArray(*variable) || variable->parray == nullptr) {
            Raise(ScodeOfNumber(kTypeMismatch));
            return Flow::kError;
        }
        const Variable* slot = SlotAt(ref);
        // A fixed array keeps its shape and only its elements are cleared. They lie in one block
        // of VARIANTs, so the product of the dimensions covers them: an array of 3 by 4 has 12.
        if (slot != nullptr && slot->fixedArray) {
            SAFEARRAY* array = variable->parray;
            ULONG count = 1;
            for (UINT dimension = 0; dimension < SafeArrayGetDim(array); ++dimension) {
                count *= array->rgsabound[dimension].cElements;
            }
            auto* elements = static_cast<VARIANT*>(array->pvData);
            for (ULONG i = 0; i < count; ++i) {
                VariantClear(&elements[i]);
            }
            continue;
        }
        Value empty;
        // A dynamic array is replaced by one whose upper bound is -1, which has no elements but is
        // still an array, so a later ReDim or For Each finds one.
        const HRESULT made = MakeArray({-1}, empty);
        if (FAILED(made)) {
            Raise(made);
            return Flow::kError;
        }
        if (!Store(*variable, empty)) {
            return Flow::kError;
        }
    }
    return Flow::kNormal;
}

Interpreter::Flow Interpreter::ExecIf(const IfStmt& statement) {
    // The branches are tried in order, and conditions behind the first true one are not evaluated.
    // Without an Else the last line runs an empty block, which ends normally.
    for (const IfStmt::Branch& branch : statement.branches) {
        bool taken = false;
        if (!EvalCondition(*branch.condition, &taken)) {
            // Under On Error Resume Next the language goes on into the branch whose
            // condition failed.
            return ResumeAfterError(statement) ? ExecBlock(branch.body) : Flow::kError;
        }
        if (taken) {
            return ExecBlock(branch.body);
        }
    }
    return ExecBlock(statement.elseBody);
}

Interpreter::Flow Interpreter::ExecDoLoop(const DoLoopStmt& statement) {
    using Test = DoLoopStmt::Test;
    // The four tests come down to when the condition is read and which outcome keeps the loop
    // going. Reading `flag != whileTest` as the end covers both kinds: a While loop ends on false,
    // and an Until loop has whileTest false and so ends on true. A loop without a test skips both
    // checks.
    const bool before =
        statement.test == Test::kWhileBefore || statement.test == Test::kUntilBefore;
    const bool after = statement.test == Test::kWhileAfter || statement.test == Test::kUntilAfter;
    const bool whileTest =
        statement.test == Test::kWhileBefore || statement.test == Test::kWhileAfter;
    for (;;) {
        if (!Tick()) {
            return Flow::kError;
        }
        bool flag = false;
        if (before) {
            // A failing condition leaves the loop as an error of the whole statement, so a resume
            // goes on after the loop.
            if (!EvalCondition(*statement.condition, &flag)) {
                return Flow::kError;
            }
            if (flag != whileTest) {
                break;
            }
        }
        const Flow flow = ExecBlock(statement.body);
        // While...Wend is not a loop that Exit Do can leave, so there the flow passes on to the Do
        // loop around it.
        if (flow == Flow::kExitDo && !statement.isWend) {
            break;
        }
        if (flow != Flow::kNormal) {
            return flow;
        }
        if (after) {
            if (!EvalCondition(*statement.condition, &flag)) {
                return Flow::kError;
            }
            if (flag != whileTest) {
                break;
            }
        }
    }
    return Flow::kNormal;
}

// Runs a loop's body once: `*leave` is set when the loop is to end normally (Exit For).
Interpreter::Flow Interpreter::RunLoopBody(const Block& body, bool* leave) {
    const Flow flow = ExecBlock(body);
    *leave = flow == Flow::kExitFor;
    return flow == Flow::kExitFor ? Flow::kNormal : flow;
}

Interpreter::Flow Interpreter::ExecFor(const ForStmt& statement) {
    // Start, end and step are read once; the counter is read again on every turn, so that
    // the body may change it.
    Value start;
    Value end;
    Value step = Value::Short(1);
    // Evaluated in this order. A missing Step has a null expression and keeps the 1 set above.
    const std::pair<const ExprPtr*, Value*> bounds[] = {
        {&statement.start, &start}, {&statement.end, &end}, {&statement.step, &step}};
    for (const auto& [expr, value] : bounds) {
        if (*expr == nullptr) {
            continue;
        }
        Value temp;
        const VARIANT* given = EvalPlain(**expr, temp);
        if (given == nullptr) {
            return Flow::kError;
        }
        if (!IsNumeric(*given) && given->vt != VT_DATE) {
            Raise(ScodeOfNumber(kTypeMismatch));
            return Flow::kError;
        }
        // A numeric string is turned into a double, so that the loop compares and adds numbers; as
        // text, "10" would sort before "9".
        const HRESULT copied =
            given->vt == VT_BSTR ? ConvertTo(*given, VT_R8, *value) : value->CopyFrom(*given);
        if (FAILED(copied)) {
            Raise(LanguageError(copied));
            return Flow::kError;
        }
    }
    double stepValue = 0.0;
    ToDouble(step.Get(), &stepValue);
    const NameRef ref = Resolve(*statement.variable);
    // The pointer is used until the loop ends, so the counter's storage must stay in place while
    // the body runs.
    VARIANT* counter = VariableAt(ref);
    if (counter == nullptr) {
        RaiseNamed(ScodeOfNumber(kVariableUndefined), statement.variable->name);
        return Flow::kError;
    }
    // Stored before the first test: a loop that makes no turn still leaves the start value in the
    // counter.
    if (!Store(*counter, start)) {
        return Flow::kError;
    }
    for (;;) {
        if (!Tick()) {
            return Flow::kError;
        }
        int order = 0;
        bool isNull = false;
        const HRESULT compared = CompareValues(*counter, end.Get(), false, false, &order, &isNull);
        if (FAILED(compared) || isNull) {
            Raise(FAILED(compared) ? compared : ScodeOfNumber(kTypeMismatch));
            return Flow::kError;
        }
        // The step's sign decides which side of the end is too far; a step of 0 counts as upward.
        // In `For i = 1 To 3` the body runs for 1, 2 and 3, then 4 is stored, compares as greater
        // and ends the loop, so i is 4 afterwards.
        if (stepValue < 0 ? order < 0 : order > 0) {
            break;
        }
        bool leave = false;
        const Flow flow = RunLoopBody(statement.body, &leave);
        if (flow != Flow::kNormal) {
            return flow;
        }
        if (leave) {
            break;
        }
        Value next;
        // Uses the language's own addition, so the counter takes the type and the errors that `i +
        // step` would have in the script.
        const HRESULT added = ApplyBinary(BinaryOp::kAdd, *counter, step.Get(), false, false, next);
        if (FAILED(added)) {
            Raise(added);
            return Flow::kError;
        }
        if (!Store(*counter, next)) {
            return Flow::kError;
        }
    }
    return Flow::kNormal;
}

Interpreter::Flow Interpreter::ExecForEach(const ForEachStmt& statement) {
    Value collection;
    if (!Eval(*statement.collection, collection)) {
        return Flow::kError;
    }
    const NameRef ref = Resolve(*statement.variable);
    VARIANT* variable = VariableAt(ref);
    if (variable == nullptr) {
        RaiseNamed(ScodeOfNumber(kVariableUndefined), statement.variable->name);
        return Flow::kError;
    }
    const VARIANT& source = Deref(collection.Get());
    if (IsArray(source)) {
        // The elements are copied first: the body may change the array.
        std::vector<Value> elements;
        const HRESULT copied = ElementsOf(source.parray, elements);
        if (FAILED(copied)) {
            Raise(copied);
            return Flow::kError;
        }
        for (Value& element : elements) {
            bool leave = false;
            if (!Tick() || !Store(*variable, element)) {
                return Flow::kError;
            }
            const Flow flow = RunLoopBody(statement.body, &leave);
            if (flow != Flow::kNormal || leave) {
                return flow;
            }
        }
        return Flow::kNormal;
    }
    DispatchReference object;
    if (!object.From(source)) {
        Raise(ScodeOfNumber(kNotACollection));
        return Flow::kError;
    }
    Value enumeratorValue;
    Arguments none;
    if (!InvokeMember(object.Get(), DISPID_NEWENUM, kCallFlags, none, nullptr, &enumeratorValue,
                      u"")) {
        // Whatever error the object gave, the script sees "Object not a collection". A stop or the
        // step limit is left as it is, because Raise would reset its uncatchable flag and let the
        // script resume.
        if (!error_.uncatchable) {
            Raise(ScodeOfNumber(kNotACollection));
        }
        return Flow::kError;
    }
    void* found = nullptr;
    const VARIANT& made = enumeratorValue.Get();
    if (!IsObject(made) || made.punkVal == nullptr ||
        FAILED(made.punkVal->QueryInterface(IID_IEnumVARIANT, &found))) {
        Raise(ScodeOfNumber(kNotACollection));
        return Flow::kError;
    }
    // This pointer has its own reference from QueryInterface. The loop below leaves by break and
    // not by return, so that the Release after it is reached on errors too.
    auto* enumerator = static_cast<IEnumVARIANT*>(found);
    Flow result = Flow::kNormal;
    for (;;) {
        Value element;
        ULONG fetched = 0;
        if (!Tick()) {
            result = Flow::kError;
            break;
        }
        // The end of the collection and a failing Next are treated alike: the loop ends normally.
        if (enumerator->Next(1, &element.Get(), &fetched) != S_OK || fetched != 1) {
            break;
        }
        if (!Store(*variable, element)) {
            result = Flow::kError;
            break;
        }
        bool leave = false;
        result = RunLoopBody(statement.body, &leave);
        if (result != Flow::kNormal || leave) {
            break;
        }
    }
    enumerator->Release();
    return result;
}

Interpreter::Flow Interpreter::ExecSelect(const SelectStmt& statement) {
    // A copy, because EvalPlain may return a pointer to the script's own variable, and a Case
    // expression that calls a function could change it between two comparisons.
    Value subject;
    {
        Value temp;
        const VARIANT* value = EvalPlain(*statement.subject, temp);
        if (value == nullptr) {
            return Flow::kError;
        }
        subject.CopyFrom(*value);
    }
    const bool subjectIsLiteral = statement.subject->kind == ExprKind::kLiteral;
    for (const SelectStmt::Case& item : statement.cases) {
        // Case values are evaluated one at a time until one matches, so those behind the match
        // have no effects.
        for (const ExprPtr& candidate : item.values) {
            Value temp;
            const VARIANT* value = EvalPlain(*candidate, temp);
            if (value == nullptr) {
                return Flow::kError;
            }
            int order = 0;
            bool isNull = false;
            const HRESULT compared =
                CompareValues(subject.Get(), *value, subjectIsLiteral,
                              candidate->kind == ExprKind::kLiteral, &order, &isNull);
            if (FAILED(compared)) {
                Raise(compared);
                return Flow::kError;
            }
            // A comparison with Null matches no case, so a Null subject ends in Case Else if there
            // is one.
            if (!isNull && order == 0) {
                return ExecBlock(item.body);
            }
        }
    }
    return statement.hasElse ? ExecBlock(statement.elseBody) : Flow::kNormal;
}

// --- Expressions ----------------------------------------------------------------------------

bool Interpreter::Eval(const Expr& expr, Value& out) {
    // Values built or copied here are charged for their size. Variables and literals that EvalRef
    // reads in place pass by this, which is why CallBuiltin charges its arguments itself.
    return EvalValue(expr, out) && Charge(out.Get());
}

bool Interpreter::EvalValue(const Expr& expr, Value& out) {
    switch (expr.kind) {
        case ExprKind::kLiteral: {
            const HRESULT copied = out.CopyFrom(static_cast<const LiteralExpr&>(expr).value);
            return SUCCEEDED(copied) || Raise(LanguageError(copied));
        }
        case ExprKind::kName:
            return EvalName(static_cast<const NameExpr&>(expr), out);
        case ExprKind::kMember:
            return EvalMember(static_cast<const MemberExpr&>(expr), out);
        case ExprKind::kCall:
            return EvalCall(static_cast<const CallExpr&>(expr), out);
        case ExprKind::kUnary: {
            const auto& unary = static_cast<const UnaryExpr&>(expr);
            Value temp;
            const VARIANT* operand = EvalPlain(*unary.operand, temp);
            if (operand == nullptr) {
                return false;
            }
            Value result;
            const HRESULT applied = ApplyUnary(unary.op, *operand, result);
            if (FAILED(applied)) {
                return Raise(applied);
            }
            out = std::move(result);
            return true;
        }
        case ExprKind::kBinary:
            return EvalBinary(static_cast<const BinaryExpr&>(expr), out);
        case ExprKind::kParen:
            // The inner value is copied out, and the argument's kind is no longer a name. That is
            // how `f (x)` keeps f from changing x.
            return Eval(*static_cast<const ParenExpr&>(expr).inner, out);
    }
    return true;
}

// Avoids a copy where it can: the result points to the literal in the tree, to the variable, or to
// `temp`. A null result means that an error was raised. A pointer to a variable follows later
// changes, so use it before more script code runs, or copy it.
const VARIANT* Interpreter::EvalRef(const Expr& expr, Value& temp) {
    if (expr.kind == ExprKind::kLiteral) {
        return &static_cast<const LiteralExpr&>(expr).value;
    }
    if (expr.kind == ExprKind::kName) {
        const NameRef& ref = static_cast<const NameExpr&>(expr).ref;
        if (IsVariableScope(ref.scope)) {
            return VariableAt(ref);
        }
    }
    return Eval(expr, temp) ? &temp.Get() : nullptr;
}

const VARIANT* Interpreter::EvalPlain(const Expr& expr, Value& temp) {
    const VARIANT* value = EvalRef(expr, temp);
    if (value == nullptr || !IsObject(*value)) {
        return value;
    }
    // Built apart from `temp`, since `value` may point into it and must stay whole until
    // PlainValue has finished.
    Value plain;
    const HRESULT made = PlainValue(*value, plain);
    if (FAILED(made)) {
        Raise(made);
        return nullptr;
    }
    temp = std::move(plain);
    return &temp.Get();
}

bool Interpreter::EvalCondition(const Expr& expr, bool* flag) {
    Value temp;
    const VARIANT* value = EvalPlain(expr, temp);
    if (value == nullptr) {
        return false;
    }
    const HRESULT converted = ToCondition(*value, flag);
    return SUCCEEDED(converted) || Raise(converted);
}

// A chain of operators is held as a first operand and a list of steps and is worked off in a loop,
// not by recursion: for 2 + 3 + 4 the accumulator becomes 5 and then 9.
bool Interpreter::EvalBinary(const BinaryExpr& run, Value& out) {
    Value accumulator;
    // Reading in place saves copying a variable. When that is not allowed, Eval copies it, so that
    // a right operand whose call changes the variable does not change the left side.
    const VARIANT* left = run.firstMayBeRead
                              ? EvalRef(*run.first, accumulator)
                              : (Eval(*run.first, accumulator) ? &accumulator.Get() : nullptr);
    if (left == nullptr) {
        return false;
    }
    bool leftIsLiteral = run.first->kind == ExprKind::kLiteral;
    for (const BinaryExpr::Step& step : run.steps) {
        Value rightTemp;
        const VARIANT* right = step.op == BinaryOp::kIs ? EvalRef(*step.operand, rightTemp)
                                                        : EvalPlain(*step.operand, rightTemp);
        if (right == nullptr) {
            return false;
        }
        // Is compares the objects themselves, so the left side is made plain only for the other
        // operators, and not before the right side has been evaluated.
        if (step.op != BinaryOp::kIs && IsObject(*left)) {
            Value plain;
            const HRESULT made = PlainValue(*left, plain);
            if (FAILED(made)) {
                return Raise(made);
            }
            accumulator = std::move(plain);
            left = &accumulator.Get();
        }
        // Kept apart from the accumulator, because `left` may point into that while the operator
        // reads it.
        Value result;
        const HRESULT applied = ApplyBinary(step.op, *left, *right, leftIsLiteral,
                                            step.operand->kind == ExprKind::kLiteral, result);
        if (FAILED(applied)) {
            return Raise(applied);
        }
        accumulator = std::move(result);
        left = &accumulator.Get();
        // From the second step on, the left side is a computed value and no longer counts as a
        // literal, even if the chain began with one.
        leftIsLiteral = false;
    }
    out = std::move(accumulator);
    return true;
}

bool Interpreter::EvalName(const NameExpr& name, Value& out) {
    const NameRef ref = Resolve(name);
    switch (ref.scope) {
        case NameScope::kLocal:
        case NameScope::kGlobal:
        case NameScope::kReturnValue:
        case NameScope::kField: {
            const HRESULT copied = out.CopyFrom(*VariableAt(ref));
            return SUCCEEDED(copied) || Raise(LanguageError(copied));
        }
        case NameScope::kProcedure:
            // A procedure named without parentheses is called with no arguments, so one that has
            // parameters fails with "Wrong number of arguments". A function's own name inside its
            // body is handled above and reads the value set so far.
            return CallUser(*program_.procedures[ref.index], &kNoArguments, nullptr, 0, &out,
                            nullptr);
        case NameScope::kMember:
            return CallMember(*frame_->instance, ref.index, kCallFlags, nullptr, 0, nullptr, &out);
        case NameScope::kMe:
            out = Value::Object(frame_->instance);
            return true;
        case NameScope::kItem:
            out = Value::Object(host_.ItemObject(ref.index));
            return true;
        case NameScope::kBuiltin:
            return CallBuiltin(ref.index, kNoArguments, out);
        case NameScope::kLate:
            // Index 1 marks a name whose absence is an error; for the other late names the read
            // gives a cleared value.
            if (ref.index == 1) {
                return RaiseNamed(ScodeOfNumber(kVariableUndefined), name.name);
            }
            out.Clear();
            return true;
        case NameScope::kUnresolved:
            out.Clear();
            return true;
    }
    return true;
}

bool Interpreter::EvalObject(const Expr& expr, Value& object) {
    if (!Eval(expr, object)) {
        return false;
    }
    const VARIANT& value = Deref(object.Get());
    // Two errors are told apart: a value that is no object, such as 5, gives "Object required",
    // while Nothing gives "Object variable not set".
    if (!IsObject(value)) {
        return Raise(ScodeOfNumber(kObjectRequired));
    }
    return value.punkVal != nullptr || Raise(ScodeOfNumber(kObjectVariableNotSet));
}

bool Interpreter::EvalMember(const MemberExpr& member, Value& out) {
    Value object;
    Arguments none;
    return EvalObject(*member.object, object) &&
           InvokeByName(object.Get(), member.name, kCallFlags, none, nullptr, &out);
}

bool Interpreter::EvalCall(const CallExpr& call, Value& out) {
    const Expr& callee = *call.callee;
    // What the parentheses mean depends on what the name turns out to be: a call, an array index
    // or a default member.
    if (callee.kind == ExprKind::kName) {
        const auto& name = static_cast<const NameExpr&>(callee);
        const NameRef ref = Resolve(name);
        switch (ref.scope) {
            case NameScope::kProcedure:
                return CallUser(*program_.procedures[ref.index], &call.args, nullptr, 0, &out,
                                nullptr);
            // With parentheses a function's own name is a recursive call, on the same instance if
            // it belongs to a class.
            case NameScope::kReturnValue:
                return CallUser(*frame_->procedure, &call.args, nullptr, 0, &out, frame_->instance);
            case NameScope::kMember: {
                // A procedure of the instance's own class: its arguments as a call of a
                // procedure takes them (variables by reference).
                const ClassDecl& declaration = frame_->instance->Class();
                const ClassMember& member = declaration.members[ref.index];
                const int procedure = member.method >= 0 ? member.method : member.get;
                if (procedure < 0) {
                    return RaiseNamed(ScodeOfNumber(kNoSuchMember), name.name);
                }
                return CallUser(*declaration.procedures[static_cast<std::size_t>(procedure)],
                                &call.args, nullptr, 0, &out, frame_->instance);
            }
            case NameScope::kMe: {
                const Value me = Value::Object(frame_->instance);
                return CallValue(me.Get(), call.args, out);
            }
            case NameScope::kBuiltin:
                // A literal name of one of the program's own classes makes an instance directly.
                // Other names go on to the built-in.
                if (ref.index == newBuiltin_ && call.args.size() == 1 &&
                    call.args[0]->kind == ExprKind::kLiteral) {
                    const VARIANT& className = static_cast<const LiteralExpr&>(*call.args[0]).value;
                    if (auto index = program_.classNames.Find(className.bstrVal)) {
                        return NewInstance(*program_.classes[*index], out);
                    }
                }
                return CallBuiltin(ref.index, call.args, out);
            case NameScope::kLocal:
            case NameScope::kField:
            case NameScope::kGlobal: {
                const VARIANT& value = Deref(*VariableAt(ref));
                // Indexing a variable that is neither array nor object fails here and not in
                // CallValue, so that the message can carry the variable's name.
                if (!IsArray(value) && !IsObject(value) && !call.args.empty()) {
                    return RaiseNamed(ScodeOfNumber(kTypeMismatch), name.name);
                }
                return CallValue(value, call.args, out);
            }
            case NameScope::kItem: {
                Value object = Value::Object(host_.ItemObject(ref.index));
                return CallValue(object.Get(), call.args, out);
            }
            case NameScope::kLate:
                return RaiseNamed(
                    ScodeOfNumber(ref.index == 1 ? kVariableUndefined : kTypeMismatch), name.name);
            case NameScope::kUnresolved:
                return RaiseNamed(ScodeOfNumber(kTypeMismatch), name.name);
        }
    }
    if (callee.kind == ExprKind::kMember) {
        const auto& member = static_cast<const MemberExpr&>(callee);
        // Holds the reference that keeps the object alive while its procedure runs, even if the
        // script drops its own in the meantime.
        Value object;
        Arguments args;
        if (!EvalObject(*member.object, object)) {
            return false;
        }
        if (ClassInstance* instance = OwnInstance(Deref(object.Get()).punkVal);
            instance != nullptr && instance->IsCurrent()) {
            // A procedure of a script's class takes its arguments as any procedure does
            // (variables by reference).
            const auto index = ReachableMember(*instance, member.name);
            if (!index) {
                return RaiseNamed(ScodeOfNumber(kNoSuchMember), member.name);
            }
            const ClassMember& found = instance->Class().members[*index];
            const int procedure = found.method >= 0 ? found.method : found.get;
            // A member with neither method nor Property Get may be a field; it goes on to
            // InvokeByName, where the arguments can index an array held in the field.
            if (procedure >= 0) {
                return CallUser(*instance->Class().procedures[static_cast<std::size_t>(procedure)],
                                &call.args, nullptr, 0, &out, instance);
            }
        }
        return EvalArguments(call.args, Passing::kAsGiven, args) &&
               InvokeByName(object.Get(), member.name, kCallFlags, args, nullptr, &out);
    }
    // The callee is itself an expression, as in `f(1)(2)`: f(1) is evaluated first, and its value
    // is then indexed or called with 2.
    Value value;
    return Eval(callee, value) && CallValue(value.Get(), call.args, out);
}

// --- Calls ----------------------------------------------------------------------------------

bool Interpreter::EvalArguments(const std::vector<ExprPtr>& exprs, Passing passing,
                                Arguments& args) {
    args.Resize(exprs.size());
    for (std::size_t i = 0; i < exprs.size(); ++i) {
        Value& arg = args[i];
        const Expr* expr = exprs[i].get();
        // An argument left out, as in `f(1, , 3)`, takes the form automation uses for a missing
        // parameter. IndexArray answers it with "Subscript out of range".
        if (expr == nullptr) {
            arg.Clear();
            arg.Get().vt = VT_ERROR;
            arg.Get().scode = DISP_E_PARAMNOTFOUND;
            continue;
        }
        // The argument then points to the variable itself, so a built-in that takes its arguments
        // raw can write to it. The pointer is meant for the duration of that call.
        if (passing == Passing::kVariablesByReference && expr->kind == ExprKind::kName &&
            IsVariableScope(static_cast<const NameExpr*>(expr)->ref.scope)) {
            arg.Clear();
            arg.Get().vt = VT_BYREF | VT_VARIANT;
            arg.Get().pvarVal = VariableAt(static_cast<const NameExpr*>(expr)->ref);
            continue;
        }
        // Objects stay objects in this mode, and also for an expression that is no variable when
        // references are asked for.
        if (passing != Passing::kPlain) {
            if (!Eval(*expr, arg)) {
                return false;
            }
            continue;
        }
        Value temp;
        const VARIANT* value = EvalPlain(*expr, temp);
        if (value == nullptr) {
            return false;
        }
        // A value computed into `temp` is moved; one read in place belongs to a variable or to the
        // tree and has to be copied.
        if (value == &temp.Get()) {
            arg = std::move(temp);
        } else if (FAILED(arg.CopyFrom(*value))) {
            return Raise(ScodeOfNumber(kOutOfMemory));
        }
    }
    return true;
}

// Arguments come in one of two forms. A script call gives `exprs`, evaluated here in the caller's
// frame so that variables can be passed by reference; other calls leave it null and give finished
// values in `given`, which are passed by value. With `instance` set, the procedure runs as a
// member of that object.
bool Interpreter::CallUser(const Procedure& procedure, const std::vector<ExprPtr>* exprs,
                           Value* given, std::size_t givenCount, Value* out,
                           ClassInstance* instance) {
    const std::size_t count = exprs != nullptr ? exprs->size() : givenCount;
    if (count != procedure.params.size()) {
        return RaiseNamed(ScodeOfNumber(kWrongArgumentCount), procedure.name);
    }
    if (StackExhausted()) {
        return Raise(ScodeOfNumber(kOutOfStackSpace));
    }
    // The parameters are the first locals, so that argument i belongs in locals[i].
    auto locals = std::make_unique<Variable[]>(procedure.locals.size());
    ArrayLocks locks;
    for (std::size_t i = 0; i < count; ++i) {
        Variable& local = locals[i];
        if (exprs == nullptr) {
            if (FAILED(VariantCopy(&local.value, &given[i].Get()))) {
                return Raise(ScodeOfNumber(kOutOfMemory));
            }
            continue;
        }
        const Expr* arg = (*exprs)[i].get();
        // Procedures of a script have no optional parameters, so an argument left out counts as a
        // wrong number of them.
        if (arg == nullptr) {
            return RaiseNamed(ScodeOfNumber(kWrongArgumentCount), procedure.name);
        }
        if (!procedure.params[i].byVal && arg->kind == ExprKind::kName) {
            // By reference: the parameter is the caller's variable.
            if (VARIANT* variable = VariableAt(Resolve(static_cast<const NameExpr&>(*arg)))) {
                local.ref = variable;
                continue;
            }
        }
        if (!procedure.params[i].byVal && arg->kind == ExprKind::kCall) {
            // An element of an array variable by reference: the array stays locked (it
            // cannot be resized or replaced) until the call ends.
            const auto& element = static_cast<const CallExpr&>(*arg);
            VARIANT* array =
                element.callee->kind == ExprKind::kName
                    ? VariableAt(Resolve(static_cast<const NameExpr&>(*element.callee)))
                    : nullptr;
            // `g(1)` with g a function looks the same in the tree. As it has no array behind it,
            // it drops through and is evaluated as a value.
            if (array != nullptr && IsArray(*array)) {
                Arguments indices;
                VARIANT* slot = nullptr;
                if (!EvalArguments(element.args, Passing::kPlain, indices) ||
                    !IndexArray(array->parray, indices.Data(), indices.Size(), &slot)) {
                    return false;
                }
                locks.Lock(array->parray);
                local.ref = slot;
                continue;
            }
        }
        Value value;
        if (!Eval(*arg, value)) {
            return false;
        }
        local.value = value.Release();
    }
    Value result;
    Frame frame;
    frame.procedure = &procedure;
    frame.text = procedure.text;
    frame.locals = locals.get();
    frame.result = procedure.isFunction ? &result.Get() : nullptr;
    frame.instance = instance;
    // Switched only now, because the arguments above had to be read through the caller's frame. It
    // is put back before the result is looked at, so that an error is next judged by the caller's
    // resumeNext.
    Frame* previous = frame_;
    frame_ = &frame;
    const Flow flow = ExecBlock(procedure.body);
    frame_ = previous;
    if (flow == Flow::kError) {
        return false;
    }
    // Flows other than an error end the procedure normally, Exit Function included. For a Sub,
    // `out` receives the untouched initial value.
    if (out != nullptr) {
        *out = std::move(result);
    }
    return true;
}

HRESULT Interpreter::EvaluateText(std::u16string_view text, Value& out) {
    // The text is compiled against the running procedure and its class, so that it can use their
    // names. The tree lives just for this call.
    const Procedure* procedure = frame_ != nullptr ? frame_->procedure : nullptr;
    const ClassDecl* owner =
        frame_ != nullptr && frame_->instance != nullptr ? &frame_->instance->Class() : nullptr;
    CompileError failure;
    const ExprPtr expr = CompileExpression(text, program_, procedure, owner, &failure);
    if (expr == nullptr) {
        // A compilation error reaches the built-in as a scode: number 1002 becomes 0x800A03EA.
        return ScodeOfNumber(failure.number);
    }
    if (!Eval(*expr, out)) {
        // error_ is left in place on purpose: CallBuiltin recognizes it by its scode and keeps its
        // details. E_FAIL covers an error whose scode is not a failure, so that the caller still
        // sees one.
        return FAILED(error_.scode) ? error_.scode : E_FAIL;
    }
    return S_OK;
}

bool Interpreter::NewInstance(const ClassDecl& declaration, Value& out) {
    ClassInstance* instance = ClassInstance::Create(host_.ClassLink(), declaration);
    if (instance == nullptr) {
        return Raise(ScodeOfNumber(kOutOfMemory));
    }
    Value object = Value::Object(instance);
    // Drops the reference from Create, which leaves `object` as the owner. If the initialize
    // procedure fails, the return gives the instance back without further steps, and `out` is not
    // touched.
    instance->Release();
    if (declaration.initialize >= 0 &&
        !CallUser(*declaration.procedures[static_cast<std::size_t>(declaration.initialize)],
                  nullptr, nullptr, 0, nullptr, instance)) {
        return false;
    }
    out = std::move(object);
    return true;
}

bool Interpreter::CallMember(ClassInstance& instance, std::uint32_t index, WORD flags, Value* args,
                             std::size_t count, Value* putValue, Value* out) {
    // The instance may outlive the scripts that defined its class, and its procedures must not be
    // run then.
    if (!instance.IsCurrent()) {
        return Raise(E_UNEXPECTED);
    }
    const Value holder = Value::Object(&instance);  // the instance lives through its call
    const ClassDecl& declaration = instance.Class();
    const ClassMember& member = declaration.members[index];
    // Fields come first, since they have no procedure: the arguments, if given, index an array in
    // the field.
    if (member.field >= 0) {
        return AccessField(instance.Field(static_cast<std::uint32_t>(member.field)), args, count,
                           putValue, out);
    }
    if (putValue != nullptr) {
        const int procedure = (flags & DISPATCH_PROPERTYPUTREF) != 0 ? member.set : member.let;
        if (procedure < 0) {
            return RaiseNamed(ScodeOfNumber(kNoSuchMember), member.name);
        }
        // The value goes last, after the property's own arguments.
        std::vector<Value> given(count + 1);
        // `o.Item(3) = 7` calls the property procedure with 3 and 7. The arguments are moved, so
        // the caller must not use them afterwards.
        for (std::size_t i = 0; i < count; ++i) {
            given[i] = std::move(args[i]);
        }
        given[count] = std::move(*putValue);
        return CallUser(*declaration.procedures[static_cast<std::size_t>(procedure)], nullptr,
                        given.data(), given.size(), nullptr, &instance);
    }
    const int procedure = member.method >= 0 ? member.method : member.get;
    if (procedure < 0) {
        return RaiseNamed(ScodeOfNumber(kNoSuchMember), member.name);
    }
    return CallUser(*declaration.procedures[static_cast<std::size_t>(procedure)], nullptr, args,
                    count, out, &instance);
}

bool Interpreter::AccessField(Variable& field, Value* args, std::size_t count, Value* putValue,
                              Value* out) {
    VARIANT& variable = field.Get();
    // Without arguments the field as a whole is meant, and a fixed array cannot be replaced. With
    // arguments one element is meant, which may be set in a fixed array too.
    if (count == 0) {
        if (putValue != nullptr) {
            return field.fixedArray ? Raise(ScodeOfNumber(kArrayFixedOrLocked))
                                    : Store(variable, *putValue);
        }
        const HRESULT copied = out != nullptr ? out->CopyFrom(variable) : S_OK;
        return SUCCEEDED(copied) || Raise(LanguageError(copied));
    }
    if (!IsArray(variable)) {
        return Raise(ScodeOfNumber(kTypeMismatch));
    }
    VARIANT* element = nullptr;
    if (!IndexArray(variable.parray, args, count, &element)) {
        return false;
    }
    if (putValue != nullptr) {
        return Store(*element, *putValue);
    }
    const HRESULT copied = out != nullptr ? out->CopyFrom(*element) : S_OK;
    return SUCCEEDED(copied) || Raise(LanguageError(copied));
}

bool Interpreter::StackExhausted() const {
    const auto* here = static_cast<const char*>(__builtin_frame_address(0));
    // Measures the native stack used since the outermost Enter and does not count calls, so deep
    // expressions and trips through host objects count as well. The absolute value makes the
    // direction of growth irrelevant.
    return std::abs(stackBase_ - here) > static_cast<std::ptrdiff_t>(kMaxStackBytes);
}

bool Interpreter::CallBuiltin(std::uint32_t index, const std::vector<ExprPtr>& exprs, Value& out) {
    if (StackExhausted()) {
        return Raise(ScodeOfNumber(kOutOfStackSpace));  // Eval or Execute of itself
    }
    const Builtin& builtin = GetBuiltin(index);
    if (exprs.size() < builtin.minArgs || exprs.size() > builtin.maxArgs) {
        return RaiseNamed(ScodeOfNumber(kWrongArgumentCount), builtin.name);
    }
    Arguments args;
    if (!EvalArguments(
            exprs, builtin.rawArguments ? Passing::kVariablesByReference : Passing::kPlain, args)) {
        return false;
    }
    // Work done by a built-in grows with its arguments, and those read in place have not been
    // charged yet.
    for (std::size_t i = 0; i < args.Size(); ++i) {
        if (!Charge(args[i].Get())) {
            return false;
        }
    }
    Value result;
    BuiltinCall call{builtins_, args.Data(), args.Size(), result};
    const HRESULT called = builtin.function(call);
    if (FAILED(called)) {
        // For Eval("1/0") EvaluateText has already raised 0x800A000B and returned that same scode.
        // Raising it again would lose the place and the named description, so equal scodes leave
        // error_ alone.
        if (error_.scode == called) {
            return false;  // an error of script code the built-in ran (Eval), as it arose
        }
        return Raise(called);
    }
    out = std::move(result);
    return true;
}

bool Interpreter::CallValue(const VARIANT& callee, const std::vector<ExprPtr>& exprs, Value& out) {
    // Parentheses after a value index an array or call an object's default member. Another value
    // allows just empty parentheses, which give the value itself.
    const VARIANT& value = Deref(callee);
    Arguments args;
    if (IsArray(value)) {
        VARIANT* element = nullptr;
        if (!EvalArguments(exprs, Passing::kPlain, args) ||
            !IndexArray(value.parray, args.Data(), args.Size(), &element)) {
            return false;
        }
        const HRESULT copied = out.CopyFrom(*element);
        return SUCCEEDED(copied) || Raise(LanguageError(copied));
    }
    if (IsObject(value)) {
        DispatchReference object;
        if (!object.From(value)) {
            return Raise(ScodeOfNumber(kObjectVariableNotSet));
        }
        return EvalArguments(exprs, Passing::kAsGiven, args) &&
               InvokeMember(object.Get(), DISPID_VALUE, kCallFlags, args, nullptr, &out, u"");
    }
    if (!exprs.empty()) {
        return Raise(ScodeOfNumber(kTypeMismatch));
    }
    const HRESULT copied = out.CopyFrom(value);
    return SUCCEEDED(copied) || Raise(LanguageError(copied));
}

// Besides being a script class's instance, the object must carry the link of this host. An
// instance with another link gives null and is called through its IDispatch like a foreign object.
ClassInstance* Interpreter::OwnInstance(IUnknown* object) {
    ClassInstance* instance = ClassInstance::From(object);
    return instance != nullptr && instance->Link() == host_.ClassLink().get() ? instance : nullptr;
}

std::optional<std::uint32_t> Interpreter::ReachableMember(ClassInstance& instance,
                                                          std::u16string_view name) {
    const ClassDecl& declaration = instance.Class();
    const auto index = declaration.memberIndex.Find(name);
    // Compares the instance and not the class: a procedure cannot reach the private members of
    // another object, even one of its own class. With no frame running, just public members are
    // found.
    if (!index || (!declaration.members[*index].isPublic &&
                   (frame_ == nullptr || frame_->instance != &instance))) {
        return std::nullopt;  // private members answer only to the instance's own procedures
    }
    return index;
}

bool Interpreter::InvokeMember(IDispatch* object, DISPID id, WORD flags, Arguments& args,
                               Value* putValue, Value* out, std::u16string_view name) {
    if (host_.IsInterrupted()) {
        return RaiseStop();
    }
    // An instance of this program's classes is called directly, so that an error in its
    // procedures keeps the place where it arose.
    if (ClassInstance* instance = OwnInstance(object)) {
        if (!instance->IsCurrent()) {
            return Raise(E_UNEXPECTED);
        }
        // DISPIDs of members are their index plus one: 1 is member 0, and DISPID_VALUE asks for
        // the default member. A negative result, from a class without a default or from an id such
        // as DISPID_NEWENUM, ends in the error below.
        const int member = id == DISPID_VALUE ? instance->Class().defaultMember : id - 1;
        if (member < 0 || static_cast<std::size_t>(member) >= instance->Class().members.size()) {
            return name.empty() ? Raise(ScodeOfNumber(kNoSuchMember))
                                : RaiseNamed(ScodeOfNumber(kNoSuchMember), name);
        }
        return CallMember(*instance, static_cast<std::uint32_t>(member), flags, args.Data(),
                          args.Size(), putValue, out);
    }
    CallFailure failure;
    if (InvokeObject(object, id, flags, args.Data(), args.Size(), putValue, out, name, &failure)) {
        return true;
    }
    // A call that failed because the script was stopped reports the stop.
    if (host_.IsInterrupted()) {
        return RaiseStop();
    }
    // The failure's own source and description replace the standard ones. `text` is empty again,
    // so the error is placed at the calling statement.
    error_ = RuntimeError{};
    error_.scode = failure.scode;
    error_.source = std::move(failure.source);
    error_.description = std::move(failure.description);
    return false;
}

bool Interpreter::InvokeByName(const VARIANT& objectValue, std::u16string_view name, WORD flags,
                               Arguments& args, Value* putValue, Value* out) {
    // Holds its own reference until the call returns, which covers a method that makes the script
    // drop the object.
    DispatchReference object;
    if (!object.From(Deref(objectValue))) {
        return RaiseNamed(ScodeOfNumber(kObjectRequired), name);
    }
    DISPID id = 0;
    // Looked up here and not through the object's IDispatch, because only the interpreter knows
    // which instance is running and so whether a private member may be reached.
    if (ClassInstance* instance = OwnInstance(object.Get());
        instance != nullptr && instance->IsCurrent()) {
        const auto index = ReachableMember(*instance, name);
        if (!index) {
            return RaiseNamed(ScodeOfNumber(kNoSuchMember), name);
        }
        return InvokeMember(object.Get(), MemberDispid(*index), flags, args, putValue, out, name);
    }
    CallFailure failure;
    if (!FindMember(object.Get(), name, &id, &failure)) {
        error_ = RuntimeError{};
        error_.scode = failure.scode;
        error_.source = std::move(failure.source);
        error_.description = std::move(failure.description);
        return false;
    }
    return InvokeMember(object.Get(), id, flags, args, putValue, out, name);
}

// --- Arrays ---------------------------------------------------------------------------------

bool Interpreter::IndexArray(SAFEARRAY* array, Value* args, std::size_t count, VARIANT** element) {
    // `element` comes back pointing into the array's own storage, so a caller can read or set it
    // in place. It holds as long as the array is neither resized nor destroyed. Indexes are
    // converted in order, and the first that is not a number ends the search.
    std::vector<LONG> indices;
    indices.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const VARIANT& index = args[i].Get();
        if (index.vt == VT_ERROR) {
            return Raise(ScodeOfNumber(kSubscriptOutOfRange));
        }
        LONG number = 0;
        const HRESULT converted = ToLong(index, &number);
        if (FAILED(converted)) {
            return Raise(converted);
        }
        indices.push_back(number);
    }
    const HRESULT found = ElementAt(array, indices, element);
    return SUCCEEDED(found) || Raise(found);
}

}  // namespace platform::vbscript
