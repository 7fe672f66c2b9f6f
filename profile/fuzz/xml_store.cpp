// Fuzzes the XML-file store's loader: the bytes are an export document, opened through the
// store's keys, read (values of every kind, sub-keys, data-file entries), changed and
// saved. Nothing may crash; reading alone must leave the file as it was; a document that
// opens must save, and what was read from it must read the same from the saved file.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/fuzz/fuzz_support.h"
#include "platform/text.h"
#include "profile/xml_file_entries.h"
#include "profile/xml_file_store.h"

namespace {

using fuzz::Check;

// A folder of this process for the document, made once.
const std::string& Folder() {
    return fuzz::TemporaryFolder("xml_store_fuzz");
}

YUnicodeString Text(const std::string& utf8) {
    return YUnicodeString(platform::ToUtf16(utf8, platform::CP_UTF8).c_str());
}

// What the key gives for a few names of every kind, as one text.
std::u16string ReadAll(YXmlFileKey& key) {
    std::string seen;
    for (const char16_t* name : {u"Port", u"Port[1]", u"Name", u"Bytes", u"List", u"3D"}) {
        platform::DWORD number = 0;
        YUnicodeString text;
        platform::DWORD size = 0;
        YStringArray list;
        seen += key.GetDword(name, number) ? "d" + std::to_string(number) : "-";
        seen += key.GetString(name, text)
                    ? "s" + platform::FromUtf16(ToU16View(text), platform::CP_UTF8)
                    : "-";
        seen += key.GetBinary(name, nullptr, size) ? "b" + std::to_string(size) : "-";
        seen += key.GetMultiString(name, list) ? "m" + std::to_string(list.GetSize()) : "-";
    }
    return platform::ToUtf16(seen, platform::CP_UTF8);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string folder = Folder();
    std::ofstream(folder + "/doc.xml", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    std::u16string before;
    {
        YXmlFileKey root(Text(folder), u"Ondrel", u"6.0", false);
        YXmlFileKey document(root, u"doc");
        if (document.GetElement().IsNull()) {
            Check(document.GetLastErrorParams().GetCode() != 0);
            return 0;
        }
        YXmlFileKey global(document, u"Global");
        before = ReadAll(document) + u"|" + ReadAll(global);
        YXmlFileKey::FileInfoList entries(3, 2, 0);
        YXmlFileKey files(document, u"Files");
        ReadFileEntries(*document.GetDocument(), files.GetElement(), u"Keys", entries);
        Check(document.Flush());
        std::ifstream read(folder + "/doc.xml", std::ios::binary);
        Check(std::string(std::istreambuf_iterator<char>(read), {}) ==
              std::string(reinterpret_cast<const char*>(data), size));
        Check(document.SetDword(u"Fuzzed", 1));
        Check(document.Flush());
    }
    YXmlFileKey root(Text(folder), u"Ondrel", u"6.0", true);
    YXmlFileKey document(root, u"doc");
    Check(!document.GetElement().IsNull());
    YXmlFileKey global(document, u"Global");
    Check(ReadAll(document) + u"|" + ReadAll(global) == before);
    return 0;
}
