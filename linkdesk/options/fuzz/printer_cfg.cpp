// Fuzzes the "PRINTER.CFG" reader with a hostile file: the bytes become the file, every
// section is read and each of the keys the printer selection uses is read with its reader.
// Reading must never crash, and a font's face name always fits its request.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "linkdesk/options/printer_cfg.h"
#include "platform/fuzz/fuzz_support.h"
#include "platform/text.h"

namespace {

// Longer inputs show nothing new and slow the run.
constexpr std::size_t kPrinterCfgFuzzMaxInput = 1 << 16;

const std::string& PrinterCfgFuzzFile() {
    static const std::string path = fuzz::TemporaryFolder("printer_cfg") + "/PRINTER.CFG";
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kPrinterCfgFuzzMaxInput) {
        return 0;
    }
    std::ofstream(PrinterCfgFuzzFile(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    YTextFile file;
    if (!file.Open(
            YUnicodeString(platform::ToUtf16(PrinterCfgFuzzFile(), platform::CP_UTF8).c_str()),
            platform::GENERIC_READ, platform::OPEN_EXISTING)) {
        return 0;
    }
    PrinterCfgSection section;
    while (!section.ReadNext(file).IsEmpty()) {
        PrinterCfgString name;
        name.Read(section, YUnicodeString(u"Printer Name"), YUnicodeString());
        for (const char16_t* key : {u"Orientation", u"Paper Size", u"Paper Source"}) {
            PrinterCfgNumber number;
            number.Read(section, YUnicodeString(key), 0);
        }
        for (const char16_t* key :
             {u"Left Margin", u"Right Margin", u"Top Margin", u"Bottom Margin"}) {
            PrinterCfgMargin margin;
            margin.Read(section, YUnicodeString(key));
        }
        PrinterCfgFont font;
        font.Read(section, YUnicodeString(u"Printer Font"));
        fuzz::Check(font.font.lfFaceName[platform::LF_FACESIZE - 1] == u'\0');
    }
    return 0;
}
