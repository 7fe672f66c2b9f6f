// The version text: major, minor and patch, an empty prefix and the build number.
#include "migrate/version_text.h"

#include <string>

#include "platform/text.h"

namespace {

constexpr int kMajor = 6;
constexpr int kMinor = 1;
constexpr int kPatch = 4;
constexpr int kBuild = 489;

}  // namespace

const char16_t* GetMigrateVersionText() {
    static const std::u16string text =
        platform::ToUtf16(std::to_string(kMajor) + "." + std::to_string(kMinor) + "." +
                              std::to_string(kPatch) + " (build " + std::to_string(kBuild) + ")",
                          platform::CP_UTF8);
    return text.c_str();
}
