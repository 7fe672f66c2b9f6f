// The INI store on a configuration folder: the files it writes byte for byte, reading them
// back, sub-key listings, the "Is Session" shortcut, lines it cannot read kept through a
// save, names matched without regard to case, and key paths that would leave the folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/errors.h"
#include "profile/tests/ini_test_support.h"

using namespace ini_test;
using platform::DWORD;

namespace {

// Drives the INI store through its front end (YProfileStore, YProfileKey, YProfileKeyIterator) and
// through keys opened with Key, then compares what the keys answer with the bytes on disk. A key
// saves its pending changes when it is destroyed, so many tests hold it in an inner scope and read
// the file only after the closing brace; others call Flush to save at a chosen moment. A key
// opened after that sees the saved file. Expected bytes stand in the test itself or, for larger
// cases, in fixture files.
const std::string kColorScheme = [] {
    std::string bytes;
    // The bytes 0 to 34 take in the zero byte, LF (10), CR (13) and the double quote (34), which
    // would break the file's lines if written raw.
    for (int index = 0; index < 35; ++index) {
        bytes += static_cast<char>(index);
    }
    return bytes;
}();

// Empty items are added like others; the Startup value relies on that for its middle item.
YStringArray Items(std::initializer_list<const char*> items) {
    YStringArray list;
    for (const char* item : items) {
        list.Add(U(item));
    }
    return list;
}

// Plain UTF-8 strings let a whole list be compared in one expectation and printed when it differs.
std::vector<std::string> Strings(const YStringArray& list) {
    std::vector<std::string> out;
    for (int index = 0; index < list.GetSize(); ++index) {
        out.push_back(Utf8(list[index]));
    }
    return out;
}

// Writes the configuration of the committed fixture folder through the front end.
void WriteFixtureConfiguration(YIniFileStoreFactory& factory) {
    // Declared before the keys and so destroyed after them: both keys are gone, and their files
    // written, by the time this function returns.
    YProfileStore store(&factory);
    {
        YProfileKey global(store.GetRootKey(), u"global");
        EXPECT_TRUE(global.SetDword(u"Window Count", 2));
        EXPECT_TRUE(
            global.SetMultiString(u"Recent Hosts", Items({"alpha.example", "beta.example"})));
        EXPECT_TRUE(global.SetString(u"Default Font", u"Courier New"));
        // The length is passed explicitly because the data starts with a zero byte.
        EXPECT_TRUE(global.SetBinary(u"Color Scheme", kColorScheme.data(), 35));
        EXPECT_TRUE(global.SetString(u"Title", U("Grüße ☃")));
    }
    YProfileKey session(store.GetRootKey(), u"Sessions\\Default");
    EXPECT_TRUE(session.SetDword(u"Is Session", 1));
    EXPECT_TRUE(session.SetString(u"Hostname", u"host.example"));
    // The empty item in the middle must neither end the list nor be dropped.
    EXPECT_TRUE(session.SetMultiString(u"Startup", Items({"first", "", "third"})));
    EXPECT_TRUE(session.SetString(u"Empty", u""));
    // A value of no bytes is still a value with a kind of its own, unlike a missing one; the null
    // pointer is allowed with length 0.
    EXPECT_TRUE(session.SetBinary(u"Empty Bytes", nullptr, 0));
    EXPECT_TRUE(session.SetDword(u"Port", 22));
    // The top bit is set, so a number handled as signed on the way to the file or back would show.
    EXPECT_TRUE(session.SetDword(u"Flags", 0xDEADBEEF));
    // Deleted and set again: written where it first stood.
    EXPECT_TRUE(session.DeleteValue(u"Hostname"));
    EXPECT_TRUE(session.SetString(u"Hostname", u"host2.example"));
    // The text holds the quote and the equals sign that also mark the end of a name in a line of
    // the file.
    EXPECT_TRUE(session.SetString(u"Command", u"say \"hi\" = ok"));
}

}  // namespace

class IniStore : public IniFolderTest {};

TEST_F(IniStore, WritesTheConfigurationFolderByteForByte) {
    YIniFileStoreFactory factory(Root());
    WriteFixtureConfiguration(factory);
    for (const char* name : {"global.ini", "Sessions/Default.ini"}) {
        SCOPED_TRACE(name);
        // The fixture holds the expected bytes, so a change to the file format, to the order of
        // the values or to WriteFixtureConfiguration needs the fixture changed with it.
        EXPECT_EQ(ReadConfig(name), ReadNative(FixturePath(std::string("config/") + name)));
    }
    // Only the values files and the folder that holds one: nothing else is left behind.
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"Sessions", "global.ini"}));
    EXPECT_EQ(FolderEntries("Sessions"), std::vector<std::string>{"Default.ini"});
}

TEST_F(IniStore, ReadsTheFixtureBack) {
    // The store is opened on the fixture folder itself, so this test only reads and does not
    // depend on the one that writes.
    YIniFileStoreFactory factory(U(FixturePath("config").string()));
    YProfileStore store(true, &factory);
    YProfileKey global(store.GetRootKey(), u"global");
    DWORD number = 0;
    ASSERT_TRUE(global.GetDword(u"Window Count", number));
    EXPECT_EQ(number, 2u);
    YUnicodeString text;
    ASSERT_TRUE(global.GetString(u"Title", text));
    EXPECT_EQ(Utf8(text), "Grüße ☃");
    std::string bytes(35, '\0');
    // The size goes in as the room in the buffer and is checked afterwards as the number of bytes
    // read.
    DWORD size = 35;
    ASSERT_TRUE(global.GetBinary(u"Color Scheme", bytes.data(), size));
    EXPECT_EQ(size, 35u);
    EXPECT_EQ(bytes, kColorScheme);
    YStringArray list;
    ASSERT_TRUE(global.GetMultiString(u"Recent Hosts", list));
    EXPECT_EQ(Strings(list), (std::vector<std::string>{"alpha.example", "beta.example"}));
    // Names are case-sensitive, and a value of another kind is not read.
    EXPECT_FALSE(global.GetDword(u"window count", number));
    EXPECT_FALSE(global.GetDword(u"Title", number));

    YProfileKey session(store.GetRootKey(), u"Sessions\\Default");
    std::vector<YProfileValueKind> kinds;
    // The order is that of the file, not of the calls that set the values: Startup was set third
    // but comes last, while Hostname, deleted and set again, is still second.
    EXPECT_EQ(List(*session.GetPrivateKey(), true, &kinds),
              (std::vector<std::string>{"Is Session", "Hostname", "Empty", "Empty Bytes", "Port",
                                        "Flags", "Command", "Startup"}));
    // Each kind belongs to the name at the same place in the list above.
    EXPECT_EQ(kinds, (std::vector<YProfileValueKind>{
                         YProfileValueDword, YProfileValueString, YProfileValueString,
                         YProfileValueBinary, YProfileValueDword, YProfileValueDword,
                         YProfileValueString, YProfileValueMultiString}));
    ASSERT_TRUE(session.GetDword(u"Flags", number));
    EXPECT_EQ(number, 0xDEADBEEFu);
    ASSERT_TRUE(session.GetString(u"Command", text));
    EXPECT_EQ(Utf8(text), "say \"hi\" = ok");
    size = 0;
    // Success with no buffer and size 0 tells an empty value from a missing one, which would make
    // the call fail.
    ASSERT_TRUE(session.GetBinary(u"Empty Bytes", nullptr, size));
    EXPECT_EQ(size, 0u);
    ASSERT_TRUE(session.GetMultiString(u"Startup", list));
    EXPECT_EQ(Strings(list), (std::vector<std::string>{"first", "", "third"}));
}

TEST_F(IniStore, SubKeysAreFoldersAndValuesFilesOnceEachSortedWithoutCase) {
    // Default is both a folder and a values file, yet it must be listed once.
    std::filesystem::create_directories(Config("Sessions/Default"));
    std::filesystem::create_directories(Config("Sessions/alpha"));
    WriteConfig("Sessions/Default.ini", "");
    // The extension is matched without regard to case, so this is the key Old.
    WriteConfig("Sessions/Old.INI", "");
    WriteConfig("Sessions/beta.ini", "");
    WriteConfig("Sessions/Readme.txt", "");
    // Nothing stands before the extension, and an empty name would open the Sessions key itself.
    WriteConfig("Sessions/.ini", "");
    // Names that would not open the entry they came from.
    WriteConfig("Sessions/..ini", "");
    // On disk this is one file name, but as a key path a\b means the key b below a.
    WriteConfig("Sessions/a\\b.ini", "");
    // Names equal but for case are two keys, in code-unit order.
    WriteConfig("Sessions/default.ini", "");
    auto sessions = Key("Sessions");
    std::vector<YProfileValueKind> kinds;
    // Sorting by plain code units would put Default and Old before alpha, since capitals come
    // first; here those only settle the tie between Default and default ('D' is 0x44, 'd' is
    // 0x64).
    EXPECT_EQ(List(*sessions, false, &kinds),
              (std::vector<std::string>{"alpha", "beta", "Default", "default", "Old"}));
    // A sub-key has the same kind whether a folder, a values file or both stand behind it.
    EXPECT_EQ(kinds, std::vector<YProfileValueKind>(5, YProfileValueSubKey));
    EXPECT_TRUE(sessions->SubKeyExists(u"Old"));
    EXPECT_TRUE(sessions->SubKeyExists(u"alpha"));
    EXPECT_FALSE(sessions->SubKeyExists(u"Readme"));
    // A missing folder lists nothing.
    EXPECT_TRUE(List(*Key("Missing"), false).empty());
}

TEST_F(IniStore, IsSessionAnswersFromTheFileAloneUntilValuesAreRead) {
    // The stored 0 contradicts the shortcut's answer of 1, so the value returned tells which of
    // the two was used.
    WriteConfig("Sessions/A.ini", "\xEF\xBB\xBFS:\"Hostname\"=a\r\nD:\"Is Session\"=00000000\r\n");
    std::filesystem::create_directories(Config("Sessions/Folder"));
    DWORD value = 0;
    auto session = Key("Sessions\\A");
    // This has to be the key's first read: any earlier one would load the file and turn the answer
    // to 0.
    ASSERT_TRUE(session->GetDword(u"Is Session", value));
    EXPECT_EQ(value, 1u);
    // Once anything is read, the file's content decides.
    YUnicodeString host;
    ASSERT_TRUE(session->GetString(u"Hostname", host));
    ASSERT_TRUE(session->GetDword(u"Is Session", value));
    EXPECT_EQ(value, 0u);
    // A folder without a values file is no session, so the shortcut fails there just as it does
    // for a missing key.
    EXPECT_FALSE(Key("Sessions\\Folder")->GetDword(u"Is Session", value));
    EXPECT_FALSE(Key("Sessions\\Missing")->GetDword(u"Is Session", value));
}

// The session list opens every listed key and asks "Is Session": with thousands of
// sessions no values file may be read for that. Every file here says 0, so each 1 shows
// that the file was not read.
TEST_F(IniStore, ListingThousandsOfSessionsReadsNoValuesFile) {
    constexpr int kSessions = 2000;
    constexpr int kFolders = 20;
    const std::string notASession =
        "\xEF\xBB\xBF"
        "D:\"Is Session\"=00000000\r\n";
    std::filesystem::create_directories(Config("Sessions"));
    for (int index = 0; index < kSessions; ++index) {
        WriteConfig("Sessions/s" + std::to_string(index) + ".ini", notASession);
    }
    // These have no values file, so they are listed as sub-keys but must fail the question.
    for (int index = 0; index < kFolders; ++index) {
        std::filesystem::create_directories(Config("Sessions/f" + std::to_string(index)));
    }
    YIniFileStoreFactory factory(Root());
    YProfileStore store(true, &factory);
    YProfileKey folder(store.GetRootKey(), u"Sessions");
    YProfileKeyIterator names(folder, false);
    int sessions = 0;
    int others = 0;
    YUnicodeString name;
    while (names.Next(name)) {
        // Each name is opened as a new key that has read nothing yet, which the shortcut depends
        // on.
        YProfileKey key(folder, name);
        DWORD value = 0;
        if (key.GetDword(u"Is Session", value) && value == 1) {
            ++sessions;
        } else {
            ++others;
        }
    }
    // Had the files been read, every value would be 0, giving 0 sessions and 2020 others.
    EXPECT_EQ(sessions, kSessions);
    EXPECT_EQ(others, kFolders);
}

TEST_F(IniStore, LinesThatDoNotReadAreKeptThroughASave) {
    WriteConfig("Damaged.ini", ReadNative(FixturePath("malformed.ini")));
    {
        auto key = Key("Damaged");
        // Only the lines that read as values are listed; the others surface again in the saved
        // file below.
        EXPECT_EQ(List(*key, true),
                  (std::vector<std::string>{"Before", "Middle", "After", "List", "Last"}));
        DWORD value = 0;
        ASSERT_TRUE(key->GetDword(u"Last", value));
        EXPECT_EQ(value, 3u);
        EXPECT_FALSE(key->GetDword(u"Seven", value));
        // One value is added and one changed, so the saved file shows where both land among the
        // lines that were kept.
        EXPECT_TRUE(key->SetDword(u"Added", 7));
        EXPECT_TRUE(key->SetString(u"After", u"changed"));
    }
    EXPECT_EQ(ReadConfig("Damaged.ini"), ReadNative(FixturePath("malformed_saved.ini")));
}

TEST_F(IniStore, AFileWithoutAMarkIsUtf8WhenItsBytesAreAndElseTheAnsiCodePage) {
    // The choice is made for the file as a whole. In the third case C3 AF alone would be one UTF-8
    // character, but the stray EF after it makes all three bytes read as code page 1252, giving
    // three characters. In the fourth, E2 98 lacks its third byte, with the same effect: four
    // bytes become four characters.
    const struct {
        const char* title;
        std::string line;  // the bytes of "S:"Name"=..." without a byte-order mark
        const char* text;  // what the value reads as (UTF-8 here)
    } cases[] = {
        {"utf-8", "S:\"Name\"=na\xC3\xAFve \xE2\x98\x83", "na\xC3\xAFve \xE2\x98\x83"},
        {"code page 1252", "S:\"Name\"=na\xEFve \x80", "na\xC3\xAFve \xE2\x82\xAC"},
        {"mostly utf-8, one stray byte", "S:\"Name\"=\xC3\xAF\xEF", "\xC3\x83\xC2\xAF\xC3\xAF"},
        {"a sequence cut off at the end", "S:\"Name\"=\xC3\xAF\xE2\x98",
         "\xC3\x83\xC2\xAF\xC3\xA2\xCB\x9C"},
        {"ascii", "S:\"Name\"=plain", "plain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // The second line is plain ASCII and so does not sway the choice of encoding. It also puts
        // a CR, not the end of the file, after the sequence that is cut off.
        WriteConfig("Marks.ini", c.line + "\r\nD:\"Other\"=00000001\r\n");
        {
            auto key = Key("Marks");
            YUnicodeString text;
            ASSERT_TRUE(key->GetString(u"Name", text));
            EXPECT_EQ(Utf8(text), c.text);
            // Changing the other value forces a save while Name is only carried along, so a
            // difference in its text would come from the conversion.
            ASSERT_TRUE(key->SetDword(u"Other", 2));
            ASSERT_TRUE(key->Flush());
        }
        // Written back with the mark, the text unchanged.
        EXPECT_EQ(ReadConfig("Marks.ini"),
                  "\xEF\xBB\xBFS:\"Name\"=" + std::string(c.text) + "\r\nD:\"Other\"=00000002\r\n");
    }
}

TEST_F(IniStore, AnUnchangedKeyLeavesItsFileAlone) {
    // Seven digits instead of eight keep the line from reading as a value. The blank line and the
    // bare LF are there to show that the file is not rewritten in the store's own form.
    const std::string bytes = "\xEF\xBB\xBF\r\nD:\"x\"=0000001\n";
    WriteConfig("Plain.ini", bytes);
    {
        auto key = Key("Plain");
        DWORD value = 0;
        EXPECT_FALSE(key->GetDword(u"x", value));
        EXPECT_TRUE(List(*key, true).empty());
        // With nothing changed there is nothing to write, and that counts as success.
        EXPECT_TRUE(key->Flush());
    }
    EXPECT_EQ(ReadConfig("Plain.ini"), bytes);
}

TEST_F(IniStore, DeletedValuesAreGoneAfterASave) {
    {
        auto key = Key("K");
        EXPECT_TRUE(key->SetDword(u"a", 1));
        EXPECT_TRUE(key->SetDword(u"b", 2));
        // The value has not been saved yet, so this deletes something that exists only in memory.
        EXPECT_TRUE(key->DeleteValue(u"a"));
        // Deleting a value that does not exist succeeds.
        EXPECT_TRUE(key->DeleteValue(u"never there"));
        DWORD value = 0;
        EXPECT_FALSE(key->GetDword(u"a", value));
        EXPECT_EQ(List(*key, true), std::vector<std::string>{"b"});
    }
    EXPECT_EQ(ReadConfig("K.ini"),
              "\xEF\xBB\xBF"
              "D:\"b\"=00000002\r\n");

    // Deleting what was never there makes no values file (which would turn the folder
    // into a session); deleting a file's last value empties the file.
    std::filesystem::create_directories(Config("Folder"));
    {
        auto key = Key("Folder");
        EXPECT_TRUE(key->DeleteValue(u"x"));
        EXPECT_TRUE(key->Flush());
        auto emptied = Key("K");
        // b is the last value left in K.ini.
        EXPECT_TRUE(emptied->DeleteValue(u"b"));
    }
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"Folder", "K.ini"}));
    DWORD value = 0;
    // No Folder.ini was made, so the shortcut still does not take the folder for a session.
    EXPECT_FALSE(Key("Folder")->GetDword(u"Is Session", value));
    // The emptied file stays, holding only the byte-order mark.
    EXPECT_EQ(ReadConfig("K.ini"), "\xEF\xBB\xBF");
}

TEST_F(IniStore, AReadOnlyKeyChangesOnlyInMemory) {
    WriteConfig("R.ini",
                "\xEF\xBB\xBF"
                "D:\"a\"=00000001\r\n");
    {
        auto key = Key("R", true);
        // IsWritable tells whether changes reach the file, not whether they are accepted: the
        // calls below succeed and are read back, then are lost with the key.
        EXPECT_FALSE(key->IsWritable());
        EXPECT_TRUE(key->SetDword(u"a", 5));
        EXPECT_TRUE(key->SetString(u"new", u"x"));
        DWORD value = 0;
        ASSERT_TRUE(key->GetDword(u"a", value));
        EXPECT_EQ(value, 5u);
        // Flush succeeds although it leaves the file as it was.
        EXPECT_TRUE(key->Flush());
        // A sub-key opened from a read-only key is read-only too: no Child.ini or Child folder
        // appears in the listing at the end.
        auto child = key->OpenSubKey(u"Child", nullptr);
        EXPECT_TRUE(child->SetDword(u"c", 1));
        // A deletion cannot stay in memory: it is refused.
        auto root = Key("", true);
        EXPECT_FALSE(root->DeleteSubKey(u"R"));
        EXPECT_EQ(root->GetLastErrorParams().GetCode(), platform::ERROR_ACCESS_DENIED);
        EXPECT_TRUE(root->SubKeyExists(u"R"));
    }
    EXPECT_EQ(ReadConfig("R.ini"),
              "\xEF\xBB\xBF"
              "D:\"a\"=00000001\r\n");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"R.ini"});
}

TEST_F(IniStore, NamesAreFoundWithoutRegardToCaseAndKeepTheirSpelling) {
    WriteConfig("global.ini",
                "\xEF\xBB\xBF"
                "D:\"a\"=00000001\r\n");
    // Folder and extension are both spelled differently from what the key path Sessions\Old would
    // give.
    WriteConfig("sessions/Old.INI",
                "\xEF\xBB\xBF"
                "S:\"Hostname\"=old\r\n");
    {
        auto global = Key("Global");
        DWORD value = 0;
        ASSERT_TRUE(global->GetDword(u"a", value));
        EXPECT_TRUE(global->SetDword(u"b", 2));
        auto old = Key("Sessions\\Old");
        YUnicodeString host;
        ASSERT_TRUE(old->GetString(u"Hostname", host));
        EXPECT_EQ(Utf8(host), "old");
        // The save must go back to Old.INI, the file that was found, and not make an Old.ini next
        // to it.
        EXPECT_TRUE(old->SetString(u"Hostname", u"new"));
        // The folder that exists is used under its own spelling, while the new file takes the
        // spelling asked for. The unnamed key saves at the end of this statement.
        EXPECT_TRUE(Key("SESSIONS\\Fresh")->SetDword(u"n", 1));
        EXPECT_TRUE(Key("Sessions")->SubKeyExists(u"OLD"));
    }
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"global.ini", "sessions"}));
    EXPECT_EQ(FolderEntries("sessions"), (std::vector<std::string>{"Fresh.ini", "Old.INI"}));
    EXPECT_EQ(ReadConfig("sessions/Old.INI"),
              "\xEF\xBB\xBF"
              "S:\"Hostname\"=new\r\n");
    EXPECT_EQ(ReadConfig("global.ini"),
              "\xEF\xBB\xBF"
              "D:\"a\"=00000001\r\nD:\"b\"=00000002\r\n");
}

TEST_F(IniStore, NamesEqualButForCaseOpenTheExactOneFirst) {
    // Only a file system that tells case apart can hold both files. For sessions\DEFAULT neither
    // is exact, so Default wins: 'D' (0x44) comes before 'd' (0x64).
    WriteConfig("Sessions/Default.ini",
                "\xEF\xBB\xBF"
                "S:\"Hostname\"=upper\r\n");
    WriteConfig("Sessions/default.ini",
                "\xEF\xBB\xBF"
                "S:\"Hostname\"=lower\r\n");
    // Without an exact match, the first of them in code-unit order.
    for (const auto& [path, host] :
         std::vector<std::pair<std::string, std::string>>{{"Sessions\\Default", "upper"},
                                                          {"Sessions\\default", "lower"},
                                                          {"sessions\\DEFAULT", "upper"}}) {
        SCOPED_TRACE(path);
        YUnicodeString value;
        ASSERT_TRUE(Key(path)->GetString(u"Hostname", value));
        EXPECT_EQ(Utf8(value), host);
    }
    // A key made on a folder's path directly finds its values file the same way.
    YIniFileKey direct(U(Config("Sessions/default")), true, nullptr);
    YUnicodeString value;
    ASSERT_TRUE(direct.GetString(u"Hostname", value));
    // The path given had no extension, and the file spelled exactly like it was taken, not the
    // first in order.
    EXPECT_EQ(Utf8(value), "lower");
}

// Each name of a deep path is found on its own: a path that exists as spelled is that one,
// and one that does not is found name by name, never by mixing the spellings.
TEST_F(IniStore, EveryNameOfADeepPathIsFoundOnItsOwn) {
    // The two trees differ only in case, and the host name tells which one a path ended in.
    WriteConfig("Sessions/Deep/Inner/Leaf.ini",
                "\xEF\xBB\xBF"
                "S:\"Hostname\"=upper\r\n");
    WriteConfig("sessions/deep/inner/leaf.ini",
                "\xEF\xBB\xBF"
                "S:\"Hostname\"=lower\r\n");
    // In sessions\Deep\Inner\Leaf the first name matches the lower-case folder exactly, and below
    // that only deep, inner and leaf exist, so the answer is "lower". SESSIONS matches neither
    // folder exactly, so Sessions is taken, 'S' (0x53) coming before 's' (0x73), and the answer is
    // "upper".
    const struct {
        const char* path;
        const char* host;
    } cases[] = {
        {"Sessions\\Deep\\Inner\\Leaf", "upper"}, {"sessions\\deep\\inner\\leaf", "lower"},
        {"sessions\\Deep\\Inner\\Leaf", "lower"}, {"Sessions\\deep\\inner\\leaf", "upper"},
        {"Sessions\\Deep\\Inner\\LEAF", "upper"}, {"SESSIONS\\DEEP\\INNER\\LEAF", "upper"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.path);
        YUnicodeString value;
        ASSERT_TRUE(Key(test.path)->GetString(u"Hostname", value));
        EXPECT_EQ(Utf8(value), test.host);
    }
    EXPECT_TRUE(Key("sessions\\Deep")->SubKeyExists(u"INNER"));
    EXPECT_TRUE(Key("Sessions\\deep\\inner")->SubKeyExists(u"leaf"));
    // Leaf is below Inner, not directly below Deep: a lookup must not skip a level.
    EXPECT_FALSE(Key("Sessions\\Deep")->SubKeyExists(u"Leaf"));
}

TEST_F(IniStore, MissingFoldersAreCreatedWithTheSpellingGiven) {
    // The key is a temporary that saves when the statement ends, so the file can be read on the
    // next line. The names before the last become folders, the last one the values file.
    EXPECT_TRUE(Key("A\\b\\C")->SetDword(u"v", 1));
    EXPECT_EQ(ReadConfig("A/b/C.ini"),
              "\xEF\xBB\xBF"
              "D:\"v\"=00000001\r\n");
}

TEST_F(IniStore, AnEmptyPathIsTheSameKey) {
    auto parent = Key("Sessions");
    // The value is set through a second key object and saved when that goes away; parent itself
    // holds no change that could overwrite it.
    EXPECT_TRUE(parent->OpenSubKey(u"", nullptr)->SetDword(u"v", 3));
    DWORD value = 0;
    ASSERT_TRUE(Key("Sessions")->GetDword(u"v", value));
    EXPECT_EQ(value, 3u);
}

TEST_F(IniStore, PathsThatWouldLeaveTheFolderAreRefused) {
    // This is the file that ..\Outside would reach from Sessions, so reading its value would show
    // that a path had got out.
    WriteConfig("Outside.ini",
                "\xEF\xBB\xBF"
                "D:\"secret\"=00000001\r\n");
    auto sessions = Key("Sessions");
    // The length is given because the text would otherwise end at the zero character, leaving the
    // valid name "a".
    const std::u16string nul(u"a\0b", 3);
    // Refused are the names "." and "..", an empty name at the start, middle or end of a path, and
    // names that hold a slash or a zero character. a/../../x has no backslash, so it is a single
    // name, but the file system would split it at its slashes.
    for (const YUnicodeString& path :
         {YUnicodeString(u".."), YUnicodeString(u"..\\Outside"), YUnicodeString(u"."),
          YUnicodeString(u"a\\\\b"), YUnicodeString(u"a\\"), YUnicodeString(u"\\a"),
          YUnicodeString(u"a/../../x"), YUnicodeString(nul.data(), 3)}) {
        SCOPED_TRACE(Utf8(path));
        // A refused path still yields a key object; the refusal shows in what its methods return.
        auto key = sessions->OpenSubKey(path, nullptr);
        EXPECT_FALSE(key->IsWritable());
        DWORD value = 0;
        EXPECT_FALSE(key->GetDword(u"secret", value));
        EXPECT_FALSE(key->SetDword(u"v", 1));
        EXPECT_EQ(key->GetLastErrorParams().GetCode(), platform::ERROR_INVALID_NAME);
        EXPECT_FALSE(key->DeleteValue(u"secret"));
        EXPECT_TRUE(List(*key, false).empty());
        EXPECT_FALSE(sessions->SubKeyExists(path));
        EXPECT_FALSE(sessions->DeleteSubKey(path));
        // Here the error is reported by the key that was asked to delete, not by the refused one.
        EXPECT_EQ(sessions->GetLastErrorParams().GetCode(), platform::ERROR_INVALID_NAME);
    }
    // An empty path means the key itself, and a key does not delete itself this way.
    EXPECT_FALSE(sessions->DeleteSubKey(u""));
    // Sessions is not there either: neither opening it nor the refused calls created a folder.
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"Outside.ini"});
    EXPECT_EQ(ReadConfig("Outside.ini"),
              "\xEF\xBB\xBF"
              "D:\"secret\"=00000001\r\n");
}

TEST_F(IniStore, DeleteSubKeyRemovesTheFolderTreeAndTheValuesFile) {
    WriteConfig("Sessions/Folder/Inner/Deep.ini", "x");
    WriteConfig("Sessions/Folder.ini", "x");
    WriteConfig("Sessions/OnlyFile.ini", "x");
    WriteConfig("Sessions/Kept.ini", "x");
    auto sessions = Key("Sessions");
    // Folder is both a folder with contents and a values file, and one call has to remove both.
    EXPECT_TRUE(sessions->DeleteSubKey(u"Folder"));
    EXPECT_TRUE(sessions->DeleteSubKey(u"onlyfile"));
    // A sub-key that does not exist counts as deleted, and no error is left behind.
    EXPECT_TRUE(sessions->DeleteSubKey(u"Missing"));
    EXPECT_EQ(sessions->GetLastErrorParams().GetCode(), 0u);
    EXPECT_EQ(FolderEntries("Sessions"), std::vector<std::string>{"Kept.ini"});
}

TEST_F(IniStore, PermissionsAreKeptAsTheDescriptorsLines) {
    YSecurityDescriptor written;
    YUnicodeString sid;
    ASSERT_TRUE(written.SetCurrentUserDacl(sid));
    YStringArray expected;
    YReportMessageParams ignored;
    // The expected lines are taken from the descriptor before it is stored, so they do not depend
    // on the store.
    written.ToLines(expected, ignored);
    {
        auto key = Key("Secured");
        EXPECT_TRUE(key->SetPermissions(u"Access", written));
        // This call fails, but the permissions set just before are still saved when the key goes.
        EXPECT_FALSE(key->SetKeySecurity(nullptr));
    }
    auto key = Key("Secured");
    YStringArray lines;
    // Permissions are stored as an ordinary multi-string value, one item for each line of the
    // descriptor.
    ASSERT_TRUE(key->GetMultiString(u"Access", lines));
    EXPECT_EQ(Strings(lines), Strings(expected));
    // Read back as the descriptor builds itself from those lines (which depends on the
    // accounts the system can look up).
    YSecurityDescriptor direct;
    const bool readable = direct.FromLines(lines, ignored);
    YSecurityDescriptor read;
    // The result is compared with that of FromLines and not with true, so the test also holds on a
    // system where the accounts cannot be looked up.
    EXPECT_EQ(key->GetPermissions(u"Access", read), readable);
    EXPECT_EQ(read.GetDacl() != nullptr, readable);
    EXPECT_FALSE(key->GetPermissions(u"Missing", read));
}

TEST_F(IniStore, HiddenAndWritableComeFromTheFilesAttributes) {
    // The leading dot is what makes the name hidden. A folder and a values file both carry it, and
    // IsHidden must say so with either argument.
    WriteConfig(".Hidden.ini", "");
    std::filesystem::create_directories(Config(".Hidden"));
    WriteConfig("Locked.ini", "");
    // No write permission is left for anyone, which is what IsWritable has to notice.
    std::filesystem::permissions(Config("Locked.ini"), std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::group_read);
    EXPECT_TRUE(Key(".Hidden")->IsHidden(true));
    EXPECT_TRUE(Key(".Hidden")->IsHidden(false));
    EXPECT_FALSE(Key("Locked")->IsHidden(false));
    EXPECT_FALSE(Key("Missing")->IsHidden(true));
    EXPECT_FALSE(Key("Locked")->IsWritable());
    // A key without a values file is writable, since its first save creates the file.
    EXPECT_TRUE(Key("Missing")->IsWritable());
}
