// The termcap emulations dialog's rows.
#include "terminal/frame/dialogs/termcap_emulation_rows.h"

#include <algorithm>

TermcapEmulationRows::TermcapEmulationRows(const std::vector<std::string>& namesFields,
                                           const std::vector<YUnicodeString>& selectedNames) {
    for (const std::string& field : namesFields) {
        const std::size_t bar = field.find('|');
        // Without a bar, find gives npos and substr(0, npos) copies the whole field. "ab|cd|ef"
        // gives the name "ab" and the aliases "cd|ef", later bars kept.
        const std::string name = field.substr(0, bar);
        const std::string aliases =
            bar == std::string::npos ? std::string() : field.substr(bar + 1);
        const YUnicodeString shownName(name.c_str(), static_cast<int>(name.size()));
        // Aliases are not compared, so an entry still gets its row when one of its aliases is
        // already selected.
        if (std::find(selectedNames.begin(), selectedNames.end(), shownName) !=
            selectedNames.end()) {
            continue;
        }
        rows_.push_back(TermcapEmulationRow{
            shownName, YUnicodeString(aliases.c_str(), static_cast<int>(aliases.size()))});
    }
}
