// The desktop's file types read from the freedesktop databases into the classes hive (see
// registry_classes_desktop.h).
#include "platform/registry/registry_classes_desktop.h"

#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string_view>

#include "platform/registry/registry.h"
#include "platform/shell_folders.h"
#include "platform/text.h"

namespace platform {
namespace {

// Turns text databases into registry keys: extension and type pairs are collected first, then the
// tables of applications, theme icons and generic icons are built once, and only then is the tree
// filled in. AddDesktopFileTypes drives these steps and adds a type's description, open command
// and icon when the type first turns up. Precedence rests on the order of insertion, because the
// maps are filled with emplace and an earlier entry stays. Sources must therefore be read from the
// most important to the least. A file that cannot be opened reads as empty text and contributes
// nothing.
constexpr std::size_t kMaxDatabaseFileBytes = 8u << 20;
// Types and extensions added at most: with five keys a type and one an extension this
// stays well below the hive's key limit.
constexpr std::size_t kMaxDesktopTypes = 4000;
// The five keys of a type are its own, shell, open, command and DefaultIcon, so the worst case is
// 4000 * 5 + 12000 = 32000 keys.
constexpr std::size_t kMaxDesktopExtensions = 12000;
// Themes and sizes stand in order of preference: ThemeIcons walks both lists from the front and
// keeps the first icon of a name.
constexpr const char* kIconThemes[] = {"Adwaita", "hicolor"};
constexpr const char* kIconSizes[] = {"32x32", "48x48", "24x24",   "22x22",  "16x16",
                                      "64x64", "96x96", "128x128", "256x256"};

// An unopenable file and an empty one give the same empty string. A file beyond the limit is cut
// there, possibly in the middle of a line.
std::string ReadBounded(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return {};
    }
    std::string text;
    char block[16384];
    // The last, partly filled block puts the stream in a failed state but still has a positive
    // gcount, so it is appended; the read after it yields 0 and ends the loop.
    while (text.size() < kMaxDatabaseFileBytes &&
           file.read(block, static_cast<std::streamsize>(sizeof block)).gcount() > 0) {
        text.append(block, static_cast<std::size_t>(file.gcount()));
    }
    text.resize(std::min(text.size(), kMaxDatabaseFileBytes));
    return text;
}

// The views point into the caller's text, which must outlive them. "a\r\n\nb" gives "a", "" and
// "b"; a final newline adds no empty line.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return lines;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        c = platform::tolower(c);
    }
    return lower;
}

// An unset or empty variable selects the fallback. Empty and relative entries are dropped, so
// "/opt/share::rel" gives just "/opt/share", and a variable with nothing but relative entries
// gives an empty list, not the fallback.
std::vector<std::string> PathList(const char* variable, const char* fallback) {
    const char* value = getenv(variable);
    std::string list = value != nullptr && value[0] != 0 ? value : fallback;
    std::vector<std::string> folders;
    std::stringstream stream(list);
    std::string folder;
    while (std::getline(stream, folder, ':')) {
        if (!folder.empty() && folder[0] == '/') {
            folders.push_back(folder);
        }
    }
    return folders;
}

// An extension that names files plainly: no wildcard, separator or control character.
bool IsPlainExtension(std::string_view extension) {
    if (extension.empty() || extension.size() > 64) {
        return false;
    }
    for (const char c : extension) {
        // Without the cast, the bytes of non-ASCII names would be negative where char is signed
        // and would be refused as control characters.
        if (static_cast<unsigned char>(c) < 0x20 ||
            std::string_view("*?[]\\/\"").find(c) != std::string_view::npos) {
            return false;
        }
    }
    return true;
}

// Needs text before the first slash and after it. The type later serves as a single key name, and
// a backslash is the separator of registry paths, so it is refused here.
bool IsMimeType(std::string_view type) {
    const std::size_t slash = type.find('/');
    if (slash == 0 || slash == std::string_view::npos || slash + 1 == type.size() ||
        type.size() > 200) {
        return false;
    }
    for (const char c : type) {
        if (static_cast<unsigned char>(c) <= 0x20 || c == '\\' || c == '"') {
            return false;
        }
    }
    return true;
}

// Extensions (folded) to their MIME types, in the order found.
class ExtensionTypes {
public:
    // The first type given for an extension wins, without regard to case: once "PNG" is stored,
    // "png" is dropped whatever its type. When the list is full, further pairs are ignored.
    void Add(std::string_view extension, std::string_view type) {
        if (!IsPlainExtension(extension) || !IsMimeType(type) ||
            order_.size() >= kMaxDesktopExtensions) {
            return;
        }
        const std::string folded = Lower(extension);
        if (types_.emplace(folded, std::string(type)).second) {
            order_.push_back({std::string(extension), std::string(type)});
        }
    }
    const std::vector<std::pair<std::string, std::string>>& Found() const { return order_; }

private:
    // types_ holds the folded names and only detects duplicates; order_ keeps the original
    // spelling and the order of arrival, which the sorted map would lose.
    std::map<std::string, std::string> types_;
    std::vector<std::pair<std::string, std::string>> order_;
};

void ReadGlobs(const std::string& path, ExtensionTypes& extensions) {
    // "weight:type:glob[:flags]", heaviest first as the file is sorted.
    const std::string text = ReadBounded(path);
    for (std::string_view line : SplitLines(text)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const std::size_t first = line.find(':');
        // Without a first colon this search starts at 0 and finds nothing either, so one check
        // covers both failures.
        const std::size_t second = line.find(':', first == std::string_view::npos ? 0 : first + 1);
        if (first == std::string_view::npos || second == std::string_view::npos) {
            continue;
        }
        std::string_view glob = line.substr(second + 1);
        // Cuts off the optional flags; with no further colon, find gives npos and the whole glob
        // stays.
        glob = glob.substr(0, glob.find(':'));
        // "50:image/png:*.png" yields "png" with image/png, and "*.tar.gz" yields "tar.gz". Globs
        // without the leading "*.", such as a literal file name, are passed over.
        if (glob.size() > 2 && glob.substr(0, 2) == "*.") {
            extensions.Add(glob.substr(2), line.substr(first + 1, second - first - 1));
        }
    }
}

// Each line is a type followed by its extensions, split at white space: "image/jpeg jpeg jpg" adds
// two pairs, and a type standing alone adds none.
void ReadMimeTypes(const std::string& path, ExtensionTypes& extensions) {
    const std::string text = ReadBounded(path);
    for (std::string_view line : SplitLines(text)) {
        std::stringstream words{std::string(line)};
        std::string type;
        if (!(words >> type) || type[0] == '#') {
            continue;
        }
        std::string extension;
        while (words >> extension) {
            extensions.Add(extension, type);
        }
    }
}

// Works in one pass and does not look again at what it has decoded, so "&amp;lt;" becomes "&lt;"
// and not "<". Other entities, numeric ones included, are copied unchanged, and control characters
// such as line breaks become spaces.
std::string DecodeEntities(std::string_view text) {
    static const std::pair<std::string_view, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string decoded;
    for (std::size_t i = 0; i < text.size();) {
        bool replaced = false;
        for (const auto& [entity, character] : kEntities) {
            if (text.substr(i, entity.size()) == entity) {
                decoded.push_back(character);
                i += entity.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            decoded.push_back(static_cast<unsigned char>(text[i]) < 0x20 ? ' ' : text[i]);
            ++i;
        }
    }
    return decoded;
}

// The untranslated comment of mime/<type>.xml: the first "<comment>" without attributes.
std::string Description(const DesktopDatabases& sources, const std::string& type) {
    for (const std::string& folder : sources.dataFolders) {
        const std::string xml = ReadBounded(folder + "/mime/" + type + ".xml");
        const std::size_t start = xml.find("<comment>");
        // If the opening tag was not found, start is npos and this search fails too, so the next
        // folder is tried.
        const std::size_t end = xml.find("</comment>", start);
        if (start != std::string::npos && end != std::string::npos) {
            constexpr std::string_view kOpening = "<comment>";
            const std::string_view whole = xml;
            // For "<comment>PNG image</comment>" start is 0, text is 9 and end is 18, which leaves
            // the nine characters between the tags.
            const std::size_t text = start + kOpening.size();
            return DecodeEntities(whole.substr(text, end - text));
        }
    }
    return {};
}

// The values of one group of a desktop-style key file ("key=value" lines).
std::map<std::string, std::string> GroupValues(const std::string& path, std::string_view group) {
    std::map<std::string, std::string> values;
    bool inside = false;
    const std::string text = ReadBounded(path);
    for (std::string_view line : SplitLines(text)) {
        if (!line.empty() && line[0] == '[') {
            // The header must match exactly, and any other header ends the group. Lines before the
            // first header belong to no group.
            inside = line == "[" + std::string(group) + "]";
            continue;
        }
        // The first equals sign splits the line, so "Exec=env A=b app" keeps "env A=b app" as its
        // value.
        const std::size_t equals = line.find('=');
        if (inside && equals != std::string_view::npos && line[0] != '#') {
            std::string_view key = line.substr(0, equals);
            while (!key.empty() && key.back() == ' ') {
                key.remove_suffix(1);
            }
            std::string_view value = line.substr(equals + 1);
            while (!value.empty() && value.front() == ' ') {
                value.remove_prefix(1);
            }
            // A key repeated within the group keeps its first value.
            values.emplace(std::string(key), std::string(value));
        }
    }
    return values;
}

// A desktop entry's Exec line as a command line of the shell's associations: the string
// escapes undone, the file's field codes as "%1", the other field codes dropped.
std::string CommandOfExec(std::string_view exec) {
    // String escapes are undone in a pass of their own, before the field codes are read, because
    // they belong to the file format and not to the command line.
    std::string unescaped;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        if (exec[i] == '\\' && i + 1 < exec.size()) {
            const char next = exec[++i];
            // A line break becomes a space so that the command stays on one line; an unknown
            // escape yields the character after the backslash.
            unescaped.push_back(next == 's' ? ' ' : next == 't' ? '\t' : next == 'n' ? ' ' : next);
            continue;
        }
        unescaped.push_back(exec[i]);
    }
    std::string command;
    bool file = false;
    for (std::size_t i = 0; i < unescaped.size(); ++i) {
        // A percent sign at the very end has no code after it and is copied as it is.
        if (unescaped[i] != '%' || i + 1 >= unescaped.size()) {
            command.push_back(unescaped[i]);
            continue;
        }
        const char code = unescaped[++i];
        if (code == '%') {
            command.push_back('%');
        } else if (std::string_view("fFuU").find(code) != std::string_view::npos && !file) {
            command += "%1";
            // Only the first of the file codes becomes "%1"; later ones are dropped like the other
            // codes.
            file = true;
        }
    }
    while (!command.empty() && command.back() == ' ') {
        command.pop_back();
    }
    // An entry without a file code still gets the file as its last argument: "viewer --new %i"
    // loses "%i", is trimmed to "viewer --new" and ends as "viewer --new %1". An empty command
    // stays empty, which callers take as no command.
    if (!file && !command.empty()) {
        command += " %1";
    }
    return command;
}

// Maps a type to the command line of its default application. The constructor loads the lists of
// desktop entry ids; entries themselves are read on demand by Command and remembered, since many
// types share one application.
class DefaultApplications {
public:
    explicit DefaultApplications(const DesktopDatabases& sources) : sources_(sources) {
        std::vector<std::string> lists;
        for (const std::string& folder : sources.configFolders) {
            lists.push_back(folder + "/mimeapps.list");
        }
        for (const std::string& folder : sources.dataFolders) {
            lists.push_back(folder + "/applications/mimeapps.list");
        }
        // Lists are not merged: the first file that names a type supplies its whole list of ids.
        for (const std::string& list : lists) {
            for (const auto& [type, ids] : GroupValues(list, "Default Applications")) {
                chosen_.emplace(type, ids);
            }
        }
        // The caches come last, so they count only for types that no mimeapps.list mentions.
        for (const std::string& folder : sources.dataFolders) {
            for (const auto& [type, ids] :
                 GroupValues(folder + "/applications/mimeinfo.cache", "MIME Cache")) {
                chosen_.emplace(type, ids);
            }
        }
    }

    // Tries the ids of the type from left to right and returns the first usable command, or an
    // empty string when the type is unknown or none of its ids leads to one.
    std::string Command(const std::string& type) {
        const auto chosen = chosen_.find(type);
        if (chosen == chosen_.end()) {
            return {};
        }
        std::stringstream ids(chosen->second);
        std::string id;
        while (std::getline(ids, id, ';')) {
            // The id is appended to a folder path below, so it has to be a plain file name. Empty
            // pieces come from doubled semicolons.
            if (id.empty() || id.find('/') != std::string::npos || id.find("..") == 0) {
                continue;
            }
            const auto known = commands_.find(id);
            if (known != commands_.end()) {
                if (!known->second.empty()) {
                    return known->second;
                }
                continue;
            }
            std::string command;
            // The first folder whose entry has an Exec value decides, so an entry in an earlier
            // folder hides one of the same id in a later folder.
            for (const std::string& folder : sources_.dataFolders) {
                const auto entry = GroupValues(folder + "/applications/" + id, "Desktop Entry");
                const auto exec = entry.find("Exec");
                if (exec != entry.end()) {
                    command = CommandOfExec(exec->second);
                    break;
                }
            }
            // Failures are stored too, as an empty command, so that a missing entry is not
            // searched for again with each type that names it.
            commands_.emplace(id, command);
            if (!command.empty()) {
                return command;
            }
        }
        return {};
    }

private:
    // Held by reference: the databases must outlive this object.
    const DesktopDatabases& sources_;
    std::map<std::string, std::string> chosen_;
    std::map<std::string, std::string> commands_;
};

// The PNG icons of the themes by name, the preferred theme and size first.
class ThemeIcons {
public:
    // The nesting of the loops sets the precedence: theme before size, and size before folder. A
    // 16x16 Adwaita icon therefore beats a 32x32 hicolor one of the same name.
    explicit ThemeIcons(const DesktopDatabases& sources) {
        for (const char* theme : kIconThemes) {
            for (const char* size : kIconSizes) {
                for (const std::string& folder : sources.dataFolders) {
                    const std::string sizeFolder = folder + "/icons/" + theme + "/" + size;
                    for (const std::string& category : Entries(sizeFolder)) {
                        for (const std::string& file : Entries(sizeFolder + "/" + category)) {
                            if (file.size() > 4 && file.substr(file.size() - 4) == ".png") {
                                // The name is stored without ".png", and the path is kept whole
                                // for the registry value.
                                icons_.emplace(file.substr(0, file.size() - 4),
                                               sizeFolder + "/" + category + "/" + file);
                            }
                        }
                    }
                }
            }
        }
    }

    std::string Find(const std::string& name) const {
        const auto found = icons_.find(name);
        return found != icons_.end() ? found->second : std::string();
    }

private:
    // A folder that cannot be opened counts as empty, which is common here because few folders
    // hold every theme and size. Names come in the order of readdir, unsorted.
    static std::vector<std::string> Entries(const std::string& folder) {
        std::vector<std::string> names;
        DIR* listing = opendir(folder.c_str());
        if (listing == nullptr) {
            return names;
        }
        while (const dirent* entry = readdir(listing)) {
            // Skips "." and ".." along with hidden entries.
            if (entry->d_name[0] != '.') {
                names.emplace_back(entry->d_name);
            }
        }
        closedir(listing);
        return names;
    }

    std::map<std::string, std::string> icons_;
};

// Reads "type:icon name" lines; the first folder that lists a type wins.
std::map<std::string, std::string> GenericIcons(const DesktopDatabases& sources) {
    std::map<std::string, std::string> icons;
    for (const std::string& folder : sources.dataFolders) {
        const std::string text = ReadBounded(folder + "/mime/generic-icons");
        for (std::string_view line : SplitLines(text)) {
            const std::size_t colon = line.find(':');
            if (colon != std::string_view::npos) {
                icons.emplace(std::string(line.substr(0, colon)),
                              std::string(line.substr(colon + 1)));
            }
        }
    }
    return icons;
}

// An existing value is never overwritten. Text is stored as UTF-16 with the low byte first and a
// two-byte terminator, so "ab" becomes 61 00 62 00 00 00.
void SetText(RegistryKeyNode& key, std::u16string_view name, const std::string& utf8) {
    if (key.FindValue(name) != nullptr) {
        return;
    }
    RegistryValue value;
    value.name = name;
    value.type = REG_SZ;
    for (const char16_t unit : ToUtf16(utf8, CP_UTF8)) {
        value.data.push_back(static_cast<BYTE>(unit & 0xFF));
        value.data.push_back(static_cast<BYTE>(unit >> 8));
    }
    value.data.insert(value.data.end(), {0, 0});
    key.values.push_back(std::move(value));
}

}  // namespace

// The user's own folders go in front of the system's, which lets their entries win everywhere the
// folders are walked in order.
DesktopDatabases SystemDesktopDatabases() {
    DesktopDatabases sources;
    if (std::string home = XdgDataHome(); !home.empty()) {
        sources.dataFolders.push_back(home);
    }
    for (const std::string& folder : PathList("XDG_DATA_DIRS", "/usr/local/share:/usr/share")) {
        sources.dataFolders.push_back(folder);
    }
    if (std::string home = XdgConfigHome(); !home.empty()) {
        sources.configFolders.push_back(home);
    }
    for (const std::string& folder : PathList("XDG_CONFIG_DIRS", "/etc/xdg")) {
        sources.configFolders.push_back(folder);
    }
    sources.mimeTypesFile = "/etc/mime.types";
    return sources;
}

void AddDesktopFileTypes(RegistryKeyNode& root, const DesktopDatabases& sources) {
    ExtensionTypes extensions;
    // All globs2 files are read before the MIME types file, so the latter only supplies extensions
    // that the former lack.
    for (const std::string& folder : sources.dataFolders) {
        ReadGlobs(folder + "/mime/globs2", extensions);
    }
    if (!sources.mimeTypesFile.empty()) {
        ReadMimeTypes(sources.mimeTypesFile, extensions);
    }
    DefaultApplications applications(sources);
    const ThemeIcons icons(sources);
    const std::map<std::string, std::string> genericIcons = GenericIcons(sources);
    // Types already dealt with, so that the costly look-ups run once for each type and the limit
    // on types can be checked.
    std::set<std::string> typesAdded;
    for (const auto& [extension, type] : extensions.Found()) {
        const std::u16string extensionKey = u"." + ToUtf16(extension, CP_UTF8);
        // Existing keys win: .vbs and .js, which DefaultClassesTree adds beforehand, keep their
        // script types. Once the type limit is reached, extensions of types already seen are still
        // added, but those of new types are skipped.
        if (root.FindSubKey(extensionKey) != nullptr ||
            (typesAdded.count(type) == 0 && typesAdded.size() >= kMaxDesktopTypes)) {
            continue;
        }
        RegistryKeyNode& key = root.AddSubKey(extensionKey);
        SetText(key, u"", type);
        SetText(key, u"Content Type", type);
        if (!typesAdded.insert(type).second) {
            continue;
        }
        const std::u16string classKey = ToUtf16(type, CP_UTF8);
        // typesAdded compares exactly while the tree folds names, so a type that differs only in
        // case from an earlier one finds its key here and is left alone.
        if (root.FindSubKey(classKey) != nullptr) {
            continue;
        }
        // The slash does not split the name: "image/png" is one key directly below the root.
        RegistryKeyNode& typeKey = root.AddSubKey(classKey);
        SetText(typeKey, u"", Description(sources, type));
        if (const std::string command = applications.Command(type); !command.empty()) {
            SetText(typeKey.AddSubKey(u"shell").AddSubKey(u"open").AddSubKey(u"command"), u"",
                    command);
        }
        std::string iconName = type;
        // Icon names use a dash for the slash: image/png looks for "image-png", then for its
        // generic icon, and at last for "image-x-generic".
        std::replace(iconName.begin(), iconName.end(), '/', '-');
        std::string icon = icons.Find(iconName);
        if (icon.empty()) {
            const auto generic = genericIcons.find(type);
            if (generic != genericIcons.end()) {
                icon = icons.Find(generic->second);
            }
        }
        if (icon.empty()) {
            icon = icons.Find(type.substr(0, type.find('/')) + "-x-generic");
        }
        if (!icon.empty()) {
            // The path is quoted so that a comma or space within it cannot be confused with the
            // icon index after it.
            SetText(typeKey.AddSubKey(u"DefaultIcon"), u"", "\"" + icon + "\",0");
        }
    }
}

}  // namespace platform
