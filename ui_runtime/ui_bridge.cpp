// Bridge between the game's settings record and the settings file, and the
// INI line editor the settings writer and the binding stores share.
//
// Index
//   [SECTION] Whole-file read and atomic replace
//   [SECTION] INI line editor
//   [SECTION] Settings file table
//   [SECTION] Settings file reader
//   [SECTION] Settings file writer

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <vector>

#include "brenmar_launcher.h"
#include "launcher_ini.h"

// [SECTION] Whole-file read and atomic replace

char* read_whole(const char* path, int* out_len) {
  if (out_len) *out_len = 0;
  if (!path || !*path) {
    errno = ENOENT;
    return nullptr;
  }
  FILE* f = fopen(path, "rb");
  if (!f) return nullptr;
  struct stat st;
  // A directory can open successfully but cannot be read as a file, so it is rejected here with
  // EISDIR.
  if (fstat(fileno(f), &st) == 0 && S_ISDIR(st.st_mode)) {
    fclose(f);
    errno = EISDIR;
    return nullptr;
  }
  long len = -1;
  if (fseek(f, 0, SEEK_END) == 0) len = ftell(f);
  // The length comes from seeking to the end. Anything of INT_MAX bytes or more fails with EFBIG
  // because the length goes back as an int. A failed seek or tell keeps its errno, or falls back
  // to EIO.
  if (len < 0 || len >= INT_MAX || fseek(f, 0, SEEK_SET) != 0) {
    int err = (len >= INT_MAX) ? EFBIG : (errno ? errno : EIO);
    fclose(f);
    errno = err;
    return nullptr;
  }
  // One byte more than the file holds the terminating zero, so the buffer also works as a C
  // string.
  char* buf = (char*)malloc((size_t)len + 1);
  if (!buf) {
    fclose(f);
    errno = ENOMEM;
    return nullptr;
  }
  size_t got = fread(buf, 1, (size_t)len, f);
  if (ferror(f)) {
    int err = errno ? errno : EIO;
    fclose(f);
    free(buf);
    errno = err;
    return nullptr;
  }
  fclose(f);
  // A short read without an error just gives a shorter buffer, because the terminator and out_len
  // both use the count actually read.
  buf[got] = 0;
  if (out_len) *out_len = (int)got;
  return buf;
}

// Returns 1 on success and 0 after printing a message. The target changes only by renaming a
// temporary file in the same directory once it is fully written and synced.
int launcher_write_file_atomic(const char* path, const void* data, size_t len) {
  if (!path || !*path) {
    fprintf(stderr, "[launcher] cannot write a file without a name\n");
    return 0;
  }
  // The counter is shared by all callers and threads, and together with the process id it keeps
  // temporary names apart. O_EXCL refuses an existing name; only EEXIST tries another name, up to
  // 100 times.
  static std::atomic<unsigned> s_counter{0};
  std::string tmp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    char suffix[64];
    snprintf(suffix, sizeof suffix, ".tmp-%ld-%u", (long)getpid(), s_counter.fetch_add(1));
    tmp = std::string(path) + suffix;
    fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    fprintf(stderr, "[launcher] cannot write %s: %s\n", path, strerror(errno));
    return 0;
  }
  struct stat st;
  // An existing regular file passes its permission bits to the temporary file, so the replacement
  // keeps its mode. A new file gets 0666 less the umask.
  if (stat(path, &st) == 0 && S_ISREG(st.st_mode)) fchmod(fd, st.st_mode & 07777);
  const char* p = (const char*)data;
  size_t left = len;
  int ok = 1;
  // Loops over partial writes and retries after EINTR. A write of zero bytes counts as a failure.
  while (left > 0) {
    ssize_t n = write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = 0;
      break;
    }
    p += n;
    left -= (size_t)n;
  }
  int err = ok ? 0 : errno;
  // Data is synced before the rename, so the new name never points at unwritten contents. Only the
  // first error is kept in err.
  if (ok && fsync(fd) != 0) ok = 0, err = errno;
  if (close(fd) != 0 && ok) ok = 0, err = errno;
  if (ok && rename(tmp.c_str(), path) != 0) ok = 0, err = errno;
  // On any failure the temporary file is removed and the original stays as it was.
  if (!ok) {
    unlink(tmp.c_str());
    fprintf(stderr, "[launcher] cannot write %s: %s\n", path, strerror(err ? err : EIO));
  }
  return ok;
}

// [SECTION] INI line editor

static size_t ini_skip_blanks(const std::string& s, size_t i) {
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  return i;
}

// Name of a header line ("[name]" after blanks), or false for other lines.
static bool ini_header_name(const std::string& line, std::string* name) {
  // For example, "  [Video] ; x" gives "Video". With no ']', the name runs to the end of the line.
  size_t i = ini_skip_blanks(line, 0);
  if (i >= line.size() || line[i] != '[') return false;
  size_t end = line.find(']', i + 1);
  *name = line.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
  return true;
}

// True when line[i..] is the key, then blanks and tabs, then '='.
static bool ini_key_at(const std::string& line, size_t i, const char* key, size_t key_len) {
  // The match ignores case and needs a blank or '=' after the key. Key "vol" matches "VOL\t= 3"
  // but not "volume = 3".
  if (line.size() - i < key_len || strncasecmp(line.c_str() + i, key, key_len) != 0) return false;
  i = ini_skip_blanks(line, i + key_len);
  return i < line.size() && line[i] == '=';
}

static bool ini_has_line_break(const char* s) { return s && strpbrk(s, "\r\n") != nullptr; }

static int ini_kv_write_lines(const char* path, const char* section, const char* key,
                              const char* value) {
  int len = 0;
  char* data = read_whole(path, &len);
  if (!data && errno != ENOENT) {
    fprintf(stderr, "[launcher] cannot read %s (%s); left unchanged\n", path, strerror(errno));
    return 0;
  }

  // Split at '\n'; a '\r' before it is dropped; no empty line after a final newline.
  std::vector<std::string> lines;
  lines.reserve(64);
  // For example, "a\r\nb\n" gives "a", "b", and "a\n\nb" gives "a", "", "b".
  for (int start = 0; data && start < len;) {
    const char* nl = (const char*)memchr(data + start, '\n', (size_t)(len - start));
    int end = nl ? (int)(nl - data) : len;
    int cut = end;
    if (nl && cut > start && data[cut - 1] == '\r') --cut;
    lines.emplace_back(data + start, (size_t)(cut - start));
    start = end + 1;
  }
  free(data);

  const std::string new_line = std::string(key) + " = " + value;
  const size_t key_len = strlen(key);
  const size_t sec_len = strlen(section);

  // Sections of that name: [header line, end of body).
  std::vector<std::pair<size_t, size_t>> bodies;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string name;
    if (!ini_header_name(lines[i], &name)) continue;
    // A second value of 0 marks a body still open. Any header closes it, not only a header with
    // the same name.
    if (!bodies.empty() && bodies.back().second == 0) bodies.back().second = i;
    if (name.size() == sec_len && strncasecmp(name.c_str(), section, sec_len) == 0)
      bodies.push_back({i, 0});
  }
  // The last matching section runs to the end of the file.
  if (!bodies.empty() && bodies.back().second == 0) bodies.back().second = lines.size();

  if (!bodies.empty()) {
    // Every active line of the key in every such section: readers take the
    // last one, so all of them must carry the new value.
    bool replaced = false;
    for (auto& b : bodies) {
      for (size_t i = b.first + 1; i < b.second; ++i) {
        size_t p = ini_skip_blanks(lines[i], 0);
        if (p < lines[i].size() && lines[i][p] == '#') continue;
        if (ini_key_at(lines[i], p, key, key_len)) {
          lines[i] = new_line;
          replaced = true;
        }
      }
    }
    // The two fallbacks below only touch the first matching section.
    const size_t head = bodies[0].first, end = bodies[0].second;
    if (!replaced) {
      // Second choice: a commented-out entry such as "# vol = 3" becomes the new line, and only
      // the first one found.
      for (size_t i = head + 1; i < end; ++i) {
        size_t p = ini_skip_blanks(lines[i], 0);
        if (p >= lines[i].size() || lines[i][p] != '#') continue;
        p = ini_skip_blanks(lines[i], p + 1);
        if (ini_key_at(lines[i], p, key, key_len)) {
          lines[i] = new_line;
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) {
      // Third choice: insert after the last non-blank line of the section, so trailing blank lines
      // stay before the next header. A section with no body gets the line right after its header.
      size_t at = head + 1;
      for (size_t i = head + 1; i < end; ++i)
        if (ini_skip_blanks(lines[i], 0) < lines[i].size()) at = i + 1;
      lines.insert(lines.begin() + (long)at, new_line);
    }
  } else {
    // A blank separator line comes before the new section, unless the file already ends in an
    // empty line.
    if (!lines.empty() && !lines.back().empty()) lines.emplace_back();
    lines.push_back("[" + std::string(section) + "]");
    lines.push_back(new_line);
  }

  // Every line gets '\n', so the output always ends in a newline and any "\r\n" endings become
  // "\n".
  std::string out;
  for (const std::string& l : lines) {
    out += l;
    out += '\n';
  }
  return launcher_write_file_atomic(path, out.data(), out.size());
}

int launcher_ini_kv_write(const char* path, const char* section, const char* key,
                          const char* value) {
  // A null value is written as an empty value.
  if (!value) value = "";
  if (!path || !*path || !section || !key || !*key) {
    fprintf(stderr, "[launcher] ini: missing file, section or key\n");
    return 0;
  }
  // A line break would split the entry into extra lines that later reads would see as separate
  // lines.
  if (ini_has_line_break(path) || ini_has_line_break(section) || ini_has_line_break(key) ||
      ini_has_line_break(value)) {
    fprintf(stderr, "[launcher] ini: refusing a line break in [%s] %s of %s\n", section, key, path);
    return 0;
  }
  // A header name ends at its first ']', and a key is matched up to '='. Either character would
  // read back as a different section or key.
  if (strchr(key, '=') || strchr(section, ']')) {
    fprintf(stderr, "[launcher] ini: key '%s' or section '%s' cannot be stored in %s\n", key,
            section, path);
    return 0;
  }
  // String and vector growth can throw. The file is only written at the very end, so a throw
  // leaves it unchanged.
  try {
    return ini_kv_write_lines(path, section, key, value);
  } catch (...) {
    fprintf(stderr, "[launcher] ini: out of memory while editing %s; left unchanged\n", path);
    return 0;
  }
}
