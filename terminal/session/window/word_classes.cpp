// Word classes for double-click selection.
#include "terminal/session/window/word_classes.h"

#include "foundation/string_split.h"
#include "foundation/strings.h"
#include "terminal/emulation/screen/term_line.h"

namespace {

// The default classes share one number range with the bytes that DefaultClass returns as they are,
// so a new value here must not equal a punctuation byte.
constexpr int kWordClassBlank = 32;
constexpr int kWordClassControl = 1;
constexpr int kWordClassWord = 48;
constexpr int kWordClassOther = -1;
constexpr int kWordClassDelimiterBase = 256;

}  // namespace

int WordClasses::DefaultClass(platform::BYTE byte) {
    const int value = byte;
    if (value == 0 || value == 9 || value == 32) {
        return kWordClassBlank;
    }
    if (value < 32 || (value >= 127 && value <= 159)) {
        return kWordClassControl;
    }
    const bool letterOrDigit = (value >= '0' && value <= '9') || (value >= 'A' && value <= 'Z') ||
                               (value >= 'a' && value <= 'z') || value == '_';
    const bool accented = value >= 192 && value != 215 && value != 247;
    if (letterOrDigit || accented) {
        return kWordClassWord;
    }
    // These two signs sit among the accented letters; 215 gives 216 and 247 gives 248, numbers no
    // other byte yields, since bytes 216 and 248 are themselves word bytes.
    if (value == 215 || value == 247) {
        return value + 1;
    }
    return value;
}

void WordClasses::SetDelimiters(std::u16string_view text) {
    const YString decoded = DecodeBackslashEscapes(YString(ToYUnicodeString(text)));
    if (!custom_) {
        custom_ = std::make_unique<std::array<int, 256>>();
    }
    // Drops the delimiters of an earlier call. Blanks and control bytes get the word class too, so
    // a space splits words only if it is listed.
    custom_->fill(kWordClassOther);
    for (int i = 0; i < decoded.GetLength(); ++i) {
        // The cast keeps the index within 0 to 255, even for a negative char.
        const auto byte = static_cast<platform::BYTE>(decoded.GetAt(i));
        (*custom_)[byte] = kWordClassDelimiterBase + byte;
    }
}

int WordClasses::ClassOf(platform::BYTE byte, bool useCustom) const {
    if (useCustom && custom_) {
        return (*custom_)[byte];
    }
    return DefaultClass(byte);
}

int WordClasses::FindWordStart(const TermLine& line, int column, bool useCustom) const {
    const int wordClass = ClassOf(line.GetChar(column), useCustom);
    // The bound is tested first, so column -1 is never read. In "ab cd", column 4 moves to 3 and
    // stops at the space (32 against 48).
    while (column > 0 && ClassOf(line.GetChar(column - 1), useCustom) == wordClass) {
        --column;
    }
    return column;
}

int WordClasses::FindWordEnd(const TermLine& line, int column, int columns, bool useCustom) const {
    const int wordClass = ClassOf(line.GetChar(column), useCustom);
    // A column already at or past the last one is returned unchanged.
    while (column + 1 < columns && ClassOf(line.GetChar(column + 1), useCustom) == wordClass) {
        ++column;
    }
    return column;
}
