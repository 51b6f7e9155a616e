// Read-only view of a parsed TOML document. This is the only place that knows the TOML
// library; nothing it does throws, every failure is a return value.
#pragma once

#include <cstdint>
#include <string>

struct TomlDoc;    // one parsed document
struct TomlTable;  // a table inside it
struct TomlArray;  // an array inside it

/// Result of toml_doc_load.
enum TomlLoadResult { kTomlLoaded = 0, kTomlCannotOpen = 1, kTomlParseError = 2 };

/// Deepest nesting a document may have (table header and dotted key parts, inline
/// tables and arrays together); deeper files are refused before parsing.
constexpr int kTomlMaxNesting = 64;

/// Reads and parses a file. Only a regular file opens; one larger than 16 MiB or nested
/// deeper than kTomlMaxNesting is refused unparsed. On kTomlParseError `error` holds the
/// parser's message with its line and column (or the read error or the refusal); on
/// kTomlCannotOpen nothing was read.
int toml_doc_load(const char* path, TomlDoc** out, std::string* error);
/// Frees a document (null is fine); every table and array taken from it dies with it.
void toml_doc_free(TomlDoc* doc);
/// The document's top-level table.
const TomlTable* toml_doc_root(const TomlDoc* doc);

/// Sub-table or array under `key`; nullptr when missing or of another type.
const TomlTable* toml_table_in(const TomlTable* table, const char* key);
const TomlArray* toml_array_in(const TomlTable* table, const char* key);
/// Number of elements (0 for null).
int toml_array_size(const TomlArray* array);
/// Element `index` as a table; nullptr when it is something else.
const TomlTable* toml_table_at(const TomlArray* array, int index);

/// Typed values; false (output untouched) when missing or of another type.
bool toml_string_in(const TomlTable* table, const char* key, std::string* out);
bool toml_string_at(const TomlArray* array, int index, std::string* out);
bool toml_bool_in(const TomlTable* table, const char* key, bool* out);
bool toml_int_in(const TomlTable* table, const char* key, int64_t* out);
bool toml_int_at(const TomlArray* array, int index, int64_t* out);
