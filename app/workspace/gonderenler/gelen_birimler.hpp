#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/birlestirme/tablo.hpp"
#include "app/gonderen/gonderen.hpp"
#include "app/workspace/kayit/calisma.hpp"

namespace drv {

// Who sent what, as the tracking sees a form's files: every reply except
// duplicates and unfilled copies, split per sheet where one workbook holds
// several senders.
struct GelenParca {
  std::size_t cevap = 0;             // index into the form's replies
  std::optional<Gonderen> gonderen;  // its listed sender (only under a list)
  std::string bulgu;                 // the sender name found in it
  std::string yer;                   // where that was found, or "liste"
  std::size_t satir = 0;             // its data rows
};
std::vector<GelenParca> gelenParcalar(const Calisma& calisma, const Yazi& yazi);

// Data rows of an analysed sheet: rows below the header with a non-blank
// cell and no cell reading "toplam" or "genel toplam".
std::size_t veriSatirlari(const Analiz& analiz);

// One incoming unit (DRV_GELENLER): the names that reached the form, joined
// when they key alike.
struct GelenBirim {
  std::string ad;       // the first name seen
  std::string anahtar;  // its list-match key; what the view's buttons name
  std::vector<std::string> dosyalar;  // distinct file names
  std::vector<std::size_t> cevaplar;  // distinct reply indexes
  std::size_t satir = 0;
  std::vector<std::string> yerler;    // distinct places
  std::vector<std::string> elleAdlar; // the hand-added names that joined it
  bool haric = false;                 // removed from the view
};
std::vector<GelenBirim> gelenBirimler(const Calisma& calisma, const Yazi& yazi);

// "Elle eklendi", "Birleşti", "Onay bekliyor", "Okunamadı" or "Bekliyor".
std::string_view birimDurumu(const GelenBirim& birim, const Yazi& yazi);
// The earliest reply date of its files, year-month-day; empty without one.
std::string ilkCevapTarihi(const GelenBirim& birim, const Yazi& yazi);

// A stored year-month-day as day.month.year; any other text unchanged.
std::string gunAyYilMetni(std::string_view tarih);

// DRV_GK_TABLO: "Sıra", "Gönderen", "Dosya adı", "Satır sayısı",
// "Bulunduğu yer", "Durum", "Cevap tarihi"; one row per unit shown.
Tablo gelenBirimTablosu(const Calisma& calisma, const Yazi& yazi);

// "+ Ekle": a unit added by hand (`gkElle`); a removed unit of that name
// shows again.
std::string gelenBirimEkle(Calisma& calisma, std::size_t yazi, std::string_view ad);
// "− Çıkar": a hand-added unit without files goes; any other is hidden
// (`gkHaric`), its files kept.
std::string gelenBirimCikar(Calisma& calisma, std::size_t yazi, std::string_view anahtar);
// "+ Geri al": a hidden unit shows again.
std::string gelenBirimGeriAl(Calisma& calisma, std::size_t yazi, std::string_view anahtar);

}  // namespace drv
