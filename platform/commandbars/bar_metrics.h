// The font the command bars draw with and text measured in it, and the spacing of their
// layout, shared by the layout and the painting.
#pragma once

#include <string>

#include "platform/commandbars/command_bar.h"
#include "platform/commandbars/image_manager.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

// The spacing, in pixels.
constexpr int kMenuBarItemPadding = 7;     // each side of a menu bar caption
constexpr int kPopupTextIndent = 24;       // room for the check mark left of an item
constexpr int kPopupShortcutGap = 24;      // between an item's text and its shortcut
constexpr int kPopupArrowRoom = 16;        // right of a submenu's caption
constexpr int kPopupFrameRoom = 8;         // the frame and a margin right of the text
constexpr int kPopupSeparatorHeight = 7;   // a group line between two items
constexpr int kToolbarSeparatorWidth = 8;  // a group line between two buttons
constexpr int kStatusPanePadding = 8;      // around a pane's sample text
constexpr int kCustomizeButtonWidth = 13;  // a toolbar's customise button at its end
// Long entries (paths, say) do not make a popup wider than this.
constexpr int kMaxPopupWidth = 480;

// The stock GUI font (never deleted), and its bold form for a menu's default item (made
// once, never deleted).
HFONT BarFont();
HFONT BarBoldFont();
// The size of the text in the bar font (or another), from the raster back end (the marks of
// a caption are counted as given: pass DisplayCaption for a caption).
SIZE MeasureBarText(const std::u16string& text, HFONT font = BarFont());
// The height of a line of text in the bar font.
int BarTextHeight();
// The height of an entry of a combo box's dropped list.
int ListEntryHeight();

// The area a toolbar button's picture is fitted into: the button size less 7 by 6 pixels.
SIZE PictureArea(const CommandBar& bar);
// The picture a toolbar button shows (image_manager.h); null when its style shows the
// caption only or its command has no picture, and the caption is shown instead.
HICON ButtonPicture(const CommandBarControl& control, const ImageManager& images);

}  // namespace platform
