// The edit control's text model.
#include "platform/controls/edit_buffer.h"

#include <algorithm>

namespace platform::controls {
namespace {

// Only blanks, tabs and line-break characters separate words, so punctuation belongs to the word
// it touches: "a,b c" holds two words.
bool IsWordCharacter(char16_t character) {
    return character != u' ' && character != u'\t' && character != u'\r' && character != u'\n';
}

}  // namespace

// The limit is not applied here, so the text may end up longer than limit_; ReplaceSelection then
// has no room until enough is removed.
void EditBuffer::SetText(std::u16string_view text) {
    text_.assign(text);
    anchor_ = caret_ = 0;
    canUndo_ = false;
    typingOpen_ = false;
}

int EditBuffer::Clamp(int position) const {
    return std::clamp(position, 0, Length());
}

std::u16string EditBuffer::SelectedText() const {
    return text_.substr(static_cast<std::size_t>(SelectionStart()),
                        static_cast<std::size_t>(SelectionEnd() - SelectionStart()));
}

void EditBuffer::Select(int anchor, int caret) {
    anchor_ = Clamp(anchor);
    caret_ = Clamp(caret);
    // Ending the typing run makes the next typed character take a fresh undo snapshot, so one Undo
    // does not reach back across a caret move.
    typingOpen_ = false;
}

void EditBuffer::MoveCaret(int caret, bool extend) {
    caret_ = Clamp(caret);
    if (!extend) {
        anchor_ = caret_;
    }
    typingOpen_ = false;
}

bool EditBuffer::ReplaceSelection(std::u16string_view text, bool canUndo, bool typing) {
    const int start = SelectionStart();
    const int removed = SelectionEnd() - start;
    // The selection's own length counts as free: with a limit of 10, 9 characters and 2 of them
    // selected, room is 3 and "abcde" goes in as "abc". A limit of 0 means no room here, so
    // "unlimited" has to be set as a large number.
    const int room = std::max(0, limit_ - (Length() - removed));
    const bool whole = static_cast<int>(text.size()) <= room;
    const std::u16string_view kept = whole ? text : text.substr(0, static_cast<std::size_t>(room));
    // With nothing to insert or remove, the undo step and the typing run stay as they were. The
    // result is still false if the limit cut everything away.
    if (kept.empty() && removed == 0) {
        return whole;
    }
    // Within a typing run the snapshot from its first character is kept, so typing "abc" and
    // undoing once removes all three.
    if (canUndo && !(typing && typingOpen_)) {
        undoText_ = text_;
        undoAnchor_ = anchor_;
        undoCaret_ = caret_;
        canUndo_ = true;
    }
    text_.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(removed), kept);
    anchor_ = caret_ = start + static_cast<int>(kept.size());
    typingOpen_ = typing;
    return whole;
}

bool EditBuffer::Undo() {
    if (!canUndo_) {
        return false;
    }
    std::swap(text_, undoText_);
    const int anchor = anchor_;
    const int caret = caret_;
    // Clamp measures text_, so the swap has to come first. canUndo_ stays set because undoText_
    // now holds the text for the redo.
    anchor_ = Clamp(undoAnchor_);
    caret_ = Clamp(undoCaret_);
    undoAnchor_ = anchor;
    undoCaret_ = caret;
    typingOpen_ = false;
    return true;
}

int EditBuffer::LineCount() const {
    int count = 1;
    for (std::size_t at = text_.find(u"\r\n"); at != std::u16string::npos;
         at = text_.find(u"\r\n", at + 2)) {
        ++count;
    }
    return count;
}

int EditBuffer::LineIndex(int line) const {
    if (line < 0) {
        return -1;
    }
    std::size_t start = 0;
    for (int index = 0; index < line; ++index) {
        const std::size_t end = text_.find(u"\r\n", start);
        if (end == std::u16string::npos) {
            return -1;
        }
        start = end + 2;
    }
    return static_cast<int>(start);
}

int EditBuffer::LineFromChar(int position) const {
    const int clamped = Clamp(position);
    int line = 0;
    for (std::size_t at = text_.find(u"\r\n");
         at != std::u16string::npos && static_cast<int>(at) + 2 <= clamped;
         at = text_.find(u"\r\n", at + 2)) {
        ++line;
    }
    return line;
}

std::u16string_view EditBuffer::Line(int line) const {
    const int start = LineIndex(line);
    if (start < 0) {
        return {};
    }
    const std::u16string_view rest =
        std::u16string_view{text_}.substr(static_cast<std::size_t>(start));
    // On the last line find gives npos and substr takes everything left. The view points into
    // text_, so it must not be used after the text changes.
    return rest.substr(0, rest.find(u"\r\n"));
}

int EditBuffer::LineLength(int line) const {
    return static_cast<int>(Line(line).size());
}

int EditBuffer::WordStartBefore(int position) const {
    int at = Clamp(position);
    while (at > 0 && !IsWordCharacter(text_[static_cast<std::size_t>(at - 1)])) {
        --at;
    }
    while (at > 0 && IsWordCharacter(text_[static_cast<std::size_t>(at - 1)])) {
        --at;
    }
    return at;
}

// Passes the rest of the word and then the separators, so it stops at the start of the next word:
// in "one two" position 1 gives 4.
int EditBuffer::WordEndAfter(int position) const {
    int at = Clamp(position);
    while (at < Length() && IsWordCharacter(text_[static_cast<std::size_t>(at)])) {
        ++at;
    }
    while (at < Length() && !IsWordCharacter(text_[static_cast<std::size_t>(at)])) {
        ++at;
    }
    return at;
}

}  // namespace platform::controls
