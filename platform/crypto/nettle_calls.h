// Nettle's functions that the digests and the data protection call, from the library opened
// on their first use, so that a program that hashes and seals nothing neither loads Nettle nor
// keeps its pages. Included by this folder's own files only.
#pragma once

#include <nettle/gcm.h>
#include <nettle/md4.h>
#include <nettle/md5.h>
#include <nettle/memops.h>
#include <nettle/sha1.h>
#include <nettle/umac.h>

namespace platform {

struct NettleCalls {
    decltype(&::nettle_md4_init) md4Init;
    decltype(&::nettle_md4_update) md4Update;
    decltype(&::nettle_md4_digest) md4Digest;
    decltype(&::nettle_md5_init) md5Init;
    decltype(&::nettle_md5_update) md5Update;
    decltype(&::nettle_md5_digest) md5Digest;
    decltype(&::nettle_sha1_init) sha1Init;
    decltype(&::nettle_sha1_update) sha1Update;
    decltype(&::nettle_sha1_digest) sha1Digest;
    decltype(&::nettle_umac64_set_key) umac64SetKey;
    decltype(&::nettle_umac64_set_nonce) umac64SetNonce;
    decltype(&::nettle_umac64_update) umac64Update;
    decltype(&::nettle_umac64_digest) umac64Digest;
    decltype(&::nettle_gcm_aes256_set_key) gcmAes256SetKey;
    decltype(&::nettle_gcm_aes256_set_iv) gcmAes256SetIv;
    decltype(&::nettle_gcm_aes256_update) gcmAes256Update;
    decltype(&::nettle_gcm_aes256_encrypt) gcmAes256Encrypt;
    decltype(&::nettle_gcm_aes256_decrypt) gcmAes256Decrypt;
    decltype(&::nettle_gcm_aes256_digest) gcmAes256Digest;
    decltype(&::nettle_memeql_sec) memeqlSec;
};

// Nettle's calls, the library opened once per process; null with ERROR_MOD_NOT_FOUND (or
// ERROR_PROC_NOT_FOUND for a library that lacks a function) when it cannot be used.
const NettleCalls* Nettle();

}  // namespace platform
