// Fuzzes the reader of menu and toolbar definition files, which users write and exchange.
//
// Checks: nothing reads out of bounds or recurses without end; the result agrees with the
// messages (a fatal error exactly when the result says so; warnings only with result 2 or
// before a fatal error); every message has its text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "foundation/messages.h"
#include "platform/fuzz/fuzz_support.h"
#include "platform/module.h"
#include "terminal/frame/bars/menu_resource_data.h"
#include "terminal/frame/bars/menu_toolbar_rep.h"
#include "terminal/frame/frame_messages.h"

namespace {

const platform::HMODULE fuzzProgramModule =
    platform::RegisterModule(u"menu_definitions_fuzz", &fuzzProgramModule, true,
                             {&kTerminalFrameMessages, &kFoundationMessages});

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = fuzz::TemporaryFolder("menu_definitions") + "/defs.mnu";
    static YMenuResourceData* table = [] {
        auto* built = new YMenuResourceData;
        built->AddBuiltinRows();
        return built;
    }();
    FILE* file = std::fopen(path.c_str(), "wb");
    fuzz::Check(file != nullptr && std::fwrite(data, 1, size, file) == size &&
                std::fclose(file) == 0);
    YMenuToolbarTextRep rep;
    const int result = rep.Load(YUnicodeString(path.c_str()), table);
    const bool fatal = rep.GetFatalError().has_value();
    fuzz::Check((result == YMenuToolbarRep::kFatal) == fatal);
    fuzz::Check(result != YMenuToolbarRep::kLoaded || rep.GetWarnings().empty());
    fuzz::Check(rep.GetWarnings().size() <= YMenuToolbarRep::kMaxWarnings);
    for (const YReportMessageParams& warning : rep.GetWarnings()) {
        fuzz::Check(*warning.GetText() != u'\0');
    }
    fuzz::Check(!fatal || *rep.GetFatalError()->GetText() != u'\0');
    return 0;
}
