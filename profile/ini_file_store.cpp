// YIniFileStoreFactory and YIniFileStore: stores and root keys on a configuration folder.
#include "profile/ini_file_store.h"

std::unique_ptr<YProfilePrivateStore> YIniFileStoreFactory::CreateStore() {
    return std::make_unique<YIniFileStore>(rootFolder_);
}

std::unique_ptr<YProfilePrivateKey> YIniFileStore::OpenRootKey(bool readOnly) {
    return std::make_unique<YIniFileKey>(YIniKeyPath(rootFolder_), readOnly, nullptr);
}
