// Termcap: loading the database, selecting an entry with the entries it inherits from,
// and turning its capabilities into sequences, prefixes and key bindings.
#include "terminal/emulation/termcap.h"

#include <algorithm>

#include "foundation/file.h"
#include "foundation/paths.h"
#include "platform/security.h"
#include "platform/text.h"
#include "terminal/emulation/termcap_capabilities.h"

namespace {

std::string_view TrimLeft(std::string_view text) {
    while (!text.empty() && platform::isspace(text.front())) {
        text.remove_prefix(1);
    }
    return text;
}

// The entry's names: the text before its first ':'.
std::string_view NamesOf(std::string_view entry) {
    return entry.substr(0, entry.find(':'));
}

bool HasAlias(std::string_view names, std::string_view name) {
    while (true) {
        const std::size_t bar = names.find('|');
        if (names.substr(0, bar) == name) {
            return true;
        }
        if (bar == std::string_view::npos) {
            return false;
        }
        names.remove_prefix(bar + 1);
    }
}

// Comments of a text that holds newlines: a '#' at the start of a line runs to its end
// (the newline stays), and a backslash before a newline joins the lines.
std::string RemoveComments(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool lineStart = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (lineStart && text[i] == '#') {
            const std::size_t newline = text.find('\n', i);
            if (newline == std::string_view::npos) {
                break;
            }
            i = newline;
        }
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            lineStart = true;
            continue;
        }
        out += text[i];
        lineStart = text[i] == '\n';
    }
    return out;
}

// The fields of an entry: the texts that an unescaped ':' ends ('\' makes the next
// character ordinary); text after the last ':' is not a field.
std::vector<std::string> SplitFields(std::string_view text) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
        } else if (text[i] == ':') {
            fields.emplace_back(TrimLeft(text.substr(start, i - start)));
            start = i + 1;
        }
    }
    return fields;
}

}  // namespace

Termcap::Termcap() {
    keymap_.LoadDefault();
}

Termcap::~Termcap() = default;

YUnicodeString Termcap::GetDefaultFilePath() {
    const YUnicodeString folder = GetModuleDirectory();
    return folder.IsEmpty() ? YUnicodeString() : CombinePath(folder, YUnicodeString(u"termcap"));
}

bool Termcap::LoadFile(const YUnicodeString& path) {
    entries_.clear();
    selectedName_.reset();
    YFile file;
    if (!file.Open(path, platform::GENERIC_READ, platform::OPEN_EXISTING)) {
        return false;
    }
    std::string entry;
    YString line;
    while (file.ReadLine(line)) {
        AddLine(line, entry);
    }
    return true;
}

void Termcap::LoadText(std::string_view text) {
    entries_.clear();
    selectedName_.reset();
    std::string entry;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        std::string line(text.substr(0, newline));
        std::erase(line, '\r');
        AddLine(YString(line.data(), static_cast<int>(line.size())), entry);
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    }
}

// One line of the file; an entry that its last line leaves unfinished is dropped.
void Termcap::AddLine(YString line, std::string& entry) {
    if (!line.IsEmpty() && line.GetAt(0) == '#') {
        return;
    }
    line.TrimLeft();
    if (line.IsEmpty()) {
        return;
    }
    const int length = line.GetLength();
    const char* text = line;
    if (text[length - 1] == '\\') {
        entry.append(text, static_cast<std::size_t>(length - 1));
        return;
    }
    entry.append(text, static_cast<std::size_t>(length));
    entries_.push_back(std::move(entry));
    entry.clear();
}

void Termcap::GetEntryNames(std::vector<std::string>& names) const {
    names.clear();
    for (const std::string& entry : entries_) {
        names.emplace_back(NamesOf(entry));
    }
}

// Everything a selection adds: a new selection starts from the default key map and no
// sequences, so that an earlier entry's sequences are not recognised any more.
void Termcap::Clear() {
    fields_.clear();
    capabilityStrings_.clear();
    capabilityIdentifiers_.clear();
    cut_.clear();
    lastParts_.clear();
    headLengths_.clear();
    prefixes_.RemoveAll();
    keymap_ = Keymap();
    keymap_.LoadDefault();
    problems_.clear();
}

bool Termcap::Select(std::string_view name) {
    if (selectedName_ == name) {
        return selectedFound_;
    }
    Clear();
    applying_.clear();
    const bool found = SelectEntry(name, 0);
    MoveShadowedSequences();
    selectedName_ = std::string(name);
    selectedFound_ = found;
    return found;
}

bool Termcap::SelectEntry(std::string_view name, int depth) {
    for (std::size_t index = 0; index < entries_.size(); ++index) {
        const std::string& entry = entries_[index];
        if (entry.find(':') == std::string::npos || !HasAlias(NamesOf(entry), name)) {
            continue;
        }
        if (std::find(applying_.begin(), applying_.end(), index) != applying_.end()) {
            problems_.push_back("tc=" + std::string(name) +
                                " leads back to an entry that is being applied; ignored");
            return false;
        }
        if (depth > kMaxInheritanceDepth) {
            problems_.push_back("tc=" + std::string(name) + " is nested more than " +
                                std::to_string(kMaxInheritanceDepth) + " entries deep; ignored");
            return false;
        }
        applying_.push_back(index);
        ParseEntry(entry, depth);
        applying_.pop_back();
        return true;
    }
    return false;
}

// Applies one entry: the entries its tc= fields name first, in their order, then its own
// capabilities (fields that begin with '.' are switched off).
void Termcap::ParseEntry(std::string_view text, int depth) {
    const std::vector<std::string> fields = SplitFields(RemoveComments(text));
    for (const std::string& field : fields) {
        if (field.starts_with("tc=")) {
            SelectEntry(std::string_view{field}.substr(3), depth + 1);
        }
    }
    std::vector<std::string> own;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::string& field = fields[i];
        if (field.empty() || field.front() == '.') {
            continue;
        }
        fields_.push_back(field);
        // The names field and the tc= fields are no capabilities.
        if (i > 0 && !field.starts_with("tc=")) {
            own.push_back(field);
        }
    }
    ApplyCapabilities(own);
}

void Termcap::ApplyCapabilities(const std::vector<std::string>& fields) {
    const std::span<const TermcapCapability> table = TermcapCapabilities();
    for (const std::string& field : fields) {
        const std::string_view name = std::string_view{field}.substr(0, 2);
        const auto row = std::find_if(table.begin(), table.end(),
                                      [name](const auto& c) { return c.GetName() == name; });
        // Numbers and flags have no effect; a string needs a value after "xx=".
        if (row == table.end() || row->kind != TermcapCapability::Kind::String ||
            field.size() <= 3) {
            continue;
        }
        std::string value = DecodeEscapes(RemoveDelays(std::string_view{field}.substr(3)));
        // The last escape sequence, kept for a value that is cut to its first.
        const std::size_t lastEscape = value.rfind('\x1b');
        const std::string lastPart =
            lastEscape != std::string::npos && lastEscape > 0 ? value.substr(lastEscape) : "";
        const bool cut = CutAtSecondEscape(value);
        if (row->role == TermcapCapability::Role::Key && row->keyCode != 0) {
            for (auto key = row; key != table.end() && key->GetName() == name; ++key) {
                keymap_.SetKeyCode(key->keyCode, IKeymap::kFunctionSend);
                keymap_.SetKeyValue(key->keyCode, KeymapTextFromBytes(value));
            }
        } else if (row->role != TermcapCapability::Role::Special && !value.empty()) {
            AddSequence(std::move(value), row->identifier, cut ? lastPart : std::string());
        }
    }
}

void Termcap::AddSequence(std::string value, std::uint32_t identifier, std::string lastPart) {
    const int index = static_cast<int>(capabilityStrings_.size());
    capabilityStrings_.push_back(std::move(value));
    capabilityIdentifiers_.push_back(identifier);
    cut_.push_back(!lastPart.empty());
    lastParts_.push_back(std::move(lastPart));
    AddPrefixes(capabilityStrings_.back(), index);
}

// Every literal prefix of the value up to its first parameter gets the value's index; the
// literal head itself is complete.
void Termcap::AddPrefixes(const std::string& value, int index) {
    std::size_t i = 1;
    for (; i < value.size() && value[i] != '%'; ++i) {
        prefixes_[YString(value.data(), static_cast<int>(i))].indexes.push_back(index);
    }
    Decision& head = prefixes_[YString(value.data(), static_cast<int>(i))];
    head.kind = Decision::Kind::Complete;
    head.indexes.push_back(index);
    headLengths_.push_back(i);
}

// A cut value that another capability is exactly would never be performed: it is
// recognised by its last escape sequence instead, and the index is made again.
void Termcap::MoveShadowedSequences() {
    bool moved = false;
    for (std::size_t i = 0; i < capabilityStrings_.size(); ++i) {
        if (!cut_[i]) {
            continue;
        }
        for (std::size_t j = 0; j < capabilityStrings_.size(); ++j) {
            if (!cut_[j] && capabilityStrings_[j] == capabilityStrings_[i]) {
                capabilityStrings_[i] = lastParts_[i];
                moved = true;
                break;
            }
        }
    }
    if (!moved) {
        return;
    }
    prefixes_.RemoveAll();
    headLengths_.clear();
    for (std::size_t i = 0; i < capabilityStrings_.size(); ++i) {
        AddPrefixes(capabilityStrings_[i], static_cast<int>(i));
    }
}

std::unique_ptr<Keymap> Termcap::GetKeymapCopy() const {
    return std::make_unique<Keymap>(keymap_);
}
