// SequenceParser: the table machine of the escape-sequence interpreter. It owns the tables
// of the emulation, the table of the current state, the parameters of the sequence being
// collected with their limits, and the argument bytes that follow some finals (ESC SP x,
// the VT52 and Wyse cursor addressing, CSI ! p, CSI > ... c, the rest of a sequence after
// an intermediate byte, the Wyse commands with arguments).
//
// The interpreter classifies each byte here and hands a dispatcher only complete
// sequences: an action that takes argument bytes is executed once all of them have
// arrived, with the bytes in hand (GetArguments); until then the parser reports the
// sequence incomplete and the interpreter leaves it unread for a later run. No handler
// reads ahead of its sequence or gives bytes back.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "platform/types.h"
#include "terminal/emulation/emulation_tables.h"
#include "terminal/emulation/sequence_parameters.h"

class SequenceParser {
public:
    // The longest string a channel collects (an operating-system command, a device control
    // string, a host command); a longer one is dropped, so that an unterminated string
    // cannot swallow the output.
    static constexpr int kMaxStringLength = 4096;

    // Chooses an emulation's tables and returns to the ground state.
    void SelectTables(const EmulationTables& tables);
    const EmulationTables& GetTables() const { return tables_; }
    // The table of the current state.
    const platform::BYTE* GetCurrentTable() const { return current_; }
    bool IsGround() const { return current_ == tables_.ground; }

    // The action of a byte in the current state: inside a sequence a byte with the high
    // bit is ignored (the state stays); in the ground state a character of a given text
    // beyond 0xFF prints, and so does every byte from 0x20 on while a multi-byte
    // character is incomplete.
    int Classify(int b, bool multiByteContinuation) const {
        if (current_ != tables_.ground) {
            return b >= 0x80 ? int{TERM_IGNORE} : int{current_[b]};
        }
        if (b > 0xFF || (multiByteContinuation && b >= 0x20)) {
            return TERM_PRINT;
        }
        return current_[b];
    }

    // Enters a state (a null table, one the emulation lacks, is the ground state) with
    // no parameters collected.
    void Enter(const platform::BYTE* table) {
        current_ = table != nullptr ? table : tables_.ground;
        params_.Clear();
    }
    // Leaves the sequence: the ground state, the parameters kept for the final's action.
    void EndSequence() { current_ = tables_.ground; }
    // Moves to a state keeping the parameters (a designation or ESC # after ESC; the
    // state an incomplete step left).
    void SetState(const platform::BYTE* table) { current_ = table; }

    // The parameters of the sequence being collected: the interpreter collects them, the
    // dispatchers read them for the final's action.
    SequenceParameters& Parameters() { return params_; }
    const SequenceParameters& Parameters() const { return params_; }

    // True when the action reads argument bytes after its final.
    static bool TakesArguments(int action) {
        return kTakesArguments[static_cast<std::size_t>(action & 0xFF)];
    }
    // Reads the action's argument bytes from the front of `rest` (each masked): true when
    // they have all arrived, with `used` the number of bytes the sequence takes (which may
    // be fewer than were examined: ESC H x leaves an x that is not a graphics byte to be
    // interpreted as usual) and GetArguments the bytes taken.
    bool TakeArguments(int action, std::span<const platform::BYTE> rest, int mask,
                       std::size_t& used);
    std::string_view GetArguments() const { return arguments_; }

private:
    // The actions whose sequences go on with argument bytes (TakeArguments reads them).
    static constexpr std::array<bool, 256> kTakesArguments = [] {
        std::array<bool, 256> taking{};
        taking[TERM_ESC_SP] = true;
        taking[TERM_VT52_ADDRESS] = true;
        taking[TERM_DECSTR] = true;
        taking[TERM_DECELR] = true;
        taking[TERM_DECSLE] = true;
        taking[TERM_CSI_QUOTE] = true;
        taking[TERM_CSI_INTERMEDIATE] = true;
        taking[TERM_DEC_PRIVATE_INTERMEDIATE] = true;
        taking[TERM_DECRQM] = true;
        taking[TERM_DECRQM_PRIVATE] = true;
        taking[TERM_DA2] = true;
        taking[WYSE_MODE] = true;
        taking[WYSE_ADDRESS] = true;
        taking[WYSE_ADDRESS_DECIMAL] = true;
        taking[WYSE_GRAPHIC] = true;
        taking[WYSE_SCREEN_FEATURE] = true;
        taking[WYSE50_SGR] = true;
        taking[WYSE60_SGR] = true;
        taking[WYSE_ESCA] = true;
        taking[WYSE_ESCc] = true;
        taking[WYSE_ESCd] = true;
        taking[WYSE_ESCe] = true;
        taking[WYSE_HMF] = true;
        taking[WYSE_ESCw] = true;
        taking[WYSE_ESC_MINUS] = true;
        taking[WYSE_ESCz] = true;
        taking[WYSE_ESCZ] = true;
        return taking;
    }();

    EmulationTables tables_{};
    const platform::BYTE* current_ = nullptr;
    SequenceParameters params_;
    std::string arguments_;
};
