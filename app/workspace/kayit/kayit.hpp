#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/metin/ortam.hpp"
#include "app/workspace/kayit/calisma.hpp"
#include "app/workspace/kayit/calisma_json.hpp"
#include "app/workspace/kayit/parca_metinleri.hpp"
#include "lib/json/tree.hpp"

namespace drv {

// The workspace record's rules around loading: the choice between the two
// stored copies, the repair, the start-up clean-up and the backup's messages.

// The stored copy to load of the two stores' texts (either may be missing):
// the valid one with the greater `kayitZamani` (missing counts 0); on a tie
// the database's. A copy that does not parse or is not a workspace never
// wins over one that is, whatever its time: it would be loaded as nothing
// and then overwritten. Nothing when neither is usable.
enum class Depo { veritabani, yerel };
struct SecilenKopya {
  Depo depo;
  // Already read as far as its light fields and templates, so each text is
  // read once; the replies' heavy parts follow through `parcalar`, which
  // keeps the chosen text.
  Calisma calisma;
  CevapParcalari parcalar;
};
std::optional<SecilenKopya> kopyaSec(std::optional<std::string> veritabani, std::optional<std::string> yerel,
                                     ParcaMetinleri* metinler = nullptr);

// The same choice in slices, for a page that must stay free: each `ilerle`
// reads on for about `bayt` bytes (see IlkAdimOkuyucu). The copies' times
// are first looked for at their texts' ends, where every save puts them;
// then only the newer is read, and the other only when the newer is not a
// workspace. When a time is not there, both copies are read and compared.
class KopyaSecici {
 public:
  KopyaSecici(std::optional<std::string> veritabani, std::optional<std::string> yerel,
              ParcaMetinleri* metinler = nullptr);

  // True when the choice is made (then `sonuc`).
  bool ilerle(std::size_t bayt);
  std::optional<SecilenKopya> sonuc() { return std::move(sonuc_); }

 private:
  struct Aday {
    Depo depo;
    // Kept apart, where the reading's views of it stay put.
    std::shared_ptr<const std::string> metin;
    std::optional<IlkAdimOkuyucu> okuyucu;
    std::optional<KademeliOkuma> okuma;
  };
  void sec();

  std::vector<Aday> adaylar_;  // in the order to read them
  bool ikisiDe_ = false;       // both are read, then compared
  std::size_t sira_ = 0;
  ParcaMetinleri* metinler_;
  std::optional<SecilenKopya> sonuc_;
};

// Removes an institution record whose name is a placeholder of a sample
// ("Örnek Kurum" and the like), once: marks the record so it never runs
// again. True when it removed something.
bool kurumVarsayilanTemizle(Calisma& calisma);

// The backup's file name for a date ("Lorvek_yedek_2026-12-15.json").
std::string yedekAdi(int yil, int ay, int gun);

// A backup's text as a workspace; lib::Error "Yedek dosyası okunamadı." or
// "Bu dosya bir Lorvek yedeği değil." otherwise.
Calisma yedekOku(std::string_view metin, ParcaMetinleri* metinler = nullptr);
// "Yedek yüklendi: 2 form, 15 gönderen."
std::string yedekYuklendiMesaji(const Calisma& calisma);

// Keeps `aktif` a whole index of an existing form.
void aktifSinirla(Calisma& calisma);

// The repair of a loaded or restored record: forms stored before column
// types were guessed get their guesses, every form gets the fields of a
// fresh form it lacks, every reply's sender becomes the listed sender with
// the same code (kept as stored when there is none), the workspace's
// memories and archive get their missing parts, and `aktif` is clamped.
void onar(Calisma& calisma, const Ortam& ortam);

// Replaces the sender list: every reply of every form is linked to the new
// sender with its code, or to none.
void okullariDegistir(Calisma& calisma, lib::json::Tree okullar);

}  // namespace drv
