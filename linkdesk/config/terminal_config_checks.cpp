// The checks that belong to terminal settings: xterm-style positions, termcap names, fonts
// that cannot show Unicode line drawing, and the user font map files.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "foundation/file.h"
#include "foundation/report.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/linkdesk_module.h"
#include "linkdesk/config/terminal_config.h"
#include "linkdesk/messages.h"
#include "platform/text.h"

// Turns typed or stored terminal settings into usable values and answers whether a name or font
// qualifies. While a configuration loads, IsValidTermcap helps decide whether an emulation name is
// kept, IsUnicodeLineDrawValid supplies the default of the line-drawing option, and
// LoadUserFontMap runs after the option rules, on the expanded path. ParseXtermPosition splits a
// position into a distance and a side: "-5" gives 5 with fromFar set, so "-0" and "0" stay
// different.
bool TerminalConfig::ParseXtermPosition(const char16_t* text, int& value, bool& fromFar) {
    const std::u16string_view position(text ? text : u"");
    const std::size_t minus = position.find(u'-');
    if (minus != std::u16string_view::npos && minus != 0) {
        return false;
    }
    // Set before the digits are checked, so a refused text such as "-x" still changes fromFar
    // while value keeps its old content.
    fromFar = minus == 0;

    // A decimal number as strtol reads it: white space, a sign, digits; all of the text.
    std::size_t at = 0;
    while (at < position.size() && platform::iswspace(position[at])) {
        ++at;
    }
    if (at < position.size() && (position[at] == u'-' || position[at] == u'+')) {
        ++at;
    }
    const std::size_t digitsAt = at;
    std::int64_t magnitude = 0;
    for (; at < position.size() && position[at] >= u'0' && position[at] <= u'9'; ++at) {
        magnitude = magnitude * 10 + (position[at] - u'0');
        // Tested after each digit, so the 64-bit sum cannot overflow however long the text is:
        // 2147483647 passes and 2147483648 is refused.
        if (magnitude > std::numeric_limits<int>::max()) {
            return false;
        }
    }
    if (at == digitsAt || at != position.size()) {
        return false;
    }
    value = static_cast<int>(magnitude);
    return true;
}

bool TerminalConfig::IsValidTermcap(const char16_t* name) {
    if (!name) {
        return false;
    }
    YUnknownPointer<GlobalConfig> config = GetGlobalConfig();
    YLock lock(config.Get());
    return config->Option(opt::global::SelectedTermcapEntries).GetValue().Find(name) >= 0;
}

bool TerminalConfig::IsUnicodeLineDrawValid(const platform::LOGFONTW& font) {
    // A face name may fill the array with no terminator; the fixed length bounds the search, and
    // substr then takes the whole array.
    const std::u16string_view storage(font.lfFaceName, platform::LF_FACESIZE);
    const std::u16string_view face = storage.substr(0, storage.find(u'\0'));
    return !face.starts_with(u"vt100") && face != u"Terminal";
}

std::shared_ptr<const UserFontMap> TerminalConfig::LoadUserFontMap(const YUnicodeString& path) {
    YFile file;
    if (!file.Open(path, platform::GENERIC_READ, platform::OPEN_EXISTING)) {
        // Reports for the user go to a message box (topic 0).
        YReportMessageParams report(LDK_E_USER_FONT_MAP_NOT_FOUND, GetLinkdeskModule());
        report.AddInsert(path);
        ReportMessage(0, report);
        return nullptr;
    }
    UserFontMapReader reader;
    YString line;
    while (file.ReadLine(line)) {
        // A line the reader refuses ends the reading but not the load: the map gathered so far is
        // still returned.
        if (!reader.AddLine(std::string_view(line, static_cast<std::size_t>(line.GetLength())))) {
            break;
        }
    }
    return std::make_shared<const UserFontMap>(reader.GetMap());
}

bool TerminalConfig::GetResolved(OptionKey<TerminalScope, OptionKind::TriState> key) const {
    return ResolveWithGlobalConfig(*this, key.index);
}
