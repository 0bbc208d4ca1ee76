#include "app/takip/tekrar_uret.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace drv {

namespace {

using lib::json::Tree;

constexpr std::int64_t ileriAramaAyi = 60;
// A guard against a nonsense deadline far in the past in a stored record:
// the walk never starts more than a century back.
constexpr std::int64_t enFazlaGeriAy = 1200;

// The deadlines of one rule, created ones added as the walk goes, and its
// latest periods by deadline: any, with a blank form or formless, with a
// blank form.
struct KuralDonemleri {
  std::vector<std::int64_t> gunler;  // day counts, ascending
  std::optional<std::size_t> son, sonKaynak, sonSablonlu;
  bool var(std::int64_t g) const { return std::binary_search(gunler.begin(), gunler.end(), g); }
  void ekle(std::int64_t g) { gunler.insert(std::upper_bound(gunler.begin(), gunler.end(), g), g); }
};

Tarih ayinIlki(const Tarih& t) { return {t.year, t.month, 1}; }

}  // namespace

TakipFormu takipFormuOku(const Tree& kayit) {
  TakipFormu f;
  if (!kayit.is_object()) return f;
  auto metin = [&](const char* alan) {
    const auto it = kayit.find(alan);
    return it != kayit.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  f.id = metin("id");
  f.konu = metin("konu");
  f.tekrarId = metin("tekrarId");
  f.sonTarih = tarihOku(metin("sonTarih"));
  const auto salt = kayit.find("salt");
  f.salt = salt != kayit.end() && salt->is_boolean() && salt->get<bool>();
  const auto formsuz = kayit.find("formsuz");
  f.formsuz = formsuz != kayit.end() && formsuz->is_boolean() && formsuz->get<bool>();
  const auto tpl = kayit.find("tpl");
  f.sablonVar = tpl != kayit.end() && !tpl->is_null();
  const auto cevaplar = kayit.find("cevaplar");
  f.cevapVar = cevaplar != kayit.end() && cevaplar->is_array() && !cevaplar->empty();
  return f;
}

TekrarPlani tekrarUret(const std::vector<TekrarKurali>& kurallar,
                       const std::vector<TakipFormu>& formlar, const Tarih& bugun) {
  TekrarPlani plan;
  std::unordered_map<std::string, KuralDonemleri> donemler;
  auto dahaGec = [&](const std::optional<std::size_t>& eski, std::size_t i) {
    return !eski || gunSayisi(*formlar[i].sonTarih) >= gunSayisi(*formlar[*eski].sonTarih);
  };
  for (std::size_t i = 0; i < formlar.size(); ++i) {
    const TakipFormu& f = formlar[i];
    if (f.tekrarId.empty() || !f.sonTarih) continue;
    KuralDonemleri& d = donemler[f.tekrarId];
    d.gunler.push_back(gunSayisi(*f.sonTarih));
    if (dahaGec(d.son, i)) d.son = i;
    if ((f.sablonVar || f.formsuz) && dahaGec(d.sonKaynak, i)) d.sonKaynak = i;
    if (f.sablonVar && dahaGec(d.sonSablonlu, i)) d.sonSablonlu = i;
  }
  for (auto& [id, d] : donemler) std::sort(d.gunler.begin(), d.gunler.end());

  std::unordered_set<std::string> etkinler;  // ids of the rules not paused
  const std::int64_t bugunGun = gunSayisi(bugun);
  const Tarih buAy = ayinIlki(bugun);
  const std::int64_t ayinSonGunu =
      gunSayisi({bugun.year, bugun.month, aydakiGunSayisi(bugun.year, bugun.month)});

  for (std::size_t k = 0; k < kurallar.size(); ++k) {
    const TekrarKurali& kural = kurallar[k];
    // A rule without an id could never find the periods it made.
    if (kural.durdu || kural.id.empty()) continue;
    etkinler.insert(kural.id);
    KuralDonemleri& mevcut = donemler[kural.id];
    // Without a readable start date, a rule with periods catches up from
    // its latest one, and a rule without begins today.
    std::int64_t basGun = kural.bas ? gunSayisi(*kural.bas) : bugunGun;
    if (!kural.bas && !mevcut.gunler.empty()) basGun = mevcut.gunler.front();

    // From the latest period's month, or the current month when that is
    // earlier (a rule with no periods, or only future ones).
    Tarih ay = buAy;
    if (!mevcut.gunler.empty()) {
      const Tarih son = ayinIlki(lib::text::civil_from_days(mevcut.gunler.back()));
      if (ayFarki(son, buAy) > 0) ay = son;
    }
    if (ayFarki(ay, buAy) > enFazlaGeriAy) ay = ayEkle(buAy, -enFazlaGeriAy);

    auto olustur = [&](const Tarih& d) {
      const std::int64_t g = gunSayisi(d);
      if (silinmisDonem(kural, d) || mevcut.var(g)) return;
      mevcut.ekle(g);
      std::string etiket = donemEtiketi(kural, d);
      plan.yeniler.push_back({k, mevcut.sonKaynak ? mevcut.sonKaynak : mevcut.son, d,
                              kural.ad + " – " + etiket, isoAy(d), isoTarih(ayinIlki(d))});
    };

    bool bitti = false;
    for (; !bitti; ay = ayEkle(ay, 1)) {
      // Beyond the current month only the search for the next day is capped.
      if (ayFarki(buAy, ay) > ileriAramaAyi) break;
      if (!ayEtkin(kural, ay.month)) continue;
      for (int gun : ayinGunleri(kural, ay.year, ay.month)) {
        const Tarih d{ay.year, ay.month, gun};
        const std::int64_t g = gunSayisi(d);
        if (g < basGun) continue;
        if (g <= ayinSonGunu) {
          olustur(d);
          continue;
        }
        const bool ilerideVar = !mevcut.gunler.empty() && mevcut.gunler.back() > bugunGun;
        if (!ilerideVar) olustur(d);
        bitti = true;
        break;
      }
    }
  }

  for (std::size_t i = 0; i < formlar.size(); ++i) {
    const TakipFormu& f = formlar[i];
    if (f.tekrarId.empty() || !f.sonTarih) continue;
    const bool kapali = ayFarki(*f.sonTarih, buAy) > 0;
    if (etkinler.count(f.tekrarId) != 0) {
      const auto& sablonlu = donemler[f.tekrarId].sonSablonlu;
      const bool bos = !f.sablonVar && !f.cevapVar && !f.formsuz && !f.salt && !kapali;
      if (sablonlu && *sablonlu != i && bos) plan.ayarlar.push_back({i, *sablonlu});
    }
    if (kapali && !f.salt) plan.kapanan.push_back(i);
    if (!kapali && f.salt) plan.acilan.push_back(i);
  }
  return plan;
}

Tree donemAlanlari(const Tree& kaynak, const TekrarKurali& kural, const YeniDonem& donem) {
  static constexpr std::array<std::string_view, 14> donemin = {
      "id", "konu", "cevaplar", "hashes", "log", "duzen", "gkElle", "gkHaric",
      "tekrarId", "donem", "sonTarih", "gon", "salt", "tamam"};
  Tree alanlar = Tree::object();
  if (kaynak.is_object())
    for (const auto& [ad, deger] : kaynak.items())
      if (std::find(donemin.begin(), donemin.end(), ad) == donemin.end()) alanlar[ad] = deger;
  alanlar["konu"] = donem.konu;
  alanlar["tekrarId"] = kural.id;
  alanlar["donem"] = donem.donem;
  alanlar["sonTarih"] = isoTarih(donem.sonTarih);
  alanlar["gon"] = donem.gon;
  alanlar["basit"] = kural.basit;
  return alanlar;
}

}  // namespace drv
