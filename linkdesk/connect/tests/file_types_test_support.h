// What the file-type tests share: a configuration folder whose store counts (and, when
// asked, refuses) its writes, and a classes hive of the test's own, put in place from a
// fixture file or from text.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "linkdesk/config/tests/global_config_test_support.h"
#include "platform/tests/scoped_environment.h"

class FileTypesTest : public ConfigFolderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Replaces the classes hive by this hive file text.
    void WriteClasses(const std::string& text);
    // The stored types: name -> the six strings.
    std::map<std::string, std::vector<std::string>> StoredTypes();
    // Writes a stored type.
    void StoreType(const std::u16string& name, const std::vector<std::u16string>& strings);

    // Value writes and deletions the store has seen, and whether it refuses them.
    int storeWrites = 0;
    bool refuseWrites = false;

private:
    std::unique_ptr<ScopedEnvironment> registryRoot_;
};
