/*
 * Holds the table by which the self-check decides whether the page carries each feature: a report
 * line, the texts the page must contain and, for one row, texts it must not contain.
 * ozellikDenetimleri only hands the table out; it searches nothing itself. Row order is report
 * order, and the positions in the header depend on it: with dosyaSetiOncesi = 3 the file-set check
 * follows the kurumVarsayilanTemizle row, so a row added or removed before that point gives the
 * check other neighbours. A marker renamed in the page has to be renamed here as well.
 */
#include "launcher/core/ozellik_isaretleri.hpp"

namespace baslatici {

// The vector is built once, on the first call, and lives until the program ends, so a caller may
// keep the returned span. The rows hold views of string literals, which need no owner; a marker
// composed at run time would dangle unless something else kept its text alive. All texts of a row
// count together: the takipGonderenTablosu row fails when that name is missing, and also when
// takipGonderenEski or bosDosyaIndir still occurs.
std::span<const OzellikDenetimi> ozellikDenetimleri() {
  // Each feature adds its markers here when it lands; until then its check
  // fails, which is the honest answer.
  static const std::vector<OzellikDenetimi> denetimler{
      {"şablonu bozmadan yaz seçeneği gömülü (1.5.2, duruyor)",
       {"Şablonu bozmadan yaz", "bozmadanSec"}},
      {"kurum adı alanı boş başlar, yer tutucu ve otomatik doldurma kapalı (1.5.3)",
       {"id=\"kAd\"", "placeholder=\"Kurum adınız\"", "autocomplete=\"off\""}},
      {"kaldırılmış yerleşik kurum varsayılanı bir kez temizlenir (1.5.3)",
       {"kurumVarsayilanTemizle"}},
      {"adım çubuğu ve yeni görünüm gömülü (1.6.0)", {"adimCubugu", "/* görünüm 1.6.0 */"}},
      {"belirgin yeni görünüm gömülü (1.6.1)", {"anaHero", "/* görünüm 1.6.1 */"}},
      {"çok sayfalı sabit satırlı (kimlik) birleştirme gömülü (1.6.2)",
       {"DRV_SABIT_KIMLIK_URET", "DRV_SABIT_KIMLIK_UYGUN"}},
      {"formül üzerine sabit yazma ve görünür hata (1.6.3)",
       {"formulDegistir", "drvHataToast", "Önizleme açılamadı"}},
      {"Kontrol ve İcmal: kontrol kuralları, Excel veri doğrulamalarından kural ve hata listesi "
       "gömülü (1.7.0)",
       {"DRV_KURAL", "excelKurallari", "kuralListeAc", "hataListesiIndir"}},
      {"aynı kişileri birleştir: aynı dosyadaki tekrarlar silinmez (1.7.7)",
       {"aynıKisiBirlestir", "ayniDosyaTekrarKorunur"}},
      {"küsuratlı sayı sütunu (13.5 gün) satır kodu sayılmaz; liste tüm satırlarıyla birleşir "
       "(1.7.5)",
       {"kusuratliKodDegil"}},
      {"büyük listede şablona yazma satır araması Map ile; pencere donmaz (1.7.6)",
       {"sablonSatirDizini", "sablonSatirBul"}},
      {"çok gönderenli formda Kitap doldur yerine birleştirme, başlık satırı hizalama (1.7.4)",
       {"DRV_COK_GONDEREN", "DRV_BASLIK_ARA"}},
      {"dosya listesinde seçim, toplu kaldırma, Ctrl+Z ile geri al; kaydırmayan bildirim (1.7.4)",
       {"cevSeciliSil", "bozSeciliOnayla", "glSeciliCikar", "DRV_GERI_AL", "lvAlt",
        "durumSikistir", "DRV_BILGI_TOAST"}},
      {"Etiketten doldur: listedeki her unvan, şablonda aynı yazılmış kutuya (kısaltmalar dahil) "
       "(1.7.4)",
       {"DRV_UNVAN_KANON", "unvanListesiOtomatik"}},
      {"ZIP içindeki Türkçe dosya adları (UTF-8 / CP857) (1.7.4)", {"zipAdOnar", "cp857"}},
      {"takip dosyası gönderen tablosu ve önizleme hatasında boş dosya inmemesi (1.7.5)",
       {"takipGonderenTablosu"}, {"takipGonderenEski", "bosDosyaIndir"}},
      {"düzeltme isteği (birim bazında metin, Excel, ZIP; Hatırlatma bağlantısı) gömülü (1.7.0)",
       {"duzeltmeAc", "DUZ_SABLON", "Gönderip hatalı olanlara: Düzeltme isteği"}},
      {"aykırı değer uyarısı (birimler arası ve önceki dönem) gömülü (1.7.0)",
       {"aykiriBul", "oncekiDonemYukle", "icmalArsiv"}},
      {"kural hafızası ve paylaşım paketiyle taşınma gömülü (1.7.0)",
       {"kuralHafiza", "kuralTemizle"}},
      {"dil desteği gömülü", {"DRV_I18N"}},
      {"PDF birleştirme modülü gömülü (1.3.0)", {"LVPDF", "pdfSekmesi"}},
      {"etiketten doldur modülü gömülü (1.4.0 bağlam eşleştirmeli)", {"etikettenDoldur"}},
      {"eşleştirme hafızası gömülü (1.4.0)", {"eslesmeHafiza"}},
      {"kişi başına PDF form modülü gömülü (1.4.0)", {"pdfFormAc", "pdfFormDoldur"}},
      {"okul programı (Word) içe aktarma modülü gömülü (1.4.0)", {"okulProgramiAc", "mekanOku"}},
      {"toplu dağıtım modülü gömülü (1.4.0)", {"topluAc", "DRV_ETIKET_URET"}},
      {"işlem arşivi gömülü (1.4.0)", {"arsivAc", "DRV_ARSIV_YAZ"}},
      {"açılış sihirbazı ve klasör/ZIP/e-posta içe aktarma gömülü (1.5.0)",
       {"sihirbazKur", "icerAktarAc"}},
      {"yazı üretimi, şablon kütüphanesi ve paylaşım paketi gömülü (1.5.0)",
       {"yaziUretAc", "sablonKutuphaneAc", "paketAc"}},
      {"veri doğrulama, hatırlatma metni ve güncelleme denetimi gömülü (1.5.0)",
       {"dogrulamaAc", "hatirlatmaAc", "DRV_GUN_KONTROL"}},
  };
  // The conversion yields a pointer and a length over const rows, so no row is copied and callers
  // cannot alter the table.
  return denetimler;
}

}  // namespace baslatici
