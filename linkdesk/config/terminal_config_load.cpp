// Loading a terminal configuration: every row with its default, then the rules that fix
// what older and damaged files hold and the defaults that follow other options.
#include <algorithm>
#include <limits>

#include "foundation/path_variables.h"
#include "linkdesk/config/emulation_lists.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/terminal_config.h"
#include "profile/profile_store.h"

namespace {

// The emulations kept as stored besides the selected termcap entries and an offered
// "Orbisk"; every other name loads as "VT100".
constexpr const char16_t* kTermKeptEmulations[] = {
    u"ANSI", u"Linux", u"SCOANSI", u"WYSE50", u"WYSE60", u"VT220", u"VT102", u"Xterm", u"VT100",
};

bool TermIsOrbiskOffered(const YUnicodeString& emulation) {
    return emulation == u"Orbisk" && EmulationListOffers(u"Orbisk");
}

bool TermIsKeptEmulation(const YUnicodeString& emulation) {
    for (const char16_t* kept : kTermKeptEmulations) {
        if (emulation == kept) {
            return true;
        }
    }
    return TermIsOrbiskOffered(emulation) || TerminalConfig::IsValidTermcap(emulation);
}

// The emulations whose colours are on unless the session says otherwise.
bool TermIsAnsiColorEmulation(const YUnicodeString& emulation) {
    return emulation == u"ANSI" || emulation == u"Linux" || emulation == u"SCOANSI" ||
           TermIsOrbiskOffered(emulation);
}

// Brings a loaded number within [low, high].
void TermBound(YProfile<int>& option, int low, int high) {
    const int value = option.GetValue();
    if (value < low || value > high) {
        option = std::clamp(value, low, high);
    }
}

struct TermGlobalLimits {
    int maxColumns = 0;
    int maxScrollback = 0;
};

TermGlobalLimits TermReadGlobalLimits() {
    YUnknownPointer<GlobalConfig> config = GetGlobalConfig();
    YLock lock(config.Get());
    TermGlobalLimits limits;
    limits.maxColumns = config->Get(opt::global::MaxColumns);
    limits.maxScrollback = config->Get(opt::global::MaxScrollbackBufferSize);
    return limits;
}

}  // namespace

TerminalConfig::TerminalConfig(YProfileKey* key)
    : ScopedOptionRecord(kTerminalOptionRows, OptionCorrection::Modify, ProfileRecordSave::Nested) {
    LoadRows(key);
    ApplyEmulationRules(key);
    ApplyScreenRules(key);
    ApplyFontRules(key);
    ApplyKeyboardRules(key);
    const YUnicodeString fontMap = Get(opt::UserFontMap);
    if (!fontMap.IsEmpty()) {
        userFontMapTable_ = LoadUserFontMap(ExpandPath(fontMap));
    }
    SettleLoadedValues();
}

void TerminalConfig::ApplyEmulationRules(YProfileKey* key) {
    auto& emulation = Option(opt::Emulation);
    if (!TermIsKeptEmulation(emulation.GetValue())) {
        emulation = YUnicodeString(u"VT100");
    }
    const YUnicodeString name = emulation.GetValue();
    TakeDefault(Option(opt::AnsiColor), key, TermIsAnsiColorEmulation(name));
    const bool ansi = name == u"ANSI";
    TakeDefault(Option(opt::Foreground), key, ansi ? 0xFFFFFF : 0);
    TakeDefault(Option(opt::Background), key, ansi ? 0 : 0xFFFFFF);
    TakeDefault(Option(opt::Bold), key, ansi ? 0xFFFFFF : 0);
}

void TerminalConfig::ApplyScreenRules(YProfileKey* key) {
    originalRows_ = Get(opt::Rows);
    originalCols_ = Get(opt::Cols);
    const TermGlobalLimits limits = TermReadGlobalLimits();
    TermBound(Option(opt::Rows), kMinRows, kMaxRows);
    TermBound(Option(opt::Cols), kMinCols, std::clamp(limits.maxColumns, kMinCols, kMaxCols));
    TermBound(Option(opt::Scrollback), 0, std::clamp(limits.maxScrollback, 0, kMaxScrollback));

    // A session stored before the resize modes existed, with both sync options off, kept
    // its size and font: mode 2.
    const bool keptSize = key && !Get(opt::SyncViewRows) && !Get(opt::SyncViewCols);
    TakeDefault(Option(opt::ResizeMode), key, keptSize ? 2 : 0);
    if (Get(opt::ResizeMode) == 1) {
        Option(opt::SyncViewRows) = false;
        Option(opt::SyncViewCols) = false;
    }
}

void TerminalConfig::ApplyFontRules(YProfileKey* key) {
    // Older versions stored a face name and a character height in pixels.
    const bool ansi = Get(opt::Emulation) == u"ANSI";
    YUnicodeString family(ansi ? u"Terminal" : u"Lucida Console");
    int size = ansi ? 12 : 13;
    if (key) {
        YUnicodeString storedFamily;
        if (key->GetString(u"Font Family", storedFamily)) {
            family = storedFamily;
        }
        platform::DWORD storedSize = 0;
        if (key->GetDword(u"Font Size", storedSize)) {
            // The height is negated: the one value that cannot be is taken as the next.
            size = std::max(static_cast<int>(storedSize), -std::numeric_limits<int>::max());
        }
    }
    const YLogFont font(size, family);
    TakeDefault(Option(opt::NormalFont), key, font);
    TakeDefault(Option(opt::NarrowFont), key, font);
    const bool lineDrawing =
        IsUnicodeLineDrawValid(Get(opt::NormalFont)) ||
        (Get(opt::UseNarrowFont) && IsUnicodeLineDrawValid(Get(opt::NarrowFont)));
    TakeDefault(Option(opt::UseUnicodeLineDrawing), key, lineDrawing);
}

void TerminalConfig::ApplyKeyboardRules(YProfileKey* key) {
    const bool vt220 = Get(opt::Emulation) == u"VT220";
    TakeDefault(Option(opt::KeymapName), key, YUnicodeString(vt220 ? u"VT220" : u"Default"));
    // A custom key map is only used through the alternate keyboard; a session stored before
    // the option existed used its chosen map.
    const bool alternateStored = !Option(opt::UseAlternateKeyboard).IsModifiedFlag();
    const YUnicodeString map = Get(opt::KeymapName);
    if (map == u"Custom" || (!alternateStored && map != u"Default")) {
        Option(opt::UseAlternateKeyboard) = true;
    }
}
