// The text of an edit control and everything done to it, without a window: the selection
// (an anchor and a caret), the limit on its length, a one-step undo, lines (separated by
// CR LF) and word boundaries. Positions are UTF-16 indexes, always clamped to the text.
#pragma once

#include <string>
#include <string_view>

namespace platform::controls {

class EditBuffer {
public:
    const std::u16string& Text() const { return text_; }
    int Length() const { return static_cast<int>(text_.size()); }
    // Replaces the whole text: the caret goes to the start, the undo step is forgotten.
    void SetText(std::u16string_view text);

    int Anchor() const { return anchor_; }
    int Caret() const { return caret_; }
    int SelectionStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
    int SelectionEnd() const { return anchor_ < caret_ ? caret_ : anchor_; }
    bool HasSelection() const { return anchor_ != caret_; }
    std::u16string SelectedText() const;
    void Select(int anchor, int caret);
    void MoveCaret(int caret, bool extend);

    int Limit() const { return limit_; }
    void SetLimit(int limit) { limit_ = limit; }

    // Replaces the selection with as much of `text` as the limit leaves room for, and puts
    // the caret after it. False when the text had to be cut. `canUndo` keeps the text
    // before the change for Undo; `typing` merges it with the typing just before (so that
    // one Undo takes back a typed word).
    bool ReplaceSelection(std::u16string_view text, bool canUndo, bool typing = false);
    bool CanUndo() const { return canUndo_; }
    // Puts back the text before the last change; undoing again redoes it.
    bool Undo();
    void EmptyUndo() { canUndo_ = false; }

    int LineCount() const;
    int LineIndex(int line) const;  // -1 past the last line
    int LineFromChar(int position) const;
    int LineLength(int line) const;
    std::u16string_view Line(int line) const;
    int WordStartBefore(int position) const;
    int WordEndAfter(int position) const;

private:
    int Clamp(int position) const;

    std::u16string text_;
    int anchor_ = 0;
    int caret_ = 0;
    int limit_ = 30000;
    bool canUndo_ = false;
    bool typingOpen_ = false;
    std::u16string undoText_;
    int undoAnchor_ = 0;
    int undoCaret_ = 0;
};

}  // namespace platform::controls
