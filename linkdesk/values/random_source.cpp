// The random source over the platform's provider calls.
#include "linkdesk/values/random_source.h"

#include "platform/errors.h"

using namespace platform;

YCapiRandomSource::YCapiRandomSource() {
    if (!CryptAcquireContextW(&provider_, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT)) {
        acquireError_ = GetLastError();
        provider_ = 0;
    }
}

YCapiRandomSource::~YCapiRandomSource() {
    if (provider_ != 0) {
        CryptReleaseContext(provider_, 0);
    }
}

bool YCapiRandomSource::GenerateRandom(void* buffer, DWORD length) {
    if (acquireError_ != 0) {
        return false;
    }
    return GenerateRandomDirect(buffer, length);
}

bool YCapiRandomSource::GenerateRandomDirect(void* buffer, DWORD length) {
    return CryptGenRandom(provider_, length, static_cast<BYTE*>(buffer)) != FALSE;
}

IRandomSource* GetLibraryRandomSource() {
    // The first reference is the library's; it is never given back.
    static YUnknownPointer<IRandomSource> source(new YCapiRandomSource, true);
    return source.Get();
}
