#include "lib/workbook/ooxml_package.hpp"

#include "lib/cfb/compound_file.hpp"
#include "lib/error.hpp"
#include "lib/xml/scanner.hpp"

namespace lib::workbook::ooxml {

namespace {

// A package holds at most as many parts as a ZIP reader takes entries, so
// more relationships than this are garbage (and sheets look theirs up by id).
constexpr std::size_t max_relationships = 20'000;

std::string rels_part(std::string_view part) {
  const auto slash = part.rfind('/');
  if (slash == std::string_view::npos) return "_rels/" + std::string(part) + ".rels";
  return std::string(part.substr(0, slash)) + "/_rels/" + std::string(part.substr(slash + 1)) +
         ".rels";
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool type_is(std::string_view type, std::string_view last_segment) noexcept {
  return type.size() > last_segment.size() && type.ends_with(last_segment) &&
         type[type.size() - last_segment.size() - 1] == '/';
}

std::string resolve_target(std::string_view source_part, std::string_view target) {
  std::string decoded;
  for (std::size_t i = 0; i < target.size(); ++i) {
    if (target[i] == '%' && i + 2 < target.size() && hex_digit(target[i + 1]) >= 0 &&
        hex_digit(target[i + 2]) >= 0) {
      decoded += static_cast<char>(hex_digit(target[i + 1]) * 16 + hex_digit(target[i + 2]));
      i += 2;
    } else {
      decoded += target[i] == '\\' ? '/' : target[i];
    }
  }
  std::string base;
  if (!decoded.starts_with("/")) {
    const auto slash = source_part.rfind('/');
    if (slash != std::string_view::npos) base = std::string(source_part.substr(0, slash + 1));
  }
  std::vector<std::string> segments;
  const std::string path = base + decoded;
  std::size_t start = 0;
  while (start <= path.size()) {
    auto end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string segment = path.substr(start, end - start);
    if (segment == "..") {
      if (!segments.empty()) segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.push_back(segment);
    }
    start = end + 1;
  }
  std::string out;
  for (const auto& segment : segments) {
    if (!out.empty()) out += '/';
    out += segment;
  }
  return out;
}

std::vector<Relationship> read_relationships(zip::Archive& archive, std::string_view source_part) {
  std::vector<Relationship> rels;
  const zip::Entry* entry = archive.find(rels_part(source_part));
  if (!entry) return rels;
  const std::string xml = archive.read_text(*entry);
  xml::Scanner scanner(xml, "Excel dosyası bozuk: ");
  std::string mode, target;
  for (auto event = scanner.next(); event != xml::Scanner::Event::done; event = scanner.next()) {
    if (event != xml::Scanner::Event::start || scanner.local_name() != "Relationship") continue;
    if (scanner.attribute_text("TargetMode", mode) == "External") continue;
    if (rels.size() >= max_relationships)
      throw Error("Excel dosyası bozuk: ilişki sayısı çok fazla.");
    Relationship rel;
    scanner.attribute_text("Id", rel.id);
    scanner.attribute_text("Type", rel.type);
    rel.target = resolve_target(source_part, scanner.attribute_text("Target", target));
    rels.push_back(std::move(rel));
  }
  return rels;
}

const Relationship* find_type(const std::vector<Relationship>& rels,
                              std::string_view last_segment) {
  for (const auto& rel : rels) {
    if (type_is(rel.type, last_segment)) return &rel;
  }
  return nullptr;
}

const Relationship* find_id(const std::vector<Relationship>& rels, std::string_view id) {
  for (const auto& rel : rels) {
    if (rel.id == id) return &rel;
  }
  return nullptr;
}

std::string workbook_part(zip::Archive& archive, std::string_view fallback) {
  const auto rels = read_relationships(archive, "");
  if (const Relationship* rel = find_type(rels, "officeDocument");
      rel && archive.find(rel->target)) {
    return rel->target;
  }
  if (archive.find(fallback)) return std::string(fallback);
  throw Error("Excel dosyası bozuk: çalışma kitabı bölümü bulunamadı.");
}

zip::Archive open_package(Bytes bytes, const ReadLimits& limits) {
  if (cfb::looks_like_compound_file(bytes)) {
    // Password-protected packages are stored encrypted inside a compound file.
    bool encrypted = false;
    try {
      const cfb::CompoundFile file(bytes);
      encrypted =
          file.find("EncryptionInfo") != nullptr || file.find("EncryptedPackage") != nullptr;
    } catch (const Error&) {
    }
    if (encrypted) throw Error("Dosya parola korumalı; parolasız kaydedip yeniden gönderin.");
    throw Error("Excel dosyası bozuk: ZIP paketi değil.");
  }
  if (!zip::looks_like_zip(bytes)) throw Error("Excel dosyası bozuk: ZIP paketi değil.");
  return zip::Archive(bytes, limits.zip);
}

void check_text_limit(const Workbook& book, const ReadLimits& limits) {
  if (book.texts.byte_size() > limits.max_text_bytes) {
    throw Error("Dosyadaki metinler çok büyük: " + mebibytes(limits.max_text_bytes) +
                " MB'tan fazlası okunmuyor.");
  }
}

}  // namespace lib::workbook::ooxml
