/*
 * Lays text edits over an opened ZIP archive while the archive itself stays unchanged. Writes and
 * deletions go into one map under a normalised part name, and lookups ask that map before the
 * archive, so an edit shows at once. Packing walks the archive entries in order, puts recorded
 * text in place of stored bytes, leaves out deleted parts and appends the added ones.
 */
#include "app/sablon/paket.hpp"

#include <unordered_set>
#include <utility>

#include "lib/error.hpp"
#include "lib/workbook/ooxml_package.hpp"
#include "lib/workbook/workbook.hpp"
#include "lib/zip/writer.hpp"

namespace drv {

namespace {

constexpr std::string_view MAKROLU_TUR = "application/vnd.ms-excel.sheet.macroEnabled.main+xml";

lib::zip::Archive ac(const std::vector<std::uint8_t>& bayt, const lib::zip::ReadLimits& sinirlar) {
  lib::workbook::ReadLimits s;
  s.zip = sinirlar;
  return lib::workbook::ooxml::open_package(lib::Bytes(bayt), s);
}

std::string_view basSlashsiz(std::string_view parca) {
  while (!parca.empty() && parca.front() == '/') parca.remove_prefix(1);
  return parca;
}

}  // namespace

// Members initialise in declaration order, so bayt_ already holds the moved bytes when ac reads
// it; arsiv_ must stay declared after it.
KitapPaketi::KitapPaketi(std::vector<std::uint8_t> bayt, const lib::zip::ReadLimits& sinirlar)
    : bayt_(std::move(bayt)), arsiv_(ac(bayt_, sinirlar)) {}

// Builds the map key: "/XL/Sheet1.xml" and "xl\sheet1.xml" both become "xl/sheet1.xml". Non-ASCII
// letters keep their case and so still tell names apart.
std::string KitapPaketi::anahtar(std::string_view parca) {
  std::string k(basSlashsiz(parca));
  for (char& c : k) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c == '\\') c = '/';
  }
  return k;
}

bool KitapPaketi::var(std::string_view parca) const {
  // A record without text is a deletion and must hide the archive's part, so a record, once found,
  // decides alone.
  if (const auto d = degisen_.find(anahtar(parca)); d != degisen_.end()) return d->second.metin.has_value();
  return arsiv_.find(basSlashsiz(parca)) != nullptr;
}

std::optional<std::string> KitapPaketi::oku(std::string_view parca) {
  if (const auto d = degisen_.find(anahtar(parca)); d != degisen_.end()) return d->second.metin;
  const lib::zip::Entry* e = arsiv_.find(basSlashsiz(parca));
  if (e == nullptr) return std::nullopt;
  return arsiv_.read_text(*e);
}

std::string KitapPaketi::gerekli(std::string_view parca, std::string_view yoksa) {
  std::optional<std::string> metin = oku(parca);
  if (!metin) throw lib::Error("Şablon dosyası okunamadı: " + std::string(yoksa));
  return std::move(*metin);
}

void KitapPaketi::yaz(std::string_view parca, std::string metin) {
  const std::string k = anahtar(parca);
  auto d = degisen_.find(k);
  if (d == degisen_.end()) {
    const lib::zip::Entry* e = arsiv_.find(basSlashsiz(parca));
    // A part the archive has keeps the archive's spelling. A key enters eklenenler_ once, since
    // later writes, even after sil, find this record.
    d = degisen_.emplace(k, Degisen{e ? e->name : std::string(basSlashsiz(parca)), std::nullopt}).first;
    if (e == nullptr) eklenenler_.push_back(k);
  }
  d->second.metin = std::move(metin);
}

void KitapPaketi::sil(std::string_view parca) {
  const std::string k = anahtar(parca);
  if (const auto d = degisen_.find(k); d != degisen_.end()) {
    // The key of an added part stays in eklenenler_, which is why parcalar and paketle test metin
    // before using it.
    d->second.metin.reset();
  } else if (const lib::zip::Entry* e = arsiv_.find(basSlashsiz(parca))) {
    degisen_.emplace(k, Degisen{e->name, std::nullopt});
  }
}

const std::string& KitapPaketi::kitapParcasi() {
  // Looked up in the archive, not in the edits, then kept. A lookup that throws leaves the string
  // empty, so the next call tries again.
  if (kitapParcasi_.empty()) kitapParcasi_ = lib::workbook::ooxml::workbook_part(arsiv_, "xl/workbook.xml");
  return kitapParcasi_;
}

std::optional<std::string> KitapPaketi::kitapParcasiVarsa() {
  try {
    return kitapParcasi();
  } catch (const lib::Error&) {
    return std::nullopt;
  }
}

std::vector<std::string> KitapPaketi::parcalar() const {
  std::vector<std::string> out;
  std::unordered_set<std::string> gorulen;
  for (const lib::zip::Entry& e : arsiv_.entries()) {
    if (!e.is_directory() && gorulen.insert(anahtar(e.name)).second && var(e.name)) out.push_back(e.name);
  }
  for (const std::string& k : eklenenler_) {
    if (const Degisen& d = degisen_.at(k); d.metin) out.push_back(d.ad);
  }
  return out;
}

bool KitapPaketi::makrolu() {
  const std::optional<std::string> turler = oku("[Content_Types].xml");
  if (!turler) return false;
  // The override names the workbook part with its content type on the same
  // element; a plain search for the type is enough, as nothing else uses it.
  return turler->find(MAKROLU_TUR) != std::string::npos;
}

std::vector<std::uint8_t> KitapPaketi::paketle() {
  const auto& girdiler = arsiv_.entries();
  lib::zip::DosDateTime damga{};
  // The first entry's stamp serves the whole new package; an archive without entries leaves it
  // zero.
  if (!girdiler.empty()) damga = {girdiler.front().dos_time, girdiler.front().dos_date};
  lib::zip::Writer yazici(damga, lib::zip::Method::deflated);
  std::unordered_set<std::string> yazilan;  // a name stored twice goes out once, as it reads
  for (const lib::zip::Entry& e : girdiler) {
    if (!yazilan.insert(anahtar(e.name)).second) continue;
    if (e.is_directory()) {
      yazici.add(e.name, std::string_view());  // folders some writers list stay listed
      continue;
    }
    if (const auto d = degisen_.find(anahtar(e.name)); d != degisen_.end()) {
      if (d->second.metin) yazici.add(e.name, *d->second.metin);
      continue;
    }
    yazici.add(e.name, lib::Bytes(arsiv_.read(e)));
  }
  for (const std::string& k : eklenenler_) {
    const Degisen& d = degisen_.at(k);
    if (d.metin) yazici.add(d.ad, *d.metin);
  }
  return yazici.finish();
}

std::string parcaKlasoru(std::string_view parca) {
  parca = basSlashsiz(parca);
  const auto bolu = parca.rfind('/');
  return bolu == std::string_view::npos ? std::string() : std::string(parca.substr(0, bolu + 1));
}

std::string iliskiParcasiAdi(std::string_view parca) {
  // The folder's length is an offset into the name without its leading slash: "/xl/workbook.xml"
  // gives "xl/", offset 3, and so "xl/_rels/workbook.xml.rels".
  const std::string klasor = parcaKlasoru(parca);
  return klasor + "_rels/" + std::string(basSlashsiz(parca).substr(klasor.size())) + ".rels";
}

}  // namespace drv
