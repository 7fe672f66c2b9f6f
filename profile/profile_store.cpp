// The front end of the configuration stores: the store, key and iterator handles that
// forward to a back end, and the hook through which stores find the application's factory.
#include "profile/profile_store.h"

#include <atomic>

namespace {

// Keeps the getter and not a factory, so each lookup asks the application anew. The atomic covers
// this pointer alone, not the factory it leads to.
std::atomic<ProfileStoreFactoryGetter> factoryGetter{nullptr};

// What a handle without a back-end key reports: success, as no call was made. One per
// thread, so the text cache of the record is never shared between threads.
const YReportMessageParams& NoKeyParams() {
    // Built at a thread's first call and destroyed when that thread ends, so the reference must
    // not be kept longer or handed to another thread.
    thread_local const YReportMessageParams params;
    return params;
}

}  // namespace

void SetProfileStoreFactoryGetter(ProfileStoreFactoryGetter getter) {
    factoryGetter.store(getter);
}

YProfileStoreFactory* GetProfileStoreFactory() {
    // Loaded once, so the null test and the call use the same pointer even if another thread
    // replaces the getter in between.
    const ProfileStoreFactoryGetter getter = factoryGetter.load();
    return getter ? getter() : nullptr;
}

// --- YProfileStore -------------------------------------------------------------------------

YProfileStore::YProfileStore(YProfileStoreFactory* factory) : YProfileStore(false, factory) {}

YProfileStore::YProfileStore(bool readOnly, YProfileStoreFactory* factory) : readOnly_(readOnly) {
    // An explicit factory takes precedence. The application's factory may be null too, and the
    // store is then built without a back end.
    if (!factory) {
        factory = GetProfileStoreFactory();
    }
    if (factory) {
        store_ = factory->CreateStore();
    }
    // Must come last: the key's constructor reads the private store and the read-only flag back
    // through this object. The handle is made even without a back end, so GetRootKey has an object
    // to return.
    root_ = std::make_unique<YProfileKey>(*this);
}

YProfileStore::~YProfileStore() {
    // The private store first, then the root key: back-end keys keep what they need and
    // do not refer back to their store.
    store_.reset();
    // Members are destroyed in reverse order of declaration, which would release the root key
    // first; the explicit resets give the opposite order.
    root_.reset();
}

// --- YProfileKey ---------------------------------------------------------------------------

YProfileKey::YProfileKey(YProfileStore& store) {
    // Without a private store key_ stays null, the state that the operations below test for.
    if (YProfilePrivateStore* privateStore = store.GetPrivateStore()) {
        key_ = privateStore->OpenRootKey(store.IsReadOnly());
    }
}

YProfileKey::YProfileKey(YProfileKey& parent, const YUnicodeString& path) {
    if (parent.key_) {
        // No descriptor is passed; a caller that needs one uses OpenSubKey and wraps the result in
        // a handle.
        key_ = parent.key_->OpenSubKey(path, nullptr);
    }
}

// Takes ownership. A null pointer is accepted and gives a handle whose operations fail.
YProfileKey::YProfileKey(std::unique_ptr<YProfilePrivateKey> key) : key_(std::move(key)) {}

YProfileKey::~YProfileKey() = default;

bool YProfileKey::GetMultiString(const YUnicodeString& name, YStringArray& list) {
    return key_ && key_->GetMultiString(name, list);
}

// Without a back-end key size keeps the caller's value, so it is a stored length only after a true
// result.
bool YProfileKey::GetBinary(const YUnicodeString& name, void* buffer, platform::DWORD& size) {
    return key_ && key_->GetBinary(name, buffer, size);
}

bool YProfileKey::GetString(const YUnicodeString& name, YUnicodeString& value) {
    return key_ && key_->GetString(name, value);
}

bool YProfileKey::GetDword(const YUnicodeString& name, platform::DWORD& value) {
    return key_ && key_->GetDword(name, value);
}

// False also covers a handle without a back-end key, so it does not prove that a store lacks the
// value.
bool YProfileKey::ValueExists(const YUnicodeString& name) {
    return key_ && key_->ValueExists(name);
}

bool YProfileKey::SetMultiString(const YUnicodeString& name, const YStringArray& list) {
    return key_ && key_->SetMultiString(name, list);
}

bool YProfileKey::SetBinary(const YUnicodeString& name, const void* data, platform::DWORD size) {
    return key_ && key_->SetBinary(name, data, size);
}

bool YProfileKey::SetString(const YUnicodeString& name, const YUnicodeString& value) {
    return key_ && key_->SetString(name, value);
}

bool YProfileKey::SetDword(const YUnicodeString& name, platform::DWORD value) {
    return key_ && key_->SetDword(name, value);
}

bool YProfileKey::DeleteValue(const YUnicodeString& name) {
    return key_ && key_->DeleteValue(name);
}

bool YProfileKey::DeleteSubKey(const YUnicodeString& name) {
    return key_ && key_->DeleteSubKey(name);
}

bool YProfileKey::SubKeyExists(const YUnicodeString& name) {
    return key_ && key_->SubKeyExists(name);
}

bool YProfileKey::IsWritable() {
    return key_ && key_->IsWritable();
}

bool YProfileKey::IsHidden(bool asFolder) {
    return key_ && key_->IsHidden(asFolder);
}

// Both branches are references, so no copy is made. A handle without a back-end key reports code 0
// although its calls return false, so the bool result must be tested first.
const YReportMessageParams& YProfileKey::GetLastErrorParams() {
    return key_ ? key_->GetLastErrorParams() : NoKeyParams();
}

// A missing back-end key counts as failure, so FinishProfileSave cannot report values as stored
// when there was nowhere to put them.
bool YProfileKey::Flush() {
    return key_ && key_->Flush();
}

void YProfileKey::DiscardChanges() {
    if (key_) {
        key_->DiscardChanges();
    }
}

// Returns the bare back-end key, not a handle; the caller owns it and can pass it to the
// YProfileKey constructor that takes one.
std::unique_ptr<YProfilePrivateKey> YProfileKey::OpenSubKey(const YUnicodeString& path,
                                                            const YSecurityDescriptor* descriptor) {
    return key_ ? key_->OpenSubKey(path, descriptor) : nullptr;
}

std::unique_ptr<YProfilePrivateKeyIterator> YProfileKey::CreateIterator(bool values) {
    return key_ ? key_->CreateIterator(values) : nullptr;
}

// --- YProfileKeyIterator -------------------------------------------------------------------

YProfileKeyIterator::YProfileKeyIterator(YProfileKey& key, bool values)
    : iterator_(key.CreateIterator(values)) {}

YProfileKeyIterator::~YProfileKeyIterator() = default;

// With no back-end iterator the result is false and name and kind stay as they were, so callers
// should use them only after true.
bool YProfileKeyIterator::Next(YUnicodeString& name, YProfileValueKind& kind) {
    return iterator_ && iterator_->Next(name, kind);
}

bool YProfileKeyIterator::Next(YUnicodeString& name) {
    return iterator_ && iterator_->Next(name);
}
