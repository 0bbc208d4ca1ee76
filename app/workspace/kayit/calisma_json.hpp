#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/workspace/kayit/calisma.hpp"
#include "app/workspace/kayit/parca_metinleri.hpp"
#include "lib/json/reader.hpp"

namespace drv {

// The workspace record's JSON text, as the stores, backups and the offline
// worker hold it: every field under its own name, numbers as JavaScript
// writes them, unknown fields kept in their place.

// Reading in two steps, so that a page can show a large stored record at
// once: the first step reads every light field and the forms' templates and
// only finds where each reply's source and analysis lie; `ilerle` then
// builds those a few replies at a time. Between the steps the record's
// replies lack their heavy parts, so it must not be saved or changed in
// shape (forms or replies added, removed or moved) until `bitti`.
class CevapParcalari {
 public:
  // Where a heavy part lies in the text: from its '{' to just past its
  // '}'; empty when the field held no object.
  struct Aralik {
    std::size_t bas = 0, son = 0;
    bool var() const noexcept { return son > bas; }
  };
  // A reply whose source or analysis is still text.
  struct Bekleyen {
    std::size_t yazi = 0, cevap = 0;
    Aralik kaynak, an;
  };

  CevapParcalari() = default;
  CevapParcalari(std::string_view metin, ParcaMetinleri* metinler, std::vector<Bekleyen> bekleyenler)
      : metin_(metin), metinler_(metinler), bekleyenler_(std::move(bekleyenler)) {}

  bool bitti() const noexcept { return sira_ == bekleyenler_.size(); }
  // Builds the heavy parts of up to `n` more replies of the record the
  // first step gave; true when none is left. A part that does not read as
  // its type is kept as the JSON value it came as.
  bool ilerle(Calisma& calisma, std::size_t n);
  // The stored text the parts are read from must outlive them; a caller
  // that cannot keep it hands it over.
  void metniSakla(std::shared_ptr<const std::string> metin) { sahip_ = std::move(metin); }

 private:
  std::string_view metin_;
  std::shared_ptr<const std::string> sahip_;
  ParcaMetinleri* metinler_ = nullptr;
  std::vector<Bekleyen> bekleyenler_;
  std::size_t sira_ = 0;
};

struct KademeliOkuma {
  Calisma calisma;
  CevapParcalari parcalar;
};

// The first step itself taken in slices, so that a page stays free while
// a large stored copy's light fields are read: each `ilerle` reads on for
// about `bayt` more bytes of the text, a whole reply at the least; the
// record is whole only once it gives true. `metin` must outlive the reader
// (or be handed over to the result's parts with metniSakla).
class IlkAdimOkuyucu {
 public:
  explicit IlkAdimOkuyucu(std::string_view metin, ParcaMetinleri* metinler = nullptr);

  // True when the first step is done (then `sonuc`). Text that is not JSON
  // is lib::Error, at whichever slice finds it.
  bool ilerle(std::size_t bayt);
  // The reading, or nothing when the text is not a workspace; once, after
  // `ilerle` gave true.
  std::optional<KademeliOkuma> sonuc() { return std::move(sonuc_); }

 private:
  enum class Yer : unsigned char { bas, alanlar, yazilar, yazi, cevaplar, bitti };
  // One small piece of the reading; false once the text is read.
  bool adim();
  bool listeSonu(lib::json::Tree& alanlar, const char* ad, Yer sonra);
  void yaziAlani();
  void bitir();

  std::string_view metin_;
  ParcaMetinleri* metinler_;
  lib::json::Reader r_;
  Yer yer_ = Yer::bas;
  Calisma calisma_;
  std::vector<CevapParcalari::Bekleyen> bekleyenler_;
  // The form being read: its record, where its replies' parts began in
  // `bekleyenler_`, and where its template's parts lie.
  Yazi yazi_;
  std::size_t yaziBekleyen_ = 0;
  CevapParcalari::Aralik tplKaynak_, tpl_;
  std::optional<KademeliOkuma> sonuc_;
};

// The first step over a stored copy or a backup at once, as calismaOku
// reads it. `metin` must outlive the reading (or be handed over with
// metniSakla).
std::optional<KademeliOkuma> calismaOkumayaBasla(std::string_view metin, ParcaMetinleri* metinler = nullptr);

// Reads a stored copy or a backup. Text that is not JSON is lib::Error; a
// document that is not a workspace gives nothing. A heavy part that cannot
// be read as its type is kept as it came, never dropped. With `metinler`,
// the heavy parts' texts are remembered for the next save.
std::optional<Calisma> calismaOku(std::string_view metin, ParcaMetinleri* metinler = nullptr);

// With `metinler`, heavy parts already written or read are copied as text.
std::string calismaJson(const Calisma& calisma, ParcaMetinleri* metinler = nullptr);

}  // namespace drv
