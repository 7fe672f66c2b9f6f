// The process-wide ANSI colour table, under a lock of its own.
#include "terminal/session/window/ansi_color_table.h"

#include <algorithm>
#include <mutex>

#include "linkdesk/config/global_options.h"

namespace {

// Holds one colour table for the process, built from the option's defaults on first use and then
// replaced or copied out whole under this lock.
std::mutex tableLock;

AnsiColors& Table() {
    static AnsiColors table = [] {
        AnsiColors defaults{};
        const auto& colors = global_option_table::kAnsiColorTable.colors;
        std::copy(std::begin(colors), std::end(colors), defaults.begin());
        return defaults;
    }();
    return table;
}

}  // namespace

void SetAnsiColorTable(const AnsiColors& colors) {
    const std::lock_guard<std::mutex> guard(tableLock);
    Table() = colors;
}

AnsiColors GetAnsiColorTable() {
    const std::lock_guard<std::mutex> guard(tableLock);
    // The return value is copied before the guard releases the lock.
    return Table();
}
