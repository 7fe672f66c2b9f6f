// Loading an XML settings file of many names through the XML-file store: a document whose
// key holds 10,000, 30,000 or 90,000 values, opened and every value read by its name,
// with the names laid out three ways ("Values", "SubKeys", "SharedName"), beside the XML
// engine alone parsing the same file ("ParseOnly"), the floor the store's share reads
// against.
//
// Both should take time in proportion to the number of names. After the usual output the
// run prints, for each, the time per name at every size and its growth from the smallest
// size to the largest; it fails (exit status 1) when that growth passes kMaxGrowth.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/tests/growth_reporter.h"
#include "platform/text.h"
#include "platform/xml/xml_document.h"
#include "profile/xml_file_store.h"

namespace {

// The sizes every case runs at, smallest first.
// The largest stays below the XML engine's limit of different names (kMaxXmlNames).
constexpr int kSizes[] = {10000, 30000, 90000};
// The most the time per name may grow from the smallest size to the largest.
constexpr double kMaxGrowth = 3.0;

std::string ValueName(int index) {
    return "Name" + std::to_string(index);
}

// How the names of a settings document are laid out: every name a value of its own, a
// sub-key of its own holding one value, or one name shared by every value, which are then
// addressed by index ("Name[N]").
enum class Layout { Values, SubKeys, SharedName };

// The element of the document that holds the value `index`.
std::string Element(Layout layout, int index) {
    const std::string value = "<%s Type=\"dword\">" + std::to_string(index) + "</%s>";
    std::string name = layout == Layout::SharedName ? "Name" : ValueName(index);
    std::string element = value;
    for (std::size_t at; (at = element.find("%s")) != std::string::npos;) {
        element.replace(at, 2, layout == Layout::SubKeys ? "Value" : name);
    }
    if (layout == Layout::SubKeys) {
        return "<" + name + " Type=\"subkey\">" + element + "</" + name + ">";
    }
    return element;
}

// The name a reader asks for to reach the value `index`.
std::u16string ReadName(Layout layout, int index) {
    const std::string name =
        layout == Layout::SharedName ? "Name[" + std::to_string(index) + "]" : ValueName(index);
    return platform::ToUtf16(name, platform::CP_UTF8);
}

// A settings document "Settings.xml" in a fresh temporary folder, removed afterwards:
// the key "Global" holding `count` values in the layout, as a save lays them out.
class SettingsFile {
public:
    SettingsFile(Layout layout, int count) {
        std::string folder = (std::filesystem::temp_directory_path() / "xml_load.XXXXXX").string();
        if (::mkdtemp(folder.data()) == nullptr) {
            return;
        }
        folder_ = folder;
        std::ofstream file(folder_ + "/Settings.xml", std::ios::binary);
        file << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Ondrel Version=\"6.0\">\r\n"
                "  <Global Type=\"subkey\">\r\n";
        for (int i = 0; i < count; ++i) {
            file << "    " << Element(layout, i) << "\r\n";
        }
        file << "  </Global>\r\n</Ondrel>\r\n";
    }
    ~SettingsFile() {
        if (!folder_.empty()) {
            std::filesystem::remove_all(folder_);
        }
    }
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    bool IsMade() const { return !folder_.empty(); }
    const std::string& Folder() const { return folder_; }

private:
    std::string folder_;
};

// Opens the document and reads every value by its name.
template <Layout layout>
void LoadAndReadEveryName(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const SettingsFile file(layout, count);
    if (!file.IsMade()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    std::vector<YUnicodeString> names;
    for (int i = 0; i < count; ++i) {
        names.emplace_back(ReadName(layout, i).c_str());
    }
    const YUnicodeString folder(platform::ToUtf16(file.Folder(), platform::CP_UTF8).c_str());
    for (auto _ : state) {
        YXmlFileKey root(folder, u"Ondrel", u"6.0", true);
        YXmlFileKey document(root, u"Settings");
        YXmlFileKey global(document, u"Global");
        for (int i = 0; i < count; ++i) {
            const YUnicodeString& name = names[static_cast<std::size_t>(i)];
            platform::DWORD value = 0;
            const bool read = layout == Layout::SubKeys
                                  ? YXmlFileKey(global, name).GetDword(u"Value", value)
                                  : global.GetDword(name, value);
            if (!read || value != static_cast<platform::DWORD>(i)) {
                state.SkipWithError("a value was not read");
                return;
            }
        }
    }
}

void ParseOnly(benchmark::State& state) {
    const SettingsFile file(Layout::Values, static_cast<int>(state.range(0)));
    if (!file.IsMade()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    for (auto _ : state) {
        platform::XmlDocument document;
        if (!document.Load(file.Folder() + "/Settings.xml")) {
            state.SkipWithError("the document did not load");
            return;
        }
    }
}

const GrowthCase kCases[] = {
    {"Values", &LoadAndReadEveryName<Layout::Values>},
    {"SubKeys", &LoadAndReadEveryName<Layout::SubKeys>},
    {"SharedName", &LoadAndReadEveryName<Layout::SharedName>},
    {"ParseOnly", &ParseOnly},
};

}  // namespace

int main(int argc, char** argv) {
    return RunGrowthBenchmarks(argc, argv, kCases, kSizes, kMaxGrowth, "name");
}
