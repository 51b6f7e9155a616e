#include "toml_adapter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>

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
  FILE* f = path ? std::fopen(path, "rb") : nullptr;
  if (!f) return kTomlCannotOpen;
  char buf[8192];
  size_t got;
  while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) text->append(buf, got);
  bool failed = std::ferror(f) != 0;
  int saved = errno;
  std::fclose(f);
  if (failed) {
    *error = std::string("read failed: ") + std::strerror(saved);
    return kTomlParseError;
  }
  return kTomlLoaded;
}

}  // namespace

int toml_doc_load(const char* path, TomlDoc** out, std::string* error) {
  *out = nullptr;
  error->clear();
  std::string text;
  int r = read_text(path, &text, error);
  if (r != kTomlLoaded) return r;
  try {
    TomlDoc* doc = new TomlDoc;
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
  return node_int(node_in(table, key), out);
}

bool toml_int_at(const TomlArray* array, int index, int64_t* out) {
  return node_int(node_at(array, index), out);
}
