/*
 * Supplies ready-made blank forms, turns them into workbooks, installs one in the open form, and
 * edits and stores the user's own. Built-in forms come from a fixed table and own forms from the
 * JSON array `ozelSablonlar`; both become HazirForm values, which the other functions work on.
 * Downloading and installing share hazirFormBaytlari, so they produce the same workbook. The
 * editing functions change only the HazirForm they are given; the workspace changes in
 * hazirFormKullan, kendiSablonumKaydet and kendiSablonumSil.
 */
#include "app/workspace/hazir/hazir_formlar.hpp"

#include <algorithm>
#include <utility>

#include "app/cikti/birlesik_kitap.hpp"
#include "app/metin/norm.hpp"
#include "app/metin/sayi.hpp"
#include "app/workspace/alim/sablon_koy.hpp"
#include "lib/error.hpp"
#include "lib/text/base36.hpp"
#include "lib/text/js_number.hpp"
#include "lib/text/utf16.hpp"

namespace drv {

using lib::json::Tree;
namespace wb = lib::workbook;

namespace {

// Besides being a heading, this value decides in yerlesik whether a built-in form counts as an
// institution form.
constexpr std::string_view k_kurum = "Kurum formları";
constexpr std::string_view k_firma = "İş yeri / firma";
constexpr std::string_view k_topluluk = "Topluluk";

HazirForm yerlesik(std::string_view grup, std::string_view id, std::string_view ad, std::string_view baslik,
                   std::vector<std::string> cols) {
  HazirForm f;
  f.grup = grup;
  f.id = id;
  f.ad = ad;
  f.baslik = baslik;
  f.cols = std::move(cols);
  f.kurum = grup == k_kurum;
  return f;
}

std::vector<HazirForm> yerlesikListe() {
  return {
      yerlesik(k_kurum, "resmi", "Resmi form / tablo (genel)", "RESMİ BİLGİ FORMU",
               {"S.NO", "Adı Soyadı", "Unvanı / Görevi", "Birimi", "Açıklama"}),
      yerlesik(k_kurum, "personel", "Personel bilgi formu", "PERSONEL BİLGİ FORMU",
               {"S.NO", "T.C. Kimlik No", "Adı Soyadı", "Unvanı", "Birimi", "Telefon", "E-posta"}),
      yerlesik(k_kurum, "birim", "Birim bilgi formu", "BİRİM BİLGİ FORMU",
               {"S.NO", "Birim Adı", "Birim Sorumlusu", "Personel Sayısı", "Telefon", "Açıklama"}),
      yerlesik(k_kurum, "faaliyet", "Faaliyet / etkinlik bildirimi", "FAALİYET BİLDİRİM FORMU",
               {"S.NO", "Faaliyetin Adı", "Tarihi", "Yeri", "Katılımcı Sayısı", "Açıklama"}),
      yerlesik(k_kurum, "demirbas", "Demirbaş / envanter listesi", "DEMİRBAŞ / ENVANTER LİSTESİ",
               {"S.NO", "Demirbaş Adı", "Demirbaş No", "Adet", "Bulunduğu Yer", "Durumu", "Açıklama"}),
      yerlesik(k_kurum, "egitim", "Eğitim / kurs katılım listesi", "EĞİTİM / KURS KATILIM LİSTESİ",
               {"S.NO", "Adı Soyadı", "Unvanı", "Birimi", "Eğitimin Adı", "Tarihi", "Süre (Saat)"}),
      yerlesik(k_kurum, "ihtiyac", "İhtiyaç bildirimi", "İHTİYAÇ BİLDİRİM FORMU",
               {"S.NO", "Malzeme / Hizmet", "Miktar", "Ölçü (adet, kg…)", "Gerekçe", "Öncelik"}),
      yerlesik(k_firma, "siparis", "Sipariş formu", "SİPARİŞ FORMU",
               {"S.NO", "Ürün / Hizmet", "Miktar", "Birim Fiyat", "Tutar", "Teslim Tarihi", "Açıklama"}),
      yerlesik(k_firma, "satis", "Satış raporu", "SATIŞ RAPORU",
               {"S.NO", "Tarih", "Ürün", "Adet", "Tutar", "Satışı Yapan", "Açıklama"}),
      yerlesik(k_firma, "sube", "Şube / bayi bildirimi", "ŞUBE / BAYİ BİLDİRİM FORMU",
               {"S.NO", "Şube Adı", "Sorumlu", "Personel Sayısı", "Aylık Satış", "Telefon", "Açıklama"}),
      yerlesik(k_topluluk, "apartman", "Apartman / site aidat listesi", "APARTMAN / SİTE AİDAT LİSTESİ",
               {"Daire No", "Adı Soyadı", "Telefon", "Aidat Tutarı", "Ödeme Tarihi", "Açıklama"}),
      yerlesik(k_topluluk, "dernek", "Dernek üye listesi", "DERNEK ÜYE LİSTESİ",
               {"S.NO", "Adı Soyadı", "Telefon", "E-posta", "Üyelik Tarihi", "Aidat Durumu"}),
      yerlesik(k_topluluk, "etkinlik", "Etkinlik katılım listesi", "ETKİNLİK KATILIM LİSTESİ",
               {"S.NO", "Adı Soyadı", "Telefon", "Katılım (Evet / Hayır)", "Kişi Sayısı", "Not"}),
      yerlesik(k_topluluk, "anket", "Anket / görüş formu", "ANKET / GÖRÜŞ FORMU",
               {"S.NO", "Adı Soyadı", "Soru 1", "Soru 2", "Soru 3", "Görüş / Öneri"}),
      yerlesik(k_topluluk, "bagis", "Bağış takibi", "BAĞIŞ TAKİP LİSTESİ",
               {"S.NO", "Bağışçı Adı Soyadı", "Tarih", "Bağış Türü", "Miktar / Tutar", "Açıklama"}),
  };
}

// The limits are tested before the cast, because converting a double that does not fit std::size_t
// is undefined. -3 and NaN give 0, 12.7 gives 12 and 1e9 gives 500.
std::size_t satirSiniri(double n) {
  if (!(n > 0)) return 0;  // NaN too
  return n >= static_cast<double>(HAZIR_EN_FAZLA_SATIR) ? HAZIR_EN_FAZLA_SATIR : static_cast<std::size_t>(n);
}

// A number is accepted as text, so an id stored as 5 reads as "5"; other types give an empty
// string.
std::string jsonMetni(const Tree& deger) {
  if (deger.is_string()) return deger.get<std::string>();
  if (deger.is_number()) return lib::text::js_number_to_string(deger.get<double>());
  return {};
}

// Must hold before kayittanForm is called: its lookups throw on a value that is not an object, and
// at("cols") throws when the field is missing.
bool hazirKayit(const Tree& kayit) {
  if (!kayit.is_object()) return false;
  const auto cols = kayit.find("cols");
  return cols != kayit.end() && cols->is_array();
}

// An own form as stored; a stored entry may come from anywhere, so every
// field is read defensively and the sizes kept within the editor's limits.
HazirForm kayittanForm(const Tree& kayit) {
  HazirForm f;
  f.grup = KENDI_SABLONLARIM;
  f.id = jsonMetni(kayit.value("id", Tree()));
  f.ad = jsonMetni(kayit.value("ad", Tree()));
  f.baslik = jsonMetni(kayit.value("baslik", Tree()));
  if (f.baslik.empty()) f.baslik = f.ad;
  for (const Tree& c : kayit.at("cols")) {
    // Columns beyond the limit are dropped, so an oversized entry still loads and passes
    // sutunVarMi.
    if (f.cols.size() == HAZIR_EN_FAZLA_SUTUN) break;
    f.cols.push_back(jsonMetni(c));
  }
  const Tree satir = kayit.value("satir", Tree());
  // A missing or non-numeric count becomes the default 10, while a stored 0 stays 0 and gives a
  // form without empty rows.
  f.satir = satir.is_number() ? satirSiniri(satir.get<double>()) : HAZIR_VARSAYILAN_SATIR;
  // Own forms are always institution forms here; kendiSablonumKaydet stores no such field.
  f.kurum = true;
  return f;
}

[[noreturn]] void cokSutun() {
  throw lib::Error(std::string("Hazır formda en fazla ")
                       .append(std::to_string(HAZIR_EN_FAZLA_SUTUN))
                       .append(" sütun olabilir."));
}

// hazirFormBaytlari relies on this check: it reads the first column and writes cell 0 of its rows,
// which needs at least one column.
void sutunVarMi(const HazirForm& form) {
  if (form.cols.empty()) throw lib::Error("En az bir sütun olmalı.");
  if (form.cols.size() > HAZIR_EN_FAZLA_SUTUN) cokSutun();
}

void sutunSinirinda(const HazirForm& form, std::size_t sutun) {
  if (sutun >= form.cols.size()) throw lib::Error("Sütun bulunamadı.");
}

}  // namespace

const std::vector<HazirForm>& yerlesikHazirFormlar() {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // reference.
  static const std::vector<HazirForm> liste = yerlesikListe();
  return liste;
}

// The result holds copies, so editing one changes neither the built-in table nor the stored
// entries.
std::vector<HazirForm> hazirFormlar(const Calisma& calisma) {
  std::vector<HazirForm> out;
  if (const auto oz = calisma.alanlar.find("ozelSablonlar"); oz != calisma.alanlar.end() && oz->is_array()) {
    for (const Tree& kayit : *oz) {
      if (hazirKayit(kayit)) out.push_back(kayittanForm(kayit));
    }
  }
  const auto& yerlesikler = yerlesikHazirFormlar();
  out.insert(out.end(), yerlesikler.begin(), yerlesikler.end());
  return out;
}

// Dots become spaces before normalising, so "S.NO" is compared as "S NO". The whole name has to
// match; merely containing one of these words is not enough.
bool siraNoSutunu(std::string_view ad) {
  std::string noktasiz(ad);
  std::replace(noktasiz.begin(), noktasiz.end(), '.', ' ');
  const std::string n = norm(noktasiz);
  for (const char* sira : {"s no", "sno", "s n", "sn", "sira", "sira no", "no"}) {
    if (n == sira) return true;
  }
  return false;
}

// Lays the sheet out as title in row 0, sender line in row 1, header in row 2 and empty rows from
// row 3. A form with 10 empty rows therefore has 13 rows, and the style data below must follow the
// same positions.
std::vector<std::uint8_t> hazirFormBaytlari(const HazirForm& form) {
  sutunVarMi(form);
  const std::size_t W = form.cols.size();
  // Limited again here, because `satir` is a plain field that can be set without satirSayisiKoy.
  const std::size_t satir = std::min(form.satir, HAZIR_EN_FAZLA_SATIR);
  const bool numarali = siraNoSutunu(form.cols.front());

  wb::OutputWorkbook kitap;
  wb::OutputSheet sayfa;
  sayfa.name = "Form";
  // Every row spans the table so each cell takes its row's border and look.
  auto& baslik = sayfa.rows.emplace_back(W);
  baslik[0] = wb::OutputCell::of_text(form.baslik);
  // `baslik` must not be used from here on: adding a row can move the earlier ones and leave the
  // reference dangling. The same goes for `gonderen` after the next row.
  auto& gonderen = sayfa.rows.emplace_back(W);
  gonderen[0] = wb::OutputCell::of_text(form.kurum ? "Gönderen (okul / kurum / birim):" : "Gönderen:");
  auto& ust = sayfa.rows.emplace_back();
  for (const std::string& ad : form.cols) ust.push_back(wb::OutputCell::of_text(ad));
  for (std::size_t r = 0; r < satir; ++r) {
    auto& bos = sayfa.rows.emplace_back(W);
    if (numarali) bos[0] = wb::OutputCell::of_number(static_cast<double>(r + 1));
  }
  // The title spans the table's width; with a single column there is nothing to merge.
  if (W > 1) sayfa.merges.push_back({0, 0, 0, static_cast<std::uint32_t>(W - 1)});
  for (const std::string& ad : form.cols) {
    // The width is the name's length plus 4, but at least 10: "S.NO" gives 8 and so 10, while
    // "Bağışçı Adı Soyadı" gives 22. Counting UTF-16 units keeps Turkish letters, two bytes each
    // in UTF-8, from widening the column.
    sayfa.column_widths.emplace_back(std::max<double>(10, static_cast<double>(lib::text::utf16_length(ad) + 4)));
  }

  SayfaMeta meta;
  meta.baslik = {0, 1};
  meta.ust = 2;
  // Sheet rows of the empty lines: 3 to 12 when `satir` is 10.
  for (std::size_t r = 0; r < satir; ++r) meta.veri.push_back(3 + r);
  meta.W = W;
  // The sheet has to be in the workbook before xlsxStil runs, and the styling has to be done
  // before write_xlsx turns it into bytes.
  kitap.sheets.push_back(std::move(sayfa));
  xlsxStil(kitap, {StilliSayfa{0, std::move(meta)}});
  return wb::write_xlsx(kitap);
}

// Works byte by byte, which leaves Turkish letters intact because the bytes of a multi-byte UTF-8
// character never equal an ASCII one. A slash between two words becomes a space, and neighbouring
// spaces are not collapsed.
std::string hazirFormDosyaAdi(std::string_view ad) {
  std::string out(ad);
  for (char& c : out) {
    if (std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos) c = ' ';
  }
  return out.append(".xlsx");
}

IndirilecekDosya hazirFormIndir(const HazirForm& form) {
  return {asciiAd(hazirFormDosyaAdi(form.ad)), hazirFormBaytlari(form)};
}

std::string hazirFormKullan(Calisma& calisma, const HazirForm* secili, const Ortam& ortam) {
  if (!secili) throw lib::Error("Listeden bir form seçin.");
  // Checked outside the try block, so its message reaches the user without the "Hazır form
  // kurulamadı" prefix.
  sutunVarMi(*secili);
  Yazi& yazi = acikYazi(calisma);
  try {
    sablonKoy(calisma, yazi, hazirFormBaytlari(*secili), hazirFormDosyaAdi(secili->ad), ortam);
  } catch (const lib::Error& e) {
    throw lib::Error(std::string("Hazır form kurulamadı: ").append(e.what()));
  }
  Tree cols = Tree::array();
  for (const std::string& c : secili->cols) cols.push_back(c);
  // Written only after sablonKoy has succeeded, so a failed installation does not leave the form
  // naming a ready-made form it does not use. The description is stored in full beside the id, so
  // it stays available after an own form is changed or deleted.
  yazi.alanlar["tplHazir"] = secili->id;
  yazi.alanlar["tplHazirVeri"] = Tree{{"id", secili->id},     {"ad", secili->ad},       {"baslik", secili->baslik},
                                      {"cols", std::move(cols)}, {"satir", secili->satir}, {"kurum", secili->kurum}};
  return std::string("\"").append(secili->ad).append("\" boş form olarak seçildi. İsterseniz indirip gönderebilirsiniz.");
}

// The index is checked first, so a wrong column is refused even when the name is blank.
void sutunAdiKoy(HazirForm& form, std::size_t sutun, std::string_view ad) {
  sutunSinirinda(form, sutun);
  const std::string_view kirpik = jsKirp(ad);
  if (!kirpik.empty()) form.cols[sutun] = kirpik;
}

// Moving the first column up or the last one down does nothing. With columns A, B, C, moving index
// 1 up gives B, A, C.
void sutunTasi(HazirForm& form, std::size_t sutun, bool yukari) {
  sutunSinirinda(form, sutun);
  if (yukari ? sutun == 0 : sutun + 1 == form.cols.size()) return;
  std::swap(form.cols[sutun], form.cols[yukari ? sutun - 1 : sutun + 1]);
}

void sutunSil(HazirForm& form, std::size_t sutun) {
  sutunSinirinda(form, sutun);
  // Keeps at least one column, which sutunVarMi demands before a form can be written or saved.
  if (form.cols.size() <= 1) throw lib::Error("En az bir sütun kalmalı.");
  form.cols.erase(form.cols.begin() + static_cast<std::ptrdiff_t>(sutun));
}

void sutunEkle(HazirForm& form) {
  if (form.cols.size() >= HAZIR_EN_FAZLA_SUTUN) cokSutun();
  // The number is the new column's position: a form with 5 columns gets "Yeni sütun 6".
  form.cols.push_back(std::string("Yeni sütun ").append(std::to_string(form.cols.size() + 1)));
}

void satirSayisiKoy(HazirForm& form, std::int64_t satir) { form.satir = satirSiniri(static_cast<double>(satir)); }

// The checks that can refuse the save come before the workspace is touched. A blank `ad` falls
// back to the form's own name, and only if that is blank too is the save refused.
std::string kendiSablonumKaydet(Calisma& calisma, const HazirForm& form, std::string_view ad,
                                const Ortam& ortam) {
  sutunVarMi(form);
  std::string isim(jsKirp(ad));
  if (isim.empty()) isim = jsKirp(form.ad);
  if (isim.empty()) throw lib::Error("Şablon adını yazın.");
  Tree cols = Tree::array();
  for (const std::string& c : form.cols) cols.push_back(c);
  // The id is "oz" plus the current time in base 36. A negative time is raised to 0, since the
  // unsigned cast would turn it into a huge number.
  Tree kayit{{"id", std::string("oz").append(lib::text::base36(static_cast<std::uint64_t>(std::max<std::int64_t>(ortam.simdiMs, 0))))},
             {"ad", isim},
             {"baslik", form.baslik},
             {"cols", std::move(cols)},
             {"satir", std::min(form.satir, HAZIR_EN_FAZLA_SATIR)}};

  // Indexing creates the field when it is absent, and a value of another type is replaced by an
  // empty array so that push_back works.
  Tree& liste = calisma.alanlar["ozelSablonlar"];
  if (!liste.is_array()) liste = Tree::array();
  const std::string anahtar = norm(isim);
  bool yazildi = false;
  for (Tree& eski : liste) {
    // Entries that are not usable forms are skipped and stay in the array. Only the first one with
    // the same normalised name is replaced, and the loop then ends because `kayit` has been moved
    // from.
    if (!hazirKayit(eski) || norm(jsonMetni(eski.value("ad", Tree()))) != anahtar) continue;
    // The entry keeps its id, so a form that uses it still names it.
    if (const auto id = eski.find("id"); id != eski.end() && id->is_string()) kayit["id"] = *id;
    eski = std::move(kayit);
    yazildi = true;
    break;
  }
  if (!yazildi) liste.push_back(std::move(kayit));
  return std::string("\"").append(isim).append("\" kendi şablonlarınıza kaydedildi.");
}

// Ids are compared as kayittanForm reads them, so one stored as a number is found by its text.
// Erasing invalidates the iterator, hence the immediate return. Built-in forms are not in this
// array, so they cannot be deleted here.
std::string kendiSablonumSil(Calisma& calisma, std::string_view id) {
  const auto liste = calisma.alanlar.find("ozelSablonlar");
  if (liste != calisma.alanlar.end() && liste->is_array()) {
    for (auto it = liste->begin(); it != liste->end(); ++it) {
      if (hazirKayit(*it) && jsonMetni(it->value("id", Tree())) == id) {
        liste->erase(it);
        return "Şablon silindi.";
      }
    }
  }
  throw lib::Error("Şablon bulunamadı.");
}

}  // namespace drv
