// GlobalDisplayOptions: the global options the terminal display reads (IDisplayOptions),
// from the process's global configuration at the moment they are asked for, so that a
// reload of the global options takes effect at once.
#pragma once

#include "terminal/emulation/display/display_services.h"

class GlobalDisplayOptions final : public IDisplayOptions {
public:
    bool GetUseSystemCaret() override;
    bool GetFocusDoesNotAffectBlink() override;
    TermColorScheme FindColorScheme(const YUnicodeString& name) override;
    bool GetCopyOnSelect() override;
    bool GetPasteOnMiddleButton() override;
    bool GetPasteOnRightButton() override;
    bool GetRightClickPopupShown() override;
};

// The command line's part for a view that was given none: the smallest column limit, no
// colour scheme of its own, selection allowed.
class DefaultDisplayCommandLine final : public IDisplayCommandLine {
public:
    static constexpr int kMaxCols = 132;

    int GetMaxCols() override { return kMaxCols; }
    YUnicodeString GetColorSchemeName() override { return YUnicodeString(); }
    bool IsNoSelect() override { return false; }
};
