// Opening the connect dialog on 10,000 sessions in nested folders (10 folders of 10
// subfolders of 100 sessions): "OpenToFirstPaint" runs the dialog until its first paint is
// done; "OpenAndReachLastSession" also loads every folder, as a search through the whole tree
// does, until the last session's item is there. The peer in the same run, "ListEverySession",
// is the session database walking the same tree without a dialog, so the dialog's share of
// the time reads as the ratio of the two. The goal is under 300 ms to the first paint.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "foundation/messages.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_database.h"
#include "linkdesk/connect/connect_dialog.h"
#include "platform/framework/modal_responder.h"
#include "platform/framework/wnd.h"
#include "platform/module.h"
#include "platform/text.h"
#include "platform/window/window.h"
#include "platform/window/window_paint.h"
#include "profile/ini_file_store.h"

namespace {

const platform::HMODULE connectBenchModule = platform::RegisterModule(
    u"connect_dialog_bench", &connectBenchModule, true, {&kFoundationMessages});

constexpr int kSessions = 10000;
const char16_t kLastSession[] = u"Folder 9\\Sub 9\\Session 9999";

// A configuration folder of the nested sessions, made once and installed as the store.
class NestedSessions {
public:
    NestedSessions() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "connect-bench-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        for (int i = 0; i < kSessions; ++i) {
            const int leaf = i / 100;
            const std::string folder = root_ + "/Sessions/Folder " + std::to_string(leaf / 10) +
                                       "/Sub " + std::to_string(leaf % 10);
            std::filesystem::create_directories(folder);
            std::ofstream(folder + "/Session " + std::to_string(i) + ".ini", std::ios::binary)
                << "\xEF\xBB\xBF"
                << "D:\"Is Session\"=00000001\r\nS:\"Hostname\"=host" << i << "\r\n";
        }
        factory_ = std::make_unique<YIniFileStoreFactory>(
            YUnicodeString(platform::ToUtf16(root_, platform::CP_UTF8).c_str()));
        Installed() = factory_.get();
        SetProfileStoreFactoryGetter([]() -> YProfileStoreFactory* { return Installed(); });
    }
    ~NestedSessions() {
        SetProfileStoreFactoryGetter(nullptr);
        std::filesystem::remove_all(root_);
    }

private:
    static YIniFileStoreFactory*& Installed() {
        static YIniFileStoreFactory* factory = nullptr;
        return factory;
    }
    std::string root_;
    std::unique_ptr<YIniFileStoreFactory> factory_;
};

NestedSessions& Sessions() {
    static NestedSessions sessions;
    return sessions;
}

// Runs the dialog once: `act` works on it once it is open, then it is cancelled.
void RunConnectDialog(const std::function<void(ConnectDialog&)>& act) {
    ConnectDialog dialog(u"Connect", *GetGlobalConfig().Get(), false, false);
    platform::SetModalResponder([&](const platform::ModalPrompt& prompt) -> std::optional<int> {
        if (prompt.kind == platform::ModalPrompt::Kind::Dialog) {
            platform::UpdateWindow(prompt.window);
            act(dialog);
        }
        return platform::IDCANCEL;
    });
    dialog.DoModal();
    platform::SetModalResponder({});
}

void OpenToFirstPaint(benchmark::State& state) {
    Sessions();
    for (auto _ : state) {
        RunConnectDialog([](ConnectDialog&) {});
    }
}
BENCHMARK(OpenToFirstPaint)->Unit(benchmark::kMillisecond);

void OpenAndReachLastSession(benchmark::State& state) {
    Sessions();
    for (auto _ : state) {
        RunConnectDialog([&state](ConnectDialog& dialog) {
            SessionTree& tree = dialog.GetSessionTree();
            tree.SelectOnly(tree.GetRoot());
            const std::vector<platform::HTREEITEM> sessions = tree.GetSelectedSessions();
            if (sessions.size() != kSessions ||
                !(tree.GetItemPath(sessions.back()) == kLastSession)) {
                state.SkipWithError("the last session was not reached");
            }
        });
    }
}
BENCHMARK(OpenAndReachLastSession)->Unit(benchmark::kMillisecond);

void ListEverySession(benchmark::State& state) {
    Sessions();
    for (auto _ : state) {
        int count = 0;
        SessionDatabase::EnumAllSessions(
            [](YProfileKey&, const YUnicodeString&, const YUnicodeString&, void* context) {
                ++*static_cast<int*>(context);
            },
            &count);
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(ListEverySession)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
