// The command bars' layout written to "OndrelMenuToolbar.xml" of a folder through the
// XML-file store and read back into fresh bars.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation_ui/command_bars_layout_key.h"
#include "profile/xml_file_store.h"

namespace {

using platform::BarControlType;

// Checks that a changed bar layout survives being saved to a file and loaded again. The same
// builder makes the bars for both sides, so the fresh ones start without the changes and only
// loading can bring them in. Both sides are compared as text outlines, which show order,
// visibility, ids and captions.
void BuildLayoutBars(platform::CommandBars& bars) {
    platform::CommandBar* toolbar = bars.AddToolbar(u"Main Toolbar", 133);
    toolbar->Add(BarControlType::Button, 32816, u"&Connect");
    platform::CommandBarControl* scripts = toolbar->Add(BarControlType::Popup, 0, u"Run script");
    scripts->GetCommandBar()->Add(BarControlType::Button, 32880, u"Recent Script");
    toolbar->Add(BarControlType::ComboBox, 32990, u"Bars");
    bars.AddToolbar(u"Tools", 140);
}

// Writes one line per bar, such as "133: 32816 &Connect 0 Run script [32880] 32990 Bars". The
// brackets hold the id of a popup's first control, so a popup here must not be empty. Captions are
// narrowed unit by unit, which suits ASCII text only.
std::string LayoutOutline(const platform::CommandBars& bars) {
    std::string outline;
    for (int at = 0; at < bars.GetCount(); ++at) {
        const platform::CommandBar& bar = *bars.GetAt(at);
        outline += std::to_string(bar.GetBarId()) + (bar.visible ? ":" : " hidden:");
        for (int control = 0; control < bar.GetCount(); ++control) {
            const std::u16string& caption = bar.GetAt(control)->caption;
            outline += " " + std::to_string(bar.GetAt(control)->id) + " " +
                       std::string(caption.begin(), caption.end());
            if (const platform::CommandBar* popup = bar.GetAt(control)->GetCommandBar()) {
                outline += " [" + std::to_string(popup->GetAt(0)->id) + "]";
            }
        }
        outline += "\n";
    }
    return outline;
}

TEST(CommandBarsLayoutFile, TheLayoutRoundTripsThroughTheXmlStore) {
    // mkdtemp replaces the X's in place, so it needs a writable string.
    std::string pattern = ::testing::TempDir() + "layout_XXXXXX";
    const std::string folder = mkdtemp(pattern.data());
    YXmlFileStoreFactory factory(YUnicodeString(folder.c_str()), u"Settings", u"1.0");
    std::string saved;
    {
        platform::CommandBars bars(nullptr);
        BuildLayoutBars(bars);
        platform::CommandBar* toolbar = bars.FindCommandBar(133);
        // Moving the combo box to the front makes the Connect button index 1, which the next line
        // renames. The '&' characters in the new caption also test the escaping in the XML.
        toolbar->Move(2, 0);
        toolbar->GetAt(1)->caption = u"Con&nect & go";
        bars.FindCommandBar(140)->Add(BarControlType::Button, 32925, u"Log");
        bars.FindCommandBar(140)->visible = false;
        bars.MoveBar(1, 0);
        // Taken after the last change, so it describes exactly the state that is saved.
        saved = LayoutOutline(bars);
        YProfileStore store(&factory);
        ASSERT_TRUE(platform::SaveCommandBarsState(bars, *OpenCommandBarsLayoutKey(store)));
    }
    std::ifstream file(folder + "/OndrelMenuToolbar.xml");
    ASSERT_TRUE(file) << "no layout file";
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("<Settings"), std::string::npos);
    EXPECT_NE(text.str().find("<CommandBars Type=\"subkey\""), std::string::npos);

    platform::CommandBars fresh(nullptr);
    BuildLayoutBars(fresh);
    YProfileStore store(&factory);
    EXPECT_TRUE(platform::LoadCommandBarsState(fresh, *OpenCommandBarsLayoutKey(store)));
    EXPECT_EQ(LayoutOutline(fresh), saved);
    std::filesystem::remove_all(folder);
}

}  // namespace
