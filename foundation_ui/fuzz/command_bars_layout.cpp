// Fuzzes the reading of the command bars' saved layout: the bytes are the layout document
// "OndrelMenuToolbar.xml", read through the XML-file store into a frame's bars. Nothing may
// crash, and what was applied must come back the same after a save and a second load.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "foundation_ui/command_bars_layout_key.h"
#include "platform/fuzz/fuzz_support.h"
#include "profile/xml_file_store.h"

namespace {

using fuzz::Check;

const std::string& LayoutFolder() {
    return fuzz::TemporaryFolder("command_bars_layout_fuzz");
}

// The bars a frame makes before it restores its layout.
void MakeBars(platform::CommandBars& bars) {
    platform::CommandBar* toolbar = bars.AddToolbar(u"Main Toolbar", 133);
    toolbar->Add(platform::BarControlType::Button, 32816, u"&Connect");
    toolbar->Add(platform::BarControlType::Popup, 0, u"Run script")
        ->GetCommandBar()
        ->Add(platform::BarControlType::Button, 32880, u"Recent Script");
    bars.AddToolbar(u"Tools", 140);
}

std::string Outline(const platform::CommandBar& bar) {
    std::string outline = std::to_string(bar.GetBarId()) + (bar.visible ? "+" : "-") + "(";
    for (int at = 0; at < bar.GetCount(); ++at) {
        const platform::CommandBarControl& control = *bar.GetAt(at);
        outline += std::to_string(static_cast<int>(control.GetType())) + ":" +
                   std::to_string(control.id) + ":" + std::to_string(control.caption.size()) +
                   (control.GetCommandBar() != nullptr ? Outline(*control.GetCommandBar()) : "") +
                   ",";
    }
    return outline + ")";
}

std::string Outline(const platform::CommandBars& bars) {
    std::string outline;
    for (int at = 0; at < bars.GetCount(); ++at) {
        outline += Outline(*bars.GetAt(at));
    }
    return outline;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = LayoutFolder() + "/OndrelMenuToolbar.xml";
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    YXmlFileStoreFactory factory(ToYUnicodeString(LayoutFolder()), u"Settings", u"1.0");
    platform::CommandBars bars(nullptr);
    MakeBars(bars);
    {
        YProfileStore store(&factory);
        platform::LoadCommandBarsState(bars, *OpenCommandBarsLayoutKey(store));
    }
    std::remove(path.c_str());
    {
        YProfileStore store(&factory);
        Check(platform::SaveCommandBarsState(bars, *OpenCommandBarsLayoutKey(store)));
    }
    platform::CommandBars again(nullptr);
    MakeBars(again);
    {
        YProfileStore store(&factory);
        Check(platform::LoadCommandBarsState(again, *OpenCommandBarsLayoutKey(store)));
    }
    Check(Outline(again) == Outline(bars));
    return 0;
}
