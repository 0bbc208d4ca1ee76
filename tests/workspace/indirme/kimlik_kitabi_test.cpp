/*
 * Fills the sheets of a template workbook from the answers whose bytes the session holds, then
 * checks the message, the added report sheets and the archive entry. KitapFormu keeps the form and
 * the raw files side by side, linked by the form's id and a key stored on each answer. The book
 * can be written directly, or ahead of time from a job taken with kimlikIsi and stored under that
 * job's key. A stored book is delivered as long as the template and answers still match the key.
 */
#include "app/workspace/indirme/kimlik_kitabi.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/sablon/kitap/kimlik_json.hpp"
#include "app/sablon/kitap/sayfa_gorunumu.hpp"
#include "app/workspace/arsiv/arsiv.hpp"
#include "lib/error.hpp"
#include "lib/text/base64.hpp"

namespace drv {
namespace {

const Ortam ortam{1765800000000, 180, 7};

// Read in binary mode so that no byte is changed. A file that cannot be opened gives an empty
// vector, not an error.
std::vector<std::uint8_t> oku(const std::string& ad) {
  std::ifstream in(std::string(LORVEK_FIXTURES_DIR) + "/sablon/kimlik/" + ad, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A form holding a raw template, and answers with their states; those
// given bytes are held by the session.
struct KitapFormu {
  Calisma calisma = yeniCalisma(ortam);
  HamDosyalar ham;

  KitapFormu(const std::string& tplAd, const std::vector<std::uint8_t>& sablon) {
    Yazi& y = calisma.yazilar[0];
    y.alanlar["konu"] = "Okul Bilgileri Ekim";
    y.alanlar["tplHam"] = lib::text::base64_encode(lib::Bytes(sablon));
    y.alanlar["tplHamAd"] = tplAd;
  }
  // A null bayt stands for an answer whose file is no longer held: it is listed on the form, but
  // ham has nothing for it.
  void cevap(const std::string& dosya, const std::string& durum, const std::vector<std::uint8_t>* bayt) {
    Yazi& y = calisma.yazilar[0];
    Cevap c;
    // Built from the number of answers so far, so each answer of a form gets its own key: h0, h1
    // and so on.
    const std::string h = "h" + std::to_string(y.cevaplar.size());
    c.alanlar["dosya"] = dosya;
    c.alanlar["durum"] = durum;
    c.alanlar["h"] = h;
    if (bayt) ham.koy(metinAlani(y.alanlar, "id"), h, *bayt);
    y.cevaplar.push_back(std::move(c));
  }
};

TEST(KimlikKitabiIndir, TheBookOfTheUsableAnswersIsDownloadedAndRecorded) {
  KitapFormu f("kimlik_sablon.xlsx", oku("kimlik_sablon.xlsx"));
  const auto ataturk = oku("cevap_ataturk.xlsx"), gazi = oku("cevap_gazi.xlsx"), yeni = oku("cevap_yeni_okul.xlsx"),
             formul = oku("cevap_formul.xlsx");
  f.cevap("cevap_ataturk.xlsx", "OK", &ataturk);
  f.cevap("cevap_gazi.xlsx", "BOZUK", &gazi);
  f.cevap("cevap_yeni_okul.xlsx", "OK", &yeni);
  // A duplicate, and an answer of an earlier session, take no part.
  f.cevap("cevap_formul.xlsx", "MÜKERRER", &formul);
  f.cevap("cevap_eski.xlsx", "OK", nullptr);
  // Asked first because the download applies to Excel templates with at least one usable answer.
  ASSERT_TRUE(sabitKimlikUygun(f.calisma.yazilar[0], f.ham));

  const KimlikKitabiIndirmesi k = kimlikKitabiIndir(f.calisma, f.ham, ortam);
  EXPECT_EQ(k.dosya.ad, "Kitap_Okul_Bilgileri_Ekim.xlsx");
  EXPECT_EQ(k.mesaj,
            "Kitap doldur: şablonun 3 sayfasından 2 tanesi dolduruldu (25 hücre). Şablonun dolu hücreleri, formülleri "
            "ve biçimi korundu. 1 çakışma var; ilk değer korundu, ayrıntı “Çakışmalar” sayfasında. Ayrıntı "
            "“Eksikler” sayfasında.");
  const std::vector<SayfaGorunumu> out = kitapGorunumu(k.dosya.bytes);
  // The template's three sheets, then the conflicts sheet and the missing items sheet.
  ASSERT_EQ(out.size(), 5u);
  // A formula cell of the template has to come through as a formula, not as a plain value.
  EXPECT_TRUE(out[0].hucre(13, 5)->formul);
  EXPECT_EQ(out[1].hucre(13, 3)->sayi, 512);

  const lib::json::Tree& islem = arsivListesi(f.calisma, "islem");
  ASSERT_EQ(islem.size(), 1u);
  EXPECT_EQ(metinAlani(islem[0], "tur"), "Kitap doldur");
  EXPECT_EQ(metinAlani(islem[0], "sablon"), "kimlik_sablon.xlsx");
  EXPECT_EQ(metinAlani(islem[0], "ozet"), "2/3 sayfa, 25 hücre");
  // A filled book leaves one entry for the operation and, unlike filling by label, no entries for
  // single people.
  EXPECT_EQ(arsivListesi(f.calisma, "kayit").size(), 0u);
}

TEST(KimlikKitabiIndir, TheMessageCountsSheetsWithNothingMatchingOrHeldBack) {
  KimlikKitabiSonucu s;
  s.toplamSayfa = 4;
  s.dolan = 2;
  s.topYaz = 9;
  // The second cell of a report row is its status. The first row is the heading; the two rows
  // after it count as trouble, and the last two do not, which gives the 2 in the message.
  for (const char* durum : {"Durum", "cevapta karşılığı yok", "dolduruldu; başlığı farklı sütun yazılmadı",
                            "dolduruldu", "cevapta yazılacak yeni veri yok"}) {
    s.rapor.push_back({FormDegeri{std::nullopt, "x"}, FormDegeri{std::nullopt, durum}});
  }
  EXPECT_EQ(kimlikKitabiMesaji(s),
            "Kitap doldur: şablonun 4 sayfasından 2 tanesi dolduruldu (9 hücre). Şablonun dolu hücreleri, formülleri "
            "ve biçimi korundu. 2 sayfa için eksik/uyumsuzluk var; ayrıntı “Eksikler” sayfasında.");
}

TEST(KimlikKitabiIndir, OtherTemplatesDoNotApplyAndNoTemplateGivesNoOutput) {
  const auto ataturk = oku("cevap_ataturk.xlsx");
  // The bytes are still an Excel workbook, so the refusal rests on the file name.
  KitapFormu word("kimlik_sablon.docx", oku("kimlik_sablon.xlsx"));
  word.cevap("cevap_ataturk.xlsx", "OK", &ataturk);
  EXPECT_FALSE(sabitKimlikUygun(word.calisma.yazilar[0], word.ham));
  KitapFormu cevapsiz("kimlik_sablon.xlsx", oku("kimlik_sablon.xlsx"));
  // The bytes are held, but the BOS state leaves the form without a usable answer.
  cevapsiz.cevap("cevap_ataturk.xlsx", "BOS", &ataturk);
  EXPECT_FALSE(sabitKimlikUygun(cevapsiz.calisma.yazilar[0], cevapsiz.ham));

  // An empty template passes through the fixture as it is, and the failure shows at the download.
  KitapFormu bos("kimlik_sablon.xlsx", {});
  bos.cevap("cevap_ataturk.xlsx", "OK", &ataturk);
  try {
    kimlikKitabiIndir(bos.calisma, bos.ham, ortam);
    FAIL() << "no template, no book";
  } catch (const lib::Error& e) {
    EXPECT_STREQ(e.what(), "Kitap doldur hata: çıktı yok");
  }
  // The failed download must leave no trace in the archive.
  EXPECT_EQ(arsivListesi(bos.calisma, "islem").size(), 0u);
}

}  // namespace
}  // namespace drv

namespace drv {
namespace {

// A book written ahead from the job's inputs alone (as the page's worker
// does) is the one the download hands out, and only while its inputs hold.
TEST(KimlikKitabiIndir, ABookWrittenAheadFromTheJobIsDeliveredWhileItsInputsHold) {
  KitapFormu f("kimlik_sablon.xlsx", oku("kimlik_sablon.xlsx"));
  const auto ataturk = oku("cevap_ataturk.xlsx"), gazi = oku("cevap_gazi.xlsx"), yeni = oku("cevap_yeni_okul.xlsx");
  f.cevap("cevap_ataturk.xlsx", "OK", &ataturk);
  f.cevap("cevap_gazi.xlsx", "OK", &gazi);
  const Yazi& y = f.calisma.yazilar[0];
  // Written straight from the session, as the measure for the book made from the job below.
  const KimlikKitabiSonucu dogrudan = sabitKimlikKitabi(y, f.ham);

  const std::optional<KimlikIsi> is = kimlikIsi(y, f.ham);
  ASSERT_TRUE(is);
  ASSERT_EQ(is->cevaplar.size(), 2u);
  std::vector<KimlikCevabi> girdiler;
  // Copies just the name and the bytes, so the writing below has no access to the form or the
  // session.
  for (const KitapCevabi& c : is->cevaplar) girdiler.push_back({c.dosya, *c.bayt});
  const KimlikKitabiSonucu yazilan = sabitKimlikUret(is->sablon, girdiler);
  // Across the boundary the result travels as JSON beside its bytes.
  auto kitap = std::make_shared<KimlikKitabiSonucu>(kimlikSonucuOku(kimlikSonucuJson(yazilan)));
  EXPECT_EQ(kimlikSonucuJson(*kitap), kimlikSonucuJson(dogrudan));
  // Checked before the next line indexes into the conflicts.
  ASSERT_EQ(kitap->cakis.size(), 1u);
  EXPECT_EQ(kitap->cakis[0].digerv.sayi, dogrudan.cakis[0].digerv.sayi);
  // Recognisable bytes in place of a real workbook: if the download returns them, it used the
  // stored book and wrote nothing itself.
  kitap->out = {'h', 'a', 'z', 'i', 'r'};
  f.ham.hazirKitapKoy(is->anahtar, kitap);

  // With a book stored for these inputs there is no job left to do.
  EXPECT_FALSE(kimlikIsi(y, f.ham));
  EXPECT_EQ(kimlikKitabiIndirmesi(y, f.ham).dosya.bytes, kitap->out);
  // Another answer changes the inputs: the book is written anew.
  f.cevap("cevap_yeni_okul.xlsx", "OK", &yeni);
  // The third answer no longer fits the stored key, so a job is offered again.
  EXPECT_TRUE(kimlikIsi(f.calisma.yazilar[0], f.ham));
  EXPECT_NE(kimlikKitabiIndirmesi(f.calisma.yazilar[0], f.ham).dosya.bytes, kitap->out);
  // A result with fields missing is refused instead of being filled up with defaults.
  EXPECT_THROW(kimlikSonucuOku("{\"topYaz\":1}"), lib::Error);
}

}  // namespace
}  // namespace drv
