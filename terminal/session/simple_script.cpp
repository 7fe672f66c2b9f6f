// The logon list's statements and how they run.
#include "terminal/session/simple_script.h"

#include "terminal/session/script_request_support.h"

namespace {

constexpr const char16_t* kCarriageReturnEscape = u"\\r";

// The low 8 bits of the text's character at `index` (the bytes are compared so).
std::uint8_t LowByte(const std::u16string& text, std::size_t index) {
    return static_cast<std::uint8_t>(text[index] & 0xFF);
}

// After a byte broke a match of `matched` characters, the longest start of the text that
// the bytes read (those characters and then `byte`) still end with.
std::size_t Rematch(const std::u16string& text, std::size_t matched, std::uint8_t byte) {
    for (std::size_t length = matched; length > 0; --length) {
        // Candidate: the text's first `length` characters end the read bytes.
        if (LowByte(text, length - 1) != byte) {
            continue;
        }
        bool same = true;
        for (std::size_t i = 0; i + 1 < length && same; ++i) {
            same = LowByte(text, i) == LowByte(text, matched - (length - 1) + i);
        }
        if (same) {
            return length;
        }
    }
    return 0;
}

}  // namespace

SimpleScript::SimpleScript(ISender& sender, const ExpectSendList& items, bool sendInitialCr,
                           bool strip8thBit)
    : sender_(sender), strip8thBit_(strip8thBit) {
    if (sendInitialCr) {
        statements_.push_back({false, kCarriageReturnEscape, 0, false});
    }
    for (const ExpectSendItem& item : items) {
        statements_.push_back({true, ToU16String(item.expect), 0, false});
        statements_.push_back(
            {false, ToU16String(item.send) + kCarriageReturnEscape, 0, item.hide});
    }
}

void SimpleScript::OnDataArrived(std::span<const std::uint8_t> bytes) {
    if (!bytes.empty()) {
        queue_.Append(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    }
}

void SimpleScript::Run() {
    if (running_) {
        return;
    }
    running_ = true;
    while (!IsFinished() && Execute(statements_[position_])) {
    }
    running_ = false;
}

bool SimpleScript::Execute(Statement& statement) {
    if (statement.expect) {
        return Expect(statement);
    }
    ++position_;
    if (!statement.text.empty()) {
        sender_.SendString(statement.text, statement.hidden);
    }
    return true;
}

bool SimpleScript::Expect(Statement& statement) {
    const std::u16string& text = statement.text;
    while (statement.matched < text.size() && queue_.GetCount() > 0) {
        std::uint8_t byte = queue_.GetData()[queue_.readPosition++];
        if (strip8thBit_) {
            byte &= 0x7F;
        }
        if (byte == LowByte(text, statement.matched)) {
            ++statement.matched;
        } else {
            statement.matched = Rematch(text, statement.matched, byte);
        }
    }
    if (statement.matched < text.size()) {
        return false;
    }
    ++position_;
    return true;
}
