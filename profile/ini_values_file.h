// The values list of an INI key and the text of its values file.
//
// The values file is a text file of typed lines (every number is exactly eight hex
// digits; the writer uses lower case):
//     D:"name"=hhhhhhhh          a 32-bit value
//     S:"name"=text              a string; the text runs to the end of the line
//     B:"name"=nnnnnnnn          a binary value of n bytes, followed by lines of up to 32
//      0a ff 10                  bytes, each a blank and two hex digits
//     Z:"name"=nnnnnnnn          a multi-string of n items, followed by one line per
//      item                      item: a blank, then the item's text
// The format has no escapes: a name cannot hold '"', CR or LF, and a text cannot hold CR
// or LF (IsStorableValueName, IsStorableText).
//
// Reading never loses a line. A line that cannot be read as a value (damaged, a kind this
// version does not know, a number that is not eight hex digits, a binary or multi-string
// value cut short), together with the lines its value had taken, is kept and written back
// as it was, in its place: after the value read before it (so lines that followed a
// multi-string stay among the multi-strings at the end). A line that stopped such a value
// short is read again on its own, so a good value after a damaged one is still read.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/strings.h"
#include "profile/ini_file_data.h"

// One entry of the values list: a name and its value, null once the value is deleted (the
// entry keeps its place, so a value set again is written where it was). Lines kept
// unread have an empty name.
struct YIniFileEntry {
    YUnicodeString name;
    std::unique_ptr<YIniFileData> data;
};

// Entries are found by name through an index beside the list, so reading a file of n
// values takes time linear in n.
class YIniFileValues {
public:
    YIniFileValues();
    // A copy of every entry, in the same order.
    YIniFileValues(const YIniFileValues& other);
    YIniFileValues& operator=(const YIniFileValues&) = delete;

    // The entry of that name (case-sensitive; a name is in the list once), or null; an
    // empty name finds nothing.
    YIniFileEntry* Find(const YUnicodeString& name);
    // Puts the value into the entry of that name, keeping its place, or appends an entry.
    void Set(const YUnicodeString& name, std::unique_ptr<YIniFileData> data);
    // Appends lines to be written back as they were; `afterMultiString` when the value read
    // just before them was a multi-string.
    void AppendUnparsed(std::vector<YUnicodeString> lines, bool afterMultiString);

    const std::vector<YIniFileEntry>& GetEntries() const { return entries_; }

    // The values file's text, each line ended by CR LF: the D, S and B values in list
    // order, then the Z values in list order, each kept line group after the value it
    // followed; deleted values are left out.
    YUnicodeString Format() const;

private:
    // Hashes names and the views that look them up alike.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::u16string_view name) const {
            return std::hash<std::u16string_view>{}(name);
        }
    };

    std::vector<YIniFileEntry> entries_;
    // The position in entries_ of each named entry.
    std::unordered_map<std::u16string, std::size_t, NameHash, std::equal_to<>> positions_;
};

// Where the reader takes its lines from: each line without its end.
class IIniLineSource {
public:
    virtual ~IIniLineSource() = default;
    // False at the end of the lines.
    virtual bool ReadLine(YUnicodeString& line) = 0;
};

// The lines of a text held in memory: CR, LF and CR LF each end a line, and a last line
// without an end counts too.
class YIniTextLines final : public IIniLineSource {
public:
    explicit YIniTextLines(const YUnicodeString& text) : text_(text) {}
    bool ReadLine(YUnicodeString& line) override;

private:
    YUnicodeString text_;
    int position_ = 0;
};

// Reads every line of the source into the list (see above). A value whose name is empty
// is dropped; a name read again replaces the earlier value in its place.
void ReadIniValues(IIniLineSource& source, YIniFileValues& values);

// True when the name can be written and read back: not empty, without '"', CR or LF.
bool IsStorableValueName(const YUnicodeString& name);
// True when the text (a string value or a multi-string item) holds no CR or LF.
bool IsStorableText(const YUnicodeString& text);
