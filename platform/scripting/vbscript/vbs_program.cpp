// Name folding and the name tables.
#include "platform/scripting/vbscript/vbs_program.h"

#include "platform/text.h"

namespace platform::vbscript {

// Makes name lookup ignore case by lower-casing names one UTF-16 unit at a time: Set and Find both
// fold their key, so Foo and FOO share one entry.
std::u16string FoldName(std::u16string_view name) {
    std::u16string folded(name);
    for (char16_t& c : folded) {
        c = towlower(c);
    }
    return folded;
}

std::optional<std::uint32_t> NameTable::Find(std::u16string_view name) const {
    const auto found = indices_.find(FoldName(name));
    if (found == indices_.end()) {
        return std::nullopt;
    }
    return found->second;
}

void NameTable::Set(std::u16string_view name, std::uint32_t index) {
    // A name set again, in whatever case, takes the new index.
    indices_[FoldName(name)] = index;
}

}  // namespace platform::vbscript
