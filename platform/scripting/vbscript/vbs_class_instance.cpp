// An instance of a script class: its reference count (with Class_Terminate at the last
// release), its fields, and the dispatch of its public members.
#include "platform/scripting/vbscript/vbs_class_instance.h"

#include <new>
#include <vector>

#include "platform/automation/allocation_meter.h"
#include "platform/scripting/vbscript/vbs_arrays.h"

namespace platform::vbscript {

// The generation is read through link_, not the parameter, which has been moved from by then; this
// works because link_ is declared before generation_. The new instance goes in at the head of the
// link's list of live instances.
ClassInstance::ClassInstance(std::shared_ptr<ClassRuntimeLink> link, const ClassDecl& declaration)
    : link_(std::move(link)), generation_(link_->generation), declaration_(declaration) {
    nextLive_ = link_->firstLive;
    if (nextLive_ != nullptr) {
        nextLive_->previousLive_ = this;
    }
    link_->firstLive = this;
}

// Takes the instance off the live list before its fields go, since destroying a field can release
// further instances. The shared link_ keeps the list head valid even when the engine has gone
// first.
ClassInstance::~ClassInstance() {
    if (previousLive_ != nullptr) {
        previousLive_->nextLive_ = nextLive_;
    } else {
        link_->firstLive = nextLive_;
    }
    if (nextLive_ != nullptr) {
        nextLive_->previousLive_ = previousLive_;
    }
    for (std::size_t i = 0; i < fieldCount_; ++i) {
        fields_[i].~Variable();
    }
    if (fields_ != nullptr) {
        FreeMeteredBlock(fields_);
    }
}

// Being noexcept, a null answer from here makes the new expression yield null without running the
// constructor, which is what Create tests for.
void* ClassInstance::operator new(std::size_t bytes, const std::nothrow_t&) noexcept {
    return NewMeteredBlock(bytes);
}

void ClassInstance::operator delete(void* block) noexcept {
    FreeMeteredBlock(block);
}

void ClassInstance::operator delete(void* block, const std::nothrow_t&) noexcept {
    FreeMeteredBlock(block);
}

// Turns nested deletion into a loop, so a long chain cannot exhaust the stack. If A holds B and B
// holds C, deleting A releases B, which arrives here again and is only queued; the outer call
// deletes B after A is done, then C in the same way.
void ClassInstance::Destroy(ClassInstance* instance) {
    // The instances waiting to be deleted on this thread while one is being deleted.
    thread_local std::vector<ClassInstance*>* waiting = nullptr;
    if (waiting != nullptr) {
        waiting->push_back(instance);
        return;
    }
    std::vector<ClassInstance*> queue{instance};
    waiting = &queue;
    while (!queue.empty()) {
        ClassInstance* next = queue.back();
        // The entry must leave the queue before the delete, which may push more instances onto it.
        queue.pop_back();
        delete next;
    }
    // Must be reset before the queue it points to goes out of scope, or the next Destroy on this
    // thread would push into a dead vector.
    waiting = nullptr;
}

ClassInstance* ClassInstance::Create(std::shared_ptr<ClassRuntimeLink> link,
                                     const ClassDecl& declaration) {
    auto* instance = new (std::nothrow) ClassInstance(std::move(link), declaration);
    if (instance == nullptr) {
        return nullptr;
    }
    const std::size_t count = declaration.fields.size();
    if (count != 0) {
        void* block = NewMeteredBlock(sizeof(Variable) * count);
        if (block == nullptr) {
            // Destroy is used rather than Release, which would run Class_Terminate on an instance
            // whose Class_Initialize has not run.
            Destroy(instance);
            return nullptr;
        }
        instance->fields_ = static_cast<Variable*>(block);
        for (std::size_t i = 0; i < count; ++i) {
            new (&instance->fields_[i]) Variable();
        }
        // Set only once each variable is constructed, because the destructor destroys exactly this
        // many.
        instance->fieldCount_ = count;
    }
    for (std::size_t i = 0; i < declaration.fields.size(); ++i) {
        const DimItem& item = declaration.fields[i];
        if (!item.isArray) {
            continue;
        }
        Value array;
        if (FAILED(MakeDeclaredArray(item, array))) {
            Destroy(instance);
            return nullptr;
        }
        // The field takes over the array without a copy. A field declared with bounds, such as
        // a(3), is marked fixed; one declared as a() is not.
        instance->fields_[i].value = array.Release();
        instance->fields_[i].fixedArray = !item.bounds.empty();
    }
    return instance;
}

void EmptyDroppedInstances(ClassRuntimeLink& link) {
    // Each is held while every field is emptied, so that none goes midway through the list.
    std::vector<ClassInstance*> held;
    for (ClassInstance* instance = link.firstLive; instance != nullptr;
         instance = instance->nextLive_) {
        // For A and B that hold one another, each count goes from 1 to 2 here, back to 1 when the
        // fields are emptied, and to 0 at the last loop. The generation must have been counted on
        // beforehand, or those releases would still run Class_Terminate.
        instance->AddRef();
        held.push_back(instance);
    }
    for (ClassInstance* instance : held) {
        for (std::size_t i = 0; i < instance->fieldCount_; ++i) {
            VariantClear(&instance->fields_[i].value);
        }
    }
    for (ClassInstance* instance : held) {
        instance->Release();
    }
}

// The pointer is borrowed: the caller must not release it, and may use it only while something
// else holds the object. Null gives null.
ClassInstance* ClassInstance::From(IUnknown* object) {
    void* found = nullptr;
    if (object == nullptr || FAILED(object->QueryInterface(IID_ScriptClassInstance, &found))) {
        return nullptr;
    }
    return static_cast<ClassInstance*>(found);
}

// Two things end an instance's use: the engine going (runtime is null) and its program being
// dropped. An instance made at generation 3 is no longer current once the link counts 4.
bool ClassInstance::IsCurrent() const {
    return link_->runtime != nullptr && link_->generation == generation_;
}

HRESULT ClassInstance::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    if (iid == IID_ScriptClassInstance) {
        *object = this;
        return S_OK;
    }
    if (iid == IID_IUnknown || iid == IID_IDispatch) {
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG ClassInstance::AddRef() {
    return ++count_;
}

ULONG ClassInstance::Release() {
    if (const ULONG left = --count_; left != 0) {
        return left;
    }
    // IsCurrent comes before declaration_, which may not be read once the program is dropped. If
    // Class_Terminate stores Me somewhere, the count is still above 0 afterwards and the instance
    // lives on; terminating_ stays set, so its next last release deletes it without running
    // Class_Terminate twice.
    if (!terminating_ && IsCurrent() && declaration_.terminate >= 0) {
        // Class_Terminate runs on an instance that is still whole; the reference it runs
        // with is the last one, whatever it did with Me meanwhile.
        terminating_ = true;
        count_ = 1;
        link_->runtime->TerminateInstance(*this);
        if (const ULONG left = --count_; left != 0) {
            return left;
        }
    }
    Destroy(this);
    return 0;
}

HRESULT ClassInstance::GetTypeInfoCount(UINT* count) {
    if (count == nullptr) {
        return E_POINTER;
    }
    *count = 0;
    return S_OK;
}

HRESULT ClassInstance::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info != nullptr) {
        *info = nullptr;
    }
    return DISP_E_BADINDEX;
}

HRESULT ClassInstance::GetIDsOfNames(REFIID, OLECHAR** names, UINT count, LCID, DISPID* ids) {
    if (names == nullptr || ids == nullptr || count == 0) {
        return E_INVALIDARG;
    }
    // Each id is made unknown first, so the failures below leave no id unset.
    for (UINT i = 0; i < count; ++i) {
        ids[i] = DISPID_UNKNOWN;
    }
    if (!IsCurrent()) {
        return E_UNEXPECTED;
    }
    const std::u16string_view name = names[0] != nullptr ? names[0] : u"";
    const auto index = declaration_.memberIndex.Find(name);
    // A private member is answered as if it did not exist; Invoke refuses its number too.
    if (!index || !declaration_.members[*index].isPublic) {
        return DISP_E_UNKNOWNNAME;
    }
    ids[0] = MemberDispid(*index);
    return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;  // parameters have no names here
}

HRESULT ClassInstance::Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* params,
                              VARIANT* result, EXCEPINFO* exception, UINT*) {
    if (!IsCurrent()) {
        return E_UNEXPECTED;
    }
    // DISPID_VALUE is 0 and MemberDispid starts at 1, so the default member's number cannot clash
    // with a real one.
    if (member == DISPID_VALUE) {
        if (declaration_.defaultMember < 0) {
            return DISP_E_MEMBERNOTFOUND;
        }
        member = MemberDispid(static_cast<std::uint32_t>(declaration_.defaultMember));
    }
    if (member < 1 || static_cast<std::size_t>(member) > declaration_.members.size() ||
        !declaration_.members[static_cast<std::size_t>(member) - 1].isPublic) {
        return DISP_E_MEMBERNOTFOUND;
    }
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    if (params == nullptr) {
        params = &none;
    }
    const bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
    // A property set must carry exactly one named argument, DISPID_PROPERTYPUT, whose value is
    // rgvarg[0]. Requiring at least one argument also keeps cArgs - first from going below zero.
    if (put && (params->cArgs == 0 || params->cNamedArgs != 1 ||
                params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)) {
        return DISP_E_PARAMNOTFOUND;
    }
    if (!put && params->cNamedArgs != 0) {
        return DISP_E_NONAMEDARGS;
    }
    // The arguments first to last, by value; a property set's value comes first in rgvarg.
    const UINT first = put ? 1 : 0;
    // rgvarg runs last to first. For obj.P(10, 20) = 5 it holds 5, 20, 10; first is 1, so two
    // arguments are taken, rgvarg[2] = 10 and then rgvarg[1] = 20.
    std::vector<Value> args(params->cArgs - first);
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (FAILED(args[i].CopyFrom(Deref(params->rgvarg[params->cArgs - 1 - i])))) {
            return E_OUTOFMEMORY;
        }
    }
    Value putValue;
    if (put && FAILED(putValue.CopyFrom(Deref(params->rgvarg[0])))) {
        return E_OUTOFMEMORY;
    }
    Value value;
    AddRef();  // the instance lives through its own call
    const HRESULT called = link_->runtime->InvokeInstance(
        *this, static_cast<std::uint32_t>(member - 1), flags, args.data(), args.size(),
        put ? &putValue : nullptr, &value, exception);
    // This may be the last reference, so nothing after it touches the instance, only locals and
    // the caller's pointers.
    Release();
    if (SUCCEEDED(called) && result != nullptr) {
        // The caller's result is cleared before it is overwritten, so it must come in as an
        // initialized VARIANT. On failure it is left alone.
        VariantClear(result);
        *result = value.Release();
    }
    return called;
}

}  // namespace platform::vbscript
