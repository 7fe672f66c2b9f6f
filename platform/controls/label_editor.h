// The in-place edit of an item's label, shared by the tree and list views: an edit control
// over the label that takes the keyboard focus with its text selected. Enter, or the focus
// going elsewhere, ends it keeping the text; Escape cancels it. The owner is told once,
// with the text or with nothing (cancelled), after the edit has stopped listening, so that
// it may start a new edit from that call; the old edit window goes afterwards.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform::controls {

class LabelEditor {
public:
    using Finish = std::function<void(const std::optional<std::u16string>& text)>;

    LabelEditor() = default;
    ~LabelEditor();
    LabelEditor(const LabelEditor&) = delete;
    LabelEditor& operator=(const LabelEditor&) = delete;

    // Makes the edit over `rect` (the owner's client coordinates); null when it cannot.
    HWND Begin(HWND owner, const RECT& rect, const std::u16string& text, Finish finish);
    HWND Edit() const { return edit_; }
    bool Active() const { return edit_ != nullptr; }
    // Ends the edit, keeping its text or cancelling; nothing when none runs.
    void End(bool keep);
    // Forgets the edit without telling the owner (the owner is going).
    void Abandon();

private:
    static LRESULT EditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND edit_ = nullptr;
    Finish finish_;
};

}  // namespace platform::controls
