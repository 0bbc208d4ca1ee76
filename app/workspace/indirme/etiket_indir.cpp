/*
 * Fills a boxed Excel template with people read from the lists in the replies, and answers with a
 * file, a question about columns or an error message. etiketKaynak builds the set of titles and
 * gathers the people, and etikettenDoldurIndir passes both to etiketUret and words the result.
 * etiketFormu joins this to the workbook chain and steps aside when etiketFormuMu does not
 * recognise the template. The user's own titles and column choices are kept in the workspace
 * fields, which all these steps read.
 */
#include "app/workspace/indirme/etiket_indir.hpp"

#include <algorithm>
#include <unordered_set>

#include "app/metin/norm.hpp"
#include "app/metin/sayi.hpp"
#include "app/okuma/gelen_ad.hpp"
#include "lib/error.hpp"
#include "lib/text/base64.hpp"
#include "lib/text/utf16.hpp"
#include "lib/workbook/workbook.hpp"

namespace drv {

namespace {

using lib::json::Tree;

constexpr std::string_view MUKERRER = "MÜKERRER";
// Longest task text that may become an automatic title, in UTF-16 units; longer cells are passed
// over.
constexpr std::size_t GOREV_UZUNLUGU = 60;

// The list columns the user chose (`eslesmeHafiza.rol`).
EtiketSutunHafizasi sutunHafizasi(const Calisma& calisma) {
  EtiketSutunHafizasi out;
  const auto h = calisma.alanlar.find("eslesmeHafiza");
  if (h == calisma.alanlar.end() || !h->is_object()) return out;
  const auto rol = h->find("rol");
  if (rol == h->end() || !rol->is_object()) return out;
  for (const auto& [baslik, deger] : rol->items()) {
    // Entries that are not text are skipped, and a missing or misshapen level above gives an empty
    // memory, so callers need no checks.
    if (deger.is_string()) out.emplace(baslik, deger.get<std::string>());
  }
  return out;
}

// The replies whose lists are read: a source, and no duplicate.
bool okunur(const Cevap& c) { return c.kaynak && metinAlani(c.alanlar, "durum") != MUKERRER; }

// The blank form as stored: a boxed form may have no header row, so its
// analysed source need not exist.
lib::workbook::Workbook sablonKitabi(const Yazi& yazi) {
  // Decoding and reading may throw; both callers run this inside a try and take a failure as "no
  // usable template".
  const std::vector<std::uint8_t> bayt = lib::text::base64_decode(metinAlani(yazi.alanlar, "tplHam"));
  return lib::workbook::read_xlsx(lib::Bytes(bayt));
}

// The canonical form of every text cell of the blank form.
std::unordered_set<std::string> sablonKanonlari(const Yazi& yazi) {
  std::unordered_set<std::string> out;
  const lib::workbook::Workbook k = sablonKitabi(yazi);
  for (const lib::workbook::Sheet& s : k.sheets) {
    for (std::size_t r = 0; r < s.grid.row_count(); ++r) {
      for (const lib::workbook::Cell& h : s.grid.row(r)) {
        if (h.kind == lib::workbook::CellKind::text) {
          // Texts with an empty canonical form stay out, so a task that reduces to nothing can
          // never match the template.
          if (std::string n = unvanKanon(k.text(h)); !n.empty()) out.insert(std::move(n));
        }
      }
    }
  }
  return out;
}

// Titles the lists' task columns share with the blank form, each by the
// first spelling met; they hold for one run only.
std::vector<std::string> otomatikUnvanlar(const Yazi& yazi, const EtiketSutunHafizasi& hafiza) {
  std::vector<std::string> out;
  std::unordered_set<std::string> sablonda;
  try {
    sablonda = sablonKanonlari(yazi);
  } catch (const std::exception&) {
    return out;  // no readable template: no title to share with it
  }
  if (sablonda.empty()) return out;
  std::unordered_set<std::string> gorulen;
  for (const Cevap& c : yazi.cevaplar) {
    if (!okunur(c)) continue;
    for (const SayfaKaynak& s : c.kaynak->sayfalar) {
      if (s.birlesik) continue;
      std::shared_ptr<const Analiz> an;
      try {
        an = analyzeSrc(*c.kaynak, s);
      } catch (const std::exception&) {
        // One sheet that cannot be analysed is skipped alone; the others still add their titles.
        continue;
      }
      const std::optional<EtiketSutunlari> sut = etiketKaynakSutun(*an, hafiza);
      if (!sut) continue;
      for (std::size_t r = an->start; r < an->aoa.satirSayisi(); ++r) {
        std::string gorev = boslukTekle(metne(an->aoa.deger(r, sut->gorev)));
        if (gorev.empty() || lib::text::utf16_length(gorev) > GOREV_UZUNLUGU) continue;
        std::string n = unvanKanon(gorev);
        // The order matters: the lookup needs `n` whole before the insert moves it, and the insert
        // reports false for a title already taken, so each canonical form is added once.
        if (sablonda.contains(n) && gorulen.insert(std::move(n)).second) out.push_back(std::move(gorev));
      }
    }
  }
  return out;
}

// The sheet to ask about: the one etiketKaynakSayfasi proposes, else the first that is not
// `birlesik`. The sheet count as a result means there is none, and callers must test for it before
// indexing.
std::size_t secilecekSayfa(const Kaynak& k, const EtiketUnvanlari& unvanlar) {
  const std::size_t i = etiketKaynakSayfasi(k, unvanlar);
  if (i < k.sayfalar.size() && !k.sayfalar[i].birlesik) return i;
  for (std::size_t j = 0; j < k.sayfalar.size(); ++j) {
    if (!k.sayfalar[j].birlesik) return j;
  }
  return k.sayfalar.size();
}

// Why the columns the user chose gave nobody.
std::string neden(const EtiketKaynakSonucu& s) {
  std::string m = "Liste sütunları seçildi ama kişi bulunamadı: ";
  // This test has to come first: with no filled rows both counts are 0, so the next test would
  // hold too and quote an empty title.
  if (s.doluSatir == 0) return m + "seçilen Ad Soyad ve Görev sütunlarının altında dolu satır yok.";
  // With 12 filled rows and 12 without a known title, the titles are to blame. With 12 and 5,
  // seven rows had a known title, so the missing part is the name.
  if (s.unvansiz == s.doluSatir) {
    return m + "Görev sütunundaki unvanlar (ör. \u201C" + s.ilkUnvansiz +
           "\u201D) şablondaki kutuların unvanlarından biri değil. Kutudaki unvanı listedekiyle aynı yazın ya da "
           "\u201C\u2699 Unvanları düzenle\u201D ile ekleyin.";
  }
  return m + "unvanı tanınan satırlarda Ad Soyad sütunu boş.";
}

// An error result carries no file, and etiketFormu turns that into an exception.
EtiketIndirmesi hataMesaji(std::string mesaj) {
  EtiketIndirmesi e;
  e.mesaj = std::move(mesaj);
  e.hata = true;
  return e;
}

}  // namespace

std::vector<std::string> etiketRolleri(const Calisma& calisma) {
  std::vector<std::string> out;
  const auto l = calisma.alanlar.find("etiketRolleri");
  if (l == calisma.alanlar.end() || !l->is_array()) return out;
  for (const Tree& t : *l) {
    if (t.is_string()) out.push_back(t.get<std::string>());
  }
  return out;
}

std::string etiketRolEkle(Calisma& calisma, std::string_view unvan) {
  // As the page's field counts: JavaScript's characters.
  const std::string ad =
      lib::text::utf16_slice(boslukTekle(unvan), 0, static_cast<std::ptrdiff_t>(ETIKET_UNVAN_SINIRI));
  if (ad.empty()) throw lib::Error("Bir unvan yazın.");
  const std::string n = norm(ad);
  const std::vector<std::string> var = etiketRolleri(calisma);
  // Titles are compared in normalised form with the built-in and the user's own ones, so another
  // spelling with the same norm is refused.
  if (!yerlesikRol(n).empty() ||
      std::any_of(var.begin(), var.end(), [&](const std::string& v) { return norm(v) == n; })) {
    throw lib::Error("Bu unvan zaten var.");
  }
  // One constant limits both the length of a title and the number of titles. All checks come
  // before the first write, so a refusal leaves the workspace as it was.
  if (var.size() >= ETIKET_UNVAN_SINIRI) throw lib::Error("En çok 60 unvan eklenebilir.");
  Tree& liste = calisma.alanlar["etiketRolleri"];
  // Indexing creates a missing field as null, and push_back needs an array, so anything that is
  // not one is replaced.
  if (!liste.is_array()) liste = Tree::array();
  liste.push_back(ad);
  return "\u201C" + ad + "\u201D eklendi.";
}

void etiketRolSil(Calisma& calisma, std::size_t sira) {
  Tree& liste = calisma.alanlar["etiketRolleri"];
  if (!liste.is_array()) liste = Tree::array();
  // A position past the end is ignored, for example when the entry is already gone.
  if (sira < liste.size()) liste.erase(sira);
}

std::vector<std::string> etiketSutunSecenekleri(const Yazi& yazi, const EtiketSayfasi& sayfa) {
  std::vector<std::string> out;
  // The positions come from an earlier question, so both are checked against the replies as they
  // are now.
  if (sayfa.cevap < yazi.cevaplar.size()) {
    const Cevap& c = yazi.cevaplar[sayfa.cevap];
    if (c.kaynak && sayfa.sayfa < c.kaynak->sayfalar.size()) {
      try {
        const std::shared_ptr<const Analiz> an = analyzeSrc(*c.kaynak, c.kaynak->sayfalar[sayfa.sayfa]);
        for (const SutunTanimi& s : an->cols) out.push_back(s.name);
      } catch (const std::exception&) {
        // Headers collected before the failure are discarded, and the call ends in the error
        // below.
        out.clear();
      }
    }
  }
  // The user has to pick a name column and a task column, which fewer than two headers cannot
  // offer.
  if (out.size() < 2) throw lib::Error("Bu sayfada seçilebilir sütun başlığı bulunamadı.");
  return out;
}

EtiketKaynagi etiketKaynak(const Calisma& calisma, const Yazi& yazi) {
  const EtiketSutunHafizasi hafiza = sutunHafizasi(calisma);
  EtiketKaynagi out;
  // The titles must be complete before any person is read, since the reader recognises people by
  // them. The automatic ones come from a first pass over the same lists.
  out.unvanlar = EtiketUnvanlari(etiketRolleri(calisma), otomatikUnvanlar(yazi, hafiza));
  // Points into `out`, which must therefore stay in place while the loop runs.
  EtiketKaynakSecenegi secenek{&out.unvanlar, hafiza};
  std::unordered_set<std::string> gorulen;
  for (const Cevap& c : yazi.cevaplar) {
    if (!okunur(c)) continue;
    // Counted before any sheet is read, so that the caller can tell "no list file" from "lists
    // without people".
    ++out.cevaplar;
    for (const SayfaKaynak& s : c.kaynak->sayfalar) {
      if (s.birlesik) continue;
      ++out.sayfaSay;
      EtiketKaynakSonucu sonuc = etiketKaynakKisiler(*c.kaynak, s, secenek);
      // A sheet with a warning adds no people and is not counted in `bulunan`; the warning names
      // the file and the sheet.
      if (!sonuc.uyari.empty()) {
        out.uyarilar.push_back(metinAlani(c.alanlar, "dosya") + " / " + (s.ad.empty() ? std::string("Sayfa") : s.ad) +
                               ": " + sonuc.uyari);
        continue;
      }
      ++out.bulunan;
      for (EtiketKisi& k : sonuc.kisiler) {
        // Role, name and unit together make a person, so someone found in two lists is taken once,
        // while the same name in another unit stays. The separator keeps fields apart: without it
        // "ab" + "c" and "a" + "bc" would give one key.
        if (!gorulen.insert(k.rol + '\x1f' + norm(k.ad) + '\x1f' + norm(k.birim)).second) continue;
        if (out.unvanlar.otomatik(k.rol)) k.yazi = k.ad;
        out.kisiler.push_back(std::move(k));
      }
    }
  }
  return out;
}

bool etiketFormuMu(const Calisma& calisma, const Yazi& yazi) {
  try {
    // These field tests come first because they spare decoding and reading the workbook.
    if (!sonuylaBiter(metinAlani(yazi.alanlar, "tplHamAd"), ".xlsx") || metinAlani(yazi.alanlar, "tplHam").empty() ||
        bayrakAlani(yazi.alanlar, "formsuz")) {
      return false;
    }
    const lib::workbook::Workbook k = sablonKitabi(yazi);
    if (k.sheets.empty()) return false;
    // The selected sheet is counted among the analysed source's sheets,
    // which leave empty ones out: found again by its name.
    std::size_t i = std::min(sablonSayfasi(yazi), k.sheets.size() - 1);
    // If no sheet of that name is found, the position limited to the last sheet stays in use.
    if (yazi.tplKaynak && sablonSayfasi(yazi) < yazi.tplKaynak->sayfalar.size()) {
      const std::string& ad = yazi.tplKaynak->sayfalar[sablonSayfasi(yazi)].ad;
      for (std::size_t j = 0; j < k.sheets.size(); ++j) {
        if (k.sheets[j].name == ad) i = j;
      }
    }
    const lib::workbook::Grid& g = k.sheets[i].grid;
    const EtiketUnvanlari unvanlar(etiketRolleri(calisma));
    // Only built-in titles and the user's own count here; the automatic ones would require reading
    // the replies.
    const std::vector<EtiketSlotu> slotlar = etiketSlotlariBul({g, k.texts, {}}, unvanlar);
    if (slotlar.size() < 6) return false;
    std::unordered_set<std::uint32_t> satirlar, sutunlar;
    // Sets count distinct rows and columns, so six boxes in one column give 1 column and fail the
    // shape test below.
    for (const EtiketSlotu& sl : slotlar) {
      satirlar.insert(sl.r);
      sutunlar.insert(sl.c);
    }
    std::size_t dolu = 0;
    for (std::size_t r = 0; r < g.row_count(); ++r) {
      for (const lib::workbook::Cell& h : g.row(r)) dolu += !bosMu(deger(h, k.texts));
    }
    // The boxes must spread over at least 3 columns and 2 rows and make up half of the filled
    // cells. With 12 boxes, 24 filled cells pass (24 ≥ 24) and 25 do not.
    return sutunlar.size() >= 3 && satirlar.size() >= 2 && slotlar.size() * 2 >= dolu;
  } catch (const std::exception&) {
    // An unreadable template is simply not such a form, so the chain goes on to its other links.
    return false;
  }
}

// Unlike etiketFormuMu this has no catch of its own, so callers must expect exceptions from a
// damaged template.
bool sablondaEtiketVar(const Calisma& calisma, const Yazi& yazi) {
  const std::vector<std::uint8_t> bayt = lib::text::base64_decode(metinAlani(yazi.alanlar, "tplHam"));
  return etiketVar(lib::Bytes(bayt), EtiketUnvanlari(etiketRolleri(calisma)));
}

EtiketIndirmesi etikettenDoldurIndir(const Calisma& calisma, const Yazi& yazi) {
  const std::string& sablonAdi = metinAlani(yazi.alanlar, "tplHamAd");
  if (!sonuylaBiter(sablonAdi, ".xlsx") || metinAlani(yazi.alanlar, "tplHam").empty()) {
    return hataMesaji("Etiketten doldur için önce boş Excel şablonunu (.xlsx) yükleyin.");
  }
  if (bayrakAlani(yazi.alanlar, "formsuz")) return hataMesaji("Formsuz modda etiketten doldur yok.");
  // The identity book of a template without boxes (sablondaEtiketVar) is
  // served by its own download before this one is asked.
  try {
    const EtiketKaynagi kaynak = etiketKaynak(calisma, yazi);
    if (kaynak.cevaplar == 0) {
      return hataMesaji("Kaynak liste dosyası yok. 2. adımda personel / şef listesini ekleyin.");
    }
    if (kaynak.kisiler.empty()) {
      // The first reply with a sheet to offer settles the matter, either as an explanation or as a
      // question; later replies are not looked at.
      for (std::size_t i = 0; i < yazi.cevaplar.size(); ++i) {
        const Cevap& c = yazi.cevaplar[i];
        if (!okunur(c)) continue;
        const std::size_t s = secilecekSayfa(*c.kaynak, kaynak.unvanlar);
        if (s == c.kaynak->sayfalar.size()) continue;
        // The sheet is read again because etiketKaynak does not keep which columns were used or
        // whether they came from the user's choice.
        const EtiketKaynakSonucu sonuc =
            etiketKaynakKisiler(*c.kaynak, c.kaynak->sayfalar[s], {&kaynak.unvanlar, sutunHafizasi(calisma)});
        // Columns the user chose and still nobody: asking again would go
        // round in circles, so the message says why.
        if (sonuc.sut && sonuc.sut->hafizadan) return hataMesaji(neden(sonuc));
        EtiketIndirmesi e;
        e.mesaj = "Liste sütunları otomatik bulunamadı; lütfen seçin.";
        // Both numbers are positions in the full reply list and its sheets, skipped ones included,
        // as etiketSutunSecenekleri expects them.
        e.sor = EtiketSayfasi{i, s};
        return e;
      }
      // Reached only when no reply had a sheet to ask about; the first warning is added as a hint.
      return hataMesaji("Kaynakta Ad/Birim/Görev başlıklı liste bulunamadı. " +
                        (kaynak.uyarilar.empty() ? std::string() : kaynak.uyarilar.front()));
    }

    EtiketUretSecenegi secenek;
    // Borrowed, not copied: `kaynak` must live until etiketUret has returned.
    secenek.unvanlar = &kaynak.unvanlar;
    EtiketUretimi u =
        etiketUret(lib::text::base64_decode(metinAlani(yazi.alanlar, "tplHam")), kaynak.kisiler, secenek);

    EtiketIndirmesi e;
    e.dosya = IndirilecekDosya{asciiAd("Etiketten_" + dosyaAdi(metinAlani(yazi.alanlar, "konu")) + ".xlsx"),
                               std::move(u.out)};
    ArsivIslemi arsiv{"Etiketten doldur", sablonAdi.empty() ? std::string("şablon.xlsx") : sablonAdi,
                      std::to_string(u.kayit.size()) + " kişi yazıldı", {}};
    for (const EtiketKaydi& k : u.kayit) arsiv.kisiler.push_back({k.ad, k.rol, k.birim, k.yer});
    e.arsiv = std::move(arsiv);

    std::string roller;
    for (const EtiketRolOzeti& o : u.plan.ozet) {
      // Titles without a box in the template are left out. One with 4 boxes and 3 people written
      // reads "3/4".
      if (o.slot == 0) continue;
      if (!roller.empty()) roller += ", ";
      roller += kaynak.unvanlar.ad(o.rol) + ": " + std::to_string(o.yazilan) + "/" + std::to_string(o.slot);
    }
    e.mesaj = "Etiketten dolduruldu (" + roller + "; " + std::to_string(kaynak.kisiler.size()) + " kişi, " +
              std::to_string(kaynak.bulunan) + " kaynak sayfa tarandı). Şablon düzeni korundu.";
    if (!u.plan.uyarilar.empty()) {
      e.mesaj += " Uyarı:";
      for (const std::string& w : u.plan.uyarilar) e.mesaj += " " + w;
    }
    return e;
  } catch (const std::exception& ex) {
    // The error goes into the message for the user and also into the log, which etiketFormu passes
    // on.
    EtiketIndirmesi e = hataMesaji("Etiketten doldur hata: " + std::string(ex.what()));
    e.gunluk.push_back("etiketten: " + std::string(ex.what()));
    return e;
  }
}

namespace excel_zinciri {

std::optional<ExcelIndirmesi> etiketFormu(IndirmeBaglami& b) {
  if (!etiketFormuMu(b.calisma, b.yazi)) return std::nullopt;
  EtiketIndirmesi e = etikettenDoldurIndir(b.calisma, b.yazi);
  // Done before the check below, so the log lines are kept in the context even when this link
  // throws.
  for (std::string& g : e.gunluk) b.gunluk.push_back(std::move(g));
  // A question about columns has no file either, so inside the chain it ends as an error with the
  // question's text.
  if (!e.dosya) throw lib::Error(e.mesaj);
  ExcelIndirmesi sonuc;
  sonuc.dosya = std::move(*e.dosya);
  sonuc.yazan = ExcelYazan::sablon;
  sonuc.mesaj = std::string(ETIKET_FORMU_OTO) + " " + e.mesaj;
  sonuc.arsiv = std::move(e.arsiv);
  // The filled form goes out as the template is: no sender sheets added.
  sonuc.gonderenSayfasiz = true;
  return sonuc;
}

}  // namespace excel_zinciri

}  // namespace drv
