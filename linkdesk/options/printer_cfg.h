// The reader of "PRINTER.CFG", the printer settings that older installations keep in a
// folder: INI-like sections of key=value lines, and the four ways its values are written.
//
// A section is a header line "[name]" (the name runs to the line's last ']', or to its end
// when there is none), then key lines: the key is the text before the first '=', the value
// everything after it, neither trimmed, keys compared case-sensitively. A line without '='
// ends the section and is consumed; a header line ends it too and starts the next section.
// Lines end at CR, LF or CR LF, in any of the text file's encodings (YTextFile).
//
// Values: a number is hexadecimal digits read as an unsigned 32-bit number; a margin is a
// signed hexadecimal number of thousandths of an inch (1F4 is 0.5 inch); a string is the
// text as it is; a font is "size,height,width,escapement,orientation,weight,italic,
// underline,strike-out,charset,out-precision,clip-precision,quality,pitch-and-family,face":
// fourteen decimal integers (size in tenths of a point, the rest the font request's fields
// of those names) and a face name of the characters from ' ' to 'z' (at most 31 of them).
// An absent or empty value gives the reader's default; digits are read as far as they go
// (none gives 0); a font value is taken only when all fifteen fields were read. Numbers are
// read the same whatever the locale.
#pragma once

#include <string>
#include <unordered_map>

#include "foundation/strings.h"
#include "foundation/text_file.h"
#include "platform/types.h"
#include "platform/window/stored_records.h"

class PrinterCfgSection {
public:
    // Reads the next section into this one (its keys replace the last section's) and
    // returns its name; empty when the next line is no header or the file has ended.
    YUnicodeString ReadNext(YTextFile& file);
    // The key's value, or empty.
    YUnicodeString Lookup(const YUnicodeString& key) const;
    // The key's value, added empty when the key is missing.
    YUnicodeString& ValueOf(const YUnicodeString& key);

private:
    std::unordered_map<std::u16string, YUnicodeString> values_;
    // A header that ended the last section, to be the next one's.
    YUnicodeString nextHeader_;
    bool hasNextHeader_ = false;
};

// Reads the sections of the file at `path` in order into `section` until one whose name is
// `name` exactly (case-sensitive); false when the file cannot be read or no section has
// that name.
bool FindPrinterCfgSection(const YUnicodeString& path, const YUnicodeString& name,
                           PrinterCfgSection& section);

struct PrinterCfgNumber {
    platform::DWORD value = 0;
    void Read(const PrinterCfgSection& section, const YUnicodeString& key,
              platform::DWORD defaultValue);
};

// Inches; 0.5 when the key is absent or empty.
struct PrinterCfgMargin {
    static constexpr double kDefaultMargin = 0.5;
    double value = kDefaultMargin;
    void Read(const PrinterCfgSection& section, const YUnicodeString& key,
              double defaultValue = kDefaultMargin);
};

struct PrinterCfgString {
    YUnicodeString value;
    void Read(const PrinterCfgSection& section, const YUnicodeString& key,
              const YUnicodeString& defaultValue);
};

// A font: the request and its size in tenths of a point. The default text is read the same
// way; a value that is not a whole font leaves the default's font.
struct PrinterCfgFont {
    static constexpr char16_t kDefaultFont[] = u"100,-13,0,0,0,400,0,0,0,0,0,0,0,0,Courier";
    platform::LOGFONTW font{};
    int size = 0;
    PrinterCfgString text;
    void Read(const PrinterCfgSection& section, const YUnicodeString& key,
              const YUnicodeString& defaultValue = YUnicodeString(kDefaultFont));

    // Reads "size,...,face" into the two results; false (and nothing changed) when a field
    // is missing.
    bool Parse(std::u16string_view text);
};
