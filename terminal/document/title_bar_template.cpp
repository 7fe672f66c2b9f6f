// The "Title Bar" template.
#include "terminal/document/title_bar_template.h"

#include <string>

// Walks the template once, copying plain characters and replacing each percent pair from the
// fields. The index steps onto the character after the percent sign, so a pair is consumed whole,
// and inserted text is not scanned again: a host named "%p" comes out as "%p".
std::u16string ExpandTitleBarTemplate(std::u16string_view text, const TitleBarFields& fields) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'%') {
            out += text[i];
            continue;
        }
        // Also guards the read in the switch: for "end%" the index reaches 4, the size, and the
        // loop stops with "end".
        if (++i == text.size()) {
            break;
        }
        switch (text[i]) {
            case u's':
            case u'S':
                out += fields.session;
                break;
            case u'h':
            case u'H':
                out += fields.host;
                break;
            case u'p':
            case u'P': {
                const std::string digits = std::to_string(fields.port);
                out.append(digits.begin(), digits.end());
                break;
            }
            case u'u':
            case u'U':
                out += fields.user;
                break;
            case u'x':
            case u'X':
                out += fields.extra;
                break;
            case u'%':
                out += u'%';
                break;
            default:
                break;
        }
    }
    return out;
}
