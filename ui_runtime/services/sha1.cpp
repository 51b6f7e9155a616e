// SHA-1 over whole buffers (nettle) and its lower-case hex text.
#include "recompui_services.h"

#include <nettle/sha1.h>
#include <nettle/version.h>

void recompui_sha1_compute(const void* data, uint64_t size, uint8_t* out) {
  if (!out) return;
  sha1_ctx ctx;
  sha1_init(&ctx);
  // Sizes are 64-bit counts and size_t is 64 bits wide on every supported host.
  if (data && size > 0)
    sha1_update(&ctx, static_cast<size_t>(size), static_cast<const uint8_t*>(data));
#if NETTLE_VERSION_MAJOR > 3 || (NETTLE_VERSION_MAJOR == 3 && NETTLE_VERSION_MINOR >= 10)
  sha1_digest(&ctx, out);
#else
  sha1_digest(&ctx, SHA1_DIGEST_SIZE, out);
#endif
}

void recompui_sha1_hex(const uint8_t* digest, char* out) {
  if (!out) return;
  static const char kHexDigits[] = "0123456789abcdef";
  if (!digest) {
    out[0] = '\0';
    return;
  }
  for (int i = 0; i < SHA1_DIGEST_SIZE; ++i) {
    out[2 * i] = kHexDigits[digest[i] >> 4];
    out[2 * i + 1] = kHexDigits[digest[i] & 0x0F];
  }
  out[2 * SHA1_DIGEST_SIZE] = '\0';
}
