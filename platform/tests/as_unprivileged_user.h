// Runs a check in a child process whose user may not bypass file permissions: root drops to
// the unprivileged user 65534 first, any other user runs it as itself. Tests of read-only
// folders use it, since root may write anywhere. The answer is the check's result; a child
// that cannot be made or cannot drop its rights gives std::nullopt.
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>

template <typename Check>
std::optional<bool> RunAsUnprivilegedUser(Check check) {
    const pid_t child = fork();
    if (child < 0) {
        return std::nullopt;
    }
    if (child == 0) {
        constexpr uid_t kUnprivileged = 65534;
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kUnprivileged) != 0 ||
                               setuid(kUnprivileged) != 0)) {
            _exit(2);
        }
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) {
        return std::nullopt;
    }
    return WEXITSTATUS(status) == 0;
}
