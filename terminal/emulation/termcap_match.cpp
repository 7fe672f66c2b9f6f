// Termcap: matching received sequences against the selected capabilities, and decoding
// their parameters.
#include "terminal/emulation/digit_bytes.h"
#include "terminal/emulation/termcap.h"

namespace {

using MatchResult = Termcap::MatchResult;

// The digits at the start of the text, counting one past kMaxParameterDigits at most.
std::size_t CountDigits(std::string_view text) {
    std::size_t n = 0;
    while (n < text.size() && n <= Termcap::kMaxParameterDigits && IsDigit(text[n])) {
        ++n;
    }
    return n;
}

}  // namespace

Termcap::MatchResult Termcap::Match(std::string_view sequence, std::uint32_t& identifier,
                                    std::string& capability) const {
    identifier = 0;
    // The longest known prefix of the sequence names every capability whose literal part
    // reaches that far; a capability whose literal head is a shorter prefix (its parameter
    // follows there) is found at that prefix. Longer literal matches are tried first.
    bool partial = false;
    bool longest = true;
    for (std::size_t length = sequence.size(); length > 0; --length) {
        const auto* entry = prefixes_.Lookup(YString(sequence.data(), static_cast<int>(length)));
        if (entry == nullptr) {
            continue;
        }
        const Decision& decision = entry->value;
        if (longest && decision.kind == Decision::Kind::Partial && length == sequence.size()) {
            return MatchResult::Partial;
        }
        if (!longest && decision.kind != Decision::Kind::Complete) {
            continue;
        }
        // The first complete capability wins, except that a value cut at its second escape
        // sequence gives way to a capability that is exactly that sequence (so that a cut
        // "clear" = home + erase does not shadow "home").
        int complete = -1;
        for (const int index : decision.indexes) {
            if (!longest && headLengths_[index] != length) {
                continue;
            }
            switch (MatchCapability(sequence, capabilityStrings_[index])) {
                case MatchResult::Complete:
                    if (complete < 0 || (cut_[complete] && !cut_[index])) {
                        complete = index;
                    }
                    break;
                case MatchResult::Partial:
                    partial = true;
                    break;
                case MatchResult::None:
                    break;
            }
            if (complete >= 0 && !cut_[complete]) {
                break;
            }
        }
        if (complete >= 0) {
            identifier = capabilityIdentifiers_[complete];
            capability = capabilityStrings_[complete];
            return MatchResult::Complete;
        }
        longest = false;
    }
    return partial ? MatchResult::Partial : MatchResult::None;
}

Termcap::MatchResult Termcap::MatchCapability(std::string_view sequence,
                                              std::string_view capability) {
    const std::string_view& q = sequence;
    const std::string_view& s = capability;
    std::size_t i = 0;  // in s
    std::size_t j = 0;  // in q
    while (i < s.size()) {
        if (s[i] == '%' && i + 1 < s.size() && s[i + 1] == 'i') {
            i += 2;
            continue;
        }
        if (j == q.size()) {
            return MatchResult::Partial;
        }
        if (s[i] == '%' && i + 2 < s.size() && s[i + 1] == '+') {
            // A byte that stands for a parameter: not below the offset (signed bytes).
            if (static_cast<signed char>(q[j]) < static_cast<signed char>(s[i + 2])) {
                return MatchResult::None;
            }
            i += 3;
            ++j;
            continue;
        }
        if (s[i] == '%' && i + 1 < s.size() && s[i + 1] == 'd') {
            const std::size_t digits = CountDigits(q.substr(j));
            if (digits > static_cast<std::size_t>(kMaxParameterDigits)) {
                return MatchResult::None;
            }
            j += digits;
            i += 2;
            if (j == q.size()) {
                return MatchResult::Partial;  // more digits or the rest may follow
            }
            continue;
        }
        if (s[i] == '%') {
            // A parameter form that is not understood never completes.
            return j > 0 ? MatchResult::Partial : MatchResult::None;
        }
        if (s[i] != q[j]) {
            return MatchResult::None;
        }
        ++i;
        ++j;
    }
    return j == q.size() ? MatchResult::Complete : MatchResult::None;
}

int Termcap::DecodeParameters(std::string_view sequence, std::string_view capability, int& first,
                              int& second) {
    const std::string_view& q = sequence;
    const std::string_view& s = capability;
    int count = 0;
    bool oneBased = false;
    std::size_t j = 0;
    const auto store = [&](int value) {
        (count == 0 ? first : second) = value;
        ++count;
    };
    for (std::size_t i = 0; i < s.size();) {
        if (s[i] != '%') {
            if (j >= q.size() || s[i] != q[j]) {
                return -1;
            }
            ++i;
            ++j;
            continue;
        }
        const char code = i + 1 < s.size() ? s[i + 1] : '\0';
        if (code == '+' && i + 2 < s.size()) {
            if (j >= q.size()) {
                return -1;
            }
            store(static_cast<signed char>(q[j]) - static_cast<signed char>(s[i + 2]));
            ++j;
            i += 3;
        } else if (code == 'i') {
            oneBased = true;
            i += 2;
        } else if (code == 'd') {
            const std::size_t digits = CountDigits(q.substr(j));
            if (digits > static_cast<std::size_t>(kMaxParameterDigits)) {
                return -1;
            }
            int value = 0;
            for (std::size_t k = 0; k < digits; ++k) {
                value = value * 10 + (q[j + k] - '0');
            }
            j += digits;
            store(oneBased ? value - 1 : value);
            i += 2;
        } else {
            return -1;
        }
    }
    return j == q.size() ? count : -1;
}

int Termcap::DecodeOneParameter(std::string_view sequence, std::string_view capability,
                                int& value) {
    int first = 0;
    int second = 0;
    if (DecodeParameters(sequence, capability, first, second) != 1) {
        return -1;
    }
    value = first;
    return 1;
}

int Termcap::DecodeTwoParameters(std::string_view sequence, std::string_view capability, int& first,
                                 int& second) {
    int a = 0;
    int b = 0;
    if (DecodeParameters(sequence, capability, a, b) != 2) {
        return -1;
    }
    first = a;
    second = b;
    return 2;
}
