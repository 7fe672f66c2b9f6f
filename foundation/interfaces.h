// The foundation's interfaces: the abstract faces through which strings, reports, locks and
// byte buffers cross interface and library boundaries. Implementations live beside their classes.
#pragma once

#include "platform/module.h"
#include "platform/types.h"
#include "platform/unknown.h"

// The interface form of a string, used as an out-parameter where text crosses an interface
// or a library boundary. Not counted: the caller owns the object. A length of -1 means up
// to the terminating zero.
class IString {
public:
    virtual bool IsEmpty() const = 0;
    // Replaces the value (the object keeps its own buffer when it can); `secure` marks it
    // secure first.
    virtual void Assign(const char16_t* text, int length, bool secure) = 0;
    virtual void Assign(const char* text, int length, bool secure) = 0;
    // Appends narrow text in `codePage` or UTF-16 text (the code page is ignored where no
    // conversion is needed).
    virtual void Append(const char* text, int length, platform::UINT codePage) = 0;
    virtual void Append(const char16_t* text, int length, platform::UINT codePage) = 0;
    virtual ~IString() = default;
};

// One report: a message id (or a system error code), the module whose message table holds
// its text, insert strings and a topic. Counted; a new report has one reference.
class IReportMessageParams {
public:
    virtual platform::ULONG AddRef() = 0;
    virtual platform::ULONG Release() = 0;
    // The code with the default report module, no inserts and no cached text; the topic
    // stays.
    virtual void Reset(platform::DWORD code) = 0;
    // Copies code, module and inserts of another report (never its topic) and drops the
    // cached text. Returns this report.
    virtual IReportMessageParams* Assign(const IReportMessageParams* other) = 0;
    virtual platform::DWORD GetCode() const = 0;
    // Changes the code alone: a text already produced stays cached.
    virtual void SetCode(platform::DWORD code) = 0;
    virtual platform::LONG GetTopic() const = 0;
    virtual void SetTopic(platform::LONG topic) = 0;
    // Append an insert (narrow text in the ANSI code page) and return its index; insert i
    // is %i+1 of the message text.
    virtual int AddInsert(const char16_t* text) = 0;
    virtual int AddInsert(const char* text) = 0;
    // Formats one argument with the message syntax ("%1!d!") and adds the result.
    virtual int AddFormattedInsert(const char16_t* format, platform::DWORD argument) = 0;
    virtual platform::HMODULE GetModule() const = 0;
    // The report's text, with the message table's line breaks (GetText) or on one line
    // (GetSingleLineText). Both share one cache: the first to run produces the text and
    // later calls of either return it.
    virtual const char16_t* GetText() const = 0;
    virtual const char16_t* GetSingleLineText() const = 0;
    // Characters of the cached text, 0 before one was produced.
    virtual int GetTextLength() const = 0;
    virtual const char16_t* const* GetInserts() const = 0;
    virtual int GetInsertCount() const = 0;

protected:
    virtual ~IReportMessageParams() = default;
};

// A lock: a critical section inside the process or a named mutex across processes, always
// taken through the scoped guard YLock. Counted.
class ISynchObject : public platform::IUnknown {
public:
    // Waits for the lock without a time-out. WAIT_OBJECT_0 (0) when it is held, or
    // WAIT_ABANDONED (0x80) when its previous owner ended without releasing it (the lock is
    // held then too); anything else means the lock is not held (the last error says why).
    virtual platform::DWORD Lock() = 0;
    virtual void Unlock() = 0;

protected:
    ~ISynchObject() = default;
};

// A block of bytes with a capacity and a used length, counted from the start. Counted.
class IBuffer : public platform::IUnknown {
public:
    virtual platform::BYTE* GetData() = 0;
    virtual const platform::BYTE* GetData() const = 0;
    virtual platform::DWORD GetCapacity() const = 0;
    virtual platform::DWORD GetLength() const = 0;
    // Sets the used length; beyond the capacity the length becomes the capacity and the
    // result is false with ERROR_INSUFFICIENT_BUFFER.
    virtual bool SetLength(platform::DWORD length) = 0;
    // Appends n bytes (n unset bytes when data is null), reserving room for `reserve` more
    // when the block must grow. Returns where the bytes went, or null.
    virtual platform::BYTE* Append(const void* data, platform::DWORD n,
                                   platform::DWORD reserve) = 0;

protected:
    ~IBuffer() = default;

    // SetLength's rule for every buffer: the length becomes `requested` clamped to the
    // capacity; false with ERROR_INSUFFICIENT_BUFFER when it had to be clamped.
    static bool ClampLength(platform::DWORD requested, platform::DWORD capacity,
                            platform::DWORD& length);
};
