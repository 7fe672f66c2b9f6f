// Reading a CUPS printer's paper sizes and sources from lpoptions' listing.
#include "platform/printing/cups_paper_options.h"

#include <algorithm>

namespace platform {
namespace {

// One row of the tables below: the keyword looked for in the listing, then the value and display
// name that go into a PaperChoice when it is found.
struct CupsName {
    std::string_view cups;
    SHORT value;
    const char16_t* name;
};

constexpr CupsName kCupsSizes[] = {
    {"Letter", DMPAPER_LETTER, u"Letter"},
    {"Legal", DMPAPER_LEGAL, u"Legal"},
    {"Executive", DMPAPER_EXECUTIVE, u"Executive"},
    {"Tabloid", DMPAPER_TABLOID, u"Tabloid"},
    {"A3", DMPAPER_A3, u"A3"},
    {"A4", DMPAPER_A4, u"A4"},
    {"A5", DMPAPER_A5, u"A5"},
    {"B5", DMPAPER_B5, u"B5 (JIS)"},
    {"Env10", DMPAPER_ENV_10, u"Envelope #10"},
};

// Two keywords may share a value: Upper and Tray1 both stand for DMBIN_UPPER.
constexpr CupsName kCupsSources[] = {
    {"Auto", DMBIN_AUTO, u"Automatically Select"}, {"Upper", DMBIN_UPPER, u"Upper Tray"},
    {"Tray1", DMBIN_UPPER, u"Upper Tray"},         {"Lower", DMBIN_LOWER, u"Lower Tray"},
    {"Tray2", DMBIN_LOWER, u"Lower Tray"},         {"Manual", DMBIN_MANUAL, u"Manual Feed"},
};

// Adds the known choices of a listing's value part ("*A4 Letter Custom.WIDTHxHEIGHT").
template <std::size_t N>
void AddChoices(std::string_view values, const CupsName (&known)[N],
                std::vector<PaperChoice>& choices) {
    while (!values.empty()) {
        const std::size_t start = values.find_first_not_of(" \t");
        if (start == std::string_view::npos) {
            break;
        }
        values.remove_prefix(start);
        const std::size_t end = std::min(values.find_first_of(" \t"), values.size());
        std::string_view word = values.substr(0, end);
        values.remove_prefix(end);
        // lpoptions puts '*' before the current default. It is stripped so that "*A4" matches the
        // A4 row; which choice was the default is not kept.
        if (word.starts_with('*')) {
            word.remove_prefix(1);
        }
        for (const CupsName& name : known) {
            // The match is exact and case-sensitive, and a word without a row, such as
            // Custom.WIDTHxHEIGHT, is skipped. Choices keep the listing's order, not the table's.
            if (name.cups == word && !Offers(choices, name.value)) {
                choices.push_back(PaperChoice{name.value, name.name});
            }
        }
    }
}

}  // namespace

CupsPaperOptions ParseLpoptions(std::string_view output) {
    CupsPaperOptions options;
    while (!output.empty()) {
        const std::size_t end = std::min(output.find('\n'), output.size());
        const std::string_view line = output.substr(0, end);
        // A last line without '\n' has `end` at the size already; the min keeps remove_prefix from
        // going past the end, which would be undefined.
        output.remove_prefix(std::min(end + 1, output.size()));
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            continue;
        }
        // "PageSize/Media Size: *A4 Letter" gives the key "PageSize". Without a '/' before the
        // colon, the key is everything up to the colon.
        const std::string_view key = line.substr(0, std::min(line.find('/'), colon));
        std::string_view values = line.substr(colon + 1);
        // A '\r' left in place would stick to the last word, and "Legal\r" would match no row.
        if (values.ends_with('\r')) {
            values.remove_suffix(1);
        }
        if (key == "PageSize") {
            AddChoices(values, kCupsSizes, options.sizes);
        } else if (key == "InputSlot" || key == "MediaSource") {
            AddChoices(values, kCupsSources, options.sources);
        }
    }
    return options;
}

}  // namespace platform
