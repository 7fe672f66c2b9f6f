// The width of characters from the generated ranges, and the cells a character takes in
// the session's code page.
#include "terminal/emulation/character_cells.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct WidthCase {
    char32_t ch;
    int width;
};

// Edges of the ranges and the characters that matter to hosts' layouts.
const WidthCase kWidthCases[] = {
    {U'A', 1},    {0x00AD, 1},  // the soft hyphen takes a cell
    {0x02FF, 1},  {0x0300, 0},  {0x036F, 0},  {0x0370, 1},   {0x0483, 0}, {0x1100, 2},
    {0x115F, 2},  {0x1160, 0},  {0x11FF, 0},  {0x200B, 0},   {0x200D, 0}, {0x2500, 1},
    {0x3000, 2},  {0x4E2D, 2},  {0xAC00, 2},  {0xFEFF, 0},   {0xFF21, 2}, {0xFF61, 1},
    {0x1F600, 2}, {0x20000, 2}, {0xE0001, 0}, {0x10FFFF, 1},
};

TEST(CharacterWidthTest, RangesGiveTheHostsWidths) {
    for (const WidthCase& c : kWidthCases) {
        EXPECT_EQ(CharacterWidth(c.ch), c.width) << std::hex << static_cast<unsigned>(c.ch);
    }
}

TEST(CharacterWidthTest, EveryBoxDrawingCharacterButTheDiagonalsHasAShape) {
    for (char32_t ch = 0x2500; ch <= 0x257F; ++ch) {
        const bool diagonal = ch >= 0x2571 && ch <= 0x2573;
        EXPECT_EQ(BoxDrawingGlyph(ch) == 0, diagonal) << std::hex << static_cast<unsigned>(ch);
    }
    EXPECT_EQ(BoxDrawingGlyph(0x24FF), 0);
    EXPECT_EQ(BoxDrawingGlyph(0x2580), 0);
}

TEST(CharacterCellsTest, CellsFollowWidthAndWhatTheCodePageHolds) {
    // A wide character the code page holds in two bytes keeps them.
    CharacterCells cells = CellsOfCharacter(0x4E2D, "\x92\x86", 2);
    EXPECT_EQ(std::string(cells.bytes, cells.count), "\x92\x86");
    // One it holds in one byte gets a blank second cell.
    cells = CellsOfCharacter(0xFF21, "A", 1);
    EXPECT_EQ(std::string(cells.bytes, cells.count), "A ");
    // One it lacks is '?' in both cells.
    cells = CellsOfCharacter(0x4E2D, "?", 1);
    EXPECT_EQ(std::string(cells.bytes, cells.count), "??");
    EXPECT_FALSE(cells.lineDrawing);
    // A box-drawing character the code page holds (an OEM page) keeps its byte.
    cells = CellsOfCharacter(0x2500, "\xC4", 1);
    EXPECT_EQ(std::string(cells.bytes, cells.count), "\xC4");
    EXPECT_FALSE(cells.lineDrawing);
    cells = CellsOfCharacter(0x2550, "?", 1);
    EXPECT_EQ(std::string(cells.bytes, cells.count), "q");
    EXPECT_TRUE(cells.lineDrawing);
    EXPECT_EQ(CellsOfCharacter(0x0301, "?", 1).count, 0);
}

}  // namespace
