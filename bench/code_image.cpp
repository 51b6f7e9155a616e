// code_image: makes the code-filled cartridge images that the recompiler and
// build benchmarks feed to vorbel-recompiler.
//
//   code_image source OUT.c COUNT
//       writes C source of COUNT varied functions (loops, switches that become
//       jump tables, calls, structure updates, multiplies and divides) and a
//       main that calls some of them; compiled for the 68000 it is real
//       compiler output.
//   code_image tile CART.bin SYMBOLS.txt SIZE OUT.bin OUT.toml
//       repeats the code of CART.bin (everything from $200 on) until the image
//       is SIZE bytes and writes a game.toml that names every function of
//       every copy as an entry. SYMBOLS.txt is `nm -n` output of the cartridge
//       program. Calls by absolute address still lead into the first copy, so
//       every copy decodes as the original does.
//   code_image straight SIZE OUT.bin OUT.toml
//       writes an image of SIZE bytes whose code, from the reset entry at $200
//       to the end, is one function without a branch: a repeating mix of
//       short and long instructions closed by an RTS.
//   code_image nested N OUT.bin OUT.toml
//       writes a 64 KiB image whose reset entry loads a constant into A0 and
//       calls the first of five routines; each routine is N calls of the next
//       one and an RTS, and the last one's calls all go to a lone RTS. Every
//       routine is reached N times over from the one before: the pointer-load
//       trace and the path check meet each one at many depths.
#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kCodeStart = 0x200;
constexpr uint32_t kMaxImage = 4u << 20;

// Small deterministic generator, so every run writes the same source.
struct Lcg {
  uint32_t state;
  uint32_t next(uint32_t bound) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % bound;
  }
};

bool write_all(const std::string& path, const std::string& text) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "code_image: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
    return false;
  }
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  ok = std::fclose(f) == 0 && ok;
  if (!ok) std::fprintf(stderr, "code_image: cannot write %s\n", path.c_str());
  return ok;
}

bool read_all(const std::string& path, std::string* out) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    std::fprintf(stderr, "code_image: cannot read %s: %s\n", path.c_str(), std::strerror(errno));
    return false;
  }
  char buf[65536];
  size_t n;
  out->clear();
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out->append(buf, n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  if (!ok) std::fprintf(stderr, "code_image: cannot read %s\n", path.c_str());
  return ok;
}

// Appends printf-formatted text to `out`.
void addf(std::string* out, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void addf(std::string* out, const char* fmt, ...) {
  char buf[512];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  *out += buf;
}

// One function body; `i` is its number, callees are always lower numbers.
void add_function(std::string* s, Lcg* r, int i) {
  const unsigned c1 = r->next(0xFFFF) | 1, c2 = r->next(31) + 1, c3 = r->next(256);
  const int a = i > 0 ? static_cast<int>(r->next(static_cast<unsigned>(i))) : -1;
  const int b = i > 0 ? static_cast<int>(r->next(static_cast<unsigned>(i))) : -1;
  addf(s, "__attribute__((noinline)) unsigned f%d(unsigned x, unsigned y)\n{\n", i);
  switch (i % 6) {
    case 0:
      addf(s,
           "    unsigned acc = x;\n"
           "    for (unsigned k = 0; k < (y & 63u); k++)\n"
           "        acc += g_tab[(k * %uu + x) & 255u] ^ (acc >> %u);\n"
           "    return acc;\n",
           c2, c2);
      break;
    case 1:
      addf(s, "    switch ((x ^ %uu) & 15u) {\n", c3);
      for (int k = 0; k < 12; ++k) {
        if (k % 4 == 3 && a >= 0)
          addf(s, "    case %d: return f%d(x + %d, y) ^ %uu;\n", k, a, k, c1 + k);
        else
          addf(s, "    case %d: y = (y << %d) + %uu; break;\n", k, k % 7 + 1, c1 ^ k);
      }
      addf(s, "    default: y ^= x;\n    }\n    return y + %uu;\n", c3);
      break;
    case 2:
      addf(s,
           "    struct rec *p = &g_recs[x & 31u];\n"
           "    p->count += (unsigned short)y;\n"
           "    p->flags ^= (unsigned char)%uu;\n"
           "    if (p->count > %uu) { p->next = (unsigned short)(p->count >> %u); p->count = 0; }\n"
           "    p->sum += x ^ y;\n"
           "    return p->sum + p->next;\n",
           c3, c1, c2 % 8 + 1);
      break;
    case 3:
      if (a >= 0)
        addf(s, "    if (y == 0) return x;\n    return f%d(x + 1u, y >> 1) ^ f%d(x >> %u, y - 1u);\n", a, b,
             c2);
      else
        addf(s, "    return x ^ y;\n");
      break;
    case 4:
      addf(s,
           "    unsigned q = (x * %uu) / ((y & 255u) | 1u);\n"
           "    int t = (int)(x - y) / %d;\n"
           "    return q + (unsigned)t + (x %% %uu);\n",
           c1, static_cast<int>(c2) + 2, c3 + 3);
      break;
    default:
      addf(s,
           "    unsigned n = (y & 127u) + 1u;\n"
           "    for (unsigned k = 0; k < n; k++) {\n"
           "        unsigned char v = g_bytes[(x + k) & 511u];\n"
           "        if (v > %uu) g_bytes[(k * 3u) & 511u] = (unsigned char)(v - %uu);\n"
           "        else x += v;\n"
           "    }\n"
           "    return x;\n",
           c3 % 200 + 20, c2);
      break;
  }
  *s += "}\n\n";
}

int cmd_source(const std::string& out_path, int count) {
  std::string s;
  s += "/* Generated by code_image: varied functions whose 68000 code fills a\n"
       " * benchmark cartridge image. */\n"
       "#include \"prog.h\"\n\n"
       "struct rec { unsigned sum; unsigned short count, next; unsigned char flags; };\n"
       "unsigned g_tab[256];\n"
       "unsigned char g_bytes[512];\n"
       "struct rec g_recs[32];\n\n";
  Lcg r{0x5EED1234u};
  for (int i = 0; i < count; ++i) add_function(&s, &r, i);
  s += "int main(void)\n{\n    unsigned acc = 0;\n";
  for (int i = count > 16 ? count - 16 : 0; i < count; ++i) addf(&s, "    acc += f%d(acc, %d);\n", i, i & 7);
  s += "    out_kx(\"acc\", acc);\n    return 0;\n}\n";
  return write_all(out_path, s) ? 0 : 1;
}

// Function symbols (nm types T and t) in [lo, hi).
bool read_symbols(const std::string& path, uint32_t lo, uint32_t hi, std::vector<uint32_t>* out) {
  std::string text;
  if (!read_all(path, &text)) return false;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    char* rest = nullptr;
    unsigned long addr = std::strtoul(line.c_str(), &rest, 16);
    if (rest == line.c_str() || rest[0] != ' ' || (rest[1] != 'T' && rest[1] != 't')) continue;
    if (addr >= lo && addr < hi) out->push_back(static_cast<uint32_t>(addr));
  }
  return true;
}

int cmd_tile(const std::string& cart_path, const std::string& syms_path, unsigned long size,
             const std::string& out_bin, const std::string& out_toml) {
  if (size < kCodeStart + 2 || size > kMaxImage || size % 2 != 0) {
    std::fprintf(stderr, "code_image: size must be even and at most %u bytes\n", kMaxImage);
    return 1;
  }
  std::string cart;
  if (!read_all(cart_path, &cart)) return 1;
  if (cart.size() <= kCodeStart) {
    std::fprintf(stderr, "code_image: %s holds no code after $%X\n", cart_path.c_str(), kCodeStart);
    return 1;
  }
  const uint32_t block = static_cast<uint32_t>((cart.size() - kCodeStart + 3) & ~size_t{3});
  std::vector<uint32_t> funcs;
  if (!read_symbols(syms_path, kCodeStart, kCodeStart + block, &funcs)) return 1;
  if (funcs.empty()) {
    std::fprintf(stderr, "code_image: %s names no functions in the code\n", syms_path.c_str());
    return 1;
  }

  std::string image(size, '\0');
  std::memcpy(image.data(), cart.data(), kCodeStart);
  std::string toml = "# Generated by code_image.\n[game]\noutput_prefix = \"bench\"\n\n[functions]\nextra = [\n";
  int copies = 0, entries = 0;
  for (uint32_t at = kCodeStart; at < size; at += block, ++copies) {
    const uint32_t n = std::min<uint32_t>(block, static_cast<uint32_t>(size) - at);
    std::memcpy(image.data() + at, cart.data() + kCodeStart, std::min<size_t>(n, cart.size() - kCodeStart));
    for (size_t k = 0; k < funcs.size(); ++k) {
      // A function cut off by the end of the image is not named.
      const uint32_t end = k + 1 < funcs.size() ? funcs[k + 1] : kCodeStart + block;
      if (end - kCodeStart > n) break;
      addf(&toml, "  0x%06X,\n", funcs[k] - kCodeStart + at);
      ++entries;
    }
  }
  toml += "]\n\n[ram_layout]\ninitial_ssp = 0x01000000\n";
  if (!write_all(out_bin, image) || !write_all(out_toml, toml)) return 1;
  std::printf("code_image: %s: %lu bytes, %d copies of %u bytes of code, %d entries\n", out_bin.c_str(), size,
              copies, block, entries);
  return 0;
}

void put16(std::string* image, uint32_t at, uint16_t v) {
  (*image)[at] = static_cast<char>(v >> 8);
  (*image)[at + 1] = static_cast<char>(v & 0xFF);
}

// An image of `size` zero bytes with the reset vectors (stack $00FFFE00,
// entry kCodeStart) and the console name at $100.
std::string blank_image(unsigned long size) {
  std::string image(size, '\0');
  put16(&image, 0, 0x00FF);  // reset stack $00FFFE00
  put16(&image, 2, 0xFE00);
  put16(&image, 6, kCodeStart);  // reset entry
  std::memcpy(image.data() + 0x100, "SEGA MEGA DRIVE ", 16);
  return image;
}

int cmd_straight(unsigned long size, const std::string& out_bin, const std::string& out_toml) {
  if (size < kCodeStart + 16 || size > kMaxImage || size % 2 != 0) {
    std::fprintf(stderr, "code_image: size must be even and at most %u bytes\n", kMaxImage);
    return 1;
  }
  std::string image = blank_image(size);
  // moveq #1,d0; add.l d1,d0; move.l d0,(a0)+; move.w d0,d1;
  // addi.l #$1234,d0; lea $FF0000,a0
  static const std::vector<std::vector<uint16_t>> kMix = {
      {0x7001}, {0xD081}, {0x20C0}, {0x3200}, {0x0680, 0x0000, 0x1234}, {0x41F9, 0x00FF, 0x0000}};
  const uint32_t end = static_cast<uint32_t>(size) - 2;  // the RTS
  uint32_t at = kCodeStart;
  unsigned long count = 0;
  for (size_t k = 0;; k = (k + 1) % kMix.size()) {
    const std::vector<uint16_t>& insn = kMix[k];
    if (at + 2 * insn.size() > end) break;
    for (uint16_t w : insn) {
      put16(&image, at, w);
      at += 2;
    }
    ++count;
  }
  while (at < end) {  // fill the last gap with one-word instructions
    put16(&image, at, 0x3200);
    at += 2;
    ++count;
  }
  put16(&image, end, 0x4E75);
  std::string toml = "# Generated by code_image.\n[game]\noutput_prefix = \"bench\"\n\n"
                     "[ram_layout]\ninitial_ssp = 0x01000000\n";
  if (!write_all(out_bin, image) || !write_all(out_toml, toml)) return 1;
  std::printf("code_image: %s: %lu bytes, one function of %lu instructions\n", out_bin.c_str(), size,
              count + 1);
  return 0;
}

// The nested image: reset entry at $200, the constant $1000 (an RTS), routines at $2000,
// $3000, ... and the lone RTS after the last of them.
constexpr uint32_t kNestedSize = 0x10000;
constexpr uint32_t kNestedLevels = 5;
constexpr uint32_t kNestedSpacing = 0x1000;
constexpr uint32_t kNestedMaxCalls = (kNestedSpacing - 2) / 6;

int cmd_nested(unsigned long calls, const std::string& out_bin, const std::string& out_toml) {
  if (calls < 1 || calls > kNestedMaxCalls) {
    std::fprintf(stderr, "code_image: the call count must be 1..%u\n", kNestedMaxCalls);
    return 1;
  }
  std::string image = blank_image(kNestedSize);
  auto routine = [](uint32_t level) { return 0x2000 + level * kNestedSpacing; };
  // lea $1000,a0; jsr first; rts
  const std::vector<uint16_t> entry = {0x41F9, 0x0000, 0x1000, 0x4EB9, 0x0000,
                                       static_cast<uint16_t>(routine(0)), 0x4E75};
  for (size_t k = 0; k < entry.size(); ++k) put16(&image, kCodeStart + 2 * static_cast<uint32_t>(k), entry[k]);
  put16(&image, 0x1000, 0x4E75);
  for (uint32_t level = 0; level < kNestedLevels; ++level) {
    uint32_t at = routine(level);
    const uint32_t callee = routine(level + 1);  // after the last level: the lone RTS
    for (unsigned long k = 0; k < calls; ++k, at += 6) {
      put16(&image, at, 0x4EB9);  // jsr callee
      put16(&image, at + 2, static_cast<uint16_t>(callee >> 16));
      put16(&image, at + 4, static_cast<uint16_t>(callee & 0xFFFF));
    }
    put16(&image, at, 0x4E75);
  }
  put16(&image, routine(kNestedLevels), 0x4E75);
  std::string toml = "# Generated by code_image.\n[game]\noutput_prefix = \"bench\"\n\n"
                     "[ram_layout]\ninitial_ssp = 0x01000000\n";
  if (!write_all(out_bin, image) || !write_all(out_toml, toml)) return 1;
  std::printf("code_image: %s: %u bytes, %u routines of %lu calls\n", out_bin.c_str(), kNestedSize,
              kNestedLevels, calls);
  return 0;
}

void usage() {
  std::fprintf(stderr,
               "usage: code_image source OUT.c COUNT\n"
               "       code_image tile CART.bin SYMBOLS.txt SIZE OUT.bin OUT.toml\n"
               "       code_image straight SIZE OUT.bin OUT.toml\n"
               "       code_image nested N OUT.bin OUT.toml\n");
}

// A whole number in C notation (decimal, 0x hex or 0 octal); false, with the
// usage printed, when text is not one.
bool parse_number(const char* text, unsigned long* out) {
  char* end = nullptr;
  *out = std::strtoul(text, &end, 0);
  if (end && !*end) return true;
  usage();
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "source") == 0) {
    int count = std::atoi(argv[3]);
    if (count < 1) {
      usage();
      return 1;
    }
    return cmd_source(argv[2], count);
  }
  if (argc == 7 && std::strcmp(argv[1], "tile") == 0) {
    unsigned long size = 0;
    if (!parse_number(argv[4], &size)) return 1;
    return cmd_tile(argv[2], argv[3], size, argv[5], argv[6]);
  }
  if (argc == 5 && std::strcmp(argv[1], "straight") == 0) {
    unsigned long size = 0;
    if (!parse_number(argv[2], &size)) return 1;
    return cmd_straight(size, argv[3], argv[4]);
  }
  if (argc == 5 && std::strcmp(argv[1], "nested") == 0) {
    unsigned long calls = 0;
    if (!parse_number(argv[2], &calls)) return 1;
    return cmd_nested(calls, argv[3], argv[4]);
  }
  usage();
  return 1;
}
