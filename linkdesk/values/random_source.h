// The random source of the shared library: the counted interface through which the
// stored-password cipher draws its pad and wrapping bytes, and its one implementation over
// the platform's cryptographic provider, shared by the whole library.
#pragma once

#include "foundation/counted_object.h"
#include "platform/crypto/crypt_random.h"
#include "platform/types.h"

class IRandomSource : public platform::IUnknown {
public:
    // Fills the buffer entirely, or returns false; after a failure the buffer's contents
    // are unspecified and must not be used.
    virtual bool GenerateRandom(void* buffer, platform::DWORD length) = 0;
    // Two operations kept free for later use; no caller uses them.
    virtual bool Reserved1(void* first, void* second) = 0;
    virtual void Reserved2(void* argument) = 0;
    // As GenerateRandom, without first looking at whether the provider was acquired.
    virtual bool GenerateRandomDirect(void* buffer, platform::DWORD length) = 0;
};

class YCapiRandomSource : public YUnknown<IRandomSource> {
public:
    // Acquires a verify context; a failure is kept and makes every GenerateRandom fail.
    YCapiRandomSource();
    ~YCapiRandomSource() override;
    YCapiRandomSource(const YCapiRandomSource&) = delete;
    YCapiRandomSource& operator=(const YCapiRandomSource&) = delete;

    bool GenerateRandom(void* buffer, platform::DWORD length) override;
    bool Reserved1(void*, void*) override { return false; }
    void Reserved2(void*) override {}
    bool GenerateRandomDirect(void* buffer, platform::DWORD length) override;

    // 0 when the provider was acquired, else the error of the acquisition.
    platform::DWORD GetAcquireError() const { return acquireError_; }

private:
    platform::DWORD acquireError_ = 0;
    platform::HCRYPTPROV provider_ = 0;
};

// The library's random source, made on first use and kept for the life of the process;
// no reference is added for the caller.
IRandomSource* GetLibraryRandomSource();
