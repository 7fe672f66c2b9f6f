// File types read from a classes hive, merged, renamed, edited and stored: the first run
// and the runs after it, the association readers over the forms a class root holds, the
// merge rules, and the store's round trip with its failures.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "connect_test_support.h"
#include "file_types_test_support.h"
#include "foundation/report.h"
#include "foundation/report_router.h"
#include "linkdesk/connect/file_type_associations.h"
#include "linkdesk/connect/file_type_manager.h"

namespace {

using Strings = std::vector<std::string>;

// The extensions of a type, in order.
Strings Extensions(const FileTypeDefinition* definition) {
    Strings extensions;
    // A null definition gives an empty list, so the result of a failed lookup can be passed
    // straight in and shows up as a failed comparison, not a crash.
    for (int i = 0; definition != nullptr && i < definition->extensions.GetSize(); ++i) {
        extensions.push_back(ConnectText(definition->extensions[i]));
    }
    return extensions;
}

// Builds a definition with just a name, extensions and a transfer type; the other fields keep
// their defaults. Nothing is checked or trimmed here, so tests can hand the manager blank names
// and duplicate extensions.
FileTypeDefinition Named(const char16_t* name, std::initializer_list<const char16_t*> extensions,
                         int transferType = kTransferUseGlobal) {
    FileTypeDefinition definition;
    definition.typeName = name;
    for (const char16_t* extension : extensions) {
        definition.extensions.Add(extension);
    }
    definition.transferType = transferType;
    return definition;
}

// Takes a reference so that a temporary from Named can be passed; it lives until the call returns.
// The result is the index of the new or merged type, or -1 if the type was refused.
int AddTo(FileTypeManager& types, const FileTypeDefinition& definition) {
    return types.AddType(&definition);
}

TEST_F(FileTypesTest, TheFirstRunStoresTheClassRootAndLaterRunsMergeOnlyTheProgramTypes) {
    {
        // With no stored types yet, the constructor reads the class root and writes what it found
        // to the store at once. That is why the store can be compared without a call to
        // StoreDefinitions.
        FileTypeManager types;
        const auto stored = StoredTypes();
        ASSERT_EQ(stored.size(), static_cast<std::size_t>(types.GetDefinitionCount()));
        EXPECT_EQ(stored.at("Application"), (Strings{"%1", "0", "%1", "exe", "1", "2"}));
        EXPECT_EQ(stored.at("Icon"), (Strings{"", "0", "%1", "ico", "2", "2"}));
        EXPECT_EQ(stored.at("TXT File"), (Strings{"", "0", "", "txt", "1", "1"}));
        // Both extensions of the class end up in one type, joined by "|" with their letter case
        // kept. The comma and the blank in the icon path survive as well, with the index 3 split
        // off into its own value.
        EXPECT_EQ(stored.at("HTML Document"),
                  (Strings{"/usr/bin/browser \"%1\"", "3", "/opt/web, pages/browser.ico",
                           "htm|HTML", "1", "1"}));
        EXPECT_EQ(stored.at("LOG File"), (Strings{"/usr/bin/viewer %1", "0", "", "log", "1", "0"}));
        EXPECT_EQ(stored.count("CLSID\\{00000000-0000-0000-0000-000000000000}"), 0u);
        EXPECT_TRUE(types.IsExeIndex(types.FindFileTypeIndex(u"application", false)));
    }
    // The user's edits survive; the class root adds only the executable, icon and library
    // types, and only the extensions no stored type holds.
    {
        YIniFileStoreFactory folder(Path("config"));
        YProfileStore store(&folder);
        // Dropping the key and storing two types again imitates a store the user has edited. Since
        // the key then exists, the next manager takes the path of a later run.
        ASSERT_TRUE(store.GetRootKey().DeleteSubKey(u"File Types"));
    }
    StoreType(u"Application", {u"/usr/bin/run", u"0", u"", u"exe", u"1", u"2"});
    StoreType(u"My Pages", {u"", u"0", u"", u"htm|page", u"1", u"0"});
    FileTypeManager types;
    const int application = types.FindFileTypeIndex(u"Application", true);
    ASSERT_GE(application, 0);
    // The class root has "%1" as the program of this type; the stored program wins.
    EXPECT_EQ(ConnectText(types.Definition(application)->program), "/usr/bin/run");
    EXPECT_TRUE(types.IsExeIndex(application));
    EXPECT_NE(types.FindFileTypeIndex(u"Application Extension", true), -1);
    // "HTML Document" isn't one of the program types, so a later run doesn't bring it back, and
    // htm stays with "My Pages", where the lookup finds it in any letter case.
    EXPECT_EQ(types.FindFileTypeIndex(u"HTML Document", true), -1);
    EXPECT_EQ(Extensions(types.FindExtension(u"HTM")), (Strings{"htm", "page"}));
}

// In a quoted value the path ends at the closing quote, so "a,b.ico" keeps its comma and the index
// is read after the quote. Without quotes a comma ends the path. A missing or unreadable index, as
// in ",x", gives 0. A quote that is never closed is the one form refused here.
TEST_F(FileTypesTest, DefaultIconValuesGiveTheFileAndTheIndex) {
    const struct {
        const char16_t* value;
        bool parsed;
        const char* file;
        int index;
    } cases[] = {
        {u"\"/opt/app/a,b.ico\",3", true, "/opt/app/a,b.ico", 3},
        {u"\"/opt/app/a.ico\"", true, "/opt/app/a.ico", 0},
        {u"\"/opt/app/a.ico\" , -7", true, "/opt/app/a.ico", -7},
        {u"/opt/app/a.ico,3", true, "/opt/app/a.ico", 3},
        {u"/opt/app/a.ico", true, "/opt/app/a.ico", 0},
        {u"/opt/app/a.ico,x", true, "/opt/app/a.ico", 0},
        {u"\"/opt/app/a.ico,3", false, "", 0},
        {u"\"\",4", true, "", 0},
    };
    for (const auto& testCase : cases) {
        YUnicodeString file;
        // A start value that no row expects, so a parser that left the index untouched would be
        // noticed, also in the refused case, which has to give 0.
        int index = 99;
        EXPECT_EQ(ParseDefaultIcon(testCase.value, file, index), testCase.parsed)
            << ConnectText(std::u16string(testCase.value));
        EXPECT_EQ(ConnectText(file), testCase.file) << ConnectText(std::u16string(testCase.value));
        EXPECT_EQ(index, testCase.index) << ConnectText(std::u16string(testCase.value));
    }
}

TEST_F(FileTypesTest, ExtensionAssociationsFollowTheClassAndItsContentType) {
    // The icon path of the zip class is expected to come out with this value in it, so the
    // variable has to be set before the association is read. It is removed again so that later
    // tests don't see it.
    setenv("ONDREL_TEST_ICONS", "/srv/icons", 1);
    FileTypeDefinition definition;
    // The extension may be given with its dot, as here, or without, as for txt below; the
    // definition holds it without.
    ASSERT_TRUE(ReadExtensionAssociation(u".zip", &definition));
    EXPECT_EQ(ConnectText(definition.typeName), "zipfile");
    EXPECT_EQ(ConnectText(definition.iconFile), "/srv/icons/zip.ico");
    EXPECT_EQ(definition.iconIndex, 2);
    EXPECT_EQ(definition.transferType, kTransferBinary);
    EXPECT_EQ(Extensions(&definition), (Strings{"zip"}));
    unsetenv("ONDREL_TEST_ICONS");

    ASSERT_TRUE(ReadExtensionAssociation(u"txt", &definition));
    EXPECT_EQ(ConnectText(definition.typeName), "TXT File");
    EXPECT_EQ(definition.transferType, kTransferAscii);
    // The same definition was filled from the zip class before, with icon index 2. Getting 0 shows
    // that a read clears what an earlier one left.
    EXPECT_EQ(definition.iconIndex, 0);

    EXPECT_FALSE(ReadExtensionAssociation(u"obj", &definition));
    EXPECT_FALSE(ReadExtensionAssociation(u"none", &definition));
    // A failed read has still replaced the extensions with the one asked for, so callers must go
    // by the result and not by whether the definition looks filled.
    EXPECT_EQ(Extensions(&definition), (Strings{"none"}));
    EXPECT_TRUE(ReadProgIdAssociation(u"Directory", &definition));
    EXPECT_EQ(ConnectText(definition.typeName), "Directory");
    EXPECT_EQ(definition.iconIndex, 5);
    EXPECT_FALSE(ReadProgIdAssociation(u"", &definition));
    EXPECT_FALSE(ReadProgIdAssociation(u"nofile", &definition));
}

TEST_F(FileTypesTest, TypesMergeByTrimmedNameWithBinaryBeatingAscii) {
    FileTypeManager types;
    const int text = AddTo(types, Named(u"text document", {u"txt1"}, kTransferUseGlobal));
    ASSERT_GE(text, 0);
    // Each row gives the transfer type being merged in, the one the type has, and the one it ends
    // up with. Binary replaces ASCII but not the reverse, and ASCII replaces the global setting
    // and the prompt. The global setting and the prompt don't displace a definite type.
    const struct {
        int given;
        int before;
        int after;
    } merges[] = {
        {kTransferAscii, kTransferUseGlobal, kTransferAscii},
        {kTransferBinary, kTransferAscii, kTransferBinary},
        {kTransferAscii, kTransferBinary, kTransferBinary},
        {kTransferUseGlobal, kTransferBinary, kTransferBinary},
        {kTransferPrompt, kTransferAscii, kTransferAscii},
        {kTransferAscii, kTransferPrompt, kTransferAscii},
    };
    for (const auto& merge : merges) {
        // Sets the starting value anew for each row; otherwise a row would begin with the result
        // of the one before it.
        types.SetTransferType(text, merge.before);
        EXPECT_EQ(AddTo(types, Named(u"  Text Document ", {u"txt2", u"TXT1"}, merge.given)), text);
        EXPECT_EQ(types.Definition(text)->transferType, merge.after)
            << merge.given << " into " << merge.before;
    }
    // The merges offered "txt2" and "TXT1" once per row. Neither was added twice, and "TXT1"
    // counts as the "txt1" already there. The name keeps the spelling it was first added with.
    EXPECT_EQ(Extensions(types.Definition(text)), (Strings{"txt1", "txt2"}));
    EXPECT_EQ(ConnectText(types.Definition(text)->typeName), "text document");
    // A name of blanks is empty once trimmed, and a type needs a name to be found and stored
    // under, so the result is -1.
    EXPECT_EQ(AddTo(types, Named(u"   ", {u"x"})), -1);
    EXPECT_EQ(types.AddType(nullptr), -1);
}

TEST_F(FileTypesTest, ExtensionsBelongToOneTypeAndRefuseTheSeparator) {
    FileTypeManager types;
    const int pages = types.FindFileTypeIndex(u"HTML Document", true);
    const int mine = AddTo(types, Named(u"Mine", {}));
    // Refused because "HTML Document" holds htm already; the comparison ignores letter case.
    EXPECT_FALSE(types.AddExtension(mine, u"HTM"));
    EXPECT_FALSE(types.AddExtension(mine, u""));
    // The store joins extensions with "|", so "a|b" would come back as two extensions.
    EXPECT_FALSE(types.AddExtension(mine, u"a|b"));
    // The count is one past the last valid index, the nearest value that has to be refused.
    EXPECT_FALSE(types.AddExtension(types.GetDefinitionCount(), u"new"));
    EXPECT_TRUE(types.AddExtension(mine, u"mine"));
    EXPECT_EQ(types.FindExtension(u"MINE"), types.Definition(mine));

    // Removes the extension from whichever type holds it, without being told the type. The stored
    // spelling is "HTML", so this match ignores letter case too.
    EXPECT_TRUE(types.RemoveExtension(u"html"));
    EXPECT_EQ(Extensions(types.Definition(pages)), (Strings{"htm"}));
    EXPECT_EQ(types.FindExtension(u"HTML"), nullptr);
    EXPECT_FALSE(types.RemoveExtension(u"html"));

    EXPECT_TRUE(types.RemoveType(pages));
    EXPECT_EQ(types.FindExtension(u"htm"), nullptr);
    // Types are addressed by position, so removing one moves those after it down by one. "Mine"
    // was added last and therefore lies behind the removed type. Indexes kept across a removal
    // have to be corrected in the same way.
    EXPECT_EQ(types.FindFileTypeIndex(u"Mine", true), mine - 1);
    // The extension became free when its type was removed, so the claim refused at the start now
    // succeeds.
    EXPECT_TRUE(types.AddExtension(mine - 1, u"htm"));
}

TEST_F(FileTypesTest, RenamesRefuseBlankAndTakenNamesAndStoreUnderTheNewName) {
    FileTypeManager types;
    const int pages = types.FindFileTypeIndex(u"HTML Document", true);
    EXPECT_FALSE(types.RenameType(pages, u""));
    EXPECT_FALSE(types.RenameType(pages, u"   "));
    // Taken by "TXT File", since names are compared without letter case. A type's own name, on the
    // next line, is no conflict.
    EXPECT_FALSE(types.RenameType(pages, u"txt file"));
    EXPECT_TRUE(types.RenameType(pages, u"HTML Document"));

    // A change of letter case alone is a real rename: the lookups with true compare exactly and
    // find just the new spelling.
    EXPECT_TRUE(types.RenameType(pages, u"html document"));
    EXPECT_EQ(types.FindFileTypeIndex(u"html document", true), pages);
    EXPECT_EQ(types.FindFileTypeIndex(u"HTML Document", true), -1);
    EXPECT_TRUE(types.RenameType(types.FindFileTypeIndex(u"Icon", true), u" Pictures "));
    // Storing has to remove the keys of the old names as well as write the new ones; otherwise the
    // old types would come back with the next load.
    ASSERT_TRUE(types.StoreDefinitions());
    const auto stored = StoredTypes();
    EXPECT_EQ(stored.count("html document"), 1u);
    EXPECT_EQ(stored.count("HTML Document"), 0u);
    EXPECT_EQ(stored.count("Pictures"), 1u);
    EXPECT_EQ(stored.count("Icon"), 0u);

    FileTypeManager reloaded;
    EXPECT_NE(reloaded.FindFileTypeIndex(u"html document", true), -1);
    EXPECT_EQ(Extensions(reloaded.FindExtension(u"htm")), (Strings{"htm", "HTML"}));
}

TEST_F(FileTypesTest, StoringWritesOnlyWhatChangedAndReportsFailures) {
    FileTypeManager types;
    // The constructor has just written the types of a first run, so the count starts again here.
    // Nothing has changed since, and storing must then write nothing.
    storeWrites = 0;
    EXPECT_TRUE(types.StoreDefinitions());
    EXPECT_EQ(storeWrites, 0);

    types.SetProgram(types.FindFileTypeIndex(u"LOG File", true), u"/usr/bin/less %1");
    EXPECT_TRUE(types.StoreDefinitions());
    // One type was changed, so one write is expected, however many types the manager holds.
    EXPECT_EQ(storeWrites, 1);
    EXPECT_EQ(StoredTypes().at("LOG File").front(), "/usr/bin/less %1");

    types.RemoveType(types.FindFileTypeIndex(u"LOG File", true));
    refuseWrites = true;
    // A refused deletion leaves the type in the store and has to stay pending in the manager. The
    // next call to StoreDefinitions, once writes are accepted, then removes it without another
    // RemoveType.
    EXPECT_FALSE(types.StoreDefinitions());
    EXPECT_EQ(StoredTypes().count("LOG File"), 1u);
    refuseWrites = false;
    EXPECT_TRUE(types.StoreDefinitions());
    EXPECT_EQ(StoredTypes().count("LOG File"), 0u);
}

// Records the reports published on the thread.
class FileTypesReports : public YReportMessageRouter {
public:
    FileTypesReports() {
        // The getter is a lambda without captures and can reach the object only through the static
        // pointer, so one recorder can exist at a time. The pointer is set before the getter is
        // installed and cleared after it is removed, so the getter can't return a stale one.
        current_ = this;
        SetThreadReportMessageRouterGetter([]() -> YReportMessageRouter* { return current_; });
    }
    ~FileTypesReports() override {
        SetThreadReportMessageRouterGetter(nullptr);
        current_ = nullptr;
    }
    // A copy would uninstall the router in its destructor while the original is still recording.
    FileTypesReports(const FileTypesReports&) = delete;
    FileTypesReports& operator=(const FileTypesReports&) = delete;
    void RouteReport(IReportMessageParams* report) override {
        // Keeps the topic and the code as plain values, so nothing depends on the report object
        // after the call.
        seen.emplace_back(report->GetTopic(), report->GetCode());
    }
    std::vector<std::pair<platform::LONG, platform::DWORD>> seen;

private:
    static inline FileTypesReports* current_ = nullptr;
};

TEST_F(FileTypesTest, AFirstRunWhoseStoreRefusesTheTypesTellsTheUserOnce) {
    // Has to exist before the manager, because the report is published while the manager is being
    // constructed.
    FileTypesReports reports;
    refuseWrites = true;
    {
        FileTypeManager types;
        // The types read from the class root remain usable in memory even though none of them
        // could be stored.
        EXPECT_GT(types.GetDefinitionCount(), 0);
    }
    // One report covers the whole failed store, not one for each type that was refused.
    ASSERT_EQ(reports.seen.size(), 1u);
    EXPECT_EQ(reports.seen[0].first, 202);
    EXPECT_NE(reports.seen[0].second, 0u);
    EXPECT_TRUE(StoredTypes().empty());
    // A run whose store takes the types says nothing.
    refuseWrites = false;
    reports.seen.clear();
    // The store is still empty after the refused run, so this manager goes through a first run
    // again, this time with a store that accepts the types.
    FileTypeManager types;
    EXPECT_TRUE(reports.seen.empty());
    EXPECT_FALSE(StoredTypes().empty());
}

TEST_F(FileTypesTest, StoredValuesParseWithEmptyPiecesDroppedAndShortValuesDefaulted) {
    // Splitting "|tar||tgz|" gives empty pieces at both ends and in the middle, and just "tar" and
    // "tgz" are kept. The blank before -4 doesn't stop the number from being read.
    StoreType(u"Archive", {u"", u" -4", u"/x.exe", u"|tar||tgz|", u"4", u"2"});
    // Two values in place of six. The type is kept under its name, but none of its values are
    // used: even the program, which is present, comes out empty.
    StoreType(u"Short", {u"/usr/bin/x", u"3"});
    FileTypeManager types;
    const FileTypeDefinition* archive = types.FindExtension(u"TGZ");
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(Extensions(archive), (Strings{"tar", "tgz"}));
    EXPECT_EQ(archive->iconIndex, -4);
    EXPECT_EQ(archive->remoteFileOpenAction, kRemoteOpenSaveToDisk);
    const FileTypeDefinition* shortType = types.Definition(types.FindFileTypeIndex(u"Short", true));
    ASSERT_NE(shortType, nullptr);
    EXPECT_TRUE(shortType->program.IsEmpty());
    EXPECT_EQ(shortType->remoteFileOpenAction, kRemoteOpenPrompt);
    EXPECT_TRUE(shortType->extensions.IsEmpty());
}

TEST_F(FileTypesTest, ReloadingWithoutTheKeyLeavesTheProgramTypesAndResetReadsTheClassRoot) {
    FileTypeManager types;
    YIniFileStoreFactory folder(Path("config"));
    {
        YProfileStore store(&folder);
        ASSERT_TRUE(store.GetRootKey().DeleteSubKey(u"File Types"));
    }
    // Unlike the constructor on a first run, a reload that finds no stored key doesn't take over
    // the whole class root; it adds just the program types.
    types.ReloadDefinitions();
    Strings names;
    for (int i = 0; i < types.GetDefinitionCount(); ++i) {
        names.push_back(ConnectText(types.Definition(i)->typeName));
    }
    EXPECT_EQ(names, (Strings{"Application", "Icon", "Application Extension"}));
    // The index of the executable type is worked out again by the reload, since the positions have
    // changed.
    EXPECT_TRUE(types.IsExeIndex(0));
    EXPECT_TRUE(types.ResetToWindowsDefaults());
    // The log type was missing after the reload, so finding it shows that the reset read the whole
    // class root. The obj extension has no usable association there and stays unknown.
    EXPECT_NE(types.FindExtension(u"log"), nullptr);
    EXPECT_EQ(types.FindExtension(u"obj"), nullptr);
}

}  // namespace
