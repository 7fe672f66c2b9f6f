// The default store factory of the utility.
#include "migrate/profile_factory_helper.h"

#include <atomic>

namespace {

// Holds the one default store factory of the process; the helper's constructor sets it, its
// destructor resets it to null, and neither owns the factory.
std::atomic<YProfileStoreFactory*> defaultFactory{nullptr};

}  // namespace

YProfileStoreFactory* GetDefaultProfileStoreFactory() {
    return defaultFactory;
}

ProfileStoreFactoryHelper::ProfileStoreFactoryHelper(YProfileStoreFactory* factory) {
    defaultFactory = factory;
}

ProfileStoreFactoryHelper::~ProfileStoreFactoryHelper() {
    defaultFactory = nullptr;
}
