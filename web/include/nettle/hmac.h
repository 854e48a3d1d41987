// The one part of Nettle the editor uses, HMAC-SHA256 (the seal of its save
// journal), for the browser build, where Nettle is not to be had: the same
// functions, the same values.
#pragma once

#include <stddef.h>
#include <stdint.h>

#define SHA256_DIGEST_SIZE 32
#define SHA256_BLOCK_SIZE 64

struct sha256_ctx {
    uint32_t state[8];
    uint64_t count; // bytes hashed so far
    uint8_t block[SHA256_BLOCK_SIZE];
    unsigned index; // bytes waiting in block
};

struct hmac_sha256_ctx {
    struct sha256_ctx outer;
    struct sha256_ctx inner;
    struct sha256_ctx state;
};

// Nettle's HMAC-SHA256: the key (any length), then the message in pieces,
// then the first length bytes of the tag (at most 32), after which the
// context is ready for another message under the same key.
void hmac_sha256_set_key(struct hmac_sha256_ctx *ctx, size_t key_length, const uint8_t *key);
void hmac_sha256_update(struct hmac_sha256_ctx *ctx, size_t length, const uint8_t *data);
void hmac_sha256_digest(struct hmac_sha256_ctx *ctx, size_t length, uint8_t *digest);
