// ShownInk: how far right each row of a terminal window may show anything other than the
// blank background, as the display last drew it. Short lines on a wide screen leave most of
// each row blank; where a row was blank and its new line is blank too, nothing needs to be
// painted, composed or sent again.
//
// Rows are bands of the cell height on the window, numbered from its top edge (band b covers
// y = b * cellHeight + phase up to the next band). What is known holds for one geometry (cell
// size, origins, painted width) and one blank colour: any change forgets it all, and a band
// not known reaches the painted width.
#pragma once

#include <vector>

#include "platform/types.h"

class ShownInk {
public:
    struct Geometry {
        int cellHeight = 0;
        int phase = 0;         // the y of a band's top, modulo the cell height
        int cellsLeft = 0;     // the x of the first column's left edge
        int cellWidth = 0;     // of a normal-size line
        int paintedWidth = 0;  // the x the rows are painted up to
        COLORREF blank = 0;    // the colour of blank cells and of the margins
        bool operator==(const Geometry&) const = default;
    };

    // Forgets what is known unless the window is drawn in this geometry as before.
    void Use(const Geometry& geometry);
    const Geometry& Current() const { return geometry_; }
    // The pixels of the band from x = left to right were drawn again, and none from inkRight
    // on differs from the blank colour (inkRight <= left: none of them).
    void Drawn(int band, int left, int right, int inkRight);
    // Ink was drawn on the band up to inkRight, over pixels whose other changes are not told.
    void Reaches(int band, int inkRight);
    // The x from which the band shows only the blank colour (the painted width when it is
    // not known).
    int Right(int band) const;

private:
    // No more bands are kept than a window this tall could hold.
    static constexpr int kMaxBands = 4096;

    Geometry geometry_;
    // By band; bands past the end are not known.
    std::vector<int> right_;
};
