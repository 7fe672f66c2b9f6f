// Fuzzes the loading of a session from a hostile session file: the bytes become the file of
// the session "F" in a private configuration folder, which is then loaded, copied, asked
// for its texts and saved into a second key. Loading must never crash, never take memory
// beyond what the file holds, and never change the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "foundation/counted_object.h"
#include "linkdesk/config/session_config.h"
#include "linkdesk/config/session_database.h"
#include "platform/fuzz/fuzz_support.h"
#include "platform/text.h"
#include "profile/ini_file_store.h"
#include "profile/profile_store.h"

namespace {

// Longer inputs show nothing new and slow the run.
constexpr std::size_t kSessionFuzzMaxInput = 1 << 16;

using fuzz::Check;

// A configuration folder of this process, installed as the store once.
const std::filesystem::path& SessionFuzzFolder() {
    static const std::filesystem::path folder = [] {
        const std::filesystem::path path = fuzz::TemporaryFolder("session_loader");
        std::filesystem::create_directories(path / "Sessions");
        static YIniFileStoreFactory factory(
            YUnicodeString(platform::ToUtf16(path.string(), platform::CP_UTF8).c_str()));
        SetProfileStoreFactoryGetter([]() -> YProfileStoreFactory* { return &factory; });
        return path;
    }();
    return folder;
}

std::string SessionFuzzRead(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kSessionFuzzMaxInput) {
        return 0;
    }
    const std::filesystem::path file = SessionFuzzFolder() / "Sessions" / "F.ini";
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    YUnknownPointer<ISessionConfig> session(SessionDatabase().Lookup(u"F"), true);
    Check(SessionFuzzRead(file) == bytes);
    if (auto* config = dynamic_cast<SessionConfig*>(session.Get())) {
        YUnknownPointer<ISessionConfig> copy(config->Clone(), true);
        ExpectSendList logon;
        config->GetExpectSendScript(logon);
        config->GetConnectDialogDescription();
        config->GetExpandedLogFilename();
        config->CommandLine();
        YProfileStore store;
        YProfileKey key(store.GetRootKey(), u"Sessions\\G");
        copy->Save(&key, true);
    }
    std::filesystem::remove(SessionFuzzFolder() / "Sessions" / "G.ini");
    return 0;
}
