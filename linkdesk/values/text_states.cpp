// The frame and list layout texts: parsing them into their numbers and formatting them back.
#include "linkdesk/values/text_states.h"

#include <vector>

#include "linkdesk/values/text_scan.h"

namespace {

// The tokens of a text between commas; runs of commas count as one separator.
std::vector<std::u16string_view> CommaTokens(std::u16string_view text) {
    // The tokens are views into the caller's text, which must outlive them and stay unchanged.
    std::vector<std::u16string_view> tokens;
    std::size_t start = 0;
    while (start < text.size()) {
        // After the last comma find returns npos, which the minimum turns into the end of the
        // text; start then passes the size and the loop ends.
        const std::size_t end = std::min(text.find(u',', start), text.size());
        if (end > start) {
            tokens.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return tokens;
}

// Loads a state's text (with a default when one is given) and parses it, also when the
// load failed.
template <class State>
bool LoadAndParse(State& state, YProfileKey* key, const char16_t* name,
                  const YUnicodeString* defaultText) {
    // The base class has to be named: a plain Init would pick the state's own one, which calls
    // this function again.
    const bool result = defaultText ? state.YProfileString::Init(key, name, *defaultText)
                                    : state.YProfileString::Init(key);
    state.ParseText();
    return result;
}

}  // namespace

// --- YProfileExplorerFrameState ---------------------------------------------------------------

void YProfileExplorerFrameState::ParseText() {
    YTextScanner scanner(ToU16View(value_));
    for (int i = 0; i < 3; ++i) {
        // Numbers are stored as they are read, so "10,20" sets the first two and keeps the third.
        if ((i > 0 && !scanner.ReadChar(u',')) || !scanner.ReadInt(numbers[i])) {
            return;
        }
    }
}

void YProfileExplorerFrameState::FormatText(YUnicodeString& text) const {
    text.Format(u"%1!d!,%2!d!,%3!d!", numbers[0], numbers[1], numbers[2]);
}

bool YProfileExplorerFrameState::Init(YProfileKey* key, const char16_t* name,
                                      const YUnicodeString& defaultText) {
    return LoadAndParse(*this, key, name, &defaultText);
}

bool YProfileExplorerFrameState::Load(YProfileKey* key) {
    // The null default selects the base Init that takes only the key, so the null name is not
    // used.
    return LoadAndParse(*this, key, nullptr, nullptr);
}

bool YProfileExplorerFrameState::Save(YProfileKey* key) {
    FormatText(value_);
    return YProfileString::Save(key, false);
}

// --- YProfileListViewState --------------------------------------------------------------------

YProfileListViewState::YProfileListViewState() = default;

YProfileListViewState::YProfileListViewState(const YProfileListViewState& other)
    : YProfileString(other) {
    CopyState(other);
}

YProfileListViewState& YProfileListViewState::operator=(const YProfileListViewState& other) {
    // CopyState empties the columns before it reads the other's, so assigning an object to itself
    // would lose them without this test.
    if (this != &other) {
        YProfileString::operator=(other);
        CopyState(other);
    }
    return *this;
}

// The base class copies the text and this copies the numbers; a new field has to be added here, or
// copies will miss it.
void YProfileListViewState::CopyState(const YProfileListViewState& other) {
    number1 = other.number1;
    number2 = other.number2;
    number3 = other.number3;
    number4 = other.number4;
    columnCount = other.columnCount;
    columns.RemoveAll();
    for (int i = 0; i < other.columns.GetSize(); ++i) {
        columns.Add(other.columns[i]);
    }
}

void YProfileListViewState::SetDefaults() {
    number1 = number2 = 1;
    number3 = 1;
    number4 = columnCount = 0;
    columns.RemoveAll();
}

void YProfileListViewState::ParseText() {
    YTextScanner scanner(ToU16View(value_));
    std::u16string rest;
    // The chain stops at the first mismatch, by which time some numbers may already be
    // overwritten; the failure path below therefore resets them all.
    const bool read =
        scanner.ReadInt(number1) && scanner.ReadChar(u',') && scanner.ReadInt(number2) &&
        scanner.ReadChar(u',') && scanner.ReadUnsigned(number3) && scanner.ReadChar(u',') &&
        scanner.ReadInt(number4) && scanner.ReadChar(u',') && scanner.ReadInt(columnCount) &&
        scanner.ReadChar(u',') && scanner.ReadWord(rest, kMaxColumnText);
    const std::vector<std::u16string_view> tokens = CommaTokens(rest);
    const auto count = static_cast<long long>(tokens.size());
    // The tokens must match the count exactly, once or three times, which keeps the indexes in the
    // loop below within the tokens. The product is taken in 64 bits because the count comes from
    // the text and may be as large as 2147483647.
    if (!read || columnCount <= 0 || (count != columnCount && count != 3LL * columnCount)) {
        SetDefaults();
        return;
    }
    columns.RemoveAll();
    const bool triples = count != columnCount;
    for (int i = 0; i < columnCount; ++i) {
        ColumnInfo column;
        // With a count of 2, "100,1,1,80,0,0" gives column 100 with its flag set and index 1, then
        // column 80 with its flag clear and index 0. The short form "100,80" sets both flags and
        // numbers the columns 0 and 1.
        if (triples) {
            column.number = TextToInt(tokens[3 * i]);
            column.flag = TextToInt(tokens[3 * i + 1]) != 0;
            column.index = TextToInt(tokens[3 * i + 2]);
        } else {
            column.number = TextToInt(tokens[i]);
            column.flag = true;
            column.index = i;
        }
        columns.Add(column);
    }
}

void YProfileListViewState::FormatText(YUnicodeString& text) const {
    text.Format(u"%1!d!,%2!d!,%3!lu!,%4!d!,%5!d!", number1, number2, number3, number4, columnCount);
    // The count is written as stored but the triples come from the array, so code that changes one
    // must change the other: a count of 2 with one column writes three tokens, which match neither
    // 2 nor 6 and parse to the defaults.
    for (int i = 0; i < columns.GetSize(); ++i) {
        YUnicodeString column;
        column.Format(u",%1!d!,%2!d!,%3!d!", columns[i].number, columns[i].flag ? 1 : 0,
                      columns[i].index);
        text += column;
    }
}

bool YProfileListViewState::Init(YProfileKey* key, const char16_t* name,
                                 const YUnicodeString& defaultText) {
    return LoadAndParse(*this, key, name, &defaultText);
}

bool YProfileListViewState::Load(YProfileKey* key) {
    return LoadAndParse(*this, key, nullptr, nullptr);
}

bool YProfileListViewState::Save(YProfileKey* key, bool force) {
    // As this overrides the virtual Save, a save through the base class formats the numbers too,
    // replacing a text that was set without being parsed.
    FormatText(value_);
    return YProfileString::Save(key, force);
}
