// What a window row shows right of its last ink, as drawing reports it band by band.
#include <gtest/gtest.h>

#include <vector>

#include "terminal/emulation/display/shown_ink.h"

namespace {

// Rows of 16 pixels painted 800 pixels wide, on black.
constexpr ShownInk::Geometry kWide{.cellHeight = 16, .cellWidth = 8, .paintedWidth = 800};

TEST(ShownInkTest, DrawingMovesTheInkOfABandAsFarAsItCanTell) {
    struct Draw {
        int left, right, inkRight;
    };
    const struct {
        const char* name;
        std::vector<Draw> draws;
        int right;
    } cases[] = {
        {"never drawn: the painted width", {}, 800},
        {"a whole row with short text", {{0, 800, 80}}, 80},
        {"a blank row", {{0, 800, 0}}, 0},
        {"ink right of a partial draw stays", {{0, 800, 400}, {0, 200, 40}}, 400},
        {"a draw covering the ink lowers it", {{0, 800, 400}, {0, 480, 40}}, 40},
        {"ink left of a draw stays as far as the draw", {{0, 800, 400}, {160, 800, 0}}, 160},
        {"a cursor drawn past the text", {{0, 800, 80}, {320, 328, 328}}, 328},
        {"ink never reaches past the drawn pixels", {{0, 100, 500}}, 800},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        ShownInk ink;
        ink.Use(kWide);
        for (const Draw& draw : testCase.draws) {
            ink.Drawn(3, draw.left, draw.right, draw.inkRight);
        }
        EXPECT_EQ(ink.Right(3), testCase.right);
        EXPECT_EQ(ink.Right(4), 800);
    }
}

// Ink drawn where other pixels may have been left as they were only ever moves the edge out.
TEST(ShownInkTest, InkReachingFurtherMovesTheEdgeOut) {
    ShownInk ink;
    ink.Use(kWide);
    ink.Drawn(0, 0, 800, 400);
    ink.Reaches(0, 40);
    EXPECT_EQ(ink.Right(0), 400);
    ink.Reaches(0, 480);
    EXPECT_EQ(ink.Right(0), 480);
}

TEST(ShownInkTest, AnotherGeometryOrBlankColourForgetsEverything) {
    ShownInk::Geometry taller = kWide;
    taller.cellHeight = 20;
    ShownInk::Geometry otherBlank = kWide;
    otherBlank.blank = 0xFFFFFF;
    for (const ShownInk::Geometry& changed : {taller, otherBlank}) {
        ShownInk ink;
        ink.Use(kWide);
        ink.Drawn(0, 0, 800, 80);
        ink.Use(kWide);
        EXPECT_EQ(ink.Right(0), 80);
        ink.Use(changed);
        EXPECT_EQ(ink.Right(0), 800);
    }
}

}  // namespace
