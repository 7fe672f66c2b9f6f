// Names of the action codes and a readable dump of a table, one line per action, so that
// the tables can be reviewed against their description and a typo shows in a diff.
#include <cstdio>
#include <vector>

#include "terminal/emulation/emulation_tables.h"

using platform::BYTE;

namespace {

// Indexed by action code, so the order must follow the enum exactly: entry 0x42 is "TERM_CUU". The
// repeated TERM_SCO_EQ_IGNORE rows hold the places of 0x78-0x7C and 0x7F-0x84, and dropping one
// would shift every later name. A surplus name does not compile, but a missing one leaves a null
// pointer at the end, so add the name together with the code.
constexpr const char* kActionNames[kTermActionCount] = {
    "TERM_BEL",
    "TERM_BS",
    "TERM_CR",
    "TERM_PRINT",
    "TERM_ENQ",
    "TERM_ESC",
    "TERM_HT",
    "TERM_FF",
    "TERM_LF",
    "TERM_SO",
    "TERM_SI",
    "TERM_ANSI_MODE",
    "TERM_DECKPAM",
    "TERM_DECKPNM",
    "WYSE_PMON",
    "WYSE_PMOFF",
    "WYSE_WPOFF",
    "WYSE_WPON",
    "WYSE_SCREEN_FEATURE",
    "WYSE_GRAPHIC",
    "TERM_DECSC",
    "TERM_DECRC",
    "TERM_SCOSC",
    "TERM_SCORC",
    "TERM_CSI",
    "TERM_OSC",
    "TERM_SCS_INTRO",
    "TERM_HASH",
    "TERM_EXE",
    "WYSE_TBC_ALL",
    "TERM_TBC_HERE",
    "TERM_HTS",
    "TERM_IND",
    "TERM_NEL",
    "TERM_RI",
    "TERM_RIS",
    "TERM_SCS",
    "TERM_VT52_IDENT",
    "TERM_VT52_ADDRESS",
    "WYSE_ADDRESS",
    "WYSE_HOME",
    "TERM_DCS",
    "TERM_ST",
    "TERM_LS1R",
    "TERM_LS2",
    "TERM_LS2R",
    "TERM_LS3",
    "TERM_LS3R",
    "TERM_ESC_SP",
    "TERM_SS2",
    "TERM_SS3",
    "WYSE_ADDRESS_DECIMAL",
    "WYSE_ESCc",
    "WYSE_ESCd",
    "WYSE_ESCe",
    "WYSE_ESCw",
    "WYSE_ESC_MINUS",
    "WYSE_ESCz",
    "WYSE_ESCZ",
    "WYSE_MODE",
    "TERM_CUB",
    "TERM_CUD",
    "WYSE_FF",
    "TERM_CUF",
    "TERM_CUP",
    "WYSE_VT",
    "TERM_CUU",
    "TERM_VT100_DA",
    "TERM_DA",
    "TERM_DA2",
    "WYSE50_ID",
    "WYSE60_ID",
    "TERM_DECELR",
    "TERM_DECSLE",
    "TERM_DECSTBM",
    "TERM_DECSTR",
    "TERM_DECREQTPARM",
    "TERM_DCH",
    "TERM_DL",
    "TERM_DSR",
    "WYSE_READ_CURSOR",
    "TERM_ECH",
    "TERM_ED",
    "TERM_SCO_ED",
    "WYSE_EOS",
    "WYSE_CLEAR",
    "WYSE_CLEAR_UNPROTECTED",
    "TERM_EL",
    "WYSE_EOL",
    "WYSE_INSERT_CHAR",
    "TERM_DEC_PRIVATE",
    "TERM_HVP",
    "TERM_CHA",
    "TERM_VPA",
    "TERM_ICH",
    "TERM_IL",
    "TERM_MC",
    "WYSE_PRINT_CONTROL",
    "WYSE_PRINT_PAGE",
    "TERM_SM_RM",
    "WYSE_REPLACE_MODE",
    "WYSE_INSERT_MODE",
    "TERM_PARAM",
    "TERM_PARAM_SEP",
    "WYSE_BACKTAB",
    "TERM_CBT",
    "TERM_SD",
    "TERM_SU",
    "WYSE_NSM_OFF",
    "WYSE_MMOFF",
    "TERM_VT100_SGR",
    "TERM_VT220_SGR",
    "TERM_SCO_SGR",
    "WYSE_ESCA",
    "WYSE_HMF",
    "WYSE50_SGR",
    "WYSE60_SGR",
    "TERM_TBC",
    "TERM_SCO_GRAPHIC",
    "TERM_SCO_CSI_EQ",
    "TERM_SCO_EQ_IGNORE",
    "TERM_SCO_EQ_IGNORE",
    "TERM_SCO_EQ_IGNORE",
    "TERM_SCO_EQ_IGNORE",
    "TERM_SCO_EQ_IGNORE",
    "TERM_SCO_FG",
    "TERM_SCO_BG",
    "TERM_SCO_EQ_IGNORE",
    "TERM_SCO_EQ_IGNORE",
    "TERM_SCO_EQ_IGNORE",
    "TERM_SCO_EQ_IGNORE",
    "TERM_SCO_EQ_IGNORE",
    "TERM_SCO_EQ_IGNORE",
    "TERM_DEC_MC",
    "TERM_DECSET",
    "TERM_DECSED",
    "TERM_DECSEL",
    "TERM_DSR2",
    "TERM_DECALN",
    "TERM_DECDHL",
    "TERM_DECDWL",
    "TERM_DECSWL",
    "TERM_CSI_QUOTE",
    "TERM_IGNORE",
    "TERM_INVALID",
    "TERM_VT100_DSR2",
    "TERM_PARAM_SUB",
    "TERM_REP",
    "TERM_CHT",
    "TERM_CSI_INTERMEDIATE",
    "TERM_DEC_PRIVATE_INTERMEDIATE",
    "TERM_DECRQM",
    "TERM_DECRQM_PRIVATE",
};

// Covers 0x00 to 0x20, indexed by the byte. The space is included as SP because it could not be
// seen in a list separated by spaces.
constexpr const char* kControlNames[0x21] = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
    "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
    "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US",  "SP"};

// Expects 0 to 255, since a negative value would index before kControlNames. For example, 0x1B
// gives "ESC", 0x41 gives "A" and 0x9B gives "0x9B".
std::string ByteName(int b) {
    if (b <= 0x20) {
        return kControlNames[b];
    }
    if (b == 0x7F) {
        return "DEL";
    }
    if (b < 0x7F) {
        return std::string(1, static_cast<char>(b));
    }
    // Only bytes from 0x80 up get here; as plain characters their look would depend on the
    // encoding of the output.
    char text[16];
    std::snprintf(text, sizeof text, "0x%02X", b);
    return text;
}

}  // namespace

std::string TermActionName(BYTE action) {
    // The last named code is 0x98; 0x99 and above are written in hexadecimal instead of reading
    // past the array.
    if (action < kTermActionCount) {
        return kActionNames[action];
    }
    char text[16];
    std::snprintf(text, sizeof text, "0x%02X", action);
    return text;
}

// Scans the whole table once for each possible code, which puts the lines in code order. In the
// VT100 ground table, code 8F gives "  8F TERM_IGNORE: NUL to EOT ACK DLE to SUB FS to US DEL".
std::string DumpEmulationTable(const NamedEmulationTable& table) {
    std::string out = "table \"" + std::string(table.name) + "\"\n";
    // Runs to 255 and not just to the last named code, so a stray value in a table still gets a
    // line. The counter is an int because a BYTE would wrap to 0 and the loop would never end.
    for (int action = 0; action < 256; ++action) {
        // Runs of consecutive bytes with this action, written "first to last".
        std::vector<std::string> parts;
        int b = 0;
        while (b < table.size) {
            if (table.entries[b] != action) {
                ++b;
                continue;
            }
            int last = b;
            // The bound is tested before the entry is read, so a run that reaches the last byte
            // stops there.
            while (last + 1 < table.size && table.entries[last + 1] == action) {
                ++last;
            }
            if (last == b) {
                parts.push_back(ByteName(b));
            } else if (last == b + 1) {
                // Two neighbours are listed singly, as "to" would suggest bytes between them: the
                // VT100 ESC # table shows "3 4" for TERM_DECDHL.
                parts.push_back(ByteName(b));
                parts.push_back(ByteName(last));
            } else {
                parts.push_back(ByteName(b) + " to " + ByteName(last));
            }
            // Continues after the whole run; stepping by one would report its tail again, as in
            // SOH to EOT after NUL to EOT.
            b = last + 1;
        }
        // A code that the table does not use gets no line.
        if (parts.empty()) {
            continue;
        }
        char code[16];
        std::snprintf(code, sizeof code, "%02X", action);
        out += "  " + std::string(code) + " " + TermActionName(static_cast<BYTE>(action)) + ":";
        for (const std::string& part : parts) {
            out += " " + part;
        }
        out += "\n";
    }
    return out;
}
