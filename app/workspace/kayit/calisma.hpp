#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "app/analiz/analiz.hpp"
#include "app/analiz/karsilastir.hpp"
#include "app/gonderen/birim.hpp"
#include "app/metin/ortam.hpp"
#include "app/okuma/kaynak.hpp"
#include "lib/json/tree.hpp"

namespace drv {

// The workspace record. Light fields stay JSON values in the order they
// were stored, so fields of other versions survive a load and save; the
// heavy parts (sources read from files and their analyses) are typed,
// immutable and shared, so a copy of the record (an undo step, a preview)
// copies pointers, not grids.
//
// A heavy field keeps a placeholder (null) in `alanlar` so it is written
// back in its place. A stored value that could not be read as its type
// stays there as it came and is written back unchanged.

// A reply record (an entry of a form's `cevaplar`). `an` is drawn over the
// grid of `kaynak`'s sheet `sayfa`, so the two are held together.
struct Cevap {
  lib::json::Tree alanlar = lib::json::Tree::object();
  std::shared_ptr<const Kaynak> kaynak;
  std::shared_ptr<const Analiz> an;
};

// A form record (an entry of `yazilar`); `tpl` is drawn over `tplKaynak`.
struct Yazi {
  lib::json::Tree alanlar = lib::json::Tree::object();
  std::vector<Cevap> cevaplar;
  std::shared_ptr<const Kaynak> tplKaynak;
  std::shared_ptr<const Analiz> tpl;
};

struct Calisma {
  lib::json::Tree alanlar = lib::json::Tree::object();
  std::vector<Yazi> yazilar;
};

// A fresh form record with every field at its first value.
Yazi bosYazi(const Ortam& ortam);

// The workspace of a first start: one fresh form, every field at its default.
Calisma yeniCalisma(const Ortam& ortam);

// A loaded document is a workspace when `okullar` is a list and `yazilar`
// a non-empty list.
bool gecerli(const Calisma& calisma);

// The open form's index (`aktif`, kept within the list by every operation)
// and the open form.
std::size_t aktifIndeks(const Calisma& calisma);
Yazi& acikYazi(Calisma& calisma);

// The form's unit type (`birimTuru`, okul when unset).
BirimTuru yaziBirimTuru(const Yazi& yazi);

// Whether a reply is attributed to a sender (`okul` holds a record).
bool gonderenVar(const Cevap& cevap);

// A reply's column map (`map`: blank-form column → reply column, keys as
// texts), and storing one.
SutunHaritasi cevapHaritasi(const Cevap& cevap);
void haritaKoy(Cevap& cevap, const SutunHaritasi& harita);

// The pairs the matching memory learned (`eslesmeHafiza.cift`).
EslesmeHafizasi eslesmeHafizasi(const Calisma& calisma);

// A text field of a record; empty when missing or not a text.
const std::string& metinAlani(const lib::json::Tree& kayit, const char* alan);
// A text field an older page may have stored as a number (a code, a
// time): the number as JavaScript writes it; empty when missing.
std::string metinYaDaSayiAlani(const lib::json::Tree& kayit, const char* alan);
// A flag field of a record; false when missing or not a flag.
bool bayrakAlani(const lib::json::Tree& kayit, const char* alan);
// A whole non-negative number field (an index); nothing otherwise.
std::optional<std::size_t> indeksAlani(const lib::json::Tree& kayit, const char* alan);

// The blank form's chosen sheet (`tplSecim.sayfa`), 0 when unset.
std::size_t sablonSayfasi(const Yazi& yazi);

}  // namespace drv
