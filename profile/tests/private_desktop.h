// For tests of the desktop's URL-scheme handlers (PrivateDesktop): the user's data and
// configuration folders in a folder of the test's own, so that xdg-mime reads and writes
// only there, with no desktop environment named (xdg-mime then keeps its defaults in
// mimeapps.list), and a handler of another program that a test can make the default.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/errors.h"
#include "platform/shell_launch.h"
#include "platform/tests/scoped_environment.h"
#include "platform/text.h"

class PrivateDesktop {
public:
    PrivateDesktop()
        : root_(std::filesystem::temp_directory_path() /
                ("desktop_" + std::to_string(getpid()) + "_" + std::to_string(++made_))),
          data_("XDG_DATA_HOME", (root_ / "data").string()),
          config_("XDG_CONFIG_HOME", (root_ / "config").string()) {
        std::filesystem::create_directories(root_ / "data" / "applications");
        std::filesystem::create_directories(root_ / "config");
        for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                                 "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID"}) {
            if (const char* value = getenv(name)) {
                unset_.emplace_back(name, value);
                unsetenv(name);
            }
        }
    }
    PrivateDesktop(const PrivateDesktop&) = delete;
    PrivateDesktop& operator=(const PrivateDesktop&) = delete;
    ~PrivateDesktop() {
        for (const auto& [name, value] : unset_) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    std::filesystem::path Root() const { return root_; }
    std::filesystem::path Applications() const { return root_ / "data" / "applications"; }
    // The user's defaults as xdg-mime keeps them.
    std::string DefaultsList() const {
        std::ifstream file(root_ / "config" / "mimeapps.list");
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    // Installs kOtherHandler (for telnet and the SSH schemes) and makes it the default
    // handler of the scheme. It runs a
    // program that exists, as xdg-mime wants of a default, and its name comes first, so that
    // xdg-mime's last resort, the first entry naming the scheme, is this one too.
    static constexpr char kOtherHandler[] = "another-handler.desktop";
    bool SetOtherHandler(const std::string& scheme) const {
        std::ofstream(Applications() / kOtherHandler)
            << "[Desktop Entry]\nType=Application\nName=Other\nExec=/bin/true %u\n"
            << "MimeType=x-scheme-handler/telnet;x-scheme-handler/ssh;x-scheme-handler/ssh1;"
            << "x-scheme-handler/ssh2;\nNoDisplay=true\n";
        platform::DWORD exitCode = 1;
        return platform::RunProgram({u"xdg-mime", u"default", Wide(kOtherHandler),
                                     u"x-scheme-handler/" + Wide(scheme)},
                                    exitCode) == platform::ERROR_SUCCESS &&
               exitCode == 0;
    }

    // What "xdg-mime query default x-scheme-handler/<scheme>" answers, without its line end.
    static std::string DefaultHandler(const std::string& scheme) {
        std::string answer;
        platform::RunProgramForOutput(
            {u"xdg-mime", u"query", u"default", u"x-scheme-handler/" + Wide(scheme)}, answer,
            10000);
        while (!answer.empty() && answer.back() == '\n') {
            answer.pop_back();
        }
        return answer;
    }

private:
    static std::u16string Wide(const std::string& text) {
        return platform::ToUtf16(text, platform::CP_UTF8);
    }

    static inline int made_ = 0;
    std::filesystem::path root_;
    ScopedEnvironment data_;
    ScopedEnvironment config_;
    std::vector<std::pair<std::string, std::string>> unset_;
};
