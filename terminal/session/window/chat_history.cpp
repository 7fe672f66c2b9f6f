// The chat window's history.
#include "terminal/session/window/chat_history.h"

namespace {

// Keeps sent chat lines newest first and walks them with index_, where -1 means that no entry is
// shown and 0 is the newest. Add resets the walk; GetOlder raises the index and GetNewer lowers
// it, and both clamp it again because the maximum may differ from call to call.
bool ChatIsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f';
}

}  // namespace

void ChatHistory::Add(std::u16string_view text, int maximum) {
    while (!text.empty() && ChatIsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && ChatIsBlank(text.back())) {
        text.remove_suffix(1);
    }
    if (text.empty()) {
        return;
    }
    index_ = -1;
    entries_.insert(entries_.begin(), std::u16string(text));
    // A maximum of 0 drops even the entry just added; with a negative one the empty test is what
    // ends the loop.
    while (static_cast<int>(entries_.size()) > maximum && !entries_.empty()) {
        entries_.pop_back();
    }
}

bool ChatHistory::GetOlder(std::u16string& text, int maximum) {
    if (entries_.empty() || maximum <= 0) {
        text.clear();
        return false;
    }
    const int last = static_cast<int>(entries_.size()) - 1;
    if (index_ < last) {
        ++index_;
    }
    if (index_ > maximum - 1) {
        index_ = maximum - 1;
    }
    if (index_ > last) {
        index_ = last;
    }
    text = entries_[index_];
    return true;
}

bool ChatHistory::GetNewer(std::u16string& text, int maximum) {
    if (!entries_.empty() && maximum > 0 && index_ >= 1) {
        // An index beyond a lowered maximum lands on the last reachable entry: with maximum 3,
        // index 4 becomes 2, while index 2 becomes 1.
        index_ = index_ > maximum - 1 ? maximum - 1 : index_ - 1;
        const int last = static_cast<int>(entries_.size()) - 1;
        if (index_ > last) {
            index_ = last;
        }
        text = entries_[index_];
        return true;
    }
    if (index_ == 0) {
        index_ = -1;
    }
    text.clear();
    return false;
}
