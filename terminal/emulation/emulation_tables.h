// The emulation tables: the action vocabulary of the escape-sequence interpreter and the
// constant state tables that map every received byte of every state to one action.
//
// A table is an array of one-byte action codes: the ground table has 256 entries indexed
// by the received byte, every other table 128 (bytes with the high bit never reach them
// inside a sequence). An emulation is a set of six tables (ground, escape, CSI, DEC private
// CSI ?, character-set designation ESC ( and its kin, ESC #); a new emulation is a new set
// of tables over the same actions. The tables are built at compile time from a default
// action plus overrides (emulation_table_builder.h).
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/types.h"

// Action codes. Several codes may share a name (TERM_SCO_EQ_IGNORE covers 0x78-0x7C and
// 0x7F-0x84, one code per letter of CSI = A..E and H..M).
enum TermAction : platform::BYTE {
    TERM_BEL = 0x00,
    TERM_BS = 0x01,
    TERM_CR = 0x02,
    TERM_PRINT = 0x03,
    TERM_ENQ = 0x04,
    TERM_ESC = 0x05,
    TERM_HT = 0x06,
    TERM_FF = 0x07,
    TERM_LF = 0x08,
    TERM_SO = 0x09,
    TERM_SI = 0x0A,
    TERM_ANSI_MODE = 0x0B,
    TERM_DECKPAM = 0x0C,
    TERM_DECKPNM = 0x0D,
    WYSE_PMON = 0x0E,
    WYSE_PMOFF = 0x0F,
    WYSE_WPOFF = 0x10,
    WYSE_WPON = 0x11,
    WYSE_SCREEN_FEATURE = 0x12,
    WYSE_GRAPHIC = 0x13,
    TERM_DECSC = 0x14,
    TERM_DECRC = 0x15,
    TERM_SCOSC = 0x16,
    TERM_SCORC = 0x17,
    TERM_CSI = 0x18,
    TERM_OSC = 0x19,
    TERM_SCS_INTRO = 0x1A,
    TERM_HASH = 0x1B,
    TERM_EXE = 0x1C,
    WYSE_TBC_ALL = 0x1D,
    TERM_TBC_HERE = 0x1E,
    TERM_HTS = 0x1F,
    TERM_IND = 0x20,
    TERM_NEL = 0x21,
    TERM_RI = 0x22,
    TERM_RIS = 0x23,
    TERM_SCS = 0x24,
    TERM_VT52_IDENT = 0x25,
    TERM_VT52_ADDRESS = 0x26,
    WYSE_ADDRESS = 0x27,
    WYSE_HOME = 0x28,
    TERM_DCS = 0x29,
    TERM_ST = 0x2A,
    TERM_LS1R = 0x2B,
    TERM_LS2 = 0x2C,
    TERM_LS2R = 0x2D,
    TERM_LS3 = 0x2E,
    TERM_LS3R = 0x2F,
    TERM_ESC_SP = 0x30,
    TERM_SS2 = 0x31,
    TERM_SS3 = 0x32,
    WYSE_ADDRESS_DECIMAL = 0x33,
    WYSE_ESCc = 0x34,
    WYSE_ESCd = 0x35,
    WYSE_ESCe = 0x36,
    WYSE_ESCw = 0x37,
    WYSE_ESC_MINUS = 0x38,
    WYSE_ESCz = 0x39,
    WYSE_ESCZ = 0x3A,
    WYSE_MODE = 0x3B,
    TERM_CUB = 0x3C,
    TERM_CUD = 0x3D,
    WYSE_FF = 0x3E,
    TERM_CUF = 0x3F,
    TERM_CUP = 0x40,
    WYSE_VT = 0x41,
    TERM_CUU = 0x42,
    TERM_VT100_DA = 0x43,
    TERM_DA = 0x44,
    TERM_DA2 = 0x45,
    WYSE50_ID = 0x46,
    WYSE60_ID = 0x47,
    TERM_DECELR = 0x48,
    TERM_DECSLE = 0x49,
    TERM_DECSTBM = 0x4A,
    TERM_DECSTR = 0x4B,
    TERM_DECREQTPARM = 0x4C,
    TERM_DCH = 0x4D,
    TERM_DL = 0x4E,
    TERM_DSR = 0x4F,
    WYSE_READ_CURSOR = 0x50,
    TERM_ECH = 0x51,
    TERM_ED = 0x52,
    TERM_SCO_ED = 0x53,
    WYSE_EOS = 0x54,
    WYSE_CLEAR = 0x55,
    WYSE_CLEAR_UNPROTECTED = 0x56,
    TERM_EL = 0x57,
    WYSE_EOL = 0x58,
    WYSE_INSERT_CHAR = 0x59,
    TERM_DEC_PRIVATE = 0x5A,
    TERM_HVP = 0x5B,
    TERM_CHA = 0x5C,
    TERM_VPA = 0x5D,
    TERM_ICH = 0x5E,
    TERM_IL = 0x5F,
    TERM_MC = 0x60,
    WYSE_PRINT_CONTROL = 0x61,
    WYSE_PRINT_PAGE = 0x62,
    TERM_SM_RM = 0x63,
    WYSE_REPLACE_MODE = 0x64,
    WYSE_INSERT_MODE = 0x65,
    TERM_PARAM = 0x66,
    TERM_PARAM_SEP = 0x67,
    WYSE_BACKTAB = 0x68,
    TERM_CBT = 0x69,
    TERM_SD = 0x6A,
    TERM_SU = 0x6B,
    WYSE_NSM_OFF = 0x6C,
    WYSE_MMOFF = 0x6D,
    TERM_VT100_SGR = 0x6E,
    TERM_VT220_SGR = 0x6F,
    TERM_SCO_SGR = 0x70,
    WYSE_ESCA = 0x71,
    WYSE_HMF = 0x72,
    WYSE50_SGR = 0x73,
    WYSE60_SGR = 0x74,
    TERM_TBC = 0x75,
    TERM_SCO_GRAPHIC = 0x76,
    TERM_SCO_CSI_EQ = 0x77,
    TERM_SCO_EQ_IGNORE = 0x78,  // 0x78-0x7C: CSI = A..E
    TERM_SCO_FG = 0x7D,
    TERM_SCO_BG = 0x7E,
    TERM_SCO_EQ_IGNORE_H = 0x7F,  // 0x7F-0x84: CSI = H..M
    TERM_DEC_MC = 0x85,
    TERM_DECSET = 0x86,
    TERM_DECSED = 0x87,
    TERM_DECSEL = 0x88,
    TERM_DSR2 = 0x89,
    TERM_DECALN = 0x8A,
    TERM_DECDHL = 0x8B,
    TERM_DECDWL = 0x8C,
    TERM_DECSWL = 0x8D,
    TERM_CSI_QUOTE = 0x8E,
    TERM_IGNORE = 0x8F,
    TERM_INVALID = 0x90,
    TERM_VT100_DSR2 = 0x91,
    TERM_PARAM_SUB = 0x92,  // ':' between the sub-parameters of a parameter
    TERM_REP = 0x93,        // CSI n b: the preceding character n more times
    TERM_CHT = 0x94,        // CSI n I: forward n tab stops
    // CSI ... I ... F: an intermediate byte, or a private marker the emulation does not know
    // (CSI > 4 ; m); the rest of the sequence is read and ignored.
    TERM_CSI_INTERMEDIATE = 0x95,
    // CSI ? ... I ... F: the same after the DEC private marker.
    TERM_DEC_PRIVATE_INTERMEDIATE = 0x96,
    // CSI Ps $ p and CSI ? Ps $ p (DECRQM): the state of a mode, answered with DECRPM; other
    // sequences with these intermediates are read and ignored.
    TERM_DECRQM = 0x97,
    TERM_DECRQM_PRIVATE = 0x98,
};

// The number of action codes (0x00 to 0x98).
constexpr int kTermActionCount = 0x99;

// True for the codes that CSI = A..E and H..M select.
constexpr bool IsScoEqIgnore(platform::BYTE action) {
    return (action >= 0x78 && action <= 0x7C) || (action >= 0x7F && action <= 0x84);
}

// The name of an action code ("TERM_CUU"), or "0x.." for a code outside the vocabulary.
std::string TermActionName(platform::BYTE action);

// The tables of one emulation, in the interpreter's order; a null entry means that the
// emulation has no such state. Ground has 256 entries, the others 128.
struct EmulationTables {
    const platform::BYTE* ground;
    const platform::BYTE* escape;
    const platform::BYTE* csi;
    const platform::BYTE* decPrivate;
    const platform::BYTE* designation;
    const platform::BYTE* hash;
};

// The table sets of the emulations.
const EmulationTables& Vt100Tables();   // "VT100", "VT102" and every unknown name
const EmulationTables& Vt220Tables();   // "VT220"
const EmulationTables& LinuxTables();   // "Linux"
const EmulationTables& XtermTables();   // "Xterm"
const EmulationTables& AnsiTables();    // "ANSI" and "SCOANSI"
const EmulationTables& Vt52Tables();    // the VT52 mode reached by CSI ? 2 l
const EmulationTables& Wyse50Tables();  // "WYSE50"
const EmulationTables& Wyse60Tables();  // "WYSE60"

// The table of the ANSI CSI = state, entered by an action of the ANSI CSI table.
const platform::BYTE* AnsiCsiEqualsTable();

// Chooses the tables of an emulation name as the interpreter does (case-sensitive);
// every name it does not know selects the VT100 tables.
const EmulationTables& TablesForEmulation(std::string_view name);

// Every distinct table with its name and size, for the table dump and its test.
struct NamedEmulationTable {
    const char* name;
    const platform::BYTE* entries;
    int size;
};
std::span<const NamedEmulationTable> AllEmulationTables();
// The Wyse tables among them.
std::span<const NamedEmulationTable> WyseEmulationTables();

// One line per action of a table, in code order: "  TERM_CUU: A", with the bytes shown
// as characters (0x21-0x7E), control names (NUL, BEL, SP, DEL ...) or hexadecimal, and
// runs of consecutive bytes as "first to last".
std::string DumpEmulationTable(const NamedEmulationTable& table);
