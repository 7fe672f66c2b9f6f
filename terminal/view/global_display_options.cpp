// The global options of the terminal display.
#include "terminal/view/global_display_options.h"

#include <algorithm>
#include <iterator>

#include "linkdesk/config/color_scheme_list.h"
#include "linkdesk/config/global_config.h"

// Answers the display's questions about global settings, each getter with one direct read of the
// global configuration. The class has no fields, so no order of calls matters. Getters that
// compare with 0 count any nonzero value as on. FindColorScheme alone builds its answer, field by
// field, in the display's own type.
bool GlobalDisplayOptions::GetUseSystemCaret() {
    return GetGlobalConfig()->Get(opt::global::UseSystemCaret) != 0;
}

bool GlobalDisplayOptions::GetFocusDoesNotAffectBlink() {
    return GetGlobalConfig()->Get(opt::global::FocusDoesNotAffectBlink);
}

TermColorScheme GlobalDisplayOptions::FindColorScheme(const YUnicodeString& name) {
    const ColorScheme scheme = GetGlobalConfig()->GetColorSchemes().Find(name).GetValue();
    TermColorScheme copy;
    // The flags are matched by position, so their order here must follow the order in the
    // configuration's scheme.
    copy.advanced = scheme.flags[0];
    copy.overstrikeBold = scheme.flags[1];
    copy.showUnderline = scheme.flags[2];
    copy.enableBlink = scheme.flags[3];
    // The source sets the length copied, so the destination array must hold at least as many
    // colours.
    std::copy(std::begin(scheme.foreground), std::end(scheme.foreground), copy.foreground);
    std::copy(std::begin(scheme.background), std::end(scheme.background), copy.background);
    return copy;
}

bool GlobalDisplayOptions::GetCopyOnSelect() {
    return GetGlobalConfig()->Get(opt::global::CopyOnSelect) != 0;
}

bool GlobalDisplayOptions::GetPasteOnMiddleButton() {
    return GetGlobalConfig()->Get(opt::global::PasteOnMiddleButton) != 0;
}

bool GlobalDisplayOptions::GetPasteOnRightButton() {
    return GetGlobalConfig()->Get(opt::global::PasteOnRightButton) != 0;
}

bool GlobalDisplayOptions::GetRightClickPopupShown() {
    return GetGlobalConfig()->Get(opt::global::RightClickPopupShown);
}
