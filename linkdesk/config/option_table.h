// The generated parts of an option table, included by the table's header (no include
// guard: once per table) with these defined, and undefined here afterwards:
//   OPTION_TABLE  the table's namespace, which may already hold the constants its rows use;
//   OPTION_ROWS   the rows file, each line ROW(key, descriptor) (option_row.h);
//   OPTION_SCOPE  the scope of its keys (option_key.h);
//   OPTION_KEYS   the namespace of its keys (opt, opt::global).
// It makes OPTION_TABLE::kRows (the descriptors in table order), OPTION_TABLE::Index (one
// enumerator per row) and one typed key per row, OPTION_KEYS::<key>.

namespace OPTION_TABLE {

using namespace option_rows;

inline constexpr OptionRow kRows[] = {
#define ROW(key, row) row,
#include OPTION_ROWS
#undef ROW
};

enum Index : int {
#define ROW(key, row) key,
#include OPTION_ROWS
#undef ROW
};

}  // namespace OPTION_TABLE

namespace OPTION_KEYS {

#define ROW(key, row)                                                                          \
    inline constexpr OptionKey<OPTION_SCOPE, OPTION_TABLE::kRows[OPTION_TABLE::key].kind> key{ \
        OPTION_TABLE::key};
#include OPTION_ROWS
#undef ROW

}  // namespace OPTION_KEYS

#undef OPTION_TABLE
#undef OPTION_ROWS
#undef OPTION_SCOPE
#undef OPTION_KEYS
