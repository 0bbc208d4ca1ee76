#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/workspace/alim/geri_al.hpp"
#include "lib/bytes.hpp"
#include "app/workspace/kayit/calisma.hpp"

namespace drv {

// Editing the sender list (`okullar`, shared by every form) by hand. Each
// operation returns the message to show, or fails with lib::Error carrying
// it (the workspace then unchanged).

// The pasted text's limit: a column copied from a workbook, not a file.
inline constexpr std::size_t YAPISTIR_EN_FAZLA_BAYT = std::size_t{4} << 20;

// "+ Listeye ekle": one sender per line, "name<TAB or ;>code". Header words
// and names already listed are skipped; a missing or used code becomes the
// next free automatic one; the school type is guessed from the name. Then
// the open form's files without a sender are tried again against the
// longer list.
std::string listeyeYapistir(Calisma& calisma, std::string_view metin);

// The sender list from a file the user picked (workbook or CSV, read by
// `okulListesiOku`). Without `ekle` the file's list replaces the shared one
// and each reply of every form keeps its sender only when a sender with the
// same code is in the new list; with `ekle` its senders are added as pasted
// ones are. Then every form's files without a sender are tried again and the
// open form's unit type guessed. One undo step. Fails with lib::Error
// "Kurum listesi okunamadı: " and the reason, the workspace unchanged.
struct ListeYukleme {
  std::string mesaj;  // "14 kayıt yüklendi (okul / kurum / birim)" or the adding count
  std::string sayac;  // the list's size, for the counter beside the field
  std::string uyari;  // codes given to several senders, or empty
  std::string birim;  // the unit type switch, or empty
};
ListeYukleme listeYukle(Calisma& calisma, lib::Bytes bytes, std::string_view dosyaAdi, bool ekle, GeriAlma& geri);

// A reply of a form, by indexes.
struct CevapYeri {
  std::size_t yazi = 0;
  std::size_t cevap = 0;
};

// Adds one name with the next free automatic code; with `dosya` (the "+"
// of a file row) that reply is attributed to it.
std::string listeyeEkle(Calisma& calisma, std::string_view ad, std::optional<CevapYeri> dosya = std::nullopt);

// "− Listeden çıkar": removes sender `sira` of the list; every reply of
// every form attributed to it loses its sender. One undo step.
std::string listedenCikar(Calisma& calisma, std::size_t sira, GeriAlma& geri);

// "− Seçilenleri çıkar": several at once, one undo step each, so Ctrl+Z
// brings them back one at a time. Indexes out of range are ignored.
std::string seciliCikar(Calisma& calisma, const std::vector<std::size_t>& secili, GeriAlma& geri);

// "12 kayıt yüklü (okul / kurum / birim)".
std::string listeSayisiSatiri(const Calisma& calisma);

// After the list grew: every reply of form `yazi` without a sender (not a
// duplicate or unfilled copy, its finding not cleared by the user) is tried
// again with its finding's list match, then its file name. Returns how many
// found a sender. Does nothing in a simple merge or without a list.
std::size_t gonderensizleriYenidenDene(Calisma& calisma, std::size_t yazi);

}  // namespace drv
