// Prints HMAC-SHA256 tags of fixed keys and messages of many lengths, through
// whichever implementation it is linked with: Nettle, or the browser build's own.
#include <cstdio>
#include <nettle/hmac.h>
#include <nettle/memops.h>
int main() {
    unsigned seed = 1;
    auto next = [&]() {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0xFF;
    };
    const size_t key_lengths[] = {0, 1, 32, 63, 64, 65, 200};
    for (size_t kl : key_lengths) {
        for (size_t ml = 0; ml < 300; ml += 7) {
            unsigned char key[256], msg[512], tag[32];
            for (size_t i = 0; i < kl; i++)
                key[i] = next();
            for (size_t i = 0; i < ml; i++)
                msg[i] = next();
            hmac_sha256_ctx ctx;
            hmac_sha256_set_key(&ctx, kl, key);
            // In two pieces, then once more after the digest under the same key.
            hmac_sha256_update(&ctx, ml / 3, msg);
            hmac_sha256_update(&ctx, ml - ml / 3, msg + ml / 3);
            hmac_sha256_digest(&ctx, 32, tag);
            for (int i = 0; i < 32; i++)
                printf("%02x", tag[i]);
            hmac_sha256_update(&ctx, ml, msg);
            hmac_sha256_digest(&ctx, 16, tag);
            printf(" ");
            for (int i = 0; i < 16; i++)
                printf("%02x", tag[i]);
            printf(" %d %d\n", memeql_sec(msg, msg, ml),
                   ml > 0 ? memeql_sec(msg, tag, ml < 16 ? ml : 16) : 1);
        }
    }
}
