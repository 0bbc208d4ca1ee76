/*
 * Runs the launcher's self-check and turns it into a text report and an exit code. The embedded
 * files are examined first, without a network; then a temporary local server is opened and asked
 * for pages through the same router the launcher uses; last come the data folder, the profile and
 * the port list. Results are collected in one DenetimRaporu, which counts the failures, and a
 * failed check does not stop the ones that follow, except that the page requests are skipped when
 * the server cannot open.
 */
#include "launcher/core/oz_denetim.hpp"

#include <cstdio>

#include "launcher/core/kimlik.hpp"
#include "launcher/core/ozellik_isaretleri.hpp"
#include "launcher/core/sabitler.hpp"
#include "launcher/core/yol.hpp"
#include "launcher/core/yonlendirici.hpp"

namespace baslatici {

namespace {

// Only the first %s is replaced and the value goes in as plain text, so a '%' inside a path or an
// answer has no effect.
std::string bicimle(const char* kalip, std::string_view deger) {
  std::string s(kalip);
  const auto yer = s.find("%s");
  return yer == std::string::npos ? s : s.replace(yer, 2, deger);
}

bool icerir(std::string_view sayfa, std::string_view parca) {
  return sayfa.find(parca) != std::string_view::npos;
}

// Gives one report line for the whole group: a single missing required text or a single forbidden
// one fails it.
void ozellikDenetle(DenetimRaporu& rapor, std::string_view sayfa, const OzellikDenetimi& d) {
  bool gecti = true;
  for (const auto m : d.olmali) gecti = gecti && icerir(sayfa, m);
  for (const auto m : d.olmamali) gecti = gecti && !icerir(sayfa, m);
  rapor.denetim(gecti, d.metin);
}

void sayfaDenetimleri(DenetimRaporu& rapor, const Ayarlar& ayarlar) {
  for (const std::string_view ad :
       {"index.html", "gizlilik.html", "manifest.webmanifest", "icons/ikon-192.png",
        "icons/ikon-512.png"}) {
    const GomuluDosya* d = dosyaBul(ayarlar.dosyalar, ad);
    rapor.denetim(d != nullptr && !d->icerik.empty(), bicimle("gömülü dosya %s", ad));
  }
  const GomuluDosya* index = dosyaBul(ayarlar.dosyalar, "index.html");
  // Without index.html the view is empty and the checks still run, so those that require a text in
  // the page fail.
  const std::string_view sayfa = index ? index->icerik : std::string_view();
  // The searched text spells the version out while the report line prints urunSurumu, so a new
  // version has to change both.
  rapor.denetim(icerir(sayfa, "v1.7.7"), bicimle("index.html sürümü v%s", urunSurumu));
  rapor.denetim(icerir(sayfa, "<title>Lorvek – Saymira v1.7.7</title>"),
                bicimle("index.html <title> v%s", urunSurumu));

  const auto ozellikler = ozellikDenetimleri();
  for (std::size_t i = 0; i < ozellikler.size(); ++i) {
    // This check and the label check below are slipped in by position to fix their place in the
    // report; an index not below ozellikler.size() would drop the check without a word.
    if (i == dosyaSetiOncesi) {
      if (dosyaBul(ayarlar.dosyalar, "index_2.html") == nullptr) {
        rapor.denetim(true, "www/index_2.html pakete gömülü değil");
      } else {
        rapor.denetim(false, "www/index_2.html gömülü olmamalı (1.5.3)");
      }
    }
    if (i == etiketKonumu) {
      // The label changes with every build: the check is that there is one.
      const std::string etiket = yapiEtiketi(sayfa);
      rapor.denetim(!etiket.empty(), bicimle("yapı etiketi %s (1.7.7)", etiket));
    }
    ozellikDenetle(rapor, sayfa, ozellikler[i]);
  }
}

std::string bosluksuz(std::string_view s) {
  constexpr std::string_view bosluk = " \t\r\n\v\f";
  const auto bas = s.find_first_not_of(bosluk);
  if (bas == std::string_view::npos) return {};
  return std::string(s.substr(bas, s.find_last_not_of(bosluk) - bas + 1));
}

void canliDenetimler(DenetimRaporu& rapor, Ag& ag, const Ayarlar& ayarlar,
                     const std::string& kimlik) {
  YonlendiriciBaglami baglam{ayarlar.dosyalar, kimlik};
  // Port 0 asks the system for any free port, so the check need not compete for the usual ones;
  // the port obtained is read back below. The handler refers to `baglam`, which is declared before
  // `dinleme` and therefore destroyed after it.
  auto dinleme = ag.dinle(
      0, [&baglam](const Istek& istek) { return yonlendir(baglam, istek); },
      [] {});  // nobody may end the self-check through its server
  if (!dinleme.sunucu) {
    rapor.denetim(false, bicimle("yerel sunucu açılamadı: %s", dinleme.hata));
    return;
  }
  const std::uint16_t port = dinleme.sunucu->port();
  const auto al = [&](std::string_view yol) {
    HttpSonuc s = ag.iste(port, "GET", yol, {}, ayarlar.denetimSuresi, 64u << 20);
    // The error text takes the body's place, so the ping line of the report shows why no answer
    // came.
    if (!s.ulasti) s.govde = s.hata;
    return s;
  };
  const auto durum = [](const HttpSonuc& s) { return std::to_string(s.durum); };

  const HttpSonuc ping = al("/__lv_ping");
  const std::string pingMetni = bosluksuz(ping.govde);
  rapor.denetim(ping.durum == 200 && pingMetni == kimlik,
                bicimle("/__lv_ping → %s", pingMetni));
  const std::string anahtar = yapiAnahtar(ayarlar.sayfa);
  rapor.denetim(!anahtar.empty(), bicimle("yapı anahtarı (index.html etiketi): %s", anahtar));
  const HttpSonuc kok = al("/");
  rapor.denetim(kok.durum == 200 && icerir(kok.govde, "v1.7.7"),
                bicimle("/ (uygulama) %s", durum(kok)));
  const HttpSonuc gizlilik = al("/gizlilik.html");
  rapor.denetim(gizlilik.durum == 200, bicimle("/gizlilik.html %s", durum(gizlilik)));
  const HttpSonuc isci = al("/sw.js");
  rapor.denetim(isci.durum == 200 && icerir(isci.govde, "skipWaiting"),
                bicimle("/sw.js %s", durum(isci)));
  // A path that is not in the file set must give 404, not the page.
  const HttpSonuc yok = al("/olmayan-dosya");
  rapor.denetim(yok.durum == 404, bicimle("olmayan dosya → %s", durum(yok)));
  dinleme.sunucu->kapat();
}

}  // namespace

DenetimRaporu::DenetimRaporu(const YerelZaman& z) {
  char tarih[40];
  std::snprintf(tarih, sizeof tarih, "%02d.%02d.%04d %02d:%02d:%02d", z.gun, z.ay, z.yil, z.saat,
                z.dakika, z.saniye);
  govde_ = "Lorvek " + std::string(urunSurumu) + " – kendini deneme (" + tarih + ")\n";
}

void DenetimRaporu::denetim(bool gecti, std::string_view metin) {
  if (!gecti) ++hatalar_;
  govde_.append(gecti ? "TAMAM " : "HATA  ").append(metin).append("\n");
}

// Adds a line without touching the failure count, so it cannot change the verdict or the exit
// code.
void DenetimRaporu::bilgi(std::string_view metin) { govde_.append(metin).append("\n"); }

std::string DenetimRaporu::metin() const {
  // The verdict is added to a copy, so govde_ stays open for further lines.
  return govde_ + (hatalar_ == 0 ? std::string("SONUÇ: TEST GEÇTİ")
                                 : "SONUÇ: " + std::to_string(hatalar_) + " HATA") +
         "\n";
}

int ozDenetim(Sistem& sistem, Ag& ag, const Ayarlar& ayarlar, const std::string& kimlik) {
  DenetimRaporu rapor(sistem.yerelZaman());
  sayfaDenetimleri(rapor, ayarlar);
  canliDenetimler(rapor, ag, ayarlar, kimlik);

  const std::string veri = veriKlasoru(sistem);
  rapor.denetim(!veri.empty(), bicimle("veri klasörü %s", veri));
  const std::string profil = yolBirlestir(sistem, veri, profilKlasoruAdi);
  // A missing profile is normal before the first use, hence an information line and not a failure.
  if (sistem.klasorMu(profil)) {
    rapor.denetim(true, bicimle("önceki kayıtların profili var: %s", profil));
  } else {
    rapor.bilgi(bicimle("BİLGİ ilk kullanım: profil henüz yok (%s)", profil));
  }
  const auto& p = ayarlar.portlar;
  char portMetni[96];
  std::snprintf(portMetni, sizeof portMetni, "yerel adres 127.0.0.1:%u-%u (1.2.4 ile aynı)",
                p.empty() ? 0u : p.front(), p.empty() ? 0u : p.back());
  // The size is tested first, so front() is not called on an empty list.
  rapor.denetim(p.size() == 5 && p.front() == varsayilanPortlar.front(), portMetni);

  const std::string metin = rapor.metin();
  sistem.dosyaYaz(yolBirlestir(sistem, veri, raporDosyasi), metin);
  sistem.standartCikti(metin);
  return rapor.hataSayisi() == 0 ? 0 : 1;
}

}  // namespace baslatici
