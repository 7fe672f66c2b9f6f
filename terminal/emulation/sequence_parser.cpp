// SequenceParser: classification, parameter collection, and the shapes of the argument
// bytes that follow some finals.
#include "terminal/emulation/sequence_parser.h"

#include <algorithm>

#include "terminal/emulation/control_bytes.h"
#include "terminal/emulation/digit_bytes.h"
#include "terminal/emulation/screen/term_screen.h"

using platform::BYTE;

namespace {

using namespace control_bytes;

// CSI > and the intermediates of a sequence are followed by more parameter or intermediate
// bytes and a final; a longer run of them ends the sequence, so that a host cannot keep the
// interpreter waiting on an endless number.
constexpr int kMaxLookaheadDigits = 32;
// Wyse ESC a takes at most three digits for the row and for the column.
constexpr int kMaxDecimalDigits = 3;
// The message text of Wyse ESC F is at most this long; the output after it is shown.
constexpr int kMaxMessageLength = 100;
// The text of a Wyse key programmed by ESC z or ESC Z; a longer text is dropped.
constexpr std::size_t kMaxKeyText = 256;

// Reads argument bytes off the front of the rest of a batch and keeps them.
class ArgumentReader {
public:
    ArgumentReader(std::span<const BYTE> rest, int mask, std::string& taken)
        : rest_(rest), mask_(mask), taken_(taken) {}

    // The next byte; false when it has not arrived.
    bool Next(int& x) {
        if (at_ >= rest_.size()) {
            return false;
        }
        x = rest_[at_++] & mask_;
        taken_ += static_cast<char>(x);
        return true;
    }
    bool Skip(int count) {
        int x = 0;
        for (int i = 0; i < count; ++i) {
            if (!Next(x)) {
                return false;
            }
        }
        return true;
    }
    // Leaves the last byte read to be interpreted as usual.
    void GiveBackLast() {
        --at_;
        taken_.pop_back();
    }
    std::size_t Used() const { return at_; }

private:
    std::span<const BYTE> rest_;
    int mask_;
    std::string& taken_;
    std::size_t at_ = 0;
};

// The rest of a control sequence up to its final: parameter bytes (0x30-0x3F) and
// intermediates (0x20-0x2F), then any other byte as the final. A control in place of the
// final ends the sequence and acts as usual (an ESC starts the next sequence). This reads
// CSI > parameters final, and what follows the first intermediate of a sequence (which
// ECMA-48 allows only intermediates, but a wrong byte must not print the final either).
bool ReadToFinal(ArgumentReader& reader) {
    int x = 0;
    for (int length = 0;; ++length) {
        if (!reader.Next(x)) {
            return false;
        }
        if (x < 0x20) {
            reader.GiveBackLast();
            return true;
        }
        if (x > 0x3F || length >= kMaxLookaheadDigits) {
            return true;
        }
    }
}

// ESC a rrr R ccc C; a fourth digit or an unexpected byte ends the command there.
bool ReadWyseDecimalAddress(ArgumentReader& reader) {
    const int ends[2] = {'R', 'C'};
    for (int end : ends) {
        for (int digits = 0;; ++digits) {
            int x = 0;
            if (!reader.Next(x)) {
                return false;
            }
            if (x == end) {
                break;
            }
            if (!IsDigit(x) || digits == kMaxDecimalDigits) {
                return true;
            }
        }
    }
    return true;
}

// ESC H x: only STX, ETX and '0' to '?' belong to the command.
bool ReadWyseGraphic(ArgumentReader& reader) {
    int x = 0;
    if (!reader.Next(x)) {
        return false;
    }
    if (x != STX && x != ETX && !(x >= '0' && x <= '?')) {
        reader.GiveBackLast();
    }
    return true;
}

// ESC c x, and for x 'G' a box corner r c, with one more byte when c is '~'.
bool ReadWyseEscapeC(ArgumentReader& reader) {
    int x = 0;
    if (!reader.Next(x)) {
        return false;
    }
    if (x != 'G') {
        return true;
    }
    int row = 0;
    int column = 0;
    if (!reader.Next(row) || !reader.Next(column)) {
        return false;
    }
    return column != '~' || reader.Skip(1);
}

// ESC - p r c: the address follows only a byte that names a page.
bool ReadWysePageAddress(ArgumentReader& reader) {
    int x = 0;
    if (!reader.Next(x)) {
        return false;
    }
    const bool namesPage = (x >= '0' && x < '0' + TERM_PAGE_COUNT) || x == 'B' || x == 'C';
    return !namesPage || reader.Skip(2);
}

// ESC F text CR, at most kMaxMessageLength bytes.
bool ReadWyseMessage(ArgumentReader& reader) {
    for (int length = 0; length < kMaxMessageLength; ++length) {
        int x = 0;
        if (!reader.Next(x)) {
            return false;
        }
        if (x == CR) {
            break;
        }
    }
    return true;
}

// A key text up to DEL (or CR, a label, where allowed); the byte after kMaxKeyText bytes
// of text ends it.
bool ReadWyseKeyText(ArgumentReader& reader, bool labelAllowed) {
    for (std::size_t length = 0;; ++length) {
        int x = 0;
        if (!reader.Next(x)) {
            return false;
        }
        if (x == DEL || (labelAllowed && x == CR) || length >= kMaxKeyText) {
            return true;
        }
    }
}

// ESC Z x: '~' and one more byte, or '0' to '2' and a key text.
bool ReadWyseEscapeZ(ArgumentReader& reader) {
    int x = 0;
    if (!reader.Next(x)) {
        return false;
    }
    if (x == '~') {
        return reader.Skip(1);
    }
    if (x >= '0' && x <= '2') {
        return ReadWyseKeyText(reader, false);
    }
    return true;
}

}  // namespace

void SequenceParser::SelectTables(const EmulationTables& tables) {
    tables_ = tables;
    current_ = tables_.ground;
}

void SequenceParameters::NextParameter() {
    if (index_ < kParameterCount - 1) {
        ++index_;
    } else if ((withSubParameters_ & (1u << index_)) != 0) {
        // The last slot is reused: its sub-parameters go with its old value.
        subTotal_ = firstSub_[static_cast<std::size_t>(index_)];
        withSubParameters_ &= ~(1u << index_);
    }
    values_[static_cast<std::size_t>(index_)] = 0;
    target_ = index_;
}

void SequenceParameters::NextSubParameter() {
    if (subTotal_ >= kSubParameterCount) {
        target_ = kDiscardSlot;
        values_[kDiscardSlot] = 0;
        return;
    }
    const auto at = static_cast<std::size_t>(index_);
    if ((withSubParameters_ & (1u << index_)) == 0) {
        withSubParameters_ |= 1u << index_;
        firstSub_[at] = static_cast<std::uint8_t>(subTotal_);
        subCount_[at] = 0;
    }
    ++subCount_[at];
    target_ = kParameterCount + subTotal_;
    values_[static_cast<std::size_t>(target_)] = 0;
    ++subTotal_;
}

void SequenceParameters::Clear() {
    index_ = 0;
    target_ = 0;
    subTotal_ = 0;
    withSubParameters_ = 0;
    std::fill_n(values_.begin(), kParameterCount, 0);
}

bool SequenceParser::TakeArguments(int action, std::span<const BYTE> rest, int mask,
                                   std::size_t& used) {
    arguments_.clear();
    ArgumentReader reader(rest, mask, arguments_);
    bool complete = false;
    switch (action) {
        case TERM_VT52_ADDRESS:
        case WYSE_ADDRESS:
        case WYSE_ESCA:
            complete = reader.Skip(2);
            break;
        case TERM_DA2:
        case TERM_CSI_INTERMEDIATE:
        case TERM_DEC_PRIVATE_INTERMEDIATE:
        case TERM_DECRQM:
        case TERM_DECRQM_PRIVATE:
            complete = ReadToFinal(reader);
            break;
        case WYSE_ADDRESS_DECIMAL:
            complete = ReadWyseDecimalAddress(reader);
            break;
        case WYSE_GRAPHIC:
            complete = ReadWyseGraphic(reader);
            break;
        case WYSE_ESCc:
            complete = ReadWyseEscapeC(reader);
            break;
        case WYSE_ESC_MINUS:
            complete = ReadWysePageAddress(reader);
            break;
        case WYSE_HMF:
            complete = ReadWyseMessage(reader);
            break;
        case WYSE_ESCz:
            complete = ReadWyseKeyText(reader, true);
            break;
        case WYSE_ESCZ:
            complete = ReadWyseEscapeZ(reader);
            break;
        default:
            // One byte: ESC SP x, CSI ! x, CSI " x, CSI ' x, CSI { x, and the Wyse commands
            // with one argument.
            complete = reader.Skip(1);
            break;
    }
    used = reader.Used();
    return complete;
}
