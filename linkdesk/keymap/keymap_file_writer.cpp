// Writing a Keymap as a ".key" file: one line per index with its own code and text, in
// index order, the file replaced in one step.
#include "foundation/text_file.h"
#include "linkdesk/keymap/keymap.h"
#include "platform/errors.h"
#include "platform/file_replace.h"
#include "platform/text.h"

namespace {

constexpr std::size_t kKeymapKeyNameWidth = 20;

// "A", "C", "S", "E" for the bits set, in that order; "N" for none.
std::u16string KeymapModifierLetters(int keyIndex) {
    std::u16string letters;
    const std::pair<int, char16_t> bits[] = {{IKeymap::kAlt, u'A'},
                                             {IKeymap::kCtrl, u'C'},
                                             {IKeymap::kShift, u'S'},
                                             {IKeymap::kExtended, u'E'}};
    for (const auto& [bit, letter] : bits) {
        if ((keyIndex & bit) != 0) {
            letters += letter;
        }
    }
    return letters.empty() ? u"N" : letters;
}

// A text as it stands, except that a raw line break, which would end the line and be read
// back as a bad line, is written in the send path's escape notation ("\r", "\n"), which
// sends the same character.
std::u16string KeymapLineSafeText(std::u16string_view text) {
    std::u16string safe;
    for (const char16_t c : text) {
        if (c == u'\r') {
            safe += u"\\r";
        } else if (c == u'\n') {
            safe += u"\\n";
        } else {
            safe += c;
        }
    }
    return safe;
}

std::u16string KeymapFileLine(int keyIndex, int code, std::u16string_view ownText) {
    std::u16string key = LookupVirtualKeyName(keyIndex & 0xFF);
    if (key.size() < kKeymapKeyNameWidth) {
        key.append(kKeymapKeyNameWidth - key.size(), u' ');
    }
    std::u16string line = KeymapModifierLetters(keyIndex) + u"\t" + key + u"\t";
    const std::u16string text = KeymapLineSafeText(ownText);
    if (code == IKeymap::kFunctionSend) {
        line += u"\"" + text + u"\"";
    } else if (code == IKeymap::kFunctionRun || code == IKeymap::kFunctionLaunch) {
        line += Keymap::LookupNameByCode(code) + u"(\"" + text + u"\")";
    } else {
        line += Keymap::LookupNameByCode(code);
    }
    return line;
}

}  // namespace

bool Keymap::Save(const std::u16string& path, bool utf8) const {
    std::u16string text;
    for (int keyIndex = 0; keyIndex < kKeyCount; ++keyIndex) {
        if (codes_[keyIndex] != 0) {
            // The entry's own text: an empty one still falls back to the parent when read.
            const auto found = values_.find(keyIndex);
            text += KeymapFileLine(keyIndex, codes_[keyIndex],
                                   found != values_.end() ? found->second : std::u16string()) +
                    u"\r\n";
        }
    }
    std::string bytes;
    const YUnicodeString content(text.c_str(), static_cast<int>(text.size()));
    if (!YTextFile::EncodeFile(utf8 ? YTextFile::BomUtf8 : YTextFile::BomAnsi, content, bytes)) {
        return false;
    }
    const platform::DWORD error = platform::ReplaceFileContents(
        platform::FromUtf16(path, platform::CP_UTF8), bytes, platform::DefaultNewFileMode());
    if (error != platform::ERROR_SUCCESS) {
        platform::SetLastError(error);
        return false;
    }
    return true;
}
