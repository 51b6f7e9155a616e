// SHA-256 over whole buffers (nettle).
#include "recompui_services.h"

#include <nettle/sha2.h>
#include <nettle/version.h>

void recompui_sha256_compute(const void* data, uint64_t size, uint8_t* out) {
  if (!out) return;
  sha256_ctx ctx;
  sha256_init(&ctx);
  // Sizes are 64-bit counts and size_t is 64 bits wide on every supported host.
  if (data && size > 0)
    sha256_update(&ctx, static_cast<size_t>(size), static_cast<const uint8_t*>(data));
#if NETTLE_VERSION_MAJOR > 3 || (NETTLE_VERSION_MAJOR == 3 && NETTLE_VERSION_MINOR >= 10)
  sha256_digest(&ctx, out);
#else
  sha256_digest(&ctx, SHA256_DIGEST_SIZE, out);
#endif
}
