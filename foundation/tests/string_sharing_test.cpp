// Copy-on-write sharing and the secure rules of the strings.
#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

#include "foundation/strings.h"
#include "foundation/tests/string_test_support.h"

namespace {

using Pointer = const char16_t*;

// Pins two properties of the string buffers: copies share one buffer until a write, and a secure
// flag follows the text. Sharing is observed by comparing the character pointers of two strings,
// since equal text alone would not show it. The two properties meet wherever a plain and a secure
// string would share a buffer, because marking one must not mark the other. The thread test copies
// from one string concurrently and then checks that no reference was left behind.
TEST(StringSharing, CopiesShareUntilOneIsWritten) {
    const YUnicodeString source(u"value");
    // operator[] and GetBuffer hand out writable access, so they must separate the buffer before
    // the caller writes. MakeSecure changes no character but still needs its own buffer, or source
    // would become secure too.
    const std::vector<std::pair<const char*, std::function<void(YUnicodeString&)>>> edits = {
        {"Append", [](YUnicodeString& s) { s.Append(u"!"); }},
        {"operator+=", [](YUnicodeString& s) { s += u'!'; }},
        {"MakeUpper", [](YUnicodeString& s) { s.MakeUpper(); }},
        {"operator[]", [](YUnicodeString& s) { s[0] = u'V'; }},
        {"GetBuffer", [](YUnicodeString& s) { s.GetBuffer()[1] = u'A'; }},
        {"Insert", [](YUnicodeString& s) { s.Insert(0, u'>'); }},
        {"Delete", [](YUnicodeString& s) { s.Delete(0, 1); }},
        {"Replace", [](YUnicodeString& s) { s.Replace(u'v', u'w'); }},
        {"Remove", [](YUnicodeString& s) { s.Remove(u'a'); }},
        {"MakeSecure", [](YUnicodeString& s) { s.MakeSecure(); }},
    };
    for (const auto& [name, edit] : edits) {
        SCOPED_TRACE(name);
        YUnicodeString copy(source);
        // The copy must share first; otherwise the inequality after the edit would prove nothing.
        EXPECT_EQ(static_cast<Pointer>(copy), static_cast<Pointer>(source));
        edit(copy);
        EXPECT_NE(static_cast<Pointer>(copy), static_cast<Pointer>(source));
        EXPECT_EQ(Text(source), u"value");
        EXPECT_FALSE(source.IsSecure());
    }
}

TEST(StringSharing, AssignmentSharesAndPrivateEditsStayInPlace) {
    YUnicodeString a(u"abc");
    YUnicodeString b;
    b = a;
    EXPECT_EQ(static_cast<Pointer>(a), static_cast<Pointer>(b));

    // A private buffer with room is edited where it is.
    YUnicodeString c(u"xyz");
    // Asking for more room keeps the three characters, and the two appended later fit into the
    // ten, so no new buffer is needed.
    c.GetBuffer(10);
    const Pointer before = c;
    c.Append(u"12");
    c.MakeUpper();
    EXPECT_EQ(static_cast<Pointer>(c), before);
    EXPECT_EQ(Text(c), u"XYZ12");
}

TEST(StringSharing, AppendingOwnTextIsSafe) {
    YUnicodeString s(u"ab");
    // The text to append lies in the buffer being grown, so it must stay readable until it has
    // been copied.
    s.Append(s);
    EXPECT_EQ(Text(s), u"abab");
    s.Append(static_cast<Pointer>(s) + 2);
    EXPECT_EQ(Text(s), u"ababab");
    // The two source characters lie on both sides of the insertion point and would change once the
    // tail moves. Taken beforehand, ab goes between a and babab and gives aabbabab.
    s.Insert(1, static_cast<Pointer>(s), 2);
    EXPECT_EQ(Text(s), u"aabbabab");
    // The new value is the tail of the old one: index 5 of aabbabab starts bab.
    s = static_cast<Pointer>(s) + 5;
    EXPECT_EQ(Text(s), u"bab");
    YString n("xy");
    n += n;
    EXPECT_EQ(Text(n), "xyxy");
}

TEST(StringSharing, CopiesOnSeveralThreads) {
    YUnicodeString shared(u"shared text", -1, true);
    const Pointer before = shared;
    std::vector<std::thread> threads;
    // The threads only read shared itself, but their copies change the reference count of its
    // buffer at the same time.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&shared] {
            for (int i = 0; i < 2000; ++i) {
                YUnicodeString copy(static_cast<const YUnicodeString&>(shared));
                YUnicodeString other;
                other = copy;
                // One pass in three writes to its copy and so leaves the shared buffer; the other
                // passes just drop their references.
                if (i % 3 == 0) {
                    other += u'!';
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        // All threads must have ended before the check below, as a live copy would still hold a
        // reference and force a new buffer.
        thread.join();
    }
    // Every copy gave its reference back: the buffer is private again and edited in place.
    EXPECT_EQ(static_cast<Pointer>(shared.GetBuffer()), before);
    EXPECT_EQ(Text(shared), u"shared text");
}

TEST(StringSecure, AssignmentKeepsOrGivesTheFlag) {
    const YUnicodeString secret(u"secret", -1, true);
    const YUnicodeString plain(u"plain");

    YUnicodeString secureTarget(u"old", -1, true);
    // The target stays secure while plain must not become so, which means the two cannot share a
    // buffer here.
    secureTarget = plain;
    EXPECT_TRUE(secureTarget.IsSecure());
    EXPECT_EQ(Text(secureTarget), u"plain");
    EXPECT_FALSE(plain.IsSecure());

    YUnicodeString plainTarget(u"old");
    // In the other direction the flag comes with the value: a plain target becomes secure.
    plainTarget = secret;
    EXPECT_TRUE(plainTarget.IsSecure());

    secureTarget = u"text";
    EXPECT_TRUE(secureTarget.IsSecure());
    // Emptying removes the text but not the flag, so text stored later is still covered.
    secureTarget.Empty();
    EXPECT_TRUE(secureTarget.IsSecure());
    EXPECT_TRUE(secureTarget.IsEmpty());

    YUnicodeString copy(secret);
    EXPECT_TRUE(copy.IsSecure());
}

TEST(StringSecure, AppendingASecureStringMakesTheResultSecure) {
    const YUnicodeString secret(u"pw", -1, true);
    // One secure operand is enough, on either side. The row with the empty operand matters because
    // simply taking over the other side's text must bring its flag along.
    const std::vector<std::pair<const char*, std::function<YUnicodeString()>>> cases = {
        {"+=",
         [&] {
             YUnicodeString s(u"a");
             s += secret;
             return s;
         }},
        {"Append",
         [&] {
             YUnicodeString s(u"a");
             s.Append(secret);
             return s;
         }},
        {"Insert",
         [&] {
             YUnicodeString s(u"a");
             s.Insert(0, secret);
             return s;
         }},
        {"plain + secure", [&] { return YUnicodeString(u"a") + secret; }},
        {"secure + plain", [&] { return secret + YUnicodeString(u"a"); }},
        {"empty + secure", [&] { return YUnicodeString() + secret; }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(make().IsSecure());
    }
    // Appending characters alone changes nothing.
    YUnicodeString plain(u"a");
    // The cast leaves a bare character pointer, which carries no flag.
    plain.Append(static_cast<Pointer>(secret));
    EXPECT_FALSE(plain.IsSecure());
}

TEST(StringSecure, SubstringsTrimsAndConversionsKeepTheFlag) {
    const YUnicodeString secret(u"  secret  ", -1, true);
    // Results without any characters, such as Left(0), Mid(50) and Right(-1), must be secure as
    // well.
    const std::vector<std::pair<const char*, YUnicodeString>> parts = {
        {"Left part", secret.Left(3)},        {"Left whole", secret.Left(100)},
        {"Left none", secret.Left(0)},        {"Right part", secret.Right(3)},
        {"Mid part", secret.Mid(2, 3)},       {"Mid beyond", secret.Mid(50)},
        {"Right negative", secret.Right(-1)},
    };
    for (const auto& [name, part] : parts) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(part.IsSecure());
    }
    YUnicodeString trimmed(secret);
    trimmed.TrimLeft();
    trimmed.TrimRight();
    EXPECT_EQ(Text(trimmed), u"secret");
    EXPECT_TRUE(trimmed.IsSecure());

    // The flag survives the change of character type in both directions, by construction and by
    // assignment.
    const YString narrow(secret);
    EXPECT_TRUE(narrow.IsSecure());
    EXPECT_EQ(Text(narrow), "  secret  ");
    const YUnicodeString back(narrow);
    EXPECT_TRUE(back.IsSecure());
    YUnicodeString assigned;
    assigned = narrow;
    EXPECT_TRUE(assigned.IsSecure());

    YUnicodeString replaced(secret);
    EXPECT_EQ(replaced.Replace(u"secret", u"x"), 1);
    EXPECT_TRUE(replaced.IsSecure());
}

TEST(StringSecure, MakeSecureCopiesASharedBuffer) {
    const YString plain("text");
    YString copy(plain);
    copy.MakeSecure();
    EXPECT_TRUE(copy.IsSecure());
    EXPECT_FALSE(plain.IsSecure());
    EXPECT_EQ(Text(copy), "text");

    YString empty;
    empty.MakeSecure();
    EXPECT_TRUE(empty.IsSecure());
    // Securing one empty string must not affect other empty strings, so a fresh one is still
    // plain.
    EXPECT_FALSE(YString().IsSecure());
}

}  // namespace
