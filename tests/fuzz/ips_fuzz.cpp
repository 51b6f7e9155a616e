// Fuzz target: IPS and IPS32 patches. The second input byte picks a header
// to put in front of the body so that most inputs reach the record reader.
#include "patch_fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const char* headers[] = {"PATCH", "IPS32", ""};
  FuzzSplit s = fuzz_split(data + 1, size - 1);
  std::string patch = headers[data[0] % 3] + s.body;
  std::string image;
  bool ok = fuzz_apply(ips_apply, s.src, patch, &image);
  // An IPS patch never makes the image shorter than its source.
  if (ok && image.size() < s.src.size()) std::abort();
  std::string again;
  if (fuzz_apply(rom_patch_apply, s.src, patch, &again) != ok || again != image) std::abort();
  return 0;
}
