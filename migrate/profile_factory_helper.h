// The program's default configuration-store factory, through which every store opened
// without one (by the utility or inside the library) is opened. The helper installs a
// factory for as long as it lives and clears the default (null) when it goes.
#pragma once

class YProfileStoreFactory;

YProfileStoreFactory* GetDefaultProfileStoreFactory();

class ProfileStoreFactoryHelper {
public:
    explicit ProfileStoreFactoryHelper(YProfileStoreFactory* factory);
    ~ProfileStoreFactoryHelper();
    ProfileStoreFactoryHelper(const ProfileStoreFactoryHelper&) = delete;
    ProfileStoreFactoryHelper& operator=(const ProfileStoreFactoryHelper&) = delete;
};
