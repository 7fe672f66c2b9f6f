// IconListBox: an owner-drawn list box of icons in a row of columns, each item one icon of
// 32 x 32 pixels drawn centred in a column one and a half icons wide and as high as the
// list. The list owns the icons it is given and destroys each when its item goes.
#pragma once

#include "platform/framework/dialog_controls.h"
#include "platform/framework/wnd.h"

class IconListBox : public platform::Wnd {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    static constexpr int kIconWidth = 32;
    static constexpr int kIconHeight = 32;

    // Sets the column width and takes the client rectangle; after the dialog's controls exist.
    void SetUp();
    // Adds an item holding the icon (owned from now on); its index, or a negative number
    // when the list refused it (the icon is then destroyed).
    int AddIcon(platform::HICON icon);

    void DrawItem(const platform::DRAWITEMSTRUCT& item);
    // Heights are set for each item as it is added.
    void MeasureItem(platform::MEASUREITEMSTRUCT&) {}
    void DeleteItem(const platform::DELETEITEMSTRUCT& item);

private:
    platform::LRESULT OnDrawItem(platform::WPARAM, platform::LPARAM lParam);
    platform::LRESULT OnMeasureItem(platform::WPARAM, platform::LPARAM lParam);
    platform::LRESULT OnDeleteItem(platform::WPARAM, platform::LPARAM lParam);

    platform::RECT client_{};
};
