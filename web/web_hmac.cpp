// HMAC-SHA256 and a constant-time comparison for the browser build, where
// Nettle is not to be had; the desktop build links Nettle itself.
#include <cstring>

#include <nettle/hmac.h>
#include <nettle/memops.h>

// Message bytes pass through sha256_update, which gathers them into 64-byte blocks and hands each
// full one to sha256_compress; sha256_finish pads what is left and writes the state out as the
// digest. An HMAC context holds three such hashes: inner and outer, which have each taken in one
// block of masked key, and state, a working copy of inner that takes the message. The key has to
// be set before the first update, since nothing else initialises the context. A digest leaves
// inner and outer as they were and starts state afresh.
static const uint32_t round_constants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

static uint32_t rotate_right(uint32_t x, int n) {
    // n must lie between 1 and 31: 0 or 32 would shift a 32-bit value by its full width, which is
    // undefined. The callers here use 2 to 25.
    return (x >> n) | (x << (32 - n));
}

static void sha256_init(sha256_ctx *ctx) {
    static const uint32_t initial[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                        0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    memcpy(ctx->state, initial, sizeof initial);
    ctx->count = 0;
    ctx->index = 0;
}

static void sha256_compress(uint32_t state[8], const uint8_t block[SHA256_BLOCK_SIZE]) {
    uint32_t w[64];
    for (int i = 0; i < 16; i++) {
        // Big-endian whatever the host's order: bytes 61 62 63 80 become 0x61626380. The casts
        // come before the shifts because a byte promotes to int, which a high byte shifted by 24
        // would overflow.
        w[i] = uint32_t(block[4 * i]) << 24 | uint32_t(block[4 * i + 1]) << 16 |
               uint32_t(block[4 * i + 2]) << 8 | uint32_t(block[4 * i + 3]);
    }
    for (int i = 16; i < 64; i++) {
        uint32_t s0 = rotate_right(w[i - 15], 7) ^ rotate_right(w[i - 15], 18) ^ (w[i - 15] >> 3);
        uint32_t s1 = rotate_right(w[i - 2], 17) ^ rotate_right(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
    for (int i = 0; i < 64; i++) {
        uint32_t s1 = rotate_right(e, 6) ^ rotate_right(e, 11) ^ rotate_right(e, 25);
        uint32_t choose = (e & f) ^ (~e & g);
        uint32_t t1 = h + s1 + choose + round_constants[i] + w[i];
        uint32_t s0 = rotate_right(a, 2) ^ rotate_right(a, 13) ^ rotate_right(a, 22);
        uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
        uint32_t t2 = s0 + majority;
        // The order matters: each variable takes its neighbour's old value, so e must read d
        // before d is replaced.
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    // Adding to the old state, not replacing it, chains this block to those before.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
}

static void sha256_update(sha256_ctx *ctx, size_t length, const uint8_t *data) {
    ctx->count += length;
    while (length > 0) {
        // index is below 64 here, so take is at least 1 and the loop ends. With 60 bytes waiting
        // and 10 arriving, 4 complete the block and 6 start the next.
        size_t take = SHA256_BLOCK_SIZE - ctx->index;
        if (take > length) {
            take = length;
        }
        memcpy(ctx->block + ctx->index, data, take);
        ctx->index += static_cast<unsigned>(take);
        data += take;
        length -= take;
        if (ctx->index == SHA256_BLOCK_SIZE) {
            sha256_compress(ctx->state, ctx->block);
            ctx->index = 0;
        }
    }
}

// The whole digest of what ctx has hashed; ctx is used up.
static void sha256_finish(sha256_ctx *ctx, uint8_t digest[SHA256_DIGEST_SIZE]) {
    // Taken before the padding, which sha256_update counts too.
    const uint64_t bits = ctx->count * 8;
    static const uint8_t padding[SHA256_BLOCK_SIZE] = {0x80};
    // Pads to 56 bytes in a block, leaving 8 for the length, with at least the 0x80 byte: index 3
    // gives 53, index 56 gives 64, the whole array.
    size_t pad = ctx->index < 56 ? 56 - ctx->index : 120 - ctx->index;
    sha256_update(ctx, pad, padding);
    uint8_t length[8];
    for (int i = 0; i < 8; i++) {
        length[i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
    }
    // Fills the block exactly, so the last compression runs here and state is final.
    sha256_update(ctx, 8, length);
    for (int i = 0; i < 8; i++) {
        for (int j = 0; j < 4; j++) {
            digest[4 * i + j] = static_cast<uint8_t>(ctx->state[i] >> (24 - 8 * j));
        }
    }
}

void hmac_sha256_set_key(hmac_sha256_ctx *ctx, size_t key_length, const uint8_t *key) {
    uint8_t block[SHA256_BLOCK_SIZE] = {};
    // A longer key is replaced by its 32-byte digest; a shorter one, or that digest, stays
    // zero-filled to 64 bytes.
    if (key_length > SHA256_BLOCK_SIZE) {
        sha256_ctx hashed;
        sha256_init(&hashed);
        sha256_update(&hashed, key_length, key);
        sha256_finish(&hashed, block);
    } else if (key_length > 0) {
        memcpy(block, key, key_length);
    }
    uint8_t pad[SHA256_BLOCK_SIZE];
    for (int i = 0; i < SHA256_BLOCK_SIZE; i++) {
        pad[i] = block[i] ^ 0x36;
    }
    sha256_init(&ctx->inner);
    sha256_update(&ctx->inner, SHA256_BLOCK_SIZE, pad);
    for (int i = 0; i < SHA256_BLOCK_SIZE; i++) {
        pad[i] = block[i] ^ 0x5c;
    }
    sha256_init(&ctx->outer);
    sha256_update(&ctx->outer, SHA256_BLOCK_SIZE, pad);
    ctx->state = ctx->inner;
}

void hmac_sha256_update(hmac_sha256_ctx *ctx, size_t length, const uint8_t *data) {
    sha256_update(&ctx->state, length, data);
}

void hmac_sha256_digest(hmac_sha256_ctx *ctx, size_t length, uint8_t *digest) {
    uint8_t inner[SHA256_DIGEST_SIZE];
    sha256_finish(&ctx->state, inner);
    // A copy, because finishing uses up a context and the keyed one must serve the next message.
    sha256_ctx outer = ctx->outer;
    sha256_update(&outer, SHA256_DIGEST_SIZE, inner);
    uint8_t tag[SHA256_DIGEST_SIZE];
    sha256_finish(&outer, tag);
    memcpy(digest, tag, length < SHA256_DIGEST_SIZE ? length : SHA256_DIGEST_SIZE);
    ctx->state = ctx->inner;
}

int memeql_sec(const void *a, const void *b, size_t n) {
    const uint8_t *x = static_cast<const uint8_t *>(a);
    const uint8_t *y = static_cast<const uint8_t *>(b);
    uint8_t difference = 0;
    for (size_t i = 0; i < n; i++) {
        // Differences accumulate without an early exit; n of 0 counts as equal.
        difference |= x[i] ^ y[i];
    }
    return difference == 0;
}
