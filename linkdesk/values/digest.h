// The digest interface of the shared library: a handle-based computation of MD4, MD5,
// SHA-1 or the message authentication code UMAC-64 (AES-128; a 16-byte key and an 8-byte
// nonce per message). The configuration model fingerprints files with SHA-1.
//
// Calling order: CreateDigest, ResetDigest, any number of UpdateDigest, FinishDigest; after
// FinishDigest the handle is ready for the next message. FreeDigest ends a handle. Every
// call returns 0 on success and -1 on failure.
#pragma once

enum DigestType {
    kDigestMd4 = 1,
    kDigestMd5 = 2,
    kDigestSha1 = 3,
    kDigestUmac64 = 4,
};

struct DigestContext;

// Stores a new handle in *context (also when the result is -1: a type outside 1-4, or type
// 4 without a key; the handle then has no state and may only be freed). -1 for a null
// context. The computation is not started: call ResetDigest next.
int CreateDigest(DigestContext** context, int type, const void* key);
// Starts a new message; a UMAC key stays.
int ResetDigest(DigestContext* context);
int UpdateDigest(DigestContext* context, const void* data, unsigned length);
// Writes the result (16, 16, 20 or 8 bytes), sets *length to its size and starts the next
// message. -1, with the computation unchanged, for a null out or length, a *length below
// the result's size, a handle without state, or type 4 without a nonce.
int FinishDigest(DigestContext* context, void* out, unsigned* length, const void* nonce);
// Frees a handle and its state; null is allowed.
void FreeDigest(DigestContext* context);
