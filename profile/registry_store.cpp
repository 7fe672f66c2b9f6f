// The registry store and its factory: a hive and a base path, whose root key is opened
// on demand.
#include "profile/registry_store.h"

YRegistryStoreFactory::YRegistryStoreFactory(platform::HKEY hive, const YUnicodeString& basePath)
    : hive_(hive), basePath_(basePath) {}

std::unique_ptr<YProfilePrivateStore> YRegistryStoreFactory::CreateStore() {
    return std::make_unique<YRegistryStore>(hive_, basePath_);
}

YRegistryStore::YRegistryStore(platform::HKEY hive, const YUnicodeString& basePath)
    : hive_(hive), basePath_(basePath) {}

std::unique_ptr<YProfilePrivateKey> YRegistryStore::OpenRootKey(bool readOnly) {
    return std::make_unique<YRegistryKey>(hive_, basePath_, readOnly, nullptr);
}
