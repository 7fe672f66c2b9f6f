// The state tables of the VT100/VT102, VT220, Linux, Xterm, ANSI/SCOANSI and VT52
// emulations, as data: each is a default action and the bytes that differ from it.
#include "terminal/emulation/emulation_tables.h"

#include <iterator>
#include <vector>

#include "terminal/emulation/emulation_table_builder.h"

using platform::BYTE;

namespace emulation_tables {
namespace {

using SC = SequenceControls;

// --- VT100 and VT102 --------------------------------------------------------------------

constexpr auto kVt100Ground = BuildTable<256>(
    TERM_PRINT, {Byte(BEL, TERM_BEL), Byte(BS, TERM_BS), Byte(CR, TERM_CR), Byte(ENQ, TERM_ENQ),
                 Byte(ESC, TERM_ESC), Byte(HT, TERM_HT), Byte(LF, TERM_LF), Byte(VT, TERM_LF),
                 Byte(FF, TERM_LF), Byte(SO, TERM_SO), Byte(SI, TERM_SI),
                 Range(NUL, EOT, TERM_IGNORE), Byte(ACK, TERM_IGNORE), Range(DLE, SUB, TERM_IGNORE),
                 Range(FS, US, TERM_IGNORE), Byte(DEL, TERM_IGNORE)});

// SC::Vt keeps the line controls working in the middle of an escape, so ESC, LF, D still moves a
// line and then reads D. ( and ) are the only designators here, so * and + stay invalid, unlike in
// the VT220 table. ESC Z shares TERM_VT100_DA with the final c of kVt100Csi, so both requests take
// the same action.
constexpr auto kVt100Escape = BuildSequenceTable(
    TERM_INVALID, SC::Vt,
    {On("<", TERM_ANSI_MODE), On("=", TERM_DECKPAM), On(">", TERM_DECKPNM), On("7", TERM_DECSC),
     On("8", TERM_DECRC), On("[", TERM_CSI), On("]", TERM_OSC), On("()", TERM_SCS_INTRO),
     On("#", TERM_HASH), On("&", TERM_EXE), On("H", TERM_HTS), On("D", TERM_IND), On("E", TERM_NEL),
     On("M", TERM_RI), On("Z", TERM_VT100_DA)});

// BuildCsiTable first gives the bytes from space to / and from < to ? the intermediate action and
// applies these rules last, which is how ? (0x3F) ends as TERM_DEC_PRIVATE. The marker > has no
// rule, so CSI > c is read to its end and ignored. A final without a rule, such as X or d, stays
// TERM_INVALID. h and l share one code, so the action alone does not tell set from reset.
constexpr auto kVt100Csi =
    BuildCsiTable(SC::Vt, {On("D", TERM_CUB),       On("B", TERM_CUD),
                           On("C", TERM_CUF),       On("H", TERM_CUP),
                           On("A", TERM_CUU),       On("c", TERM_VT100_DA),
                           On("r", TERM_DECSTBM),   On("x", TERM_DECREQTPARM),
                           On("P", TERM_DCH),       On("M", TERM_DL),
                           On("n", TERM_DSR),       On("J", TERM_ED),
                           On("K", TERM_EL),        On("?", TERM_DEC_PRIVATE),
                           On("f", TERM_HVP),       On("@", TERM_ICH),
                           On("L", TERM_IL),        On("i", TERM_MC),
                           On("hl", TERM_SM_RM),    Range('0', '9', TERM_PARAM),
                           On(";", TERM_PARAM_SEP), On("m", TERM_VT100_SGR),
                           On("g", TERM_TBC),       On(":", TERM_PARAM_SUB)});

// Entered after CSI ?, with the digits and separators acting as in the plain CSI table. $ has no
// rule and keeps TERM_DEC_PRIVATE_INTERMEDIATE, so a mode request is read and ignored here, while
// the VT220 table gives it an action. J and K are invalid for the same lack of a rule.
constexpr auto kVt100DecPrivate = BuildDecPrivateTable(
    SC::Vt, {Range('0', '9', TERM_PARAM), On(";", TERM_PARAM_SEP), On(":", TERM_PARAM_SUB),
             On("i", TERM_DEC_MC), On("hl", TERM_DECSET), On("n", TERM_VT100_DSR2)});

// The byte after ESC ( or ESC ) names a character set, so 0, 1 and 2 are set names here and not
// parameter digits. A printable byte outside these five is TERM_INVALID.
constexpr auto kVt100Designation =
    BuildSequenceTable(TERM_INVALID, SC::Vt, {On("012AB", TERM_SCS)});

// Also the VT220 ESC # table, which is identical.
constexpr auto kVt100Hash = BuildSequenceTable(
    TERM_INVALID, SC::Vt,
    {On("8", TERM_DECALN), On("34", TERM_DECDHL), On("6", TERM_DECDWL), On("5", TERM_DECSWL)});

// --- VT220, Linux and Xterm -------------------------------------------------------------

// Also Xterm's ground table.
constexpr auto kVt220Ground =
    BuildTable<256>(TERM_PRINT, {Byte(BEL, TERM_BEL),       Byte(BS, TERM_BS),
                                 Byte(CR, TERM_CR),         Byte(ENQ, TERM_ENQ),
                                 Byte(ESC, TERM_ESC),       Byte(HT, TERM_HT),
                                 Byte(LF, TERM_LF),         Byte(VT, TERM_LF),
                                 Byte(FF, TERM_LF),         Byte(SO, TERM_SO),
                                 Byte(SI, TERM_SI),         Byte(0x9B, TERM_CSI),
                                 Byte(0x88, TERM_HTS),      Byte(0x84, TERM_IND),
                                 Byte(0x85, TERM_NEL),      Byte(0x8D, TERM_RI),
                                 Byte(0x9C, TERM_ST),       Byte(0x8E, TERM_SS2),
                                 Byte(0x8F, TERM_SS3),      Range(NUL, EOT, TERM_IGNORE),
                                 Byte(ACK, TERM_IGNORE),    Range(DLE, SUB, TERM_IGNORE),
                                 Range(FS, US, TERM_IGNORE)});

// Linux prints most C0 controls as characters and knows no C1 controls.
constexpr auto kLinuxGround = BuildTable<256>(
    TERM_PRINT, {Byte(BEL, TERM_BEL), Byte(BS, TERM_BS), Byte(CR, TERM_CR), Byte(ENQ, TERM_ENQ),
                 Byte(ESC, TERM_ESC), Byte(HT, TERM_HT), Byte(LF, TERM_LF), Byte(VT, TERM_LF),
                 Byte(FF, TERM_LF), Byte(SO, TERM_SO), Byte(SI, TERM_SI), Byte(NUL, TERM_IGNORE),
                 Range(FS, US, TERM_IGNORE)});

// Shared by the VT220, Linux and Xterm sets. Eight of these finals have a one-byte twin in
// kVt220Ground, the letter plus 0x40: D (0x44) and 0x84 both give TERM_IND, and [ (0x5B) and 0x9B
// both give TERM_CSI. Keep each pair on the same action. kLinuxGround has no such twins, so under
// Linux the ESC form is the only way from the ground state to these actions.
constexpr auto kVt220Escape =
    BuildSequenceTable(TERM_INVALID, SC::Vt, {On("<", TERM_ANSI_MODE), On("=", TERM_DECKPAM),
                                              On(">", TERM_DECKPNM),   On("7", TERM_DECSC),
                                              On("8", TERM_DECRC),     On("[", TERM_CSI),
                                              On("]", TERM_OSC),       On("()*+", TERM_SCS_INTRO),
                                              On("#", TERM_HASH),      On("&", TERM_EXE),
                                              On("H", TERM_HTS),       On("D", TERM_IND),
                                              On("E", TERM_NEL),       On("M", TERM_RI),
                                              On("c", TERM_RIS),       On("P", TERM_DCS),
                                              On("\\", TERM_ST),       On("~", TERM_LS1R),
                                              On("n", TERM_LS2),       On("}", TERM_LS2R),
                                              On("o", TERM_LS3),       On("|", TERM_LS3R),
                                              On(" ", TERM_ESC_SP),    On("N", TERM_SS2),
                                              On("O", TERM_SS3),       On("Z", TERM_DA)});

// The VT220 CSI rules, shared by the VT220 and Xterm tables; '$' asks for a mode (DECRQM).
#define VT220_CSI_RULES                                                                          \
    On("$", TERM_DECRQM), On("D", TERM_CUB), On("Be", TERM_CUD), On("Ca", TERM_CUF),             \
        On("H", TERM_CUP), On("A", TERM_CUU), On("c", TERM_DA), On(">", TERM_DA2),               \
        On("'", TERM_DECELR), On("{", TERM_DECSLE), On("r", TERM_DECSTBM), On("!", TERM_DECSTR), \
        On("P", TERM_DCH), On("M", TERM_DL), On("n", TERM_DSR), On("X", TERM_ECH),               \
        On("J", TERM_ED), On("K", TERM_EL), On("?", TERM_DEC_PRIVATE), On("f", TERM_HVP),        \
        On("G`", TERM_CHA), On("d", TERM_VPA), On("@", TERM_ICH), On("L", TERM_IL),              \
        On("i", TERM_MC), On("hl", TERM_SM_RM), Range('0', '9', TERM_PARAM),                     \
        On(";", TERM_PARAM_SEP), On("Z", TERM_CBT), On("m", TERM_VT220_SGR), On("g", TERM_TBC),  \
        On("\"", TERM_CSI_QUOTE), On(":", TERM_PARAM_SUB)

// The rules run after the intermediate defaults, so $, >, ', ! and " get their own actions
// although they lie in the ranges that are otherwise read and ignored; a space or = keeps the
// default. S, T and b have no rule here and are invalid, which is the whole difference from
// kXtermCsi. The Linux set uses this table too, so a rule added to the macro reaches three
// emulations.
constexpr auto kVt220Csi = BuildCsiTable(SC::Vt, {VT220_CSI_RULES});

// Xterm adds the scrolls and REP.
constexpr auto kXtermCsi =
    BuildCsiTable(SC::Vt, {VT220_CSI_RULES, On("T", TERM_SD), On("S", TERM_SU), On("b", TERM_REP)});

#undef VT220_CSI_RULES

// Serves VT220, Linux and Xterm alike. $ leads to TERM_DECRQM_PRIVATE and not to TERM_DECRQM, so
// the action itself records that the request came after CSI ?. J and K likewise have codes of
// their own, apart from the TERM_ED and TERM_EL of the plain CSI table.
constexpr auto kVt220DecPrivate = BuildDecPrivateTable(
    SC::Vt, {On("$", TERM_DECRQM_PRIVATE), Range('0', '9', TERM_PARAM), On(";", TERM_PARAM_SEP),
             On(":", TERM_PARAM_SUB), On("i", TERM_DEC_MC), On("hl", TERM_DECSET),
             On("J", TERM_DECSED), On("K", TERM_DECSEL), On("n", TERM_DSR2)});

// Adds 6, <, E and K to the sets that the VT100 table accepts. All nine bytes give the same
// TERM_SCS, so the set has to be told from the byte and not from the action.
constexpr auto kVt220Designation =
    BuildSequenceTable(TERM_INVALID, SC::Vt, {On("0126<ABEK", TERM_SCS)});

// --- ANSI and SCOANSI -------------------------------------------------------------------

constexpr auto kAnsiGround = BuildTable<256>(
    TERM_PRINT,
    {Byte(BEL, TERM_BEL), Byte(BS, TERM_BS), Byte(CR, TERM_CR), Byte(ENQ, TERM_ENQ),
     Byte(ESC, TERM_ESC), Byte(HT, TERM_HT), Byte(FF, TERM_FF), Byte(LF, TERM_LF),
     Byte(VT, TERM_LF), Byte(NUL, TERM_IGNORE), Byte(CAN, TERM_IGNORE), Byte(DEL, TERM_IGNORE)});

// SC::Ansi gives FF the action TERM_FF inside a sequence, the same as in kAnsiGround. There is no
// rule for #, so no byte of this table yields TERM_HASH; the null hash entry of kAnsi relies on
// that. ESC m and CSI m share TERM_SCO_SGR.
constexpr auto kAnsiEscape = BuildSequenceTable(
    TERM_INVALID, SC::Ansi,
    {On("7", TERM_DECSC), On("8", TERM_DECRC), On("[", TERM_CSI), On("]", TERM_OSC),
     On("&", TERM_EXE), On("H", TERM_HTS), On("D", TERM_IND), On("E", TERM_NEL), On("M", TERM_RI),
     On("m", TERM_SCO_SGR), On("()*+", TERM_SCS_INTRO)});

// Some finals differ in meaning from the VT tables: J gives TERM_SCO_ED, and g gives
// TERM_SCO_GRAPHIC where the VT tables have TERM_TBC. The = rule replaces the intermediate default
// and leads to the state of kAnsiCsiEquals. $ and > have no rule, so their sequences are read and
// ignored, and c is invalid.
constexpr auto kAnsiCsi = BuildCsiTable(
    SC::Ansi, {On("s", TERM_SCOSC),      On("u", TERM_SCORC),     On("D", TERM_CUB),
               On("B", TERM_CUD),        On("C", TERM_CUF),       On("H", TERM_CUP),
               On("A", TERM_CUU),        On("r", TERM_DECSTBM),   On("P", TERM_DCH),
               On("M", TERM_DL),         On("n", TERM_DSR),       On("X", TERM_ECH),
               On("J", TERM_SCO_ED),     On("K", TERM_EL),        On("?", TERM_DEC_PRIVATE),
               On("f", TERM_HVP),        On("@", TERM_ICH),       On("L", TERM_IL),
               On("i", TERM_MC),         On("hl", TERM_SM_RM),    Range('0', '9', TERM_PARAM),
               On(";", TERM_PARAM_SEP),  On("Z", TERM_CBT),       On("T^", TERM_SD),
               On("S", TERM_SU),         On("m", TERM_SCO_SGR),   On("g", TERM_SCO_GRAPHIC),
               On("=", TERM_SCO_CSI_EQ), On(":", TERM_PARAM_SUB), On("G", TERM_CHA),
               On("d", TERM_VPA),        On("I", TERM_CHT),       On("b", TERM_REP)});

// Smaller than the VT220 counterpart: n, J and K are invalid after CSI ?, and $ keeps the default
// that reads the rest of the sequence and ignores it.
constexpr auto kAnsiDecPrivate = BuildDecPrivateTable(
    SC::Ansi, {Range('0', '9', TERM_PARAM), On(";", TERM_PARAM_SEP), On(":", TERM_PARAM_SUB),
               On("i", TERM_DEC_MC), On("hl", TERM_DECSET)});

// The ANSI emulations switch no character sets; the designation of ASCII that the
// terminal description sends is read and keeps ASCII.
constexpr auto kAnsiDesignation = BuildSequenceTable(TERM_INVALID, SC::Ansi, {On("B", TERM_SCS)});

// CSI = A..E and H..M each have a code of their own, in letter order. An intermediate or
// another private marker is read with the rest of its sequence and ignored.
constexpr auto kAnsiCsiEquals = BuildSequenceTable(
    TERM_INVALID, SC::AnsiWithoutEsc,
    {Range(' ', '/', TERM_CSI_INTERMEDIATE), Range('<', '?', TERM_CSI_INTERMEDIATE),
     Range('0', '9', TERM_PARAM), On(";", TERM_PARAM_SEP), On(":", TERM_PARAM_SUB),
     On("F", TERM_SCO_FG), On("G", TERM_SCO_BG), On("A", static_cast<TermAction>(0x78)),
     On("B", static_cast<TermAction>(0x79)), On("C", static_cast<TermAction>(0x7A)),
     On("D", static_cast<TermAction>(0x7B)), On("E", static_cast<TermAction>(0x7C)),
     On("H", static_cast<TermAction>(0x7F)), On("I", static_cast<TermAction>(0x80)),
     On("J", static_cast<TermAction>(0x81)), On("K", static_cast<TermAction>(0x82)),
     On("L", static_cast<TermAction>(0x83)), On("M", static_cast<TermAction>(0x84))});

// --- VT52 mode --------------------------------------------------------------------------

constexpr auto kVt52Ground = BuildTable<256>(
    TERM_PRINT, {Byte(BEL, TERM_BEL), Byte(BS, TERM_BS), Byte(CR, TERM_CR), Byte(ENQ, TERM_ENQ),
                 Byte(ESC, TERM_ESC), Byte(HT, TERM_HT), Byte(LF, TERM_LF), Byte(VT, TERM_LF),
                 Byte(FF, TERM_LF), Range(NUL, EOT, TERM_IGNORE), Byte(ACK, TERM_IGNORE),
                 Range(SO, SUB, TERM_IGNORE), Range(FS, US, TERM_IGNORE), Byte(DEL, TERM_IGNORE)});

// The same letters mean other things than in the VT100 escape table: ESC D is TERM_CUB here and
// TERM_IND there, ESC H is TERM_CUP and not TERM_HTS. F and G reuse the shift actions, and they
// are the only way to them, because kVt52Ground ignores the SO and SI bytes. [, (, ) and # have no
// rule and are invalid, so this table never leads to the four states that are null in kVt52. <
// gives TERM_ANSI_MODE.
constexpr auto kVt52Escape = BuildSequenceTable(
    TERM_INVALID, SC::Vt,
    {On("F", TERM_SO), On("G", TERM_SI), On("<", TERM_ANSI_MODE), On("=", TERM_DECKPAM),
     On(">", TERM_DECKPNM), On("I", TERM_RI), On("Z", TERM_VT52_IDENT), On("Y", TERM_VT52_ADDRESS),
     On("D", TERM_CUB), On("B", TERM_CUD), On("C", TERM_CUF), On("H", TERM_CUP), On("A", TERM_CUU),
     On("J", TERM_ED), On("K", TERM_EL)});

// --- Sets ---------------------------------------------------------------------------------

constexpr EmulationTables kVt100 = {kVt100Ground.data(),      kVt100Escape.data(),
                                    kVt100Csi.data(),         kVt100DecPrivate.data(),
                                    kVt100Designation.data(), kVt100Hash.data()};
// The six members are plain pointers of one type, filled by position, so two tables in the wrong
// order would still compile. Only the first may be the 256-entry table, as the lengths are not
// kept in the set.
constexpr EmulationTables kVt220 = {kVt220Ground.data(),      kVt220Escape.data(),
                                    kVt220Csi.data(),         kVt220DecPrivate.data(),
                                    kVt220Designation.data(), kVt100Hash.data()};
// Differs from kVt220 in the ground table alone. There the bytes 0x80 to 0xFF all print, so 0x9B
// is a character under Linux and starts a CSI sequence under VT220.
constexpr EmulationTables kLinux = {kLinuxGround.data(),      kVt220Escape.data(),
                                    kVt220Csi.data(),         kVt220DecPrivate.data(),
                                    kVt220Designation.data(), kVt100Hash.data()};
// Differs from kVt220 in the CSI table alone, so a change to any other VT220 table changes Xterm
// as well.
constexpr EmulationTables kXterm = {kVt220Ground.data(),      kVt220Escape.data(),
                                    kXtermCsi.data(),         kVt220DecPrivate.data(),
                                    kVt220Designation.data(), kVt100Hash.data()};
// The null entry is the ESC # state, which kAnsiEscape never selects. A rule for # there would
// need a table here. The CSI = table has no member in the set and is fetched through
// AnsiCsiEqualsTable.
constexpr EmulationTables kAnsi = {kAnsiGround.data(),     kAnsiEscape.data(),      kAnsiCsi.data(),
                                   kAnsiDecPrivate.data(), kAnsiDesignation.data(), nullptr};
// Only ground and escape exist. A rule in kVt52Escape that gave TERM_CSI, TERM_SCS_INTRO or
// TERM_HASH would lead to a state whose table is null.
constexpr EmulationTables kVt52 = {
    kVt52Ground.data(), kVt52Escape.data(), nullptr, nullptr, nullptr, nullptr};

// One row for each table, not for each use: kVt100Hash serves four sets and is listed once. The
// sizes are written by hand because data() drops the array length. One that is too large makes
// DumpEmulationTable read past the array, and one that is too small hides entries. A new table
// shows up in the dump only after it gets a row here.
constexpr NamedEmulationTable kAllTables[] = {
    {"VT100 ground", kVt100Ground.data(), 256},
    {"VT100 escape", kVt100Escape.data(), 128},
    {"VT100 CSI", kVt100Csi.data(), 128},
    {"VT100 DEC private", kVt100DecPrivate.data(), 128},
    {"VT100 designation", kVt100Designation.data(), 128},
    {"VT100 ESC #", kVt100Hash.data(), 128},
    {"VT220 ground", kVt220Ground.data(), 256},
    {"Linux ground", kLinuxGround.data(), 256},
    {"VT220 escape", kVt220Escape.data(), 128},
    {"VT220 CSI", kVt220Csi.data(), 128},
    {"Xterm CSI", kXtermCsi.data(), 128},
    {"VT220 DEC private", kVt220DecPrivate.data(), 128},
    {"VT220 designation", kVt220Designation.data(), 128},
    {"ANSI ground", kAnsiGround.data(), 256},
    {"ANSI escape", kAnsiEscape.data(), 128},
    {"ANSI CSI", kAnsiCsi.data(), 128},
    {"ANSI DEC private", kAnsiDecPrivate.data(), 128},
    {"ANSI designation", kAnsiDesignation.data(), 128},
    {"ANSI CSI =", kAnsiCsiEquals.data(), 128},
    {"VT52 ground", kVt52Ground.data(), 256},
    {"VT52 escape", kVt52Escape.data(), 128},
};

}  // namespace
}  // namespace emulation_tables

using namespace emulation_tables;

// Returns a reference to a constant with static storage, as do the accessors below, so a caller
// may keep it and compare addresses to see which set is in use.
const EmulationTables& Vt100Tables() {
    return kVt100;
}
const EmulationTables& Vt220Tables() {
    return kVt220;
}
const EmulationTables& LinuxTables() {
    return kLinux;
}
const EmulationTables& XtermTables() {
    return kXterm;
}
const EmulationTables& AnsiTables() {
    return kAnsi;
}
// This set has no name in TablesForEmulation, where "VT52" falls through to the VT100 tables, so
// this accessor is the way to reach it.
const EmulationTables& Vt52Tables() {
    return kVt52;
}
// Returns the bare pointer without a size. The table has 128 entries, so the index must stay below
// 0x80.
const BYTE* AnsiCsiEqualsTable() {
    return kAnsiCsiEquals.data();
}

// Compares whole names exactly, so "vt220" and an empty name both end at the last return. The
// result is always a valid set, which means a caller cannot tell from it that a name was unknown.
const EmulationTables& TablesForEmulation(std::string_view name) {
    if (name == "VT220") {
        return kVt220;
    }
    if (name == "Linux") {
        return kLinux;
    }
    if (name == "Xterm") {
        return kXterm;
    }
    // Both names get the very same object, so nothing in the tables separates ANSI from SCOANSI.
    if (name == "ANSI" || name == "SCOANSI") {
        return kAnsi;
    }
    if (name == "WYSE50") {
        return Wyse50Tables();
    }
    if (name == "WYSE60") {
        return Wyse60Tables();
    }
    // "VT100" and "VT102" have no test of their own and arrive here together with the unknown
    // names.
    return kVt100;
}

std::span<const NamedEmulationTable> AllEmulationTables() {
    // Built on the first call and never changed afterwards, so the returned span stays valid for
    // later callers. The language guarantees that concurrent first calls initialize it only once.
    static const std::vector<NamedEmulationTable> all = [] {
        // Copies the rows, which hold pointers; the tables themselves are not duplicated. The rows
        // of kAllTables come first and the Wyse rows follow, which fixes the order of the result.
        std::vector<NamedEmulationTable> tables(std::begin(kAllTables), std::end(kAllTables));
        const std::span<const NamedEmulationTable> wyse = WyseEmulationTables();
        tables.insert(tables.end(), wyse.begin(), wyse.end());
        return tables;
    }();
    // The span only views the vector. If the vector were not static, the span would dangle as soon
    // as the function returned.
    return all;
}
