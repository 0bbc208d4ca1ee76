#pragma once

// The workspace session the page holds: one record in the core, changed
// only through operations. Feature binding files add their operations as
// free functions over the session; this file only declares it.
#include <emscripten/val.h>

#include <optional>
#include <string>

#include "app/workspace/alim/dosya_ekle.hpp"
#include "app/workspace/alim/geri_al.hpp"
#include "app/workspace/alim/ham_dosyalar.hpp"
#include "app/workspace/kayit/calisma.hpp"
#include "app/workspace/kayit/calisma_json.hpp"
#include "app/workspace/kayit/kayit.hpp"
#include "app/workspace/kayit/parca_metinleri.hpp"
#include "app/workspace/kural/kural_denetimi.hpp"

class CalismaOturumu {
 public:
  using val = emscripten::val;

  explicit CalismaOturumu(const val& ortam);
  // Start-up in steps. yuklemeyeBasla hands over the stored copies (UTF-8
  // bytes or texts); okumaDilimi reads on about `bayt` bytes a call and,
  // once the newer copy's light fields and templates are read, makes it
  // the record, repaired (true then; okunanDepo tells which store won, or
  // null when neither was usable). Until then the record before stays in
  // use whole. Then yuklemeDilimi builds its replies' sources and analyses
  // `n` replies a call (true when complete). Until then the record is only
  // read by the cards screen; every operation that changes it, saves it or
  // needs its replies completes the load first, so nothing half-built is
  // ever used or stored.
  val yuklemeyeBasla(const val& veritabani, const val& yerel, const val& ortam);
  val okumaDilimi(double bayt);
  val okunanDepo() const;
  val yuklemeDilimi(double n);
  bool yuklemeSuruyor() const { return secici_.has_value() || !parcalar_.bitti(); }
  // All of it in one call: which store won, or null.
  val yukle(const val& veritabani, const val& yerel, const val& ortam);
  val kurumVarsayilanTemizle();
  // The text comes back as a view of the core's memory, which the page
  // decodes at once (native and fast for megabytes) and then lets go of
  // with kayitMetniniBirak; the view dies with the next call.
  val kaydet(double simdiMs);
  void kayitMetniniBirak();
  double kayitZamani() const;
  double metinKayitZamani(const val& metin) const;
  std::string yedekAdi(double simdiMs) const;
  val yedekYukle(const std::string& metin, const val& ortam);
  double aktif() const;
  void formAc(double indeks);
  val kartlar() const;
  val yeniYazi(const val& ortam);
  val adliYeniYazi(const std::string& ad, const val& ortam);
  val yaziSil(const val& ortam);
  val formSil(double indeks, const val& ortam);
  val tplKaldir();
  val herSeyiSifirla(bool kurumDa, const val& ortam);
  // Read by the advanced section on the cards screen too, so it never
  // completes a load: while one runs only its light fields are used (the
  // form screen opens through formAc, which completes it).
  val formOzeti() const;
  val gunluk() const;
  val konuKoy(const std::string& konu);
  val gonderimTarihiKoy(const std::string& tarih);
  val formsuzKoy(bool formsuz);
  val birimTuruSec(const std::string& anahtar);
  val gunlukTemizle();
  val birlesikExcel(const val& ortam);
  val ciktiSec(const std::string& tur, const std::string& secenek);
  val bozmadanSec(bool acik);
  val takipDosyasi(const val& ortam);
  val word(const val& ortam);
  val kurum() const;
  val kurumKaydet(const std::string& ad, const std::string& kod, const std::string& il, const std::string& ilce);
  std::string kayitDurumu(bool basarili, const val& ortam) const;

  // For the feature binding files: the record, the undo stack, the intake
  // under way and the incoming files' bytes. The record as changed or used
  // whole is complete; read-only it may still lack replies' heavy parts
  // while the start-up load runs (its light fields are all there).
  drv::Calisma& calisma() {
    yuklemeyiBitir();
    return calisma_;
  }
  const drv::Calisma& calisma() const { return calisma_; }
  drv::GeriAlma& geri() { return geri_; }
  std::optional<drv::DosyaAlimi>& alim() { return alim_; }
  drv::HamDosyalar& hamDosyalar() { return ham_; }
  // The open form, its record complete.
  drv::Yazi& acikYazi() {
    drv::Calisma& c = calisma();
    return c.yazilar[drv::aktifIndeks(c)];
  }
  // The check an open correction dialog works from, so its actions do not
  // run it again, with the id of the form it was made for; gone when
  // another form or record is opened.
  struct DuzeltmeDenetimi {
    std::string yid;
    drv::KuralDenetimSonucu sonuc;
  };
  std::optional<DuzeltmeDenetimi>& duzeltmeDenetimi() { return duzeltme_; }

 private:
  // A new record replaces the whole session state that points into the old one.
  void kaydiDegistir(drv::Calisma yeni);
  void yuklemeyiBitir();
  bool okumayiIlerlet(std::size_t bayt);

  drv::Calisma calisma_;
  std::optional<drv::KopyaSecici> secici_;  // the start-up reading under way
  drv::Ortam okumaOrtami_;
  std::optional<drv::Depo> okunan_;
  drv::CevapParcalari parcalar_;  // the start-up load still to do
  drv::ParcaMetinleri metinler_;
  std::string kayitMetni_;
  drv::GeriAlma geri_;
  std::optional<drv::DosyaAlimi> alim_;
  drv::HamDosyalar ham_;
  std::optional<DuzeltmeDenetimi> duzeltme_;
};
