/*
 * Fills a boxed workbook template from a list of people and reports what was left out. The
 * template is parsed once; the sheets with boxes are then planned one by one, and the package
 * bytes travel through the cell writer once per written sheet while the parsed workbook stays as
 * it was read. Plans are in grid coordinates, so a sheet's origin is added before a cell is
 * written or named. The joined plan feeds the report sheet, which is appended last. The two probes
 * run the same box search and turn a read failure into an empty or false answer.
 */
#include "app/sablon/etiket/etiket_uret.hpp"

#include <algorithm>
#include <deque>
#include <iterator>

#include "app/sablon/hucre_yaz.hpp"
#include "app/sablon/sayfa_ekle.hpp"
#include "lib/error.hpp"
#include "lib/text/a1.hpp"
#include "lib/workbook/workbook.hpp"

namespace drv {

namespace {

using lib::workbook::Sheet;

EtiketIzgarasi izgara(const lib::workbook::Workbook& k, const Sheet& s) { return {s.grid, k.texts, s.merges}; }

// Grid rows count from 0 at the used range's origin, sheet addresses from 1: with origin_row 4,
// grid row 2 becomes row 4 + 2 + 1 = 7.
std::string adres(const Sheet& s, std::uint32_t r, std::uint32_t c) {
  return lib::text::column_name(static_cast<int>(s.origin_column + c)) + std::to_string(s.origin_row + r + 1);
}

void ozetEkle(std::vector<EtiketRolOzeti>& toplam, const EtiketRolOzeti& o) {
  const auto it = std::find_if(toplam.begin(), toplam.end(), [&](const EtiketRolOzeti& t) { return t.rol == o.rol; });
  if (it == toplam.end()) {
    toplam.push_back(o);
    return;
  }
  // Boxes and writes add up over sheets, but each sheet was planned from the same list, so people
  // take the maximum: 30 people on two sheets stay 30, while 12 and 12 boxes become 24.
  it->slot += o.slot;
  it->kisi = std::max(it->kisi, o.kisi);
  it->yazilan += o.yazilan;
  it->bosKalan += o.bosKalan;
  it->fazla += o.fazla;
}

// The report sheet's rows: the summary, then every empty box and every
// person not written.
std::vector<EklenecekSayfa> raporSayfasi(const EtiketUretimi& u, std::size_t kisi, const EtiketUnvanlari& unvanlar,
                                         const std::string& ad, std::deque<std::string>& metinler,
                                         std::vector<std::vector<Deger>>& aoa) {
  // A Deger only views its text, so each string is parked in the deque, whose growth at the end
  // leaves earlier elements in place; a vector could move them and leave cells dangling.
  const auto m = [&](std::string s) -> Deger { return Deger(metinler.emplace_back(std::move(s))); };
  const bool cok = u.hedef > 1;
  aoa.push_back({m("Tür"), m("Rol"), m("Kutu / Kişi"), m("Birim"), m("Açıklama")});
  aoa.push_back({m("ÖZET"), Deger(),
                 m("Şablonda " + (cok ? std::to_string(u.hedef) + " sayfada " : std::string()) +
                   std::to_string(u.plan.slotlar.size()) + " kutu var: " + std::to_string(u.plan.yazmalar.size()) +
                   " dolu, " + std::to_string(u.plan.bosKutu.size()) + " boş kaldı. Listede " + std::to_string(kisi) +
                   " kişi var; " + std::to_string(u.plan.yazilmayan.size()) +
                   " kişi bazı sayfalarda yazılamadı (şablonda yeri yoksa yazılmaz)."),
                 Deger(), Deger()});
  for (const EtiketSlotu& s : u.plan.bosKutu) {
    aoa.push_back({m("Boş kalan kutu"), m(unvanlar.ad(s.rol)), m(s.yer), Deger(),
                   m("Listede bu kutu için kişi bulunamadı")});
  }
  for (const EtiketYazilmayan& y : u.plan.yazilmayan) {
    aoa.push_back({m("Yazılmayan kişi"), m(unvanlar.ad(y.rol)), m(cok ? y.ad + " [" + y.sayfa + "]" : y.ad),
                   m(y.birim), m(y.neden)});
  }
  if (u.plan.bosKutu.empty() && u.plan.yazilmayan.empty()) {
    aoa.push_back({Deger(), Deger(), m("Eksik yok"), Deger(), Deger()});
  }
  return {EklenecekSayfa{ad.empty() ? std::string("Eksikler") : ad, aoa, {18, 20, 52, 34, 52}}};
}

}  // namespace

EtiketUretimi etiketUret(std::vector<std::uint8_t> sablon, std::span<const EtiketKisi> kisiler,
                         const EtiketUretSecenegi& secenek) {
  const EtiketUnvanlari yalniz;
  const EtiketUnvanlari& unvanlar = secenek.unvanlar ? *secenek.unvanlar : yalniz;
  const lib::workbook::Workbook kitap = lib::workbook::read_xlsx(lib::Bytes(sablon));
  std::vector<std::size_t> hedefler;
  for (std::size_t i = 0; i < kitap.sheets.size(); ++i) {
    if (!etiketSlotlariBul(izgara(kitap, kitap.sheets[i]), unvanlar).empty()) hedefler.push_back(i);
  }
  if (hedefler.empty()) throw lib::Error(std::string(ETIKET_KUTU_YOK));

  EtiketUretimi u;
  u.hedef = hedefler.size();
  // Indexed by position in the workbook, not in hedefler, so sheets without boxes or writes keep
  // 0.
  u.yazim.assign(kitap.sheets.size(), 0);
  u.out = std::move(sablon);
  std::vector<std::string> uyarilar, yazilanSayfalar;
  for (const std::size_t i : hedefler) {
    const Sheet& s = kitap.sheets[i];
    EtiketPlani p = etikettenDoldur(izgara(kitap, s), kisiler, unvanlar);
    const std::string onEk = hedefler.size() > 1 ? s.name + ": " : std::string();
    for (const std::string& w : p.uyarilar) uyarilar.push_back(onEk + w);
    // Only the warnings of such a sheet are kept: it is neither passed to the writer nor joined
    // into the plan.
    if (p.yazmalar.empty()) continue;
    std::vector<HucreKaydi> hucreler;
    hucreler.reserve(p.yazmalar.size());
    for (const EtiketYazmasi& y : p.yazmalar) {
      // The record views y.v, so p.yazmalar may be moved from only after the writer has returned;
      // the final false makes existing formula cells keep their formula.
      hucreler.push_back({s.origin_row + y.r, s.origin_column + y.c, Deger(y.v), y.wrap, false});
    }
    try {
      u.out = hucreleriYaz(std::move(u.out), i, hucreler);
    } catch (const std::exception&) {
      throw lib::Error("Şablona yazılamadı (" + s.name + ").");
    }
    yazilanSayfalar.push_back(s.name);
    u.yazim[i] = p.yazmalar.size();
    for (EtiketYazmasi& y : p.yazmalar) {
      y.sayfa = s.name;
      u.kayit.push_back({y.ad, y.birim, unvanlar.ad(y.rol), s.name + "!" + adres(s, y.r, y.c)});
      u.plan.yazmalar.push_back(std::move(y));
    }
    for (const EtiketRolOzeti& o : p.ozet) ozetEkle(u.plan.ozet, o);
    for (auto* liste : {&p.slotlar, &p.bosKutu}) {
      for (EtiketSlotu& sl : *liste) {
        sl.sayfa = s.name;
        // The address names the receiving cell (hr, hc), which for a label ending in a colon is
        // not the label's own cell.
        sl.yer = s.name + "!" + adres(s, sl.hr, sl.hc);
      }
    }
    std::move(p.slotlar.begin(), p.slotlar.end(), std::back_inserter(u.plan.slotlar));
    std::move(p.bosKutu.begin(), p.bosKutu.end(), std::back_inserter(u.plan.bosKutu));
    for (EtiketYazilmayan& y : p.yazilmayan) {
      y.sayfa = s.name;
      u.plan.yazilmayan.push_back(std::move(y));
    }
  }
  u.plan.uyarilar = uyarilar;
  if (u.plan.yazmalar.empty()) {
    std::string mesaj(ETIKET_YAZILACAK_YOK);
    for (std::size_t i = 0; i < uyarilar.size(); ++i) mesaj += (i ? " " : "") + uyarilar[i];
    throw lib::Error(mesaj);
  }
  for (std::size_t i = 0; i < yazilanSayfalar.size(); ++i) u.sayfa += (i ? ", " : "") + yazilanSayfalar[i];

  // Both containers own what the report rows point to and must live until sayfalarEkle returns.
  std::deque<std::string> metinler;
  std::vector<std::vector<Deger>> aoa;
  u.out = sayfalarEkle(lib::Bytes(u.out), raporSayfasi(u, kisiler.size(), unvanlar, secenek.eksikAd, metinler, aoa));
  return u;
}

std::vector<bool> etiketliSayfalar(lib::Bytes bayt, const EtiketUnvanlari& unvanlar) {
  std::vector<bool> out;
  try {
    const lib::workbook::Workbook kitap = lib::workbook::read_workbook(bayt);
    for (const Sheet& s : kitap.sheets) out.push_back(!etiketSlotlariBul(izgara(kitap, s), unvanlar).empty());
  } catch (const std::exception&) {
    // Drops the sheets already judged, so the result has either one entry per sheet or none.
    out.clear();
  }
  return out;
}

bool etiketVar(lib::Bytes bayt, const EtiketUnvanlari& unvanlar) {
  try {
    const lib::workbook::Workbook kitap = lib::workbook::read_workbook(bayt);
    return std::any_of(kitap.sheets.begin(), kitap.sheets.end(), [&](const Sheet& s) {
      return !etiketSlotlariBul(izgara(kitap, s), unvanlar).empty();
    });
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace drv
