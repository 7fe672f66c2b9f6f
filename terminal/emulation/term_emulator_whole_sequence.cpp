// TermEmulator: a control sequence that lies whole in the batch, parsed in one step.
//
// ESC [ parameters final, with only digits, ';' and ':' between the introducer and the
// final, is what most hosts send most (colours, cursor moves, erases). Such a sequence
// takes one flush and one dispatch here instead of a step for each of its bytes; the
// parameters go through the same collection (saturation, slot limits) as byte by byte.
// Parameters of digits and ';' only, few and small, are read by the scan of
// sequence_parameter_scan.h where its bytes are readable, else during the search for the
// final, and taken as they are; an SGR of the common forms takes a shorter way still
// (term_emulator_common_sgr.cpp), and so does a cursor position.
// Everything else (a sequence split across batches, or holding a control, an
// intermediate, a private marker or an 8-bit byte) is left to the per-byte step.
#include <algorithm>

#include "terminal/emulation/control_bytes.h"
#include "terminal/emulation/sequence_parameter_scan.h"
#include "terminal/emulation/term_emulator.h"

using platform::BYTE;

TermEmulator::WholeSequence TermEmulator::RunWholeSequence() {
    WholeSequenceFound found;
    if (!FindWholeSequence(position_, found)) {
        return WholeSequence::NotTaken;
    }
    return ApplyWholeSequence(found);
}

bool TermEmulator::FindWholeSequence(std::size_t start, WholeSequenceFound& found) {
    const std::size_t introducer = start + 1;
    if (state_.wyse || introducer >= inputSize_ || input_[introducer] != '[') {
        return false;
    }
    if (inputSize_ - introducer > kParameterScanReadBytes && TablesTakeParameterScan()) {
        static_assert(kParameterScanNumbers == kCommonSgrParameters);
        const ParameterScan scan = ScanSequenceParameters(input_ + introducer + 1, found.values);
        const int action = parameterScanTables_[2][scan.finalByte];
        if (scan.length != 0 && action != TERM_PARAM && action != TERM_PARAM_SEP &&
            action != TERM_PARAM_SUB) {
            found.common = scan.largest <= kCommonSgrLargestValue;
            found.count = scan.count;
            found.start = start;
            found.finalAt = introducer + scan.length;
            found.finalByte = scan.finalByte;
            found.action = action;
            parsedSequenceBytes_ += 2 + scan.length;
            return true;
        }
    }
    const EmulationTables& tables = parser_.GetTables();
    if (tables.escape == nullptr || tables.csi == nullptr ||
        tables.ground[control_bytes::ESC] != TERM_ESC ||
        tables.escape[static_cast<BYTE>('[')] != TERM_CSI) {
        return false;
    }
    const BYTE* const csi = tables.csi;
    // Find the final: every byte before it must be a parameter byte of the CSI table. On
    // the way, the parameters are read while they are digits and ';' only (an empty one is
    // 0), at most kCommonSgrParameters of at most kCommonSgrLargestValue, so that such a
    // sequence needs no second pass.
    // Locals, since the stores into `found` may alias any member.
    const BYTE* const input = input_;
    const std::size_t size = inputSize_;
    int values[kCommonSgrParameters];
    int count = 0;
    int value = 0;
    bool common = true;
    std::size_t at = introducer + 1;
    for (;; ++at) {
        if (at >= size) {
            return false;
        }
        const BYTE b = input[at];
        if (b >= 0x80 || b < 0x30) {
            return false;
        }
        const BYTE action = csi[b];
        if (action == TERM_PARAM) {
            const int digit = b - '0';
            value = value * 10 + digit;
            if (digit > 9 || value > kCommonSgrLargestValue) {
                common = false;
                value = 0;
            }
        } else if (action == TERM_PARAM_SEP) {
            if (b != ';' || count == kCommonSgrParameters) {
                common = false;
            } else {
                values[count++] = value;
            }
            value = 0;
        } else if (action == TERM_PARAM_SUB) {
            common = false;
        } else {
            break;
        }
    }
    const int finalByte = input[at];
    if (finalByte < 0x40 || finalByte > 0x7E) {
        return false;
    }
    if (common && count < kCommonSgrParameters) {
        values[count++] = value;
    } else {
        common = false;
    }
    std::copy_n(values, count, found.values);
    parsedSequenceBytes_ += at + 1 - start;
    found.start = start;
    found.finalAt = at;
    found.finalByte = finalByte;
    found.action = csi[finalByte];
    found.count = count;
    found.common = common;
    return true;
}

TermEmulator::WholeSequence TermEmulator::ApplyWholeSequence(const WholeSequenceFound& found) {
    const int action = found.action;
    const std::size_t at = found.finalAt;
    if (found.common && (action == TERM_VT100_SGR || action == TERM_VT220_SGR) &&
        ApplyCommonSgr(found.values, found.count)) {
        position_ = at + 1;
        return WholeSequence::Done;
    }
    if (found.common && found.count <= 2 && (action == TERM_CUP || action == TERM_HVP)) {
        // Full-screen programs position the cursor before almost every write.
        FlushPending();
        vtDispatcher_.CursorPosition(found.values[0], found.count == 2 ? found.values[1] : 0);
        position_ = at + 1;
        return WholeSequence::Done;
    }
    // What ESC and '[' do, then the parameters: those read on the way when they are all
    // small, else collected again byte by byte.
    const BYTE* const csi = parser_.GetTables().csi;
    FlushPending();
    parser_.Enter(csi);
    static_assert(kCommonSgrParameters <= SequenceParameters::kParameterCount &&
                  kCommonSgrLargestValue <= SequenceParameters::kMaxParameterValue);
    if (found.common) {
        parser_.Parameters().Assign(found.values, found.count);
    } else {
        for (std::size_t i = found.start + 2; i < at; ++i) {
            const BYTE b = input_[i];
            const BYTE parameterAction = csi[b];
            if (parameterAction == TERM_PARAM) {
                parser_.Parameters().CollectDigit(b);
            } else if (parameterAction == TERM_PARAM_SEP) {
                parser_.Parameters().NextParameter();
            } else {
                parser_.Parameters().NextSubParameter();
            }
        }
    }
    position_ = at + 1;
    if (Dispatch(action, found.finalByte) == Step::Incomplete) {
        // As the per-byte step leaves it: the parameters consumed, the final unread.
        position_ = committed_ = at;
        return WholeSequence::Incomplete;
    }
    return WholeSequence::Done;
}

bool TermEmulator::CheckParameterScanTables() {
    const EmulationTables& tables = parser_.GetTables();
    // ESC [ opens a CSI sequence whose digits and ';' are parameters, as the scan reads them.
    if (tables.escape == nullptr || tables.csi == nullptr ||
        tables.ground[control_bytes::ESC] != TERM_ESC ||
        tables.escape[static_cast<BYTE>('[')] != TERM_CSI ||
        tables.csi[static_cast<BYTE>(';')] != TERM_PARAM_SEP) {
        return false;
    }
    for (int b = '0'; b <= '9'; ++b) {
        if (tables.csi[b] != TERM_PARAM) {
            return false;
        }
    }
    parameterScanTables_ = {tables.ground, tables.escape, tables.csi};
    return true;
}
