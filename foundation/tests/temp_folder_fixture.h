// A fresh temporary folder for a test, removed with everything in it afterwards, and
// helpers to put bytes into files and take them out.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "foundation/strings.h"
#include "platform/tests/temp_folder.h"
#include "platform/text.h"

class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(folder_.empty()); }

    std::string Native(const std::string& name) const { return folder_ + "/" + name; }
    YUnicodeString Path(const std::string& name) const {
        return YUnicodeString(platform::ToUtf16(Native(name), platform::CP_UTF8).c_str());
    }
    void WriteBytes(const std::string& name, const std::string& bytes) const {
        std::ofstream(Native(name), std::ios::binary) << bytes;
    }
    std::string ReadBytes(const std::string& name) const {
        std::ifstream in(Native(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    TempFolder temp_;
    const std::string& folder_ = temp_.Path();
};
