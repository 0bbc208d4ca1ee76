#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lib/bytes.hpp"
#include "lib/workbook/workbook.hpp"
#include "lib/zip/reader.hpp"

namespace lib::workbook::ooxml {

// One relationship of a package part, its target resolved to a part name.
struct Relationship {
  std::string id;
  std::string type;
  std::string target;
};

// The relationships of `source_part` ("" for the package itself) from its
// .rels part; external targets are left out. A missing .rels part has none.
std::vector<Relationship> read_relationships(zip::Archive& archive, std::string_view source_part);

// A relationship type by its last segment ("worksheet", "styles"), which is
// the same in the transitional and the strict namespaces.
bool type_is(std::string_view type, std::string_view last_segment) noexcept;

// The part a target names, relative to the folder of `source_part` unless it
// starts with "/"; "." and ".." segments and %XX escapes resolved.
std::string resolve_target(std::string_view source_part, std::string_view target);

// The workbook part the package relationships name, else `fallback` when the
// package has it; throws when there is none.
std::string workbook_part(zip::Archive& archive, std::string_view fallback);

// The first relationship of this type, or nullptr.
const Relationship* find_type(const std::vector<Relationship>& rels, std::string_view last_segment);
const Relationship* find_id(const std::vector<Relationship>& rels, std::string_view id);

// Opens the package; bytes that are no ZIP archive fail with the message
// that fits them (a password-protected package is a compound file).
zip::Archive open_package(Bytes bytes, const ReadLimits& limits);

// A sheet as the workbook part lists it.
struct SheetEntry {
  std::string name;
  Visibility visibility = Visibility::visible;
  std::string part;  // empty when its relationship is missing
};

// Fails when the workbook grows past its text limit.
void check_text_limit(const Workbook& book, const ReadLimits& limits);

}  // namespace lib::workbook::ooxml
