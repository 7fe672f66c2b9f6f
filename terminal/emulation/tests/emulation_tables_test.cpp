// The emulation tables: a dump of every table compared with the reviewed listing in
// emulation_tables.txt (a typo in a table shows as a diff), and the rules every table
// keeps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "terminal/emulation/emulation_tables.h"

namespace {

// Checks the emulation tables as plain data, with no emulator running, from three sides: their
// whole text against a stored listing, rules on single entries, and the set of tables that a name
// yields. ListingPath and DumpAll serve the first test, which can also rewrite the listing from
// the dump. The tests share no state in memory, so their order does not matter.
std::filesystem::path ListingPath() {
    return std::filesystem::path(ONDREL_TEST_SOURCE_DIR) / "emulation_tables.txt";
}

// Nothing is added between the dumps, so a change in the order of AllEmulationTables shows as a
// diff too.
std::string DumpAll() {
    std::string out;
    for (const NamedEmulationTable& table : AllEmulationTables()) {
        out += DumpEmulationTable(table);
    }
    return out;
}

TEST(EmulationTablesTest, DumpMatchesReviewedListing) {
    const std::string dump = DumpAll();
    // Only the presence of the variable counts, not its value. The comparison below then reads
    // back what was just written.
    if (std::getenv("ONDREL_UPDATE_FIXTURES") != nullptr) {
        // The temporary stream closes at the end of this statement, so the file is flushed before
        // it is opened for reading.
        std::ofstream(ListingPath(), std::ios::binary) << dump;
    }
    std::ifstream in(ListingPath(), std::ios::binary);
    ASSERT_TRUE(in) << ListingPath();
    std::stringstream listing;
    listing << in.rdbuf();
    EXPECT_EQ(listing.str(), dump);
}

TEST(EmulationTablesTest, SequenceTablesKeepTheControlsAndEndOnOtherBytes) {
    for (const NamedEmulationTable& table : AllEmulationTables()) {
        SCOPED_TRACE(table.name);
        if (table.size == 256) {
            continue;
        }
        // A fatal check, because the indexes below run up to 127.
        ASSERT_EQ(table.size, 128);
        EXPECT_EQ(table.entries[0x00], TERM_IGNORE);
        EXPECT_EQ(table.entries[0x08], TERM_BS);
        EXPECT_EQ(table.entries[0x0D], TERM_CR);
        EXPECT_EQ(table.entries[0x09], TERM_HT);
        EXPECT_EQ(table.entries[0x0A], TERM_LF);
        EXPECT_EQ(table.entries[0x0B], TERM_LF);
        EXPECT_NE(table.entries[0x7F], TERM_PRINT);
        for (int b = 0; b < 128; ++b) {
            EXPECT_LT(table.entries[b], kTermActionCount) << b;
            EXPECT_NE(table.entries[b], TERM_PRINT) << b;
        }
    }
}

// Comparing addresses shows that names share one set of tables, not merely equal ones.
TEST(EmulationTablesTest, NamesChooseTheirTables) {
    EXPECT_EQ(&TablesForEmulation("VT100"), &Vt100Tables());
    EXPECT_EQ(&TablesForEmulation("VT102"), &Vt100Tables());
    EXPECT_EQ(&TablesForEmulation("vt220"), &Vt100Tables());  // case-sensitive
    EXPECT_EQ(&TablesForEmulation("VT220"), &Vt220Tables());
    EXPECT_EQ(&TablesForEmulation("Linux"), &LinuxTables());
    EXPECT_EQ(&TablesForEmulation("Xterm"), &XtermTables());
    EXPECT_EQ(&TablesForEmulation("ANSI"), &AnsiTables());
    EXPECT_EQ(&TablesForEmulation("SCOANSI"), &AnsiTables());
    EXPECT_EQ(&TablesForEmulation("unknown"), &Vt100Tables());
    EXPECT_EQ(Vt52Tables().csi, nullptr);
    // Xterm differs from VT220 only in SU, SD, REP and the finals after a space.
    for (int b = 0; b < 128; ++b) {
        if (b == 'S' || b == 'T' || b == 'b' || b == ' ') {
            continue;
        }
        EXPECT_EQ(XtermTables().csi[b], Vt220Tables().csi[b]) << b;
    }
    EXPECT_EQ(XtermTables().csi[int{'S'}], TERM_SU);
    EXPECT_EQ(XtermTables().csi[int{'b'}], TERM_REP);
    EXPECT_EQ(Vt220Tables().csi[int{'S'}], TERM_INVALID);
}

}  // namespace
