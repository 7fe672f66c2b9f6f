// The state tables of the Wyse 50 and Wyse 60 emulations: a ground and an escape table
// each. Wyse commands have no CSI layer: an escape is followed by one command byte, and the
// sequence parser collects the argument bytes of the commands that take them.
#include "terminal/emulation/emulation_table_builder.h"
#include "terminal/emulation/emulation_tables.h"

namespace emulation_tables {
namespace {

// Builds constant lookup tables that turn a host byte into an action code, and hands them out
// through the three functions at the end. Each Wyse 60 table starts as a copy of the Wyse 50 one
// and then has a few entries overwritten, so a changed Wyse 50 rule reaches both emulations unless
// the Wyse 60 rules name the same byte. In the ground table every control byte from NUL to US, and
// DEL, has exactly one rule; the remaining bytes, such as 0x41 or 0xE9, keep the TERM_PRINT
// default.
constexpr auto kWyse50Ground = BuildTable<256>(TERM_PRINT, {Byte(BEL, TERM_BEL),
                                                            Byte(BS, TERM_BS),
                                                            Byte(CR, TERM_CR),
                                                            Byte(ESC, TERM_ESC),
                                                            Byte(HT, TERM_HT),
                                                            Byte(LF, TERM_LF),
                                                            Byte(RS, WYSE_HOME),
                                                            Byte(FF, WYSE_FF),
                                                            Byte(VT, WYSE_VT),
                                                            Byte(SUB, WYSE_CLEAR_UNPROTECTED),
                                                            Byte(DC2, WYSE_PRINT_CONTROL),
                                                            Byte(DC4, WYSE_PRINT_CONTROL),
                                                            Byte(CAN, WYSE_PRINT_CONTROL),
                                                            Range(NUL, ACK, TERM_IGNORE),
                                                            Range(SO, DC1, TERM_IGNORE),
                                                            Byte(DC3, TERM_IGNORE),
                                                            Range(NAK, ETB, TERM_IGNORE),
                                                            Byte(EM, TERM_IGNORE),
                                                            Byte(FS, TERM_IGNORE),
                                                            Byte(GS, TERM_IGNORE),
                                                            Byte(US, TERM_IGNORE),
                                                            Byte(DEL, TERM_IGNORE)});

// The Wyse 60 ignores CAN; its printer controller starts with ESC d #.
constexpr auto Wyse60Ground() {
    // A copy by value: auto drops the const of the source, so the rules below can write to it
    // while the Wyse 50 table stays as built.
    auto table = kWyse50Ground;
    // Only the CAN entry changes. DC2 and DC4 keep the WYSE_PRINT_CONTROL action that they had in
    // the copy.
    ApplyRules(table, {Byte(CAN, TERM_IGNORE)});
    return table;
}
// Held in a named constant and not used as a temporary, because the pointer tables below store its
// data() address.
constexpr auto kWyse60Ground = Wyse60Ground();

constexpr auto kWyse50Escape = BuildSequenceTable(TERM_INVALID, SequenceControls::Vt,
                                                  {On("i", TERM_HT),
                                                   On("j", TERM_RI),
                                                   On("]", TERM_OSC),
                                                   On("1", TERM_HTS),
                                                   On("2", TERM_TBC_HERE),
                                                   On("W", TERM_DCH),
                                                   On("R", TERM_DL),
                                                   On("E", TERM_IL),
                                                   On("&", WYSE_PMON),
                                                   On("'", WYSE_PMOFF),
                                                   On("(", WYSE_WPOFF),
                                                   On(")", WYSE_WPON),
                                                   On("`", WYSE_SCREEN_FEATURE),
                                                   On("H", WYSE_GRAPHIC),
                                                   On("0", WYSE_TBC_ALL),
                                                   On("=", WYSE_ADDRESS),
                                                   On("{", WYSE_HOME),
                                                   On("a", WYSE_ADDRESS_DECIMAL),
                                                   On("c", WYSE_ESCc),
                                                   On("e", WYSE_ESCe),
                                                   On(" ", WYSE50_ID),
                                                   On("?", WYSE_READ_CURSOR),
                                                   On("Yy", WYSE_EOS),
                                                   On("*+", WYSE_CLEAR),
                                                   On(":;", WYSE_CLEAR_UNPROTECTED),
                                                   On("Tt", WYSE_EOL),
                                                   On("Q", WYSE_INSERT_CHAR),
                                                   On("P", WYSE_PRINT_PAGE),
                                                   On("r", WYSE_REPLACE_MODE),
                                                   On("q", WYSE_INSERT_MODE),
                                                   On("I", WYSE_BACKTAB),
                                                   On("O", WYSE_NSM_OFF),
                                                   On("Xu", WYSE_MMOFF),
                                                   On("A", WYSE_ESCA),
                                                   On("F", WYSE_HMF),
                                                   On("G", WYSE50_SGR)});

// The Wyse 60 adds pages, function-key programming, the printer controller and its own
// identification and attribute command.
constexpr auto Wyse60Escape() {
    auto table = kWyse50Escape;
    // Space and G replace actions that the Wyse 50 table already has; the other six bytes have no
    // rule there. The rules must be applied after the copy, or the Wyse 50 entries for space and G
    // would remain.
    ApplyRules(table, {On(" ", WYSE60_ID), On("G", WYSE60_SGR), On("d", WYSE_ESCd),
                       On("w", WYSE_ESCw), On("-", WYSE_ESC_MINUS), On("z", WYSE_ESCz),
                       On("Z", WYSE_ESCZ), On("~", WYSE_MODE)});
    return table;
}
constexpr auto kWyse60Escape = Wyse60Escape();

// The pointers carry no lengths: the ground table has 256 entries, but the escape table only 128,
// so a byte of 0x80 or above must not index it. The four null members are tables that this
// emulation does not have.
constexpr EmulationTables kWyse50 = {
    kWyse50Ground.data(), kWyse50Escape.data(), nullptr, nullptr, nullptr, nullptr};
constexpr EmulationTables kWyse60 = {
    kWyse60Ground.data(), kWyse60Escape.data(), nullptr, nullptr, nullptr, nullptr};

// The counts are written by hand and must match the arrays, since data() passes on no size.
constexpr NamedEmulationTable kWyseTables[] = {
    {"Wyse 50 ground", kWyse50Ground.data(), 256},
    {"Wyse 50 escape", kWyse50Escape.data(), 128},
    {"Wyse 60 ground", kWyse60Ground.data(), 256},
    {"Wyse 60 escape", kWyse60Escape.data(), 128},
};

}  // namespace
}  // namespace emulation_tables

// The reference is to a constant with static storage, so it stays valid for the whole run and
// callers need not copy it.
const EmulationTables& Wyse50Tables() {
    return emulation_tables::kWyse50;
}

const EmulationTables& Wyse60Tables() {
    return emulation_tables::kWyse60;
}

// The span takes its length from the array, so a row added to kWyseTables reaches callers without
// a change here.
std::span<const NamedEmulationTable> WyseEmulationTables() {
    return emulation_tables::kWyseTables;
}
