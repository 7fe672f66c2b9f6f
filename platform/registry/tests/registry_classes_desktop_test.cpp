// The desktop's file types in the classes hive, from freedesktop databases the test lays
// out: extensions from the glob list (the heaviest first) and from mime.types, the
// description, the default application's command, the theme's icon, and the keys an
// installation made kept as they are.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/registry/registry.h"
#include "platform/registry/registry_classes_desktop.h"
#include "platform/tests/temp_folder.h"
#include "platform/text.h"

using namespace platform;

namespace {

// Lays out a small desktop database in a temporary folder, runs AddDesktopFileTypes over an
// in-memory key tree and checks the keys it made. Write creates the source files, Sources names
// the folders that hold them, and Text reads one value back as UTF-8. The files must be written
// before AddDesktopFileTypes is called, since the expectations rest on what it finds on disk.
class DesktopClassesTest : public ::testing::Test {
protected:
    void Write(const std::string& name, const std::string& text) {
        const std::filesystem::path path = temp_.Path() + "/" + name;
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary, so it is closed and flushed when this statement ends and the
        // file is complete before anything reads it.
        std::ofstream(path, std::ios::binary) << text;
    }
    DesktopDatabases Sources() {
        DesktopDatabases sources;
        // The order matters: the test expects home's globs to win over system's at equal weight.
        sources.dataFolders = {temp_.Path() + "/home", temp_.Path() + "/system"};
        sources.configFolders = {temp_.Path() + "/config"};
        sources.mimeTypesFile = temp_.Path() + "/mime.types";
        return sources;
    }
    // A value's text (without its terminator); "(none)" when the key or value is missing.
    static std::string Text(const RegistryKeyNode& root, const std::u16string& path,
                            std::u16string_view name = u"") {
        const RegistryKeyNode* key = &root;
        std::size_t start = 0;
        // Takes one name per pass. For the last name find gives npos, which min cuts to the path's
        // size, so start becomes size + 1 and the loop ends. A missing key ends it early with
        // null.
        while (key != nullptr && start <= path.size()) {
            const std::size_t end = std::min(path.find(u'\\', start), path.size());
            key = key->FindSubKey(path.substr(start, end - start));
            start = end + 1;
        }
        const RegistryValue* value = key != nullptr ? key->FindValue(name) : nullptr;
        if (value == nullptr) {
            return "(none)";
        }
        std::u16string units;
        // Data is UTF-16LE, low byte first, so 0x74 0x00 gives 't'. An odd last byte is ignored.
        for (std::size_t i = 0; i + 1 < value->data.size(); i += 2) {
            units.push_back(static_cast<char16_t>(value->data[i] | (value->data[i + 1] << 8)));
        }
        while (!units.empty() && units.back() == 0) {
            units.pop_back();
        }
        return FromUtf16(units, CP_UTF8);
    }

    TempFolder temp_;
};

TEST_F(DesktopClassesTest, ExtensionsGetTheTypeItsDescriptionCommandAndIcon) {
    // Three globs claim .demo at weight 50, two here (one in capitals) and one in system, and the
    // first listed wins. The bracket pattern names no single extension.
    Write("home/mime/globs2",
          "# generated\n50:text/x-demo:*.demo\n50:text/x-other:*.DEMO\n"
          "40:image/x-pic:*.pic:cs\n30:text/x-demo:*.d[em]\n");
    Write("system/mime/globs2", "50:application/x-late:*.demo\n50:text/x-demo:*.dm\n");
    Write("mime.types", "# comment\napplication/x-pack pak pk2\ntext/x-demo demo2\n");
    Write("home/mime/text/x-demo.xml",
          "<mime-type type=\"text/x-demo\">\n<comment>demo &amp; text</comment>\n"
          "<comment xml:lang=\"de\">Demo</comment></mime-type>\n");
    // No file is written for missing.desktop, so the next default, viewer.desktop, has to be
    // taken.
    Write("config/mimeapps.list",
          "[Added Associations]\ntext/x-demo=other.desktop;\n"
          "[Default Applications]\ntext/x-demo=missing.desktop;viewer.desktop;\n");
    Write("system/applications/mimeinfo.cache",
          "[MIME Cache]\napplication/x-pack=packer.desktop;\n");
    Write("system/applications/viewer.desktop",
          "[Desktop Entry]\nType=Application\nExec=/usr/bin/view --title \"A\\sB\" %F %i\n");
    // The cache naming packer.desktop lies under system but the entry under home, so entries are
    // looked up across the data folders.
    Write("home/applications/packer.desktop", "[Desktop Entry]\nExec=packer\n");
    Write("system/icons/hicolor/32x32/mimetypes/text-x-demo.png", "png");
    Write("system/icons/hicolor/16x16/mimetypes/text-x-demo.png", "png");
    Write("system/icons/hicolor/48x48/mimetypes/application-x-generic.png", "png");

    RegistryKeyNode root;
    // Made before the call and left without values: mime.types also lists pk2, yet .pk2 must still
    // have no default value afterwards.
    root.AddSubKey(u".pk2");  // an installation's key
    AddDesktopFileTypes(root, Sources());

    EXPECT_EQ(Text(root, u".demo"), "text/x-demo");
    EXPECT_EQ(Text(root, u".demo", u"Content Type"), "text/x-demo");
    EXPECT_EQ(Text(root, u".dm"), "text/x-demo");
    EXPECT_EQ(Text(root, u".demo2"), "text/x-demo");
    EXPECT_EQ(Text(root, u".pic"), "image/x-pic");
    EXPECT_EQ(root.FindSubKey(u".d[em]"), nullptr);
    EXPECT_EQ(Text(root, u"text/x-demo"), "demo & text");
    // The entry's \s becomes a space, %F becomes %1 and %i is dropped.
    EXPECT_EQ(Text(root, u"text/x-demo\\shell\\open\\command"), "/usr/bin/view --title \"A B\" %1");
    // The 32x32 icon is chosen over the 16x16 one.
    EXPECT_EQ(Text(root, u"text/x-demo\\DefaultIcon"),
              "\"" + temp_.Path() + "/system/icons/hicolor/32x32/mimetypes/text-x-demo.png\",0");
    EXPECT_EQ(Text(root, u".pak"), "application/x-pack");
    // An Exec line without a file field gets %1 appended.
    EXPECT_EQ(Text(root, u"application/x-pack\\shell\\open\\command"), "packer %1");
    // No icon is named after this type, so the generic one of its media class is used.
    EXPECT_EQ(Text(root, u"application/x-pack\\DefaultIcon"),
              "\"" + temp_.Path() +
                  "/system/icons/hicolor/48x48/mimetypes/application-x-generic.png\",0");
    EXPECT_EQ(Text(root, u".pk2"), "(none)");
    // An empty text, unlike "(none)", means the default value exists: the type has no description
    // but its key still gets one.
    EXPECT_EQ(Text(root, u"image/x-pic"), "");
    EXPECT_EQ(Text(root, u"image/x-pic\\DefaultIcon"), "(none)");
}

}  // namespace
