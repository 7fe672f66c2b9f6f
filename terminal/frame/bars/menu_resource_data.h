// YMenuResourceData: the table between the command names of menu and toolbar definition
// files ("MENU_CONNECT") and the frame's command ids, with the index of a command's picture
// among the frame's built-in toolbar images. Each frame owns one table.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

class YMenuResourceData {
public:
    struct CmdData {
        platform::DWORD id;
        const char16_t* name;
        int image;  // -1: no built-in image
    };

    // The id a popup carries; also the id of the empty name, the table's first row.
    static constexpr platform::DWORD kPopupId = 16;

    // One row, {16, "", -1}.
    YMenuResourceData();

    void AddRow(platform::DWORD id, const char16_t* name, int image);
    void AddRows(const CmdData* rows, std::size_t count);
    // Appends the frame's built-in rows, unless the table already names Connect.
    void AddBuiltinRows();

    // The id of the first row of that name (case-sensitive); 0 when none.
    platform::DWORD IdOf(std::u16string_view name) const;
    // The name of the first row with that id; empty when none.
    std::u16string NameOf(platform::DWORD id) const;
    // The image of the first row of that name; -1 when none.
    int ImageOf(std::u16string_view name) const;

private:
    std::vector<CmdData> rows_;
};
