// ChatHistory: the lines sent from the chat window, newest first, with the position the
// chat window's Up and Down keys move through.
//
// The maximum ("Max Chat Window History") is passed to each call, as the global option
// may change at any time; a maximum of 0 keeps nothing reachable.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class ChatHistory {
public:
    // Trims the text; an empty text changes nothing. Otherwise the position is reset, the
    // text goes in front and the oldest entries beyond the maximum are dropped.
    void Add(std::u16string_view text, int maximum);
    // Up: the next older entry (staying on the oldest); false with an empty text when the
    // history is empty or the maximum is 0.
    bool GetOlder(std::u16string& text, int maximum);
    // Down: the next newer entry; from the newest the position resets and the answer is
    // false with an empty text.
    bool GetNewer(std::u16string& text, int maximum);
    // No entry is shown (the position is reset).
    bool IsReset() const { return index_ == -1; }

private:
    std::vector<std::u16string> entries_;
    int index_ = -1;
};
