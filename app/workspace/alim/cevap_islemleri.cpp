/*
 * Carries out the user's decisions about a form's stored replies: approving, removing, remapping
 * columns, choosing a sender, dating. Each operation looks the form up by index and throws a
 * message for the user when it does not exist. The approvals share onayKoy and the removals share
 * tekSil, which hand one undo step per reply to geri; map, sender and date changes take none. The
 * "durum" text in a reply's fields carries its state: "BOZUK" waits for approval, "OK" counts in
 * the merge.
 */
#include "app/workspace/alim/cevap_islemleri.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "app/workspace/arsiv/eslesme_ogren.hpp"
#include "app/workspace/indirme/birlesim_cevaplari.hpp"
#include "app/workspace/kayit/gunluk.hpp"
#include "lib/error.hpp"
#include "lib/text/civil_date.hpp"

namespace drv {

using lib::json::Tree;

namespace {

// Must stay the exact text that otomatikEsleVeUygula puts first in "issues": onayKoy recognises
// the note by comparing the whole string.
constexpr std::string_view ESLESMEDI_NOTU = "Sütunlar tam eşleşmedi; kontrol edip onaylayın";

Yazi& yaziAt(Calisma& calisma, std::size_t yazi) {
  if (yazi >= calisma.yazilar.size()) throw lib::Error("Form bulunamadı.");
  return calisma.yazilar[yazi];
}

// A record whose alanlar is not an object is refused like an index past the end, because callers
// go on to use named fields. The returned reference lasts only until yazi.cevaplar grows or
// shrinks.
Cevap& cevapAt(Yazi& yazi, std::size_t cevap) {
  if (cevap >= yazi.cevaplar.size() || !yazi.cevaplar[cevap].alanlar.is_object()) {
    throw lib::Error("Dosya bulunamadı.");
  }
  return yazi.cevaplar[cevap];
}

bool bekliyor(const Cevap& c) { return metinAlani(c.alanlar, "durum") == "BOZUK"; }

// Under a sender list (outside a simple merge) a reply needs its sender
// before it may count.
bool gonderenEksik(const Calisma& calisma, const Yazi& yazi, const Cevap& cevap) {
  return gonderenListesiVar(calisma, yazi) && !gonderenVar(cevap);
}

// The approval itself, after any learning: one undo step.
void onayKoy(Yazi& yazi, std::size_t i, GeriAlma& geri, const Ortam& ortam) {
  Cevap& c = yazi.cevaplar[i];
  const std::string dosya = metinAlani(c.alanlar, "dosya");
  geri.durumAdimi(yazi, i, std::string(dosya).append(" onayı"));
  c.alanlar["durum"] = "OK";
  c.alanlar["onay"] = true;
  // The waiting note has done its work; the column notes stay for the sender table.
  Tree& sorunlar = c.alanlar["issues"];
  if (sorunlar.is_array() && !sorunlar.empty() && sorunlar.front() == ESLESMEDI_NOTU) sorunlar.erase(sorunlar.begin());
  gunlugeYaz(yazi.alanlar, std::string(dosya).append(": onaylandı, birleştirmeye alındı"), ortam);
}

// Indices from the page, each once, highest first: removing from the back
// keeps the others where they are.
std::vector<std::size_t> sondanBasa(std::vector<std::size_t> secili, std::size_t boy) {
  // With 5 replies, {1, 4, 1, 9} loses 9 here, sorts to {4, 1, 1} and ends as {4, 1}. The sort has
  // to come before unique, which drops only neighbouring repeats.
  std::erase_if(secili, [&](std::size_t i) { return i >= boy; });
  std::sort(secili.begin(), secili.end(), std::greater<>());
  secili.erase(std::unique(secili.begin(), secili.end()), secili.end());
  return secili;
}

}  // namespace

bool EslesmeSayisi::guvenli() const {
  // With 7 columns the bar is ceil(5.6) = 6, so 5 mapped columns are too few. A form without
  // columns is refused first, since 0 >= 0 would otherwise pass.
  return sablonSutunu > 0 && static_cast<double>(eslesen) >= std::ceil(0.8 * static_cast<double>(sablonSutunu));
}

EslesmeSayisi eslesmeSayisi(const Yazi& yazi, const Cevap& cevap) {
  EslesmeSayisi s;
  if (!yazi.tpl) return s;
  s.sablonSutunu = yazi.tpl->cols.size();
  const SutunHaritasi harita = cevapHaritasi(cevap);
  // Counts from the template's side: a column adds 1 when the map has it as a key, else 0, so map
  // entries for columns outside the template do not raise the score.
  for (const SutunTanimi& sutun : yazi.tpl->cols) s.eslesen += harita.count(sutun.c);
  return s;
}

std::string onayla(Calisma& calisma, std::size_t yaziNo, std::size_t cevapNo, GeriAlma& geri, const Ortam& ortam) {
  Yazi& yazi = yaziAt(calisma, yaziNo);
  Cevap& cevap = cevapAt(yazi, cevapNo);
  if (!bekliyor(cevap)) throw lib::Error("Bu dosya onay beklemiyor.");
  const std::size_t ogrenilen = eslesmeOgren(calisma, yazi, cevap);
  if (gonderenEksik(calisma, yazi, cevap)) throw lib::Error("Önce bu dosyanın göndereni seçin (Gönderen sütunu).");
  onayKoy(yazi, cevapNo, geri, ortam);
  if (ogrenilen > 0) return eslesmeOgrenildiMesaji(ogrenilen);
  return std::string(metinAlani(cevap.alanlar, "dosya")).append(" onaylandı ve birleştirmeye eklendi.");
}

std::string guvenliOnayla(Calisma& calisma, std::size_t yaziNo, GeriAlma& geri, const Ortam& ortam) {
  Yazi& yazi = yaziAt(calisma, yaziNo);
  std::size_t onaylanan = 0, ogrenilen = 0;
  for (std::size_t i = yazi.cevaplar.size(); i-- > 0;) {
    Cevap& c = yazi.cevaplar[i];
    if (!c.alanlar.is_object() || !bekliyor(c) || !eslesmeSayisi(yazi, c).guvenli()) continue;
    ogrenilen += eslesmeOgren(calisma, yazi, c);
    // Learning has already happened at this point, so the message can report learned pairs next to
    // 0 approved files.
    if (gonderenEksik(calisma, yazi, c)) continue;
    onayKoy(yazi, i, geri, ortam);
    ++onaylanan;
  }
  std::string mesaj = std::to_string(onaylanan).append(" dosyanın eşlemesi onaylandı.");
  if (ogrenilen > 0) mesaj.append(" ").append(eslesmeOgrenildiMesaji(ogrenilen));
  return mesaj;
}

std::string seciliOnayla(Calisma& calisma, std::size_t yaziNo, const std::vector<std::size_t>& secili,
                         GeriAlma& geri, const Ortam& ortam) {
  Yazi& yazi = yaziAt(calisma, yaziNo);
  std::size_t onaylanan = 0, gonderensiz = 0, bakilan = 0;
  for (const std::size_t i : sondanBasa(secili, yazi.cevaplar.size())) {
    Cevap& c = yazi.cevaplar[i];
    if (!c.alanlar.is_object() || !bekliyor(c)) continue;
    // Counted before the sender check, so a selection refused only for missing senders gets a
    // message with that reason and not the error about selecting files first.
    ++bakilan;
    if (gonderenEksik(calisma, yazi, c)) {
      ++gonderensiz;
      continue;
    }
    onayKoy(yazi, i, geri, ortam);
    ++onaylanan;
  }
  if (bakilan == 0) throw lib::Error("Önce onaylanacak dosyaları kutucuklardan seçin.");
  std::string mesaj = std::to_string(onaylanan).append(" dosya onaylanıp birleştirmeye eklendi.");
  if (gonderensiz > 0) {
    mesaj.append(" ").append(std::to_string(gonderensiz))
        .append(" dosyanın göndereni seçilmediği için onaylanmadı (Gönderen sütunundan seçin).");
  }
  if (onaylanan > 0) mesaj.append(" Ctrl+Z her basışta birini geri alır.");
  return mesaj;
}

namespace {

void tekSil(Yazi& yazi, std::size_t i, GeriAlma& geri) {
  const std::string dosya = metinAlani(yazi.cevaplar[i].alanlar, "dosya");
  // Called while the record is still in the list; after the erase there would be nothing left to
  // take it from.
  geri.cevaplarAdimi(yazi, std::string(dosya).append(" silme"));
  // Read before the erase destroys the record. Duplicate records written by DosyaAlimi::ekle carry
  // no "h", so removing one returns early and leaves the fingerprint list alone.
  const std::string h = metinAlani(yazi.cevaplar[i].alanlar, "h");
  yazi.cevaplar.erase(yazi.cevaplar.begin() + static_cast<std::ptrdiff_t>(i));
  if (h.empty()) return;
  for (const Cevap& c : yazi.cevaplar) {
    if (metinAlani(c.alanlar, "h") == h) return;
  }
  // No other record holds the file: the same file may be added again.
  Tree& hashes = yazi.alanlar["hashes"];
  if (hashes.is_array()) {
    hashes.erase(std::remove(hashes.begin(), hashes.end(), Tree(h)), hashes.end());
  }
}

}  // namespace

std::string cevapSil(Calisma& calisma, std::size_t yaziNo, std::size_t cevapNo, GeriAlma& geri) {
  Yazi& yazi = yaziAt(calisma, yaziNo);
  // Checks only the bounds, unlike cevapAt, so a record whose fields are not an object is not
  // refused here.
  if (cevapNo >= yazi.cevaplar.size()) throw lib::Error("Dosya bulunamadı.");
  const std::string dosya = metinAlani(yazi.cevaplar[cevapNo].alanlar, "dosya");
  tekSil(yazi, cevapNo, geri);
  return std::string(dosya).append(" listeden çıkarıldı. Geri almak için Ctrl+Z.");
}

std::string seciliSil(Calisma& calisma, std::size_t yaziNo, const std::vector<std::size_t>& secili, GeriAlma& geri) {
  Yazi& yazi = yaziAt(calisma, yaziNo);
  const auto sira = sondanBasa(secili, yazi.cevaplar.size());
  if (sira.empty()) throw lib::Error("Önce kaldırılacak dosyaları kutucuklardan seçin.");
  for (const std::size_t i : sira) tekSil(yazi, i, geri);
  return std::to_string(sira.size()).append(" dosya listeden çıkarıldı. Ctrl+Z her basışta birini geri getirir.");
}

void haritaDegistir(Calisma& calisma, std::size_t yaziNo, std::size_t cevapNo, std::uint32_t sablonSutunu,
                    std::optional<std::uint32_t> cevapSutunu) {
  Yazi& yazi = yaziAt(calisma, yaziNo);
  Cevap& cevap = cevapAt(yazi, cevapNo);
  if (!yazi.tpl || !cevap.an) throw lib::Error("Bu dosyanın sütun eşlemesi yok.");
  const auto& sablon = yazi.tpl->cols;
  // Both columns are checked before the map is touched, so an unknown one leaves the mapping
  // unchanged. The numbers are matched against each column's c, not its position in cols.
  if (std::none_of(sablon.begin(), sablon.end(), [&](const SutunTanimi& s) { return s.c == sablonSutunu; })) {
    throw lib::Error("Şablon sütunu bulunamadı.");
  }
  const auto& dosya = cevap.an->cols;
  if (cevapSutunu &&
      std::none_of(dosya.begin(), dosya.end(), [&](const SutunTanimi& s) { return s.c == *cevapSutunu; })) {
    throw lib::Error("Dosya sütunu bulunamadı.");
  }
  SutunHaritasi harita = cevapHaritasi(cevap);
  if (cevapSutunu) {
    // A reply column feeds one template column only.
    std::erase_if(harita, [&](const auto& cift) { return cift.second == *cevapSutunu; });
    // With {1→3, 2→4}, mapping 2 to 3 first drops 1→3 and then overwrites 2→4, leaving {2→3} and
    // template column 1 unmapped.
    harita[sablonSutunu] = *cevapSutunu;
  } else {
    harita.erase(sablonSutunu);
  }
  haritaKoy(cevap, harita);
  // Keeps bitir from mapping this reply automatically, and lets yenidenOku keep the map when the
  // sheet and header choice are unchanged. The status is not touched, so a waiting reply still
  // needs approval.
  cevap.alanlar["elle"] = true;
}

std::string gonderenSec(Calisma& calisma, std::size_t yaziNo, std::size_t cevapNo, std::string_view kod) {
  Yazi& yazi = yaziAt(calisma, yaziNo);
  Cevap& cevap = cevapAt(yazi, cevapNo);
  const std::string dosya = metinAlani(cevap.alanlar, "dosya");
  if (kod.empty()) {
    cevap.alanlar["okul"] = nullptr;
    return std::string(dosya).append(": gönderen kaldırıldı.");
  }
  const auto okullar = calisma.alanlar.find("okullar");
  if (okullar != calisma.alanlar.end() && okullar->is_array()) {
    for (const Tree& okul : *okullar) {
      if (metinAlani(okul, "kod") != kod) continue;
      cevap.alanlar["okul"] = okul;
      cevap.alanlar["tYer"] = "elle";
      return std::string(dosya).append(": gönderen ").append(metinAlani(okul, "ad")).append(" olarak seçildi.");
    }
  }
  throw lib::Error("Gönderen listede bulunamadı.");
}

void cevapTarihiKoy(Calisma& calisma, std::size_t yaziNo, std::size_t cevapNo, std::string_view tarih) {
  Cevap& cevap = cevapAt(yaziAt(calisma, yaziNo), cevapNo);
  // Parsing serves only as a check: the given text itself is stored, and a bad date throws before
  // the old one is overwritten.
  if (!lib::text::parse_iso_date(tarih)) throw lib::Error("Cevap tarihi geçersiz.");
  cevap.alanlar["tarih"] = std::string(tarih);
}

}  // namespace drv
