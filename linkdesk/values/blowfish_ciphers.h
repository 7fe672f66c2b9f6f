// The three Blowfish cipher classes of the stored-password form. They have no common base:
// each offers the same operations, and the envelope (blowfish_string.h) is written once
// over the class.
//
//   YCipherBlowfish                 type 0: 16-byte key, big-endian words, CBC
//   YDeprecatedCipherBlowfish       type 2: key length given (16), little-endian words, CBC;
//                                   the key schedule runs on the first key call only
//   YDeprecatedCipherBlowfishSSH1   type 1: 32-byte key, little-endian words, each block
//                                   alone (the initial vector is kept and not used)
//
// Encrypt and Decrypt process the smaller of the two lengths rounded down to whole 8-byte
// blocks, leave a shorter remainder untouched and return the count processed; the chaining
// value carries over to the next call until a key call resets it.
#pragma once

#include <cstdint>

#include "linkdesk/values/blowfish_block.h"
#include "platform/types.h"

class YCipherBlowfish {
public:
    virtual ~YCipherBlowfish();
    virtual int GetBlockLength() const { return 8; }
    virtual int GetIvLength() const { return 8; }
    virtual int GetKeyLength() const { return 16; }
    // Sets the chaining value to the initial vector (8 bytes) and runs the key schedule on
    // the first GetKeyLength() bytes of the key.
    virtual void SetEncryptKey(const platform::BYTE* iv, const platform::BYTE* key);
    virtual void SetDecryptKey(const platform::BYTE* iv, const platform::BYTE* key);
    virtual platform::DWORD Encrypt(platform::BYTE* destination, platform::DWORD destinationLength,
                                    const platform::BYTE* source, platform::DWORD sourceLength);
    virtual platform::DWORD Decrypt(platform::BYTE* destination, platform::DWORD destinationLength,
                                    const platform::BYTE* source, platform::DWORD sourceLength);

private:
    BlowfishBlockCipher cipher_;
    std::uint32_t chain_[2] = {0, 0};
};

class YDeprecatedCipherBlowfish {
public:
    explicit YDeprecatedCipherBlowfish(int keyLength) : keyLength_(keyLength) {}
    virtual ~YDeprecatedCipherBlowfish();
    virtual int GetBlockLength() const { return 8; }
    virtual int GetIvLength() const { return 8; }
    virtual int GetKeyLength() const { return keyLength_; }
    virtual void SetEncryptKey(const platform::BYTE* iv, const platform::BYTE* key);
    virtual void SetDecryptKey(const platform::BYTE* iv, const platform::BYTE* key);
    virtual platform::DWORD Encrypt(platform::BYTE* destination, platform::DWORD destinationLength,
                                    const platform::BYTE* source, platform::DWORD sourceLength);
    virtual platform::DWORD Decrypt(platform::BYTE* destination, platform::DWORD destinationLength,
                                    const platform::BYTE* source, platform::DWORD sourceLength);

protected:
    // Whether blocks are chained (false for the SSH1 form).
    virtual bool Chains() const { return true; }

private:
    BlowfishBlockCipher cipher_;
    std::uint32_t chain_[2] = {0, 0};
    int keyLength_;
    bool keyed_ = false;
};

class YDeprecatedCipherBlowfishSSH1 : public YDeprecatedCipherBlowfish {
public:
    YDeprecatedCipherBlowfishSSH1() : YDeprecatedCipherBlowfish(32) {}

protected:
    bool Chains() const override { return false; }
};
