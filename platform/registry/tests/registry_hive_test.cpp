// The hive file's parser and writer: every value form reads back as exactly its bytes,
// names keep their spelling through escapes, and malformed files are refused whole.
#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/registry/registry.h"
#include "platform/registry/registry_hive.h"

namespace platform {
namespace {

// Checks the hive text format from both sides: texts are parsed into a key tree and compared byte
// for byte, and a tree is written, parsed and written again. Bytes builds the expected data, and
// Parse is the shortcut for texts that must be accepted, reporting the parser's line and reason
// when they are not. Texts that must be refused call ParseRegistryHive directly, so that its error
// code, its error line and the state of the tree can be examined.
std::vector<BYTE> Bytes(std::initializer_list<int> values) {
    std::vector<BYTE> bytes;
    for (const int value : values) {
        bytes.push_back(static_cast<BYTE>(value));
    }
    return bytes;
}

// A refusal is recorded as a test failure but does not stop the test, so the caller still gets
// whatever tree the parser left.
RegistryKeyNode Parse(std::string_view text) {
    RegistryKeyNode root;
    RegistryHiveError error;
    EXPECT_EQ(ParseRegistryHive(text, root, &error), ERROR_SUCCESS)
        << "line " << error.line << ": " << error.reason;
    return root;
}

TEST(RegistryHiveTest, ReadsEveryFormOfTheFormat) {
    // Also covers what surrounds the values: a byte order mark, CRLF line ends, a comment, a blank
    // line, and "[]" for the root key with "@" for its default value. Software and Yorlith have no
    // line of their own, so listing a deeper path must create them.
    const RegistryKeyNode root = Parse(
        "\xEF\xBB\xBFONDREL REGISTRY 1\r\n"
        "; settings of a test\r\n"
        "\r\n"
        "[]\r\n"
        "@=sz:\"root\"\r\n"
        "[Software\\Yorlith\\Ondrel]\r\n"
        "\"Title\"=sz:\"Say \\\"h\xC3\xA9\\\" \\\\ \\u000A\"\r\n"
        "\"Count\"=dword:0000002A\r\n"
        "\"Blob\"=hex:00,ff,10\r\n"
        "\"Empty\"=hex:\r\n"
        "\"Items\"=multi_sz:\"one\",\"\",\"three\"\r\n"
        "\"None\"=multi_sz:\r\n"
        "\"Path\"=expand_sz:\"%HOME%\"\r\n"
        "\"Raw\"=hex(1):41,00\r\n"
        "\"Quad\"=hex(b):01,00,00,00,00,00,00,00\r\n"
        "[Software\\100%0025]\r\n");

    ASSERT_EQ(root.values.size(), 1u);
    EXPECT_EQ(root.values[0].data, Bytes({'r', 0, 'o', 0, 'o', 0, 't', 0, 0, 0}));
    // Lookup ignores case, while the stored name keeps the file's spelling.
    const RegistryKeyNode* software = root.FindSubKey(u"SOFTWARE");
    ASSERT_NE(software, nullptr);
    EXPECT_EQ(software->name, u"Software");
    // In a key name % starts an escape of four hex digits, so 100%0025 is read as "100%".
    ASSERT_NE(software->FindSubKey(u"100%"), nullptr);
    const RegistryKeyNode* ondrel = software->FindSubKey(u"yorlith")->FindSubKey(u"ondrel");
    ASSERT_NE(ondrel, nullptr);

    struct Expected {
        const char16_t* name;
        DWORD type;
        std::vector<BYTE> data;
    };
    // Listed in file order, since the loop below compares by index. The text forms add
    // terminators: Items ends each string with a NUL and then closes the list with one more, and
    // None is just that closing NUL. Raw, given as hex(1), stays at its two bytes with no NUL
    // added. Count shows the byte order: 0000002A is stored as 2A 00 00 00.
    const Expected expected[] = {
        {u"Title", REG_SZ, Bytes({'S', 0,   'a', 0,   'y', 0,    ' ', 0,   '"', 0,    'h', 0, 0xE9,
                                  0,   '"', 0,   ' ', 0,   '\\', 0,   ' ', 0,   '\n', 0,   0, 0})},
        {u"Count", REG_DWORD, Bytes({0x2A, 0, 0, 0})},
        {u"Blob", REG_BINARY, Bytes({0x00, 0xFF, 0x10})},
        {u"Empty", REG_BINARY, {}},
        {u"Items", REG_MULTI_SZ, Bytes({'o', 0, 'n', 0, 'e', 0, 0,   0, 0, 0, 't', 0,
                                        'h', 0, 'r', 0, 'e', 0, 'e', 0, 0, 0, 0,   0})},
        {u"None", REG_MULTI_SZ, Bytes({0, 0})},
        {u"Path", REG_EXPAND_SZ, Bytes({'%', 0, 'H', 0, 'O', 0, 'M', 0, 'E', 0, '%', 0, 0, 0})},
        {u"Raw", REG_SZ, Bytes({'A', 0})},
        {u"Quad", REG_QWORD, Bytes({1, 0, 0, 0, 0, 0, 0, 0})},
    };
    // Stops the test on a wrong count, because the loop would otherwise index past the end of the
    // values.
    ASSERT_EQ(ondrel->values.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ondrel->values[i].name, expected[i].name);
        EXPECT_EQ(ondrel->values[i].type, expected[i].type);
        EXPECT_EQ(ondrel->values[i].data, expected[i].data);
    }
}

// Values whose bytes the text forms cannot carry, and names that need escapes, survive a
// write and a read unchanged.
TEST(RegistryHiveTest, WrittenHiveReadsBackAsTheSameBytes) {
    RegistryKeyNode root;
    // Mixes characters that would clash with the key line's syntax (% and ]), a control character,
    // a lone surrogate and a valid surrogate pair.
    const std::u16string oddKey = u"a%b\x01\xD800]\x00E9\xD83D\xDE00";
    RegistryKeyNode& key = root.AddSubKey(u"Top").AddSubKey(oddKey);
    // Has to be a descriptor the parser accepts; the malformed cases show that it refuses a
    // two-byte one.
    key.security = Bytes({1, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // Most of these would change if written as plain text. For example "multi not closed" lacks
    // the list's final NUL, which multi_sz would add, and "multi one empty" (one empty string)
    // must not collapse into the empty list, which is a single NUL.
    const std::vector<RegistryValue> values = {
        {u"", REG_SZ, Bytes({'x', 0, 0, 0})},
        {u"sz without NUL", REG_SZ, Bytes({'a', 0, 'b', 0})},
        {u"sz with NUL inside", REG_SZ, Bytes({'a', 0, 0, 0, 'b', 0, 0, 0})},
        {u"odd length", REG_EXPAND_SZ, Bytes({'a', 0, 0})},
        {u"lone surrogate", REG_SZ, Bytes({0x00, 0xD8, 0, 0})},
        {u"multi not closed", REG_MULTI_SZ, Bytes({'a', 0, 0, 0})},
        {u"multi one empty", REG_MULTI_SZ, Bytes({0, 0, 0, 0})},
        {u"short dword", REG_DWORD, Bytes({1, 2})},
        {u"type 0", REG_NONE, {}},
        {u"type max", 0xFFFFFFFF, Bytes({7})},
        {u"quote\" back\\ line\n\xD800", REG_BINARY, Bytes({0})},
    };
    key.values = values;

    const std::string text = WriteRegistryHive(root);
    const RegistryKeyNode read = Parse(text);
    const RegistryKeyNode* back = read.FindSubKey(u"top");
    ASSERT_NE(back, nullptr);
    back = back->FindSubKey(oddKey);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->name, oddKey);
    EXPECT_EQ(back->security, key.security);
    ASSERT_EQ(back->values.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back->values[i].name, values[i].name);
        EXPECT_EQ(back->values[i].type, values[i].type);
        EXPECT_EQ(back->values[i].data, values[i].data);
    }
    // Writing the parsed tree gives the same text again, so a load and save without changes leaves
    // the file's content as it was.
    EXPECT_EQ(WriteRegistryHive(read), text);
    // Text stays text where it can.
    EXPECT_NE(text.find("@=sz:\"x\""), std::string::npos) << text;
    // The sz form would read back with a NUL, six bytes instead of four, so the writer has to fall
    // back to hex with the type number.
    EXPECT_NE(text.find("\"sz without NUL\"=hex(1):61,00,62,00"), std::string::npos) << text;
}

// A file without even the header line is accepted when it is empty, although any other first line,
// such as REGEDIT4 below, is refused. Writing the empty tree still puts the header in.
TEST(RegistryHiveTest, EmptyFileIsAnEmptyHive) {
    const RegistryKeyNode root = Parse("");
    EXPECT_TRUE(root.subKeys.empty());
    EXPECT_TRUE(root.values.empty());
    EXPECT_EQ(WriteRegistryHive(root), "ONDREL REGISTRY 1\n");
}

TEST(RegistryHiveTest, MalformedFilesAreRefusedWithTheirLine) {
    struct Case {
        const char* text;
        std::size_t line;
    };
    const Case cases[] = {
        {"REGEDIT4\n", 1},
        {"ONDREL REGISTRY 1\n\"a\"=dword:00000001\n", 2},  // value before any key
        {"ONDREL REGISTRY 1\n[a\n", 2},                    // no ']'
        {"ONDREL REGISTRY 1\n[a\\\\b]\n", 2},              // empty name
        {"ONDREL REGISTRY 1\n[a\\]\n", 2},                 // trailing separator
        {"ONDREL REGISTRY 1\n[a%00]\n", 2},                // short escape
        {"ONDREL REGISTRY 1\n[a%005C]\n", 2},              // escaped separator
        {"ONDREL REGISTRY 1\n[a]\n[A]\n", 3},              // listed twice
        {"ONDREL REGISTRY 1\n[a]\n\"x\"=dword:1\n", 3},    // short dword
        {"ONDREL REGISTRY 1\n[a]\n\"x\"=dword:000000001\n", 3},
        {"ONDREL REGISTRY 1\n[a]\n\"x\"=hex:0\n", 3},
        {"ONDREL REGISTRY 1\n[a]\n\"x\"=hex:00,\n", 3},
        {"ONDREL REGISTRY 1\n[a]\n\"x\"=hex(123456789):00\n", 3},
        {"ONDREL REGISTRY 1\n[a]\n\"x\"=sz:\"open\n", 3},
        {"ONDREL REGISTRY 1\n[a]\n\"x\"=sz:\"bad \\q\"\n", 3},
        {"ONDREL REGISTRY 1\n[a]\n\"x\"=sz:\"\\u12\"\n", 3},
        {"ONDREL REGISTRY 1\n[a]\n\"x\"=sz:\"tab\there\"\n", 3},
        {"ONDREL REGISTRY 1\n[a]\n\"x\"=sz:\"\xC3\"\n", 3},          // cut UTF-8
        {"ONDREL REGISTRY 1\n[a]\n\"x\"=sz:\"\xED\xA0\x80\"\n", 3},  // encoded surrogate
        {"ONDREL REGISTRY 1\n[a]\n\"x\"=sz:\"a\" junk\n", 3},
        {"ONDREL REGISTRY 1\n[a]\n\"x\"=text:\"a\"\n", 3},
        {"ONDREL REGISTRY 1\n[a]\n\"x\"=hex:00\n\"X\"=hex:01\n", 4},  // value twice
        {"ONDREL REGISTRY 1\n[a]\nsecurity=hex:01,00\n", 3},
        {"ONDREL REGISTRY 1\n[a]\nsecurity=hex:\n", 3},
        {"ONDREL REGISTRY 1\n[a]\n\"x\"=multi_sz:\"a\",\n", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RegistryKeyNode root;
        // A key from before the call, which must be gone after the refusal: the parser leaves an
        // empty tree, neither the old content nor the part read before the bad line.
        root.AddSubKey(u"stale");
        RegistryHiveError error;
        EXPECT_EQ(ParseRegistryHive(c.text, root, &error), ERROR_BADDB);
        EXPECT_EQ(error.line, c.line) << error.reason;
        EXPECT_FALSE(error.reason.empty());
        EXPECT_TRUE(root.subKeys.empty());
    }
}

TEST(RegistryHiveTest, LimitsOfNamesAndDepthAreKept) {
    const std::string longName(kMaxRegistryKeyNameLength + 1, 'k');
    std::string deep;
    // The loop includes the limit itself, so the path has kMaxRegistryKeyDepth + 1 names, one too
    // many.
    for (std::size_t i = 0; i <= kMaxRegistryKeyDepth; ++i) {
        deep += i == 0 ? "k" : "\\k";
    }
    // Each path breaks one limit only: a single name one character too long, or one-letter names
    // nested too deep. The error argument may be null.
    for (const std::string& path : {longName, deep}) {
        RegistryKeyNode root;
        EXPECT_EQ(ParseRegistryHive("ONDREL REGISTRY 1\n[" + path + "]\n", root, nullptr),
                  ERROR_BADDB);
    }
    RegistryKeyNode root;
    // Dropping one character leaves a name of exactly kMaxRegistryKeyNameLength, which is still
    // allowed.
    EXPECT_EQ(ParseRegistryHive("ONDREL REGISTRY 1\n[" + longName.substr(1) + "]\n", root, nullptr),
              ERROR_SUCCESS);
}

}  // namespace
}  // namespace platform
