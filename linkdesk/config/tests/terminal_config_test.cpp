// Loading a session's terminal settings: the emulation and what follows it, the screen size
// within its limits, the resize mode, the alternate keyboard and the older values; then the
// life cycle of a loaded configuration.
#include <gtest/gtest.h>

#include "linkdesk/config/tests/terminal_config_test_support.h"

namespace {

// Checks how a TerminalConfig gets its values from stored INI lines and how it behaves once
// loaded. A typical test stores global and session lines, builds a configuration through
// LoadTerminal, then reads options with Get or looks at the file after SaveTerminal. The global
// options and the emulation lists are shared state that loading consults, so they have to be set
// up before LoadTerminal runs. The later tests work on configurations built without a key where
// stored values play no part.
class TermConfigLoadTest : public TermConfigTest {};

}  // namespace

TEST_F(TermConfigLoadTest, TheEmulationIsCorrectedAndDecidesTheColourDefaults) {
    // One selected termcap entry becomes known as an emulation. It is stored before the loop
    // because BuildEmulationLists, run for each row, takes the entry into the lists it builds.
    StoreGlobal("Z:\"Selected Termcap Entries\"=00000001\r\n vt320-local\r\n");
    // Names match with case: vt320-local is accepted, while VT320-LOCAL and vt220 fall back to
    // VT100. SCO-ANSI is the one spelling here that is translated instead of replaced by VT100.
    // Orbisk is known only when the lists are built for Quelltern. A stored ANSI Color of 0 wins
    // over the default of 1 that Linux brings.
    const struct {
        const char16_t* application;
        const char* stored;
        const char* emulation;
        bool ansiColor;
        // True where the stored name differs from the loaded one. An absent name that takes the
        // default VT100 does not count as corrected.
        bool corrected;
    } cases[] = {
        {u"Ondrel", "", "VT100", false, false},
        {u"Ondrel", "S:\"Emulation\"=SCO-ANSI\r\n", "SCOANSI", true, true},
        {u"Ondrel", "S:\"Emulation\"=Bogus\r\n", "VT100", false, true},
        {u"Ondrel", "S:\"Emulation\"=vt220\r\n", "VT100", false, true},
        {u"Ondrel", "S:\"Emulation\"=Linux\r\n", "Linux", true, false},
        {u"Ondrel", "S:\"Emulation\"=WYSE60\r\n", "WYSE60", false, false},
        {u"Ondrel", "S:\"Emulation\"=Orbisk\r\n", "VT100", false, true},
        {u"Quelltern", "S:\"Emulation\"=Orbisk\r\n", "Orbisk", true, false},
        {u"Ondrel", "S:\"Emulation\"=vt320-local\r\n", "vt320-local", false, false},
        {u"Ondrel", "S:\"Emulation\"=VT320-LOCAL\r\n", "VT100", false, true},
        {u"Ondrel", "S:\"Emulation\"=Linux\r\nD:\"ANSI Color\"=00000000\r\n", "Linux", false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // The lists depend on the program name, so they are rebuilt for the row before the load
        // that checks the emulation against them.
        BuildEmulationLists(c.application);
        StoreTerminal(c.stored);
        auto config = LoadTerminal();
        EXPECT_EQ(TermConfigText(config->Get(opt::Emulation)), c.emulation);
        EXPECT_EQ(config->Get(opt::AnsiColor), c.ansiColor);
        // A corrected name is no change: an unforced save keeps the stored one (which
        // another program may know), a forced save writes the corrected one.
        EXPECT_FALSE(config->Option(opt::Emulation).IsModified());
        // The unforced save has to come first: the forced save below replaces the stored name,
        // after which the old one could no longer be found.
        ASSERT_TRUE(SaveTerminal(*config, false));
        if (c.corrected) {
            EXPECT_TRUE(HoldsTerminal(c.stored));
        }
        ASSERT_TRUE(SaveTerminal(*config, true));
        // The first row stores nothing, yet the forced save writes VT100 there, because forcing
        // also writes options that hold only a default.
        EXPECT_TRUE(HoldsTerminal("S:\"Emulation\"=" + std::string(c.emulation) + "\r\n"));
    }
}

TEST_F(TermConfigLoadTest, TheAnsiEmulationHasLightOnDarkColoursAndTheTerminalFont) {
    StoreTerminal("S:\"Emulation\"=ANSI\r\n");
    auto ansi = LoadTerminal();
    EXPECT_EQ(ansi->Get(opt::Foreground), 0xFFFFFF);
    EXPECT_EQ(ansi->Get(opt::Background), 0);
    EXPECT_EQ(ansi->Get(opt::Bold), 0xFFFFFF);
    EXPECT_TRUE(ansi->Get(opt::NormalFont).GetFaceName() == u"Terminal");
    // A negative height is a character height in pixels and the point size counts tenths of a
    // point: 12 pixels at 96 dots per inch are 12 * 72 / 96 = 9 points, stored as 90.
    EXPECT_EQ(ansi->Get(opt::NormalFont).lfHeight, -12);
    EXPECT_EQ(ansi->Get(opt::NormalFont).lfPointSize, 90);
    // The Terminal face draws its own line-drawing glyphs.
    EXPECT_FALSE(ansi->Get(opt::UseUnicodeLineDrawing));

    // The same options without a stored emulation: the colours are reversed, which shows that the
    // values above came from ANSI and not from general defaults.
    StoreTerminal("");
    auto plain = LoadTerminal();
    EXPECT_EQ(plain->Get(opt::Foreground), 0);
    EXPECT_EQ(plain->Get(opt::Background), 0xFFFFFF);
    EXPECT_TRUE(plain->Get(opt::NarrowFont).GetFaceName() == u"Lucida Console");
    EXPECT_EQ(plain->Get(opt::NarrowFont).lfHeight, -13);
    EXPECT_TRUE(plain->Get(opt::UseUnicodeLineDrawing));
}

TEST_F(TermConfigLoadTest, OlderValuesGiveTheDefaultsOfTheirSuccessors) {
    StoreTerminal(
        "D:\"Enable 80/132 Column Switching\"=00000000\r\n"
        "S:\"Font Family\"=vt100w\r\nD:\"Font Size\"=00000010\r\n"
        "D:\"Use Narrow Font\"=00000001\r\n");
    auto older = LoadTerminal();
    // Only the older spelling with the slash is stored, and its 0 becomes the value of the option
    // spelled with a hyphen.
    EXPECT_FALSE(older->Get(opt::Enable80132ColumnSwitching));
    const YLogFont& font = older->Get(opt::NormalFont);
    EXPECT_TRUE(font.GetFaceName() == u"vt100w");
    // Font Size is hexadecimal and positive: 00000010 is 16, which is negated to the height -16.
    // The point size follows as 16 * 72 / 96 = 12 points, or 120 tenths.
    EXPECT_EQ(font.lfHeight, -16);
    EXPECT_EQ(font.lfWeight, 400);
    EXPECT_EQ(font.lfPointSize, 120);
    // No narrow font is stored under its own name, so it comes out equal to the font built from
    // the older family and size.
    EXPECT_TRUE(older->Get(opt::NarrowFont) == font);
    // Neither font can show Unicode line drawing.
    EXPECT_FALSE(older->Get(opt::UseUnicodeLineDrawing));

    // The new names win over the older ones; a narrow font that can draw the lines is
    // enough when it is in use.
    StoreTerminal(
        "D:\"Enable 80/132 Column Switching\"=00000000\r\n"
        "D:\"Enable 80-132 Column Switching\"=00000001\r\n"
        "S:\"Font Family\"=Terminal\r\nD:\"Use Narrow Font\"=00000001\r\n"
        "B:\"Narrow Font v2\"=00000060\r\n"
        " f3 ff ff ff 00 00 00 00 00 00 00 00 00 00 00 00 90 01 00 00 00 00 00 01 00 00 00 01"
        " 43 00 6f 00\r\n"
        " 75 00 72 00 69 00 65 00 72 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
        " 00 00 00 00\r\n"
        " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
        " 61 00 00 00\r\n");
    // Both spellings of the column switching option are stored with opposite values, so the result
    // shows which one is read first. The narrow font now has a value of its own and no longer
    // follows Font Family.
    auto newer = LoadTerminal();
    EXPECT_TRUE(newer->Get(opt::Enable80132ColumnSwitching));
    EXPECT_TRUE(newer->Get(opt::NormalFont).GetFaceName() == u"Terminal");
    EXPECT_TRUE(newer->Get(opt::NarrowFont).GetFaceName() == u"Courier");
    EXPECT_TRUE(newer->Get(opt::UseUnicodeLineDrawing));

    // The one stored size whose negation does not exist is taken as the next one.
    StoreTerminal("D:\"Font Size\"=80000000\r\n");
    // 80000000 is -2147483648, and negating it would overflow an int. Taken as -2147483647 it
    // negates to 7FFFFFFF, so the height ends up positive.
    EXPECT_EQ(LoadTerminal()->Get(opt::NormalFont).lfHeight, 0x7FFFFFFF);
}

TEST_F(TermConfigLoadTest, TheScreenSizeIsBroughtWithinItsLimits) {
    // Rows stay within 1 to 1024 and columns within 1 and a limit of 132 that Max Columns can
    // raise: c8 is 200, cut to 132 by default but kept when the limit is 12c, or 300. Scrollback
    // 30d40 is 200000 and is cut to 128000. A raised scrollback limit is itself held to
    // kMaxScrollback, and a negative limit counts as 0.
    const struct {
        const char* global;
        const char* stored;
        int rows;
        int cols;
        int scrollback;
        // The originals keep the size as stored, before any limit applies, so fffffffb is seen
        // here as -5 although Rows becomes 1.
        int originalRows;
        int originalCols;
    } cases[] = {
        {"", "", 24, 80, 500, 24, 80},
        {"", "D:\"Cols\"=000000c8\r\n", 24, 132, 500, 24, 200},
        {"D:\"Max Columns\"=0000012c\r\n", "D:\"Cols\"=000000c8\r\n", 24, 200, 500, 24, 200},
        {"", "D:\"Rows\"=00000000\r\nD:\"Cols\"=00000000\r\n", 1, 1, 500, 0, 0},
        {"", "D:\"Rows\"=fffffffb\r\nD:\"Cols\"=ffffff00\r\n", 1, 1, 500, -5, -256},
        {"", "D:\"Rows\"=7fffffff\r\nD:\"Scrollback\"=ffffffff\r\n", 1024, 80, 0, 0x7FFFFFFF, 80},
        {"", "D:\"Scrollback\"=00030d40\r\n", 24, 80, 128000, 24, 80},
        {"D:\"Max Scrollback Buffer Size\"=7fffffff\r\n", "D:\"Scrollback\"=7ffffffe\r\n", 24, 80,
         TerminalConfig::kMaxScrollback, 24, 80},
        {"D:\"Max Scrollback Buffer Size\"=ffffffff\r\n", "D:\"Scrollback\"=00000064\r\n", 24, 80,
         0, 24, 80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.global) + c.stored);
        // Rows with no global lines store an empty file, which removes the limits set by the row
        // before. StoreGlobal also resets the global configuration, so the load reads the limits
        // afresh.
        StoreGlobal(c.global);
        StoreTerminal(c.stored);
        auto config = LoadTerminal();
        EXPECT_EQ(config->Get(opt::Rows), c.rows);
        EXPECT_EQ(config->Get(opt::Cols), c.cols);
        EXPECT_EQ(config->Get(opt::Scrollback), c.scrollback);
        EXPECT_EQ(config->GetOriginalRows(), c.originalRows);
        EXPECT_EQ(config->GetOriginalCols(), c.originalCols);
    }
}

TEST_F(TermConfigLoadTest, TheResizeModeFollowsTheSyncOptionsOfOlderSessions) {
    // Without a stored Resize Mode, the mode is 2 only when both sync options are stored as 0; one
    // of them alone leaves it at 0. With a stored mode the direction turns round: the mode gives
    // the defaults of absent sync options, off for mode 1 and on for mode 2. Sync values that are
    // stored are kept as they are, as the fourth row shows.
    const struct {
        const char* stored;
        int resizeMode;
        bool syncRows;
        bool syncCols;
    } cases[] = {
        {"", 0, true, true},
        {"D:\"Sync View Rows\"=00000000\r\nD:\"Sync View Cols\"=00000000\r\n", 2, false, false},
        {"D:\"Sync View Rows\"=00000000\r\n", 0, false, true},
        {"D:\"Resize Mode\"=00000000\r\nD:\"Sync View Rows\"=00000000\r\n"
         "D:\"Sync View Cols\"=00000000\r\n",
         0, false, false},
        {"D:\"Resize Mode\"=00000001\r\n", 1, false, false},
        {"D:\"Resize Mode\"=00000002\r\n", 2, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        StoreTerminal(c.stored);
        auto config = LoadTerminal();
        EXPECT_EQ(config->Get(opt::ResizeMode), c.resizeMode);
        EXPECT_EQ(config->Get(opt::SyncViewRows), c.syncRows);
        EXPECT_EQ(config->Get(opt::SyncViewCols), c.syncCols);
    }
    // Without a key nothing was stored before: mode 0.
    EXPECT_EQ(TerminalConfig(nullptr).Get(opt::ResizeMode), 0);
}

TEST_F(TermConfigLoadTest, TheKeyMapDecidesTheAlternateKeyboard) {
    // The keymap name follows the emulation when it is not stored, and SCO-ANSI is corrected to
    // SCOANSI. Default leaves the alternate keyboard off unless it is stored as 1. Custom turns it
    // on even against a stored 0, whereas VT220 turns it on only as a default that a stored 0
    // overrides.
    const struct {
        const char* stored;
        const char* keymapName;
        bool alternate;
    } cases[] = {
        {"", "Default", false},
        {"D:\"Use Alternate Keyboard\"=00000001\r\n", "Default", true},
        {"S:\"Keymap Name\"=Custom\r\nD:\"Use Alternate Keyboard\"=00000000\r\n", "Custom", true},
        {"S:\"Keymap Name\"=VT220\r\n", "VT220", true},
        {"S:\"Keymap Name\"=VT220\r\nD:\"Use Alternate Keyboard\"=00000000\r\n", "VT220", false},
        {"S:\"Emulation\"=VT220\r\n", "VT220", true},
        {"S:\"Keymap Name\"=SCO-ANSI\r\n", "SCOANSI", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        StoreTerminal(c.stored);
        auto config = LoadTerminal();
        EXPECT_EQ(TermConfigText(config->Get(opt::KeymapName)), c.keymapName);
        EXPECT_EQ(config->Get(opt::UseAlternateKeyboard), c.alternate);
    }
}

TEST_F(TermConfigLoadTest, LoadingWritesNothingAndASaveWritesOnlyWhatChanged) {
    StoreTerminal("S:\"Emulation\"=Linux\r\nD:\"Rows\"=00000030\r\n");
    const std::string before = StoredTerminal();
    auto config = LoadTerminal();
    EXPECT_EQ(StoredTerminal(), before);
    ASSERT_TRUE(SaveTerminal(*config, false));
    // The defaults of absent values are no change: an unforced save writes nothing.
    EXPECT_EQ(StoredTerminal(), before);
    EXPECT_FALSE(config->IsModified());

    auto reloaded = LoadTerminal();
    EXPECT_FALSE(reloaded->IsModified());
    reloaded->Set(opt::Rows, 40);
    EXPECT_TRUE(reloaded->IsModified());
    // No checkpoint was made since the load, so the rollback goes back to the loaded value:
    // 00000030 is 48.
    reloaded->Rollback();
    EXPECT_EQ(reloaded->Get(opt::Rows), 48);
    reloaded->Set(opt::LocalEcho, true);
    reloaded->Checkpoint();
    // A change folded into a checkpoint is still written by the next save.
    EXPECT_FALSE(reloaded->IsModified());
    ASSERT_TRUE(SaveTerminal(*reloaded, false));
    EXPECT_TRUE(HoldsTerminal("D:\"Local Echo\"=00000001\r\n"));
}

TEST_F(TermConfigLoadTest, OptionsAreFoundByNameWithoutRegardToCaseAndByIndexInTableOrder) {
    TerminalConfig config(nullptr);
    // Comparing addresses shows that a lookup returns the configuration's own option and not a
    // copy, so a change made through it reaches the configuration.
    EXPECT_EQ(config.Lookup(u"rows"), &config.Option(opt::Rows));
    EXPECT_EQ(config.GetOption(u"KEYMAP V2"), &config.Option(opt::KeymapV2));
    EXPECT_EQ(config.Lookup(u"Accelerators Built"), nullptr);
    EXPECT_EQ(config.Lookup(nullptr), nullptr);
    // The literal 0 is an int and picks the lookup by index, while the nullptr above can only pick
    // the lookup by name.
    EXPECT_EQ(config.Lookup(0), &config.Option(opt::AnsiColor));
    EXPECT_EQ(config.Lookup(48), &config.Option(opt::KeymapV2));
    EXPECT_EQ(config.Lookup(TerminalConfig::kOptionCount - 1), &config.Option(opt::UserFontMap));
    EXPECT_EQ(config.Lookup(TerminalConfig::kOptionCount), nullptr);
    EXPECT_EQ(config.Lookup(-1), nullptr);
    // Every option of the table is found again by its own name.
    for (int i = 0; i < TerminalConfig::kOptionCount; ++i) {
        YProfileData* option = config.Lookup(i);
        ASSERT_NE(option, nullptr);
        // This also proves that no two names are equal when case is ignored: one of the two
        // options would be found under the other's address.
        EXPECT_EQ(config.Lookup(option->GetName()), option) << i;
    }
}

TEST_F(TermConfigLoadTest, ADeltaTakesOnlyTheOtherConfigurationsChangedOptions) {
    TerminalConfig target(nullptr);
    target.Set(opt::Rows, 30);
    // The checkpoint makes 30 rows the target's unchanged state. The source never touches Rows, so
    // its own value must not replace the 30 when the delta is applied.
    target.Checkpoint();
    TerminalConfig source(nullptr);
    source.Set(opt::Cols, 100);
    source.Option(opt::KeymapV2).SetKeyCode(0x70, 1);
    source.Option(opt::KeymapV2).SetKeyValue(0x70, u"ls\r");
    target.ApplyDelta(&source);
    EXPECT_EQ(target.Get(opt::Cols), 100);
    EXPECT_EQ(target.Get(opt::Rows), 30);
    EXPECT_EQ(target.Option(opt::KeymapV2).GetKeyCode(0x70), 1);
    // Anything but a terminal configuration is ignored.
    target.ApplyDelta(&source.Option(opt::Rows));
    EXPECT_EQ(target.Get(opt::Rows), 30);
}

TEST_F(TermConfigLoadTest, SetRowsColsMovesTheOriginalsOnlyWhileTheSizeIsUnchanged) {
    StoreTerminal("D:\"Rows\"=00000019\r\nD:\"Cols\"=00000050\r\n");
    auto config = LoadTerminal();
    // The loaded size, 25 by 80, still equals the originals, so they move along to 30 by 100. The
    // Rows option counts as modified all the same.
    config->SetRowsCols(30, 100);
    EXPECT_EQ(config->GetOriginalRows(), 30);
    EXPECT_EQ(config->GetOriginalCols(), 100);
    EXPECT_TRUE(config->Option(opt::Rows).IsModified());

    // Set changes the current rows to 40 and leaves the original at 30. The next SetRowsCols
    // therefore changes only the current size, and the original columns stay at 100 too, although
    // the columns had not been changed separately.
    config->Set(opt::Rows, 40);
    config->SetRowsCols(50, 120);
    EXPECT_EQ(config->GetOriginalRows(), 30);
    EXPECT_EQ(config->GetOriginalCols(), 100);
    EXPECT_EQ(config->Get(opt::Rows), 50);
    EXPECT_EQ(config->Get(opt::Cols), 120);
}
