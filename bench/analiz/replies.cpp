// Sheet analysis and sender attribution over a realistic batch: 500
// replies of 50 rows × 30 columns (title block, header variants, a code and
// a name column) against a list of 1,000 senders. A third of the replies
// carry the sender's code, a third only its name, a third neither, so the
// name matching, the title-area search and the finder are timed too (the
// whole chain a reply goes through; file names carry no hint). Reading is outside the
// timing; analysis (analyze + compare) and identification are timed apart.
// Built natively and for WebAssembly (run with node); prints one JSON line.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/analiz/analiz.hpp"
#include "app/analiz/karsilastir.hpp"
#include "app/analiz/kaynak_oku.hpp"
#include "app/gonderen/atama.hpp"
#include "app/gonderen/gonderen.hpp"

namespace {

constexpr int gonderenSayisi = 1000;
constexpr int cevapSayisi = 500;
constexpr int veriSatiri = 50;

// 1,000 distinct names as schools are named: a place, a person, a kind.
const char* const yerler[] = {"Çankaya", "Keçiören", "Yenimahalle", "Etimesgut", "Sincan",
                              "Mamak", "Altındağ", "Pursaklar", "Gölbaşı", "Polatlı"};
const char* const kisiler[] = {"Atatürk", "Cumhuriyet", "Gazi", "İnönü", "Fatih", "Yunus Emre",
                               "Mehmet Akif", "Namık Kemal", "Ziya Gökalp", "Barbaros",
                               "Mimar Sinan", "Piri Reis", "Kanuni", "Hacı Bayram", "Ahmet Vefik",
                               "Şehit Ömer Halisdemir", "Hasan Âli Yücel", "Aşık Veysel",
                               "Necip Fazıl", "Nene Hatun", "Kazım Karabekir", "Fevzi Çakmak",
                               "İsmet Paşa", "Karacaoğlan", "Yahya Kemal"};
const char* const turler[] = {"İlkokulu", "Ortaokulu", "Anadolu Lisesi", "İmam Hatip Ortaokulu"};

std::string gonderenAdi(int i) {
  return std::string(yerler[i % 10]) + " " + kisiler[(i / 10) % 25] + " " + turler[i / 250];
}
std::string gonderenKodu(int i) { return std::to_string(700000 + i * 7); }

// The 30 headers of the blank form; replies spell a few of them differently.
std::vector<std::string> basliklar(bool cevap, int n) {
  std::vector<std::string> b{"S.No", "Okul Adı", "Kurum Kodu"};
  const char* const konular[] = {"Öğrenci Sayısı", "Öğretmen Sayısı", "Derslik Sayısı",
                                 "Katılımcı Sayısı", "Faaliyet Adı", "Tarih", "Yer", "Açıklama",
                                 "Kız", "Erkek"};
  for (int k = 0; b.size() < 30; ++k) {
    std::string ad = std::string(konular[k % 10]) + " " + std::to_string(k / 10 + 1);
    if (cevap && k % 9 == n % 9) ad = "  " + ad + "  (adet)";  // a typed-over header
    b.push_back(ad);
  }
  if (cevap && n % 5 == 0) std::swap(b[5], b[6]);  // two columns swapped
  return b;
}

std::string csvSatir(const std::vector<std::string>& hucreler) {
  std::string s;
  for (std::size_t i = 0; i < hucreler.size(); ++i) {
    if (i) s += ';';
    s += hucreler[i];
  }
  return s + "\n";
}

std::string cevapMetni(int n, int gonderen, bool bos) {
  std::string s = csvSatir({"T.C. Çankaya Kaymakamlığı " + gonderenAdi(gonderen) + " Müdürlüğü"});
  s += csvSatir({"Dönem Sonu Bilgi Formu"});
  s += csvSatir(basliklar(bos ? false : true, n));
  for (int r = 0; r < veriSatiri; ++r) {
    const bool adVar = !bos && n % 3 != 2;
    const bool kodVar = !bos && n % 3 == 0;
    std::vector<std::string> satir{std::to_string(r + 1), adVar ? gonderenAdi(gonderen) : "",
                                   kodVar ? gonderenKodu(gonderen) : ""};
    while (satir.size() < 30) satir.push_back(std::to_string((r * 31 + satir.size() * 7) % 400));
    s += csvSatir(satir);
  }
  return s;
}

double ms(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

int main() {
  std::vector<drv::Gonderen> liste;
  for (int i = 0; i < gonderenSayisi; ++i) liste.push_back({gonderenKodu(i), gonderenAdi(i), ""});
  const drv::GonderenListesi gonderenler(std::move(liste));

  const std::string bosForm = cevapMetni(0, 0, true);
  const drv::Kaynak sablon = drv::kaynakOku(lib::as_bytes(bosForm), "form.csv");
  const auto sablonAnalizi = drv::analyzeSrc(sablon, sablon.sayfalar[0]);

  std::vector<drv::Kaynak> cevaplar;
  std::vector<int> beklenen;
  std::vector<std::string> dosyaAdlari;
  for (int n = 0; n < cevapSayisi; ++n) {
    const int g = (n * 397) % gonderenSayisi;
    const std::string metin = cevapMetni(n, g, false);
    dosyaAdlari.push_back("cevap_" + std::to_string(n) + ".csv");
    cevaplar.push_back(drv::kaynakOku(lib::as_bytes(metin), dosyaAdlari.back()));
    beklenen.push_back(g);
  }

  const drv::EslesmeHafizasi hafiza;
  std::vector<std::shared_ptr<const drv::Analiz>> analizler;
  std::vector<drv::Karsilastirma> karsilastirmalar;
  const auto t0 = std::chrono::steady_clock::now();
  for (const auto& cevap : cevaplar) {
    analizler.push_back(drv::analyzeSrc(cevap, cevap.sayfalar[0]));
    karsilastirmalar.push_back(drv::compare(*sablonAnalizi, *analizler.back(), hafiza));
  }
  const auto t1 = std::chrono::steady_clock::now();
  int dogru = 0;
  for (std::size_t i = 0; i < cevaplar.size(); ++i) {
    const auto atama = drv::gonderenAta(*sablonAnalizi, cevaplar[i].sayfalar[0], *analizler[i],
                                        karsilastirmalar[i].map, dosyaAdlari[i], gonderenler);
    dogru += atama.gonderen && static_cast<int>(*atama.gonderen) == beklenen[i];
  }
  const auto t2 = std::chrono::steady_clock::now();
  std::printf(
      "{\"replies\":%d,\"senders\":%d,\"analysisMsPerReply\":%.4f,"
      "\"identificationMsPerReply\":%.4f,\"identified\":%d}\n",
      cevapSayisi, gonderenSayisi, ms(t1 - t0) / cevapSayisi, ms(t2 - t1) / cevapSayisi, dogru);
  return dogru == cevapSayisi ? 0 : 1;
}
