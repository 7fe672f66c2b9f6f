// The digest handles against the published test vectors (RFC 1320, 1321, 3174, 4418), and
// the rules of the handle: lengths, short buffers, reuse, and creation failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "linkdesk/values/digest.h"

namespace {

// Runs the digest handle through its whole life: create, reset, update, finish, free. DigestOf
// does this for one message and returns the result as hex, which the vector test compares with
// known values and the length test uses as its reference. The length test also keeps one handle
// through refused calls and a second message, while the last test covers creation that fails. A
// finish call takes the buffer's size in its length argument and leaves the result's size there
// when it succeeds.
std::string DigestHex(const unsigned char* bytes, unsigned length) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned i = 0; i < length; ++i) {
        // The high half of the byte comes first, so 0xA9 gives "a9". The bytes are unsigned, which
        // keeps both indexes within 0 to 15.
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0xF];
    }
    return text;
}

// Sixteen letters of key and, below, eight of nonce. The literals add a closing zero to each
// array, but the calls pass only a pointer, so that zero is not announced as part of either.
const unsigned char kUmacKey[] = "abcdefghijklmnop";
const unsigned char kUmacNonce[] = "bcdefghi";

// The digest of `repeat` copies of the text, fed in pieces of `piece` bytes.
std::string DigestOf(int type, const std::string& text, int repeat = 1, std::size_t piece = 0) {
    DigestContext* context = nullptr;
    EXPECT_EQ(CreateDigest(&context, type, type == kDigestUmac64 ? kUmacKey : nullptr), 0);
    EXPECT_EQ(ResetDigest(context), 0);
    std::string message;
    for (int i = 0; i < repeat; ++i) {
        message += text;
    }
    // A piece of 0 means the whole message at once. For an empty message the step is then 0 as
    // well, but the loop does not run at all, so it cannot hang and the digest is finished without
    // an update.
    const std::size_t step = piece == 0 ? message.size() : piece;
    for (std::size_t at = 0; at < message.size(); at += step) {
        // The last piece may be shorter: 500 times "abc" is 1500 bytes, which in sevens makes 214
        // full pieces and one of 2.
        const std::size_t n = std::min(step, message.size() - at);
        EXPECT_EQ(UpdateDigest(context, message.data() + at, static_cast<unsigned>(n)), 0);
    }
    unsigned char out[32];
    // Room on entry, result size on return; the longest result here is SHA-1 with 20 bytes, so 32
    // is enough for each type.
    unsigned length = sizeof out;
    EXPECT_EQ(FinishDigest(context, out, &length, kUmacNonce), 0);
    const std::string hex = DigestHex(out, length);
    FreeDigest(context);
    return hex;
}

struct DigestVector {
    int type;
    std::string text;
    int repeat;
    std::string expected;
};

const DigestVector kDigestVectors[] = {
    {kDigestMd4, "", 1, "31d6cfe0d16ae931b73c59d7e0c089c0"},
    {kDigestMd4, "abc", 1, "a448017aaf21d8525fc10ae87aa6729d"},
    {kDigestMd4, "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     1, "e33b4ddc9c38f2199c3e7b164fcc0536"},
    {kDigestMd5, "", 1, "d41d8cd98f00b204e9800998ecf8427e"},
    {kDigestMd5, "abc", 1, "900150983cd24fb0d6963f7d28e17f72"},
    {kDigestMd5, "abcdefghijklmnopqrstuvwxyz", 1, "c3fcd3d76192e4007dfb496cca67e13b"},
    {kDigestSha1, "", 1, "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
    {kDigestSha1, "abc", 1, "a9993e364706816aba3e25717850c26c9cd0d89d"},
    {kDigestSha1, "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", 1,
     "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
    {kDigestSha1, "a", 1000000, "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    {kDigestUmac64, "", 1, "6e155fad26900be1"},
    {kDigestUmac64, "a", 3, "44b5cb542f220104"},
    {kDigestUmac64, "a", 1024, "26bf2f5d60118bd9"},
    {kDigestUmac64, "a", 32768, "27f8ef643b0d118d"},
    {kDigestUmac64, "abc", 1, "d4d7b9f6bd4fbfcf"},
    {kDigestUmac64, "abc", 500, "d4cf26ddefd5c01a"},
};

TEST(DigestHandles, PublishedVectorsWholeAndInPieces) {
    for (const DigestVector& vector : kDigestVectors) {
        SCOPED_TRACE(testing::Message()
                     << "type " << vector.type << " \"" << vector.text << "\" x" << vector.repeat);
        EXPECT_EQ(DigestOf(vector.type, vector.text, vector.repeat), vector.expected);
        // Seven does not divide the 64-byte block of MD4, MD5 and SHA-1, so pieces cross block
        // borders: nine of them make 63 bytes and the tenth spans the first border.
        EXPECT_EQ(DigestOf(vector.type, vector.text, vector.repeat, 7), vector.expected);
    }
}

TEST(DigestHandles, ResultLengthsAndShortBuffersKeepTheComputation) {
    const struct {
        int type;
        unsigned size;
    } kSizes[] = {{kDigestMd4, 16}, {kDigestMd5, 16}, {kDigestSha1, 20}, {kDigestUmac64, 8}};
    for (const auto& entry : kSizes) {
        SCOPED_TRACE(entry.type);
        DigestContext* context = nullptr;
        // The key goes to each type here, while DigestOf passes it for UMAC only. The equal
        // results below show that the other types ignore it.
        ASSERT_EQ(CreateDigest(&context, entry.type, kUmacKey), 0);
        ResetDigest(context);
        UpdateDigest(context, "ab", 2);
        unsigned char out[32] = {};
        // One byte too few, for example 19 for SHA-1. The refusal must leave this length as it
        // was, which the check after it confirms.
        unsigned length = entry.size - 1;
        EXPECT_EQ(FinishDigest(context, out, &length, kUmacNonce), -1);
        EXPECT_EQ(length, entry.size - 1);
        EXPECT_EQ(FinishDigest(context, nullptr, &length, kUmacNonce), -1);
        EXPECT_EQ(FinishDigest(context, out, nullptr, kUmacNonce), -1);
        // The refused calls kept "ab": one more byte completes "abc".
        UpdateDigest(context, "c", 1);
        length = sizeof out;
        ASSERT_EQ(FinishDigest(context, out, &length, kUmacNonce), 0);
        EXPECT_EQ(length, entry.size);
        EXPECT_EQ(DigestHex(out, length), DigestOf(entry.type, "abc"));
        // The handle is ready for the next message.
        UpdateDigest(context, "abc", 3);
        length = sizeof out;
        ASSERT_EQ(FinishDigest(context, out, &length, kUmacNonce), 0);
        // No reset came between the two messages. Had the first one stayed in the handle, this
        // would be the digest of "abcabc".
        EXPECT_EQ(DigestHex(out, length), DigestOf(entry.type, "abc"));
        FreeDigest(context);
    }
}

TEST(DigestHandles, CreationFailuresStillStoreAFreeableHandle) {
    DigestContext* context = nullptr;
    // No digest has type 5. The call fails but still stores a handle, so the caller has to free it
    // even after -1.
    EXPECT_EQ(CreateDigest(&context, 5, nullptr), -1);
    EXPECT_NE(context, nullptr);
    unsigned char out[20];
    unsigned length = sizeof out;
    EXPECT_EQ(FinishDigest(context, out, &length, nullptr), -1);
    FreeDigest(context);

    // Cleared so that the check below proves that the second failing call stored a handle of its
    // own.
    context = nullptr;
    EXPECT_EQ(CreateDigest(&context, kDigestUmac64, nullptr), -1);
    EXPECT_NE(context, nullptr);
    FreeDigest(context);
    EXPECT_EQ(CreateDigest(nullptr, kDigestSha1, nullptr), -1);

    // UMAC needs its nonce.
    ASSERT_EQ(CreateDigest(&context, kDigestUmac64, kUmacKey), 0);
    ResetDigest(context);
    // Twenty bytes are ample for the 8-byte result, so the refusal comes from the missing nonce
    // and not from the room.
    length = sizeof out;
    EXPECT_EQ(FinishDigest(context, out, &length, nullptr), -1);
    FreeDigest(context);
}

}  // namespace
