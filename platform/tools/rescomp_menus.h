// The resource compiler's MENU and ACCELERATORS statements.
#pragma once

#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "rescomp_parser.h"

namespace rescomp {

// Reads the bodies of MENU and ACCELERATORS statements into the Script; ParseTopLevel calls in
// with token_ on the keyword. Both statements refuse an id already recorded for their kind, open
// the block, collect the entries in a local vector and store it under the id once END is reached,
// so a broken body leaves no partial record. Menu items nest by recursion, yet all land in one
// flat vector.
inline bool Parser::ParseMenu(std::int64_t id) {
    if (script_->menus.count(id) != 0) {
        return Fail("menu " + std::to_string(id) + " is defined twice");
    }
    std::vector<MenuItem> items;
    if (!Advance() || !OpenBlock() || !ParseMenuItems(items, 0)) {
        return false;
    }
    script_->menus[id] = std::move(items);
    return true;
}

// A popup is pushed before its children, and the recursion appends to the same vector one level
// deeper, so order and depth together give the tree: a popup holding one item, followed by a plain
// item, yields depths 0, 1, 0.
inline bool Parser::ParseMenuItems(std::vector<MenuItem>& items, int depth) {
    static const std::map<std::string, std::int64_t> options = {
        {"GRAYED", 0x1},        {"INACTIVE", 0x2},   {"CHECKED", 0x8},
        {"MENUBARBREAK", 0x20}, {"MENUBREAK", 0x40}, {"HELP", 0x4000},
    };
    while (!IsEnd()) {
        MenuItem item;
        item.depth = depth;
        const bool popup = IsName("POPUP");
        if (!popup && !IsName("MENUITEM")) {
            return Fail("expected MENUITEM or POPUP");
        }
        if (!Advance()) {
            return false;
        }
        // SEPARATOR stands where the text would be and takes no id or options, so the entry is
        // stored at once with id 0 and no text.
        if (!popup && IsName("SEPARATOR")) {
            item.flags = 0x800;
            items.push_back(item);
            if (!Advance()) {
                return false;
            }
            continue;
        }
        if (token_.kind != Token::Kind::Text) {
            return Fail("expected the item's text");
        }
        item.text = token_.text;
        if (!Advance()) {
            return false;
        }
        if (!popup && (!Comma() || !Expression(item.id))) {
            return false;
        }
        if (!OptionFlags(options, "menu", item.flags)) {
            return false;
        }
        if (popup) {
            item.flags |= 0x10;
            items.push_back(item);
            if (!OpenBlock() || !ParseMenuItems(items, depth + 1)) {
                return false;
            }
            continue;
        }
        items.push_back(item);
    }
    return Advance();
}

inline bool Parser::ParseAccelerators(std::int64_t id) {
    if (script_->accelerators.count(id) != 0) {
        return Fail("accelerator table " + std::to_string(id) + " is defined twice");
    }
    static const std::map<std::string, std::int64_t> options = {
        {"VIRTKEY", 0x01}, {"ASCII", 0x00},   {"NOINVERT", 0x02},
        {"SHIFT", 0x04},   {"CONTROL", 0x08}, {"ALT", 0x10},
    };
    std::vector<Accelerator> entries;
    if (!Advance() || !OpenBlock()) {
        return false;
    }
    while (!IsEnd()) {
        // Kept now because token_ has moved past this entry by the time its key is checked.
        const int line = token_.line;
        Accelerator entry;
        std::string character;
        if (token_.kind == Token::Kind::Text) {
            character = token_.text;
            if (!Advance()) {
                return false;
            }
        } else if (!Expression(entry.key)) {
            return false;
        }
        if (!Comma() || !Expression(entry.command)) {
            return false;
        }
        if (!OptionFlags(options, "accelerator", entry.flags)) {
            return false;
        }
        // A quoted key waits until the options are read, since VIRTKEY changes it: "a" gives 97,
        // but 65 with VIRTKEY.
        if (!character.empty()) {
            // "x" is that character; "^x" is Ctrl with the letter.
            if (character.size() == 2 && character[0] == '^' &&
                std::isalpha(static_cast<unsigned char>(character[1]))) {
                // For "^c", 'C' is 67 and '@' is 64, so the key is 3.
                entry.key = std::toupper(static_cast<unsigned char>(character[1])) - '@';
            } else if (character.size() == 1 && static_cast<unsigned char>(character[0]) >= 0x20) {
                entry.key = static_cast<unsigned char>(character[0]);
                if ((entry.flags & 0x01) != 0) {
                    entry.key = std::toupper(static_cast<unsigned char>(character[0]));
                }
            } else {
                *failure_ = {line, "bad accelerator key \"" + character + "\""};
                return false;
            }
        }
        // Both must fit in 16 bits and the key can't be 0, which also refuses a quoted key without
        // characters, whose key is still 0.
        if (entry.key <= 0 || entry.key > 0xFFFF || entry.command < 0 || entry.command > 0xFFFF) {
            *failure_ = {line, "accelerator key or command out of range"};
            return false;
        }
        entries.push_back(entry);
    }
    script_->accelerators[id] = std::move(entries);
    return Advance();
}

}  // namespace rescomp
