// The text rules at the engine's hottest places: normalising headers,
// comparing every template column with every reply column, and matching a
// sender name against the sender list.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "app/metin/baslik.hpp"
#include "app/metin/benzerlik.hpp"
#include "app/metin/norm.hpp"

namespace {

constexpr std::array<std::string_view, 8> basliklar{
    "S.NO", "ADI SOYADI", "T.C. Kimlik No", "Okul/Kurum Adı",
    "İLÇE ADI", "Katılımcı Sayısı (Kişi)", "Yapıldığı Tarih", "Açıklamalar\n(varsa)"};

void BM_norm(benchmark::State& state) {
  for (auto _ : state) {
    // DoNotOptimize keeps the unused result alive; without it the compiler could drop the work
    // being timed.
    for (const auto baslik : basliklar) benchmark::DoNotOptimize(drv::norm(baslik));
  }
  // Counts headers, not passes over the array, so the reported rate is headers per second.
  state.SetItemsProcessed(state.iterations() * static_cast<long>(basliklar.size()));
}
BENCHMARK(BM_norm);

// A blank form's headers and a reply's: reordered, abbreviated, misspelt,
// with and without Turkish letters.
constexpr std::array<std::string_view, 30> sablon{
    "S.NO", "ADI SOYADI", "T.C. Kimlik No", "Okul/Kurum Adı", "İLÇE ADI", "Kurum Kodu",
    "Öğrenci No", "Sınıfı", "Şubesi", "Cinsiyeti", "Doğum Tarihi", "Uyruğu", "Engel Durumu",
    "Veli Adı Soyadı", "Veli Telefon Numarası", "Adresi", "Faaliyetin Adı", "Yapıldığı Yer",
    "Yapıldığı Tarih", "Katılımcı Sayısı (Kişi)", "Kız Öğrenci Sayısı", "Erkek Öğrenci Sayısı",
    "Toplam Öğrenci Sayısı", "Öğretmen Sayısı", "Derslik Sayısı", "Bütçe (₺)",
    "Harcama Tutarı (TL)", "Tespit Konusu", "Açıklamalar\n(varsa)", "E-Posta Adresi"};
// Entry i names the same column as entry i of sablon. Of the 900 pairs only 30 are therefore real
// matches, and the other 870 are the unlike pairs a threshold can cut short.
constexpr std::array<std::string_view, 30> cevap{
    "Sıra No", "Adı ve Soyadı", "TC KİMLİK NO", "Okul Adı", "İlçe", "KURUM KODU", "Okul Numarası",
    "Sınıf", "Şube", "Cinsiyet", "D. Tarihi", "Uyruk", "Engellilik Durumu", "Velinin Adı Soyadı",
    "Veli Tel No", "Ikamet Adresi", "Faaliyet Adı", "Yeri", "Tarihi", "Katılımcı Say.",
    "Kız Öğr. Sayısı", "Erkek Ögrenci Sayisi", "Toplam Ogrenci Sayısı", "Öğretmen Sayısi",
    "Derslik Sayisi", "Bütçe", "Harcama Tutari", "Tespit", "Açıklama", "E-posta"};

// Keeps the input order and owns its strings, so the benchmarks can build the keys once and reuse
// them.
std::vector<std::string> anahtarlar(const std::array<std::string_view, 30>& metinler) {
  std::vector<std::string> k;
  for (const auto m : metinler) k.push_back(drv::norm(m));
  return k;
}

// 30 × 30 = 900 pairs. The matrix benchmarks all report this count per iteration, so their rates
// can be compared directly.
constexpr long ciftSayisi = static_cast<long>(sablon.size() * cevap.size());

// Normalising both header rows, then sim for every pair.
void BM_normSimMatris(benchmark::State& state) {
  for (auto _ : state) {
    // Both rows are normalised inside the timed loop, 60 norm calls for 900 comparisons.
    // BM_simMatris does this before its loop, so the gap between the two is the cost of the keys.
    const auto a = anahtarlar(sablon);
    const auto b = anahtarlar(cevap);
    double toplam = 0;
    for (const auto& x : a) {
      for (const auto& y : b) toplam += drv::sim(x, y);
    }
    benchmark::DoNotOptimize(toplam);
  }
  state.SetItemsProcessed(state.iterations() * ciftSayisi);
}
BENCHMARK(BM_normSimMatris);

// sim alone over keys the caller keeps; with a threshold the bound cuts
// most pairs short.
void BM_simMatris(benchmark::State& state) {
  const auto a = anahtarlar(sablon);
  const auto b = anahtarlar(cevap);
  // Benchmark arguments are integers, so the threshold arrives in percent: 85 becomes 0.85, and 0
  // selects the sim call without a threshold.
  const double esik = static_cast<double>(state.range(0)) / 100;
  for (auto _ : state) {
    double toplam = 0;
    for (const auto& x : a) {
      for (const auto& y : b) toplam += esik > 0 ? drv::sim(x, y, esik) : drv::sim(x, y);
    }
    // The sum ties every score to a value the compiler must keep.
    benchmark::DoNotOptimize(toplam);
  }
  state.SetItemsProcessed(state.iterations() * ciftSayisi);
}
BENCHMARK(BM_simMatris)->Arg(0)->Arg(85);

// The textbook two-row table with a fresh vector per call, as a baseline
// for the pair loop above.
std::size_t levDuz(std::string_view a, std::string_view b) {
  // onceki[j] holds the distance between the part of a handled so far and the first j bytes of b.
  // Only the row before is needed, so two rows replace the full table.
  std::vector<std::size_t> onceki(b.size() + 1);
  std::vector<std::size_t> simdi(b.size() + 1);
  // Reaching j bytes from an empty text takes j insertions.
  for (std::size_t j = 0; j <= b.size(); ++j) onceki[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    simdi[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // The cheapest of a deletion, an insertion and a substitution, the last being free when the
      // bytes are equal. "yer" against "yeri" ends at 1.
      simdi[j] = std::min({onceki[j] + 1, simdi[j - 1] + 1, onceki[j - 1] + (a[i - 1] == b[j - 1] ? 0u : 1u)});
    }
    std::swap(onceki, simdi);
  }
  // The last swap left the finished row in onceki. With an empty a the loop never runs and the
  // starting row gives b.size().
  return onceki[b.size()];
}

void BM_simMatrisDuzTablo(benchmark::State& state) {
  const auto a = anahtarlar(sablon);
  const auto b = anahtarlar(cevap);
  for (auto _ : state) {
    double toplam = 0;
    for (const auto& x : a) {
      for (const auto& y : b) {
        // Equal keys score 1 without a table. This also catches two empty keys, which would
        // otherwise divide by zero below.
        if (x == y) {
          toplam += 1;
          continue;
        }
        // The distance is scaled by the longer key, giving a score from 0 to 1: "yer" against
        // "yeri" is 1 - 1/4 = 0.75.
        const auto uzun = static_cast<double>(std::max(x.size(), y.size()));
        toplam += 1 - static_cast<double>(levDuz(x, y)) / uzun;
      }
    }
    benchmark::DoNotOptimize(toplam);
  }
  state.SetItemsProcessed(state.iterations() * ciftSayisi);
}
BENCHMARK(BM_simMatrisDuzTablo);

// The column mapping's pair score over headers prepared once.
void BM_baslikPuaniMatris(benchmark::State& state) {
  // Preparation stays outside the timed loop, so only baslikPuani is measured.
  std::vector<drv::HazirBaslik> a;
  std::vector<drv::HazirBaslik> b;
  for (const auto m : sablon) a.push_back(drv::baslikHazirla(m));
  for (const auto m : cevap) b.push_back(drv::baslikHazirla(m));
  for (auto _ : state) {
    double toplam = 0;
    for (const auto& x : a) {
      for (const auto& y : b) toplam += drv::baslikPuani(x, y);
    }
    benchmark::DoNotOptimize(toplam);
  }
  state.SetItemsProcessed(state.iterations() * ciftSayisi);
}
BENCHMARK(BM_baslikPuaniMatris);

// 300 schools of a province, and names as they arrive in replies.
std::vector<std::string> gonderenler() {
  constexpr std::array<std::string_view, 10> ilceler{"Çankaya", "Keçiören", "Yenimahalle", "Mamak",
                                                     "Etimesgut", "Sincan", "Altındağ", "Pursaklar",
                                                     "Gölbaşı", "Polatlı"};
  constexpr std::array<std::string_view, 10> adlar{"Atatürk", "Cumhuriyet", "Gazi", "Fatih",
                                                   "Mehmet Akif Ersoy", "75. Yıl", "Şehit Ömer Halisdemir",
                                                   "İnönü", "Namık Kemal", "Yunus Emre"};
  constexpr std::array<std::string_view, 3> turler{"İlkokulu", "Ortaokulu", "Anadolu Lisesi"};
  std::vector<std::string> liste;
  // 10 districts × 10 names × 3 kinds make the 300 entries, with the kind changing fastest.
  for (const auto ilce : ilceler) {
    for (const auto ad : adlar) {
      for (const auto tur : turler) {
        liste.push_back(std::string(ilce) + " " + std::string(ad) + " " + std::string(tur));
      }
    }
  }
  return liste;
}

// Four are schools with altered case, letters, spacing or endings. The other two are offices with
// no entry in the list, so names without a true match are timed too.
constexpr std::array<std::string_view, 6> gelenAdlar{
    "CANKAYA ATATURK ILKOKULU", "Keçiören Gazi Ortaokulu 2", "ÇANKAYA İLÇE MİLLİ EĞİTİM MÜDÜRLÜĞÜ",
    "Mamak 75.Yıl Ortaokulu", "Sincan Sehit Omer Halisdemir Anadolu Lises", "Polatlı Kaymakamlığı"};

void BM_adBenzerListe(benchmark::State& state) {
  const auto liste = gonderenler();
  for (auto _ : state) {
    double enIyi = 0;
    for (const auto gelen : gelenAdlar) {
      // Passes the raw texts for each of the 6 × 300 = 1,800 pairs. The best score is taken over
      // all incoming names together, merely to give the loop a result to keep.
      for (const auto& ad : liste) enIyi = std::max(enIyi, drv::adBenzer(gelen, ad));
    }
    benchmark::DoNotOptimize(enIyi);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(gelenAdlar.size() * liste.size()));
}
BENCHMARK(BM_adBenzerListe);

// The same with the list's keys kept by the caller.
void BM_adBenzerAnahtarListe(benchmark::State& state) {
  std::vector<std::string> liste;
  // The list is normalised once, before timing starts.
  for (const auto& ad : gonderenler()) liste.push_back(drv::norm(ad));
  for (auto _ : state) {
    double enIyi = 0;
    for (const auto gelen : gelenAdlar) {
      // One norm call per incoming name serves all 300 comparisons, so an iteration normalises six
      // texts. The item count matches BM_adBenzerListe, which makes the two rates comparable.
      const std::string x = drv::norm(gelen);
      for (const auto& y : liste) enIyi = std::max(enIyi, drv::adBenzerAnahtar(x, y));
    }
    benchmark::DoNotOptimize(enIyi);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(gelenAdlar.size() * liste.size()));
}
BENCHMARK(BM_adBenzerAnahtarListe);

}  // namespace
