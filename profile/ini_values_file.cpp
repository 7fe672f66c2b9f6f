// The values list of an INI key: finding and replacing entries and writing the file's text.
#include "profile/ini_values_file.h"

namespace {

// The list's starting room: a session holds about 150 values.
constexpr std::size_t kInitialEntries = 100;

bool HoldsAny(const YUnicodeString& text, const char16_t* characters) {
    for (const char16_t* c = characters; *c != 0; ++c) {
        if (text.Find(*c) >= 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

YIniFileValues::YIniFileValues() {
    entries_.reserve(kInitialEntries);
}

// Each entry's data is cloned because the list is its sole owner. The copied index stays right
// because every entry, deleted and unread ones too, is pushed in the same order.
YIniFileValues::YIniFileValues(const YIniFileValues& other) : positions_(other.positions_) {
    entries_.reserve(other.entries_.size());
    for (const YIniFileEntry& entry : other.entries_) {
        entries_.push_back(
            YIniFileEntry{entry.name, entry.data != nullptr ? entry.data->Clone() : nullptr});
    }
}

// The pointer goes into the vector, so a later Set or AppendUnparsed that appends may leave it
// dangling.
YIniFileEntry* YIniFileValues::Find(const YUnicodeString& name) {
    const auto found = positions_.find(ToU16View(name));
    return found != positions_.end() ? &entries_[found->second] : nullptr;
}

void YIniFileValues::Set(const YUnicodeString& name, std::unique_ptr<YIniFileData> data) {
    if (YIniFileEntry* entry = Find(name)) {
        entry->data = std::move(data);
        return;
    }
    // The size before the push is the new entry's position. Entries are not erased here, so
    // positions stay valid.
    if (!name.IsEmpty()) {
        positions_.emplace(ToU16View(name), entries_.size());
    }
    entries_.push_back(YIniFileEntry{name, std::move(data)});
}

// The empty name stays out of the index, so Set cannot replace these lines and several groups can
// coexist.
void YIniFileValues::AppendUnparsed(std::vector<YUnicodeString> lines, bool afterMultiString) {
    entries_.push_back(YIniFileEntry{YUnicodeString(), std::make_unique<YIniFileDataUnparsed>(
                                                           std::move(lines), afterMultiString)});
}

YUnicodeString YIniFileValues::Format() const {
    YUnicodeString text;
    // Two passes over one list: entries D, Z, S come out as D, S, Z.
    for (const bool last : {false, true}) {
        for (const YIniFileEntry& entry : entries_) {
            if (entry.data != nullptr && entry.data->IsWrittenLast() == last) {
                entry.data->Write(text, entry.name);
            }
        }
    }
    return text;
}

bool YIniTextLines::ReadLine(YUnicodeString& line) {
    const int length = text_.GetLength();
    if (position_ >= length) {
        return false;
    }
    int end = position_;
    while (end < length && text_.GetAt(end) != u'\r' && text_.GetAt(end) != u'\n') {
        ++end;
    }
    line = text_.Mid(position_, end - position_);
    position_ = end;
    // CR LF is consumed as one end: "a\r\n\nb" gives "a", an empty line, then "b". A text ending
    // in a line end gives no extra empty line.
    if (position_ < length && text_.GetAt(position_) == u'\r') {
        ++position_;
        if (position_ < length && text_.GetAt(position_) == u'\n') {
            ++position_;
        }
    } else if (position_ < length) {
        ++position_;
    }
    return true;
}

// ParseHead ends the name at the first quote after the opening one, so a quote inside would cut it
// short.
bool IsStorableValueName(const YUnicodeString& name) {
    return !name.IsEmpty() && !HoldsAny(name, u"\"\r\n");
}

bool IsStorableText(const YUnicodeString& text) {
    return !HoldsAny(text, u"\r\n");
}
