// The menu functions' commands, in code order from 17.
#include "terminal/frame/menu_functions.h"

#include <array>

namespace {

// A code becomes a table row by subtracting this number, so it has to change together with the
// first entry of the table.
constexpr int kFirstMenuFunction = 17;

// A row's place is its code, so an entry put in or taken out in the middle shifts the commands of
// the codes after it.
constexpr std::array<platform::UINT, 90> kMenuFunctionCommands = {
    32816, 32816, 32897, 32817, 33040, 32877, 33039, 32811, 32803, 32804,  // 17-26
    32930, 32902, 32818, 32904, 32806, 57616, 57617, 57618, 57619, 57665,  // 27-36
    57634, 57637, 32800, 32825, 57636, 32973, 32796, 32797, 32946, 32798,  // 37-46
    32911, 32912, 32945, 32914, 32913, 33038, 32830, 32828, 32928, 33021,  // 47-56
    33022, 33023, 33024, 32949, 32962, 33025, 33026, 32937, 32950, 33019,  // 57-66
    32951, 32952, 32953, 32948, 59000, 59001, 59002, 59003, 59004, 59005,  // 67-76
    59006, 59007, 59008, 59009, 32794, 32900, 32901, 32932, 32933, 33027,  // 77-86
    33028, 32809, 32812, 32879, 32975, 32976, 32977, 32999, 32875, 32905,  // 87-96
    32832, 32833, 32834, 32835, 32836, 32837, 32838, 32839, 32840, 32841,  // 97-106
};

}  // namespace

platform::UINT MenuFunctionToCommandId(int code) {
    // Code 36 gives row 19 and command 57665; code 16 gives row -1 and code 107 row 90, both
    // refused with 0.
    const int row = code - kFirstMenuFunction;
    if (row < 0 || row >= static_cast<int>(kMenuFunctionCommands.size())) {
        return 0;
    }
    return kMenuFunctionCommands[static_cast<std::size_t>(row)];
}
