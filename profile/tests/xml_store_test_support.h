// Shared by the XML store's tests: a temporary folder holding a store, keys on it, and
// xmllint as the checker of written documents.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "foundation/tests/temp_folder_fixture.h"
#include "profile/tests/ini_test_support.h"
#include "profile/xml_file_store.h"

namespace xml_store_test {

using ini_test::U;
using ini_test::Utf8;

// True when xmllint finds the file well-formed.
inline bool WellFormed(const std::string& path) {
    const int status = std::system(("xmllint --noout '" + path + "' 2>/dev/null").c_str());
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A store on a fresh temporary folder, with the root element "Ondrel" and version "6.0".
class XmlStoreTest : public TempFolderTest {
protected:
    std::unique_ptr<YXmlFileKey> Root(bool readOnly = false) const {
        return std::make_unique<YXmlFileKey>(U(folder_), u"Ondrel", u"6.0", readOnly);
    }
    // The document key of "<name>.xml" in the folder.
    std::unique_ptr<YXmlFileKey> Document(const std::string& name, bool readOnly = false) const {
        auto root = Root(readOnly);
        return std::make_unique<YXmlFileKey>(*root, U(name));
    }
};

}  // namespace xml_store_test
