// The Blowfish cipher classes: the published test vectors, and CBC in both word orders
// against openssl enc (legacy provider) as an independent implementation.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "linkdesk/values/blowfish_block.h"
#include "linkdesk/values/blowfish_ciphers.h"
#include "linkdesk/values/tests/secret_test_support.h"

using platform::BYTE;
using platform::DWORD;

namespace {

// Checks the Blowfish classes against published single-block vectors and against openssl run as a
// separate process. FromHex and ToHex carry the vectors between text and bytes, OpensslBlowfish
// passes its data through files in a temporary folder, and SwapWords bridges the two word orders.
// Other tests cover partial output room, the chain across calls and repeated keying. Where openssl
// cannot run, its comparison is skipped and the published vectors remain the outside reference.
// FromHex drops an odd last digit.
std::vector<BYTE> FromHex(const std::string& hex) {
    std::vector<BYTE> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<BYTE>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// Upper-case digits, because the results are compared as text with vectors written that way.
std::string ToHex(const std::vector<BYTE>& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (BYTE byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 0xF];
    }
    return text;
}

// Each 32-bit word's bytes reversed: the little-endian classes seen by a big-endian oracle.
std::vector<BYTE> SwapWords(std::vector<BYTE> bytes) {
    // 01 02 03 04 becomes 04 03 02 01, and an incomplete last word stays as it is. Swapping twice
    // restores the bytes, so one helper serves the oracle's input and its output.
    for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
        std::swap(bytes[i], bytes[i + 3]);
        std::swap(bytes[i + 1], bytes[i + 2]);
    }
    return bytes;
}

// Runs openssl enc with a 16-byte key over the bytes; false when it cannot (no openssl, no
// legacy provider).
bool OpensslBlowfish(const std::string& mode, const std::vector<BYTE>& key16,
                     const std::vector<BYTE>& in, std::vector<BYTE>& out, bool decrypt = false) {
    TempFolder folder("blowfish-oracle");
    const std::string input = folder.Path() + "/in";
    const std::string output = folder.Path() + "/out";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before openssl reads it.
    std::ofstream(input, std::ios::binary)
        .write(reinterpret_cast<const char*>(in.data()), static_cast<std::streamsize>(in.size()));
    // With -nopad the output is as long as the input, which must then be whole 8-byte blocks.
    // Naming one provider stops openssl from loading the default one by itself, so both are
    // listed.
    std::vector<std::string> argv = {
        "openssl", "enc",       "-bf-" + mode, "-K",  ToHex(key16), "-nopad", "-provider",
        "legacy",  "-provider", "default",     "-in", input,        "-out",   output};
    if (mode == "cbc") {
        // Sixteen digits give the 8 bytes of one block, the same start as kZeroVector. ECB has no
        // chain and takes no vector.
        argv.insert(argv.end(), {"-iv", "0000000000000000"});
    }
    if (decrypt) {
        argv.push_back("-d");
    }
    if (!RunQuietly(argv)) {
        return false;
    }
    std::ifstream file(output, std::ios::binary);
    out.assign(std::istreambuf_iterator<char>(file), {});
    return true;
}

// Published vectors for 8-byte keys. Keys are taken cyclically, so the 16-byte key K K
// schedules exactly as K does, and one block from a zero vector in CBC is one plain block.
struct BlockVector {
    const char* key;
    const char* plain;
    const char* cipher;
};

const BlockVector kBlockVectors[] = {
    {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
    {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
    {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
    {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
    {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
};

const BYTE kZeroVector[8] = {};

// The algorithm fills its 18 subkeys and then four tables of 256 words from the fraction of pi.
// Checking the first and last word of each group catches a table that is shifted or cut short.
TEST(BlowfishCiphers, InitialStateIsTheDigitsOfPi) {
    const BlowfishState& state = BlowfishInitialState();
    EXPECT_EQ(state.p[0], 0x243F6A88u);
    EXPECT_EQ(state.p[17], 0x8979FB1Bu);
    EXPECT_EQ(state.s[0][0], 0xD1310BA6u);
    EXPECT_EQ(state.s[3][255], 0x3AC372E6u);
}

TEST(BlowfishCiphers, PublishedVectors) {
    for (const BlockVector& vector : kBlockVectors) {
        SCOPED_TRACE(vector.key);
        std::vector<BYTE> key = FromHex(std::string(vector.key) + vector.key);
        std::vector<BYTE> block = FromHex(vector.plain);
        YCipherBlowfish cipher;
        cipher.SetEncryptKey(kZeroVector, key.data());
        // Output and input are the same buffer, so this also checks that a block is read before it
        // is overwritten.
        EXPECT_EQ(cipher.Encrypt(block.data(), 8, block.data(), 8), 8u);
        EXPECT_EQ(ToHex(block), vector.cipher);
        // The vector is given again because encrypting moved the chain on, and decryption must
        // start where encryption did.
        cipher.SetDecryptKey(kZeroVector, key.data());
        EXPECT_EQ(cipher.Decrypt(block.data(), 8, block.data(), 8), 8u);
        EXPECT_EQ(ToHex(block), vector.plain);
    }
}

TEST(BlowfishCiphers, WholeBlocksOnlyAndTheChainCarriesOver) {
    const std::vector<BYTE> key = FromHex("0123456789ABCDEFF0E1D2C3B4A59687");
    std::vector<BYTE> plain(24);
    for (std::size_t i = 0; i < plain.size(); ++i) {
        // The largest value is 23 * 7 = 161, so no byte wraps and the three blocks all differ.
        plain[i] = static_cast<BYTE>(i * 7);
    }
    YCipherBlowfish whole;
    whole.SetEncryptKey(kZeroVector, key.data());
    std::vector<BYTE> once(24);
    ASSERT_EQ(whole.Encrypt(once.data(), 24, plain.data(), 24), 24u);

    // 13 bytes: one block processed, the remainder untouched; the next call continues.
    YCipherBlowfish split;
    split.SetEncryptKey(kZeroVector, key.data());
    std::vector<BYTE> pieces(24, 0xEE);
    // The 13 bytes of output room are the limit here, not the 24 bytes of input: 13 / 8 is one
    // whole block. The 0xEE filler shows that byte 8 was not written.
    EXPECT_EQ(split.Encrypt(pieces.data(), 13, plain.data(), 24), 8u);
    EXPECT_EQ(pieces[8], 0xEE);
    EXPECT_EQ(split.Encrypt(pieces.data() + 8, 16, plain.data() + 8, 16), 16u);
    // Holds only if the second call started from the last cipher block of the first.
    EXPECT_EQ(pieces, once);
}

// CBC (types 0 and 2) and unchained blocks (type 1) against the oracle; the little-endian
// classes see the oracle through swapped words. Type 1 has a 32-byte key: its two halves
// are made equal so that the oracle's 16-byte key schedules the same.
TEST(BlowfishCiphers, ChainingAndWordOrdersMatchOpenssl) {
    const std::vector<BYTE> key = FromHex("00112233445566778899AABBCCDDEEFF");
    std::vector<BYTE> doubled = key;
    doubled.insert(doubled.end(), key.begin(), key.end());
    // Forty bytes are five whole blocks, as -nopad needs, and more than one is needed for chaining
    // to show.
    std::vector<BYTE> plain(40);
    for (std::size_t i = 0; i < plain.size(); ++i) {
        plain[i] = static_cast<BYTE>(0x30 + i);
    }
    std::vector<BYTE> expected;
    // A trial on one block decides whether the oracle can run. After it, a failing openssl run is
    // a test failure and no longer a reason to skip.
    if (!OpensslBlowfish("ecb", key, FromHex("0000000000000000"), expected)) {
        GTEST_SKIP() << "openssl with the legacy provider is not available";
    }

    struct Case {
        const char* name;
        const char* mode;
        bool swapped;
    };
    const Case kCases[] = {
        {"type 0", "cbc", false}, {"type 2", "cbc", true}, {"type 1", "ecb", true}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::vector<BYTE> oracle;
        // Only the data is swapped, before and after openssl; the key goes to both sides in the
        // same byte order.
        ASSERT_TRUE(OpensslBlowfish(c.mode, key, c.swapped ? SwapWords(plain) : plain, oracle));
        if (c.swapped) {
            oracle = SwapWords(oracle);
        }
        std::vector<BYTE> ours(plain.size());
        std::vector<BYTE> back(plain.size());
        // A generic lambda lets one body drive the three cipher classes. Encryptor and decryptor
        // are separate objects, so decryption cannot lean on state left by encryption.
        const auto run = [&](auto& encryptor, auto& decryptor, const BYTE* keyBytes) {
            encryptor.SetEncryptKey(kZeroVector, keyBytes);
            EXPECT_EQ(encryptor.Encrypt(ours.data(), 40, plain.data(), 40), 40u);
            decryptor.SetDecryptKey(kZeroVector, keyBytes);
            EXPECT_EQ(decryptor.Decrypt(back.data(), 40, ours.data(), 40), 40u);
        };
        if (std::string(c.name) == "type 0") {
            YCipherBlowfish encryptor;
            YCipherBlowfish decryptor;
            run(encryptor, decryptor, key.data());
        } else if (std::string(c.name) == "type 2") {
            YDeprecatedCipherBlowfish encryptor(16);
            YDeprecatedCipherBlowfish decryptor(16);
            run(encryptor, decryptor, key.data());
        } else {
            YDeprecatedCipherBlowfishSSH1 encryptor;
            YDeprecatedCipherBlowfishSSH1 decryptor;
            run(encryptor, decryptor, doubled.data());
        }
        // The oracle checks encryption only; the comparison with plain below covers decryption
        // through the round trip.
        EXPECT_EQ(ToHex(ours), ToHex(oracle));
        EXPECT_EQ(back, plain);
    }
}

// Equal outputs show two things: the second key was ignored, and the chain went back to the zero
// vector. Had the chain carried on, b would have started from the last block of a and differed.
TEST(BlowfishCiphers, DeprecatedClassKeysOnceAndThenOnlyResetsTheChain) {
    const std::vector<BYTE> first = FromHex("000102030405060708090A0B0C0D0E0F");
    const std::vector<BYTE> second = FromHex("F0F1F2F3F4F5F6F7F8F9FAFBFCFDFEFF");
    const std::vector<BYTE> plain = FromHex("0123456789ABCDEF0123456789ABCDEF");
    YDeprecatedCipherBlowfish keyedOnce(16);
    keyedOnce.SetEncryptKey(kZeroVector, first.data());
    std::vector<BYTE> a(16);
    keyedOnce.Encrypt(a.data(), 16, plain.data(), 16);
    keyedOnce.SetEncryptKey(kZeroVector, second.data());  // the key stays the first one
    std::vector<BYTE> b(16);
    keyedOnce.Encrypt(b.data(), 16, plain.data(), 16);
    EXPECT_EQ(a, b);
    EXPECT_EQ(keyedOnce.GetKeyLength(), 16);
    EXPECT_EQ(YDeprecatedCipherBlowfishSSH1().GetKeyLength(), 32);
    EXPECT_EQ(YCipherBlowfish().GetKeyLength(), 16);
}

}  // namespace
