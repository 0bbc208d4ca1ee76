#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/analiz/karsilastir.hpp"
#include "app/gonderen/atama.hpp"
#include "app/gonderen/gonderen.hpp"
#include "app/metin/ortam.hpp"
#include "app/workspace/kayit/calisma.hpp"
#include "lib/bytes.hpp"

namespace drv {

inline constexpr const char* KITAP_CEVABI_MESAJI =
    "Şablon tablo olarak çözümlenemedi; form kitabı olarak işlenecek (sayfalar adlarıyla eşlenir). "
    "“Birleşik Excel'i indir” ile doldurun.";

// Whether the form takes its .xlsx files as book answers: its .xlsx blank
// form could not be read as a table, and it is neither formless nor a
// simple merge.
bool kitapCevabiAlir(const Yazi& yazi);

// Whether a file is a book answer to such a form: an .xlsx whose content
// fingerprint `h` is not the blank form's (senders often send the form back
// under its own name).
bool kitapDosyasi(const Yazi& yazi, std::string_view ad, std::string_view h);

// The content fingerprint of the form's stored blank-form file ("" when
// none).
std::string sablonParmakIzi(const Yazi& yazi);

// An incoming file as the page or a script hands it over.
struct GelenDosya {
  std::string ad;
  lib::Bytes bayt;
  std::optional<std::string> tarih;  // its modification date (UTC), yyyy-mm-dd
};

// The intake of a batch of files into one form: each file is read, its sheet
// and header row chosen against the blank form, compared, tested for being
// an unfilled copy, attributed to a sender and given a status; after the
// batch, waiting files get the header search and the automatic mapping, and
// files still without a sender the later attribution steps. No file error
// stops a batch. The sender list and matching memory are prepared once.
class DosyaAlimi {
 public:
  // Fails with "Önce boş formu (şablonu) yükleyin." when the form has no
  // blank form, is not formless, does not take its first file as sample
  // and takes no book answers.
  DosyaAlimi(Calisma& calisma, std::size_t yaziIndeksi);

  // Adds one file's record to the form; returns its log line (also logged).
  // Of identical files the first is kept, except that within one batch a
  // file without a copy marker takes the place of a marked twin read
  // before it, which becomes the duplicate.
  // A simple merge's first file becomes its blank form first; when it
  // cannot, nothing is added and the line is "İlk dosya okunamadı: …".
  std::string ekle(const GelenDosya& dosya, const Ortam& ortam);

  // In a form that takes book answers, an .xlsx file other than the blank
  // form is kept as one (status "OK", its source when it reads, `kitap`),
  // after the same duplicate check as any file; any other file is not
  // added.

  // The steps after the batch; returns their log lines (also logged): with
  // book answers added, KITAP_CEVABI_MESAJI first.
  std::vector<std::string> bitir(const Ortam& ortam);

  // Reads reply `indeks` again with a sheet and header row the user chose
  // (nothing: the automatic choice): new analysis, map and status, approval
  // and hand mapping dropped, a sender sought when it has none, a waiting
  // result mapped automatically. Returns the message to show (the log line
  // is written). lib::Error "Uygulanamadı: …" leaves the reply as it was.
  std::string yenidenOku(std::size_t indeks, std::optional<std::size_t> sayfa,
                         std::optional<std::size_t> baslikSatiri, const Ortam& ortam);

 private:
  Yazi& yazi();
  void gonderenKoy(Cevap& cevap, std::size_t gonderen, std::string_view yer);
  void dosyaAdindan(Cevap& cevap, std::string_view dosyaAdi);
  std::string okuVeKarsilastir(Cevap& cevap, const GelenDosya& dosya);
  std::string kitapCevabi(Cevap& cevap, const GelenDosya& dosya);
  std::string oku(Cevap& cevap, const GelenDosya& dosya, const std::string& h, const std::string& tarih);
  std::optional<std::size_t> yerineGecilecek(const std::string& h, std::string_view yeniAd);
  void ata(Cevap& cevap);
  std::vector<std::string> otomatikEsleVeUygula(Cevap& cevap);

  Calisma& calisma_;
  std::size_t yaziIndeksi_;
  std::size_t ilkYeni_;
  GonderenListesi liste_;
  EslesmeHafizasi hafiza_;
  bool kitapCevabiEklendi_ = false;
};

// The sender and finding of a read reply, as the intake gives them, from its
// chosen sheet, map and file name. Never fails: nothing found is empty.
Atama cevapAtamasi(const Analiz& sablon, const Cevap& cevap, const GonderenListesi& liste);

// Whether a file name carries a copy marker a mail program or a file
// manager adds: "(1)", "- Kopya", "Copy of", "kopya".
bool kopyaAdi(std::string_view dosyaAdi);

// What the user reads about a file that could not be read: a damaged or
// cut-short file (the reader says "bozuk" or "yarıda kesilmiş") is to be
// asked for again; any other reason is the reader's own message.
std::string okunamadiMetni(std::string_view sorun);

// The unfilled-copy test: a reply whose data rows hold nothing, or only the
// blank form's own values (one of at least three pre-filled values may be
// edited), is a copy of the blank form, not a reply. A value in a cell the
// blank form leaves empty always makes a reply.
bool bosKopya(const Analiz& sablon, const Analiz& cevap, const SutunHaritasi& harita);

}  // namespace drv
