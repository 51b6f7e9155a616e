/*
 * Reads a TOML file up to a size cap, refuses it when it nests too deep, parses it with toml++,
 * and hands the result out through opaque TomlTable and TomlArray handles. Those handles are
 * toml++ table and array pointers cast back and forth, so they are valid only while their TomlDoc
 * lives. A null handle, a missing key, an out-of-range index and a node of the wrong type are all
 * treated alike: the lookup returns nullptr or false and leaves its output untouched.
 */
#include "toml_adapter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <vector>

#include "input_file.h"

#include <toml++/toml.h>

struct TomlDoc {
  toml::table root;
};

namespace {

const toml::table* as_table(const TomlTable* t) { return reinterpret_cast<const toml::table*>(t); }
const toml::array* as_array(const TomlArray* a) { return reinterpret_cast<const toml::array*>(a); }
const TomlTable* wrap(const toml::table* t) { return reinterpret_cast<const TomlTable*>(t); }
const TomlArray* wrap(const toml::array* a) { return reinterpret_cast<const TomlArray*>(a); }

const toml::node* node_in(const TomlTable* table, const char* key) {
  if (!table || !key) return nullptr;
  return as_table(table)->get(key);
}

const toml::node* node_at(const TomlArray* array, int index) {
  if (!array || index < 0) return nullptr;
  return as_array(array)->get(static_cast<size_t>(index));
}

bool node_string(const toml::node* n, std::string* out) {
  if (!n || !n->is_string()) return false;
  *out = n->as_string()->get();
  return true;
}

bool node_int(const toml::node* n, int64_t* out) {
  if (!n || !n->is_integer()) return false;
  *out = n->as_integer()->get();
  return true;
}

// Whole file as text; false with a message on a failed read.
int read_text(const char* path, std::string* text, std::string* error) {
  // A file over the cap is a parse error with a message. A file that cannot be opened gives
  // kTomlCannotOpen and leaves error empty.
  FILE* f = nullptr;
  int opened = input_file_open(path, kTomlFileMax, &f);
  if (opened == kInputTooLarge) {
    *error = "the file is larger than 16 MiB";
    return kTomlParseError;
  }
  if (opened != kInputOpened) return kTomlCannotOpen;
  char buf[8192];
  size_t got;
  while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) {
    text->append(buf, got);
    // Reading stops once the text passes the cap, which catches a file that grew after its size
    // was checked; the test after the loop then reports it.
    if (text->size() > kTomlFileMax) break;  // grew while being read
  }
  bool failed = std::ferror(f) != 0;
  int saved = errno;
  std::fclose(f);
  if (failed) {
    *error = std::string("read failed: ") + std::strerror(saved);
    return kTomlParseError;
  }
  if (text->size() > kTomlFileMax) {
    *error = "the file is larger than 16 MiB";
    return kTomlParseError;
  }
  return kTomlLoaded;
}

// [SECTION] Nesting check
//
// The parser descends once per level of a table header, a dotted key, an inline table or
// an array, on the machine stack. A light scan finds the deepest point first, so a
// hostile file is refused instead of running the stack out. The scan only follows
// structure (keys, strings, comments, brackets); the parser judges everything else.

struct NestScan {
  const std::string& text;
  size_t i = 0;
  int line = 1;
  int deepest = 0;
  // Updated only on a strictly greater depth, so it names the first line that reaches the maximum.
  int deepest_line = 0;

  bool at_end() const { return i >= text.size(); }
  char peek(size_t ahead = 0) const { return i + ahead < text.size() ? text[i + ahead] : '\0'; }

  void note(int depth) {
    if (depth > deepest) {
      deepest = depth;
      deepest_line = line;
    }
  }

  void skip_blanks() {
    while (!at_end() && (peek() == ' ' || peek() == '\t')) ++i;
  }

  void skip_comment() {
    while (!at_end() && peek() != '\n') ++i;
  }

  // A string starting at i (basic, literal, or their three-quote forms).
  void skip_string() {
    // Only three-quote strings may cross newlines, and those newlines are counted. In a basic
    // string a backslash skips the next character, so \" does not close the string, and an escaped
    // line end is counted.
    const char q = peek();
    const bool triple = peek(1) == q && peek(2) == q;
    i += triple ? 3 : 1;
    while (!at_end()) {
      const char c = peek();
      if (c == '\n') {
        if (!triple) return;  // an unclosed one-line string: the parser reports it
        ++line;
      }
      if (q == '"' && c == '\\') {
        if (peek(1) == '\n') ++line;
        i += 2;
        continue;
      }
      if (c == q && (!triple || (peek(1) == q && peek(2) == q))) {
        i += triple ? 3 : 1;
        while (triple && peek() == q) ++i;  // up to two quotes may end the content
        return;
      }
      ++i;
    }
  }

  // Parts of the key starting at i: a.b."c".'d' is four.
  int key_parts() {
    // Quoted parts are skipped as strings, and a bare part ends at any character that delimits a
    // key, so "a.b = 1" gives 2.
    int parts = 1;
    for (;;) {
      skip_blanks();
      if (peek() == '"' || peek() == '\'') {
        skip_string();
      } else {
        while (!at_end() && std::strchr(".=]}\n \t#,\"'[{", peek()) == nullptr) ++i;
      }
      skip_blanks();
      if (peek() != '.') return parts;
      ++i;
      ++parts;
    }
  }

  int run() {
    struct Open {
      char kind;  // '{' or '['
      int depth;  // depth of what it holds
    };
    std::vector<Open> open;
    int header = 0;  // depth of the current table
    bool want_key = true;
    int value_depth = 0;
    while (!at_end()) {
      skip_blanks();
      if (at_end()) break;
      const char c = peek();
      if (c == '#') {
        skip_comment();
        continue;
      }
      if (c == '\n') {
        ++i;
        ++line;
        // A newline ends a key/value pair only outside brackets, so a multi-line array keeps being
        // read as values.
        if (open.empty()) want_key = true;
        continue;
      }
      if (want_key && open.empty() && c == '[') {
        i += peek(1) == '[' ? 2 : 1;
        header = key_parts();
        note(header);
        skip_comment();  // the rest of the header line
        continue;
      }
      if (want_key) {
        const int base = open.empty() ? header : open.back().depth;
        const size_t before = i;
        value_depth = base + key_parts();
        note(value_depth);
        if (peek() == '=') ++i;
        else if (i == before) ++i;  // not a key: step over it
        want_key = false;
        continue;
      }
      switch (c) {
        case '"':
        case '\'':
          skip_string();
          continue;
        // Under [x.y] the line a.b.c = [[1]] reaches 7: the header gives 2, the key parts bring
        // value_depth to 5, and each [ adds one. Each ] falls back to the depth of the enclosing
        // open bracket, or to 0 when none is left.
        case '[':
          open.push_back({'[', value_depth + 1});
          value_depth += 1;
          note(value_depth);
          break;
        case '{':
          // An inline table takes the depth of the key holding it, and its own keys add their
          // parts on top, so t = { p = 1 } reaches 2.
          open.push_back({'{', value_depth});
          want_key = true;
          break;
        case ']':
        case '}':
          if (!open.empty()) open.pop_back();
          value_depth = open.empty() ? 0 : open.back().depth;
          break;
        case ',':
          // A comma starts a new key only inside an inline table; inside an array the next item is
          // a value.
          if (!open.empty() && open.back().kind == '{') want_key = true;
          break;
        default:
          break;
      }
      ++i;
    }
    return deepest;
  }
};

}  // namespace

int toml_doc_load(const char* path, TomlDoc** out, std::string* error) {
  *out = nullptr;
  error->clear();
  std::string text;
  int r = read_text(path, &text, error);
  if (r != kTomlLoaded) return r;
  NestScan scan{text};
  // The scan runs before parsing, so a file nested deeper than kTomlMaxNesting is refused without
  // ever entering the parser.
  if (scan.run() > kTomlMaxNesting) {
    *error = "a table header, dotted key or value nests deeper than " +
             std::to_string(kTomlMaxNesting) + " levels (line " +
             std::to_string(scan.deepest_line) + ")";
    return kTomlParseError;
  }
  try {
    TomlDoc* doc = new TomlDoc;
    // When parse throws, this handler frees the new document and rethrows, so the outer handlers
    // only have to turn the exception into a message; a bad_alloc from new reaches them directly.
    try {
      doc->root = toml::parse(text, std::string_view(path));
    } catch (...) {
      delete doc;
      throw;
    }
    *out = doc;
    return kTomlLoaded;
  } catch (const toml::parse_error& e) {
    const toml::source_position& at = e.source().begin;
    *error = std::string(e.description()) + " (line " + std::to_string(at.line) + ", column " +
             std::to_string(at.column) + ")";
  } catch (const std::bad_alloc&) {
    *error = "out of memory";
  } catch (const std::exception& e) {
    *error = e.what();
  } catch (...) {
    *error = "unknown parser failure";
  }
  return kTomlParseError;
}

void toml_doc_free(TomlDoc* doc) { delete doc; }

const TomlTable* toml_doc_root(const TomlDoc* doc) { return doc ? wrap(&doc->root) : nullptr; }

const TomlTable* toml_table_in(const TomlTable* table, const char* key) {
  const toml::node* n = node_in(table, key);
  // as_table gives nullptr for a node of another type and wrap passes that through, so a key
  // holding a string yields nullptr just like a missing key.
  return n ? wrap(n->as_table()) : nullptr;
}

const TomlArray* toml_array_in(const TomlTable* table, const char* key) {
  const toml::node* n = node_in(table, key);
  return n ? wrap(n->as_array()) : nullptr;
}

int toml_array_size(const TomlArray* array) {
  return array ? static_cast<int>(as_array(array)->size()) : 0;
}

const TomlTable* toml_table_at(const TomlArray* array, int index) {
  const toml::node* n = node_at(array, index);
  return n ? wrap(n->as_table()) : nullptr;
}

bool toml_string_in(const TomlTable* table, const char* key, std::string* out) {
  return node_string(node_in(table, key), out);
}

bool toml_string_at(const TomlArray* array, int index, std::string* out) {
  return node_string(node_at(array, index), out);
}

bool toml_bool_in(const TomlTable* table, const char* key, bool* out) {
  const toml::node* n = node_in(table, key);
  if (!n || !n->is_boolean()) return false;
  *out = n->as_boolean()->get();
  return true;
}

bool toml_int_in(const TomlTable* table, const char* key, int64_t* out) {
  // Only integer nodes count, so a float or a string under the key gives false.
  return node_int(node_in(table, key), out);
}

bool toml_int_at(const TomlArray* array, int index, int64_t* out) {
  return node_int(node_at(array, index), out);
}
