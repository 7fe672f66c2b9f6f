// Fuzzes the reading of lpoptions' listing with arbitrary bytes, as a print system that
// misbehaves prints them.
//
// Checks: every choice read is a named value, and no value is offered twice in a list.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/printing/cups_paper_options.h"

namespace {

void CheckChoices(const std::vector<platform::PaperChoice>& choices) {
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (choices[i].name.empty() || choices[i].value <= 0) {
            std::abort();
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (choices[j].value == choices[i].value) {
                std::abort();
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const platform::CupsPaperOptions options =
        platform::ParseLpoptions(std::string_view(reinterpret_cast<const char*>(data), size));
    CheckChoices(options.sizes);
    CheckChoices(options.sources);
    return 0;
}
