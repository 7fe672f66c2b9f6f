// Capability expansion through ncurses's own terminfo reader and parameter machine. Built
// outside the unity batch: the ncurses headers define a macro for every capability name.
#include <curses.h>
#include <fcntl.h>
#include <term.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

#include "terminal/emulation/oracles/terminal_descriptions.h"

namespace oracles {
namespace {

// Loads a terminfo entry, looks up one string capability, fills in its parameters with tparm and
// collects the bytes that tputs emits. The tputs callback receives only a character, so the target
// string is passed through this global, which is set just around that call; two expansions must
// not run at once.
std::string* g_expansion = nullptr;

int CollectByte(int c) {
    g_expansion->push_back(static_cast<char>(c));
    return c;
}

}  // namespace

std::optional<std::string> ExpandWithNcurses(std::string_view term, std::string_view name,
                                             const std::vector<long>& parameters) {
    const int nullOutput = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nullOutput < 0) {
        return std::nullopt;
    }
    int status = 0;
    const std::string termName(term);
    const int found = setupterm(termName.c_str(), nullOutput, &status);
    close(nullOutput);
    if (found != OK) {
        return std::nullopt;
    }
    // setupterm leaves the loaded entry in cur_term; it is kept here so that every path below ends
    // by freeing it.
    TERMINAL* const loaded = cur_term;
    std::optional<std::string> result;
    const std::string capName(name);
    const char* value = tigetstr(capName.c_str());
    // tigetstr returns -1 cast to a pointer for a name that is not a string capability, and null
    // for an absent one.
    if (value != nullptr && value != reinterpret_cast<char*>(-1)) {
        long p[9] = {};
        for (std::size_t i = 0; i < parameters.size() && i < 9; ++i) {
            p[i] = parameters[i];
        }
        const char* expanded = tparm(value, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8]);
        if (expanded != nullptr) {
            std::string bytes;
            g_expansion = &bytes;
            tputs(expanded, 1, &CollectByte);
            g_expansion = nullptr;
            result = std::move(bytes);
        }
    }
    del_curterm(loaded);
    return result;
}

}  // namespace oracles
