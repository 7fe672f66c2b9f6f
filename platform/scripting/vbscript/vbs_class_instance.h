// An instance of a script class (New ClassName): its fields, and the IDispatch of its public
// members through which the host and other objects use it. An instance and its fields are
// counted against the script's heap bound, as its strings and arrays are; instances that
// hold one another in a long chain go one after another, not nested, when the first goes. A member
// is called through the runtime that made the instance, and only while that runtime still runs the
// program the class came from: after the program is dropped every call answers E_UNEXPECTED, and
// the class's Class_Terminate no longer runs.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <new>

#include "platform/automation/dispatch.h"
#include "platform/scripting/vbscript/vbs_program.h"

namespace platform::vbscript {

class ClassInstance;

// What runs an instance's members: the engine whose program holds the class.
class ClassRuntime {
public:
    // Calls member `member` (an index into the class's members) as a dispatch call asks:
    // the arguments first to last, `putValue` for a property set. S_OK, or the failure
    // (DISP_E_EXCEPTION with `exception` filled, or SCRIPT_E_REPORTED).
    virtual HRESULT InvokeInstance(ClassInstance& instance, std::uint32_t member, WORD flags,
                                   Value* args, std::size_t count, Value* putValue, Value* result,
                                   EXCEPINFO* exception) = 0;
    // Runs Class_Terminate of an instance whose last reference went.
    virtual void TerminateInstance(ClassInstance& instance) = 0;

protected:
    ~ClassRuntime() = default;
};

// The instances' way to their runtime: the engine clears `runtime` when it goes, and counts
// a new generation each time it drops its program. It knows every instance alive.
struct ClassRuntimeLink {
    ClassRuntime* runtime = nullptr;
    std::uint64_t generation = 0;
    ClassInstance* firstLive = nullptr;
};

// Empties the fields of every instance alive, once its program is dropped (the link's
// generation counted on): what the instances hold goes, even where they hold one another
// in a cycle, which nothing else would ever free.
void EmptyDroppedInstances(ClassRuntimeLink& link);

// Asked of QueryInterface, this answers the instance itself (no reference added).
inline constexpr IID IID_ScriptClassInstance = {
    0x6c1d9a30, 0x52e4, 0x4f0b, {0x9a, 0x61, 0x0e, 0x3b, 0x7d, 0x25, 0xc8, 0x14}};

class ClassInstance final : public IDispatch {
public:
    // A new instance with a reference for the caller, its fields Empty (arrays made as their
    // bounds say), or null when memory runs out. Class_Initialize is the caller's to run.
    static ClassInstance* Create(std::shared_ptr<ClassRuntimeLink> link,
                                 const ClassDecl& declaration);
    // The instance behind an object, or null for any other object.
    static ClassInstance* From(IUnknown* object);

    // Whether the runtime still runs the program the class came from.
    bool IsCurrent() const;
    const ClassRuntimeLink* Link() const { return link_.get(); }
    const ClassDecl& Class() const { return declaration_; }
    Variable& Field(std::uint32_t index) { return fields_[index]; }

    // Counted against the heap bound of the script that makes the instance.
    static void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept;
    static void operator delete(void* block) noexcept;
    static void operator delete(void* block, const std::nothrow_t&) noexcept;

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID iid, OLECHAR** names, UINT count, LCID locale,
                          DISPID* ids) override;
    HRESULT Invoke(DISPID member, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* exception, UINT* argError) override;

private:
    ClassInstance(std::shared_ptr<ClassRuntimeLink> link, const ClassDecl& declaration);
    ~ClassInstance();
    // Deletes the instance; one whose fields let another go deletes that one after it.
    static void Destroy(ClassInstance* instance);

    const std::shared_ptr<ClassRuntimeLink> link_;
    const std::uint64_t generation_;
    const ClassDecl& declaration_;  // read only while IsCurrent()
    Variable* fields_ = nullptr;    // a metered block of fieldCount_ variables
    std::size_t fieldCount_ = 0;
    std::atomic<ULONG> count_{1};
    // The link's list of the instances alive.
    ClassInstance* previousLive_ = nullptr;
    ClassInstance* nextLive_ = nullptr;
    friend void EmptyDroppedInstances(ClassRuntimeLink& link);
    bool terminating_ = false;
};

// DISPIDs of an instance's members: member m is m + 1; DISPID_VALUE is the default member.
inline DISPID MemberDispid(std::uint32_t member) {
    return static_cast<DISPID>(member) + 1;
}

}  // namespace platform::vbscript
