// Section 3: the combined downloads and the form's output choices.
import { dugme, el, kutu } from "../ortak/dom";
import { msg } from "../ortak/mesaj";
import type { FormOzeti } from "../drv";
import { birlesikExcelIndir, birlesikWordIndir } from "./indirmeler";
import { etikettenDoldurAc, kitapDoldurAc, unvanlarAc } from "../sablon/sablon_doldur";
import { kontrolBolumu } from "../kural/kontrol_bolumu";
import type { Uygulama } from "../uygulama";

const EXCEL_SECENEKLERI: [string, string][] = [["sablon", "Şablon başlığıyla"], ["tablo", "Sadece tablo"]];
const WORD_SECENEKLERI: [string, string][] = [["tek", "Tek dosya (her sayfa yeni sayfada)"], ["ayri", "Her tür ayrı dosya"]];

function secim(app: Uygulama, tur: "excel" | "word", etiket: string, secenekler: [string, string][], secili: string): HTMLElement {
  const liste = el("select", undefined, { id: tur === "excel" ? "ciktiExcel" : "ciktiWord" });
  for (const [deger, ad] of secenekler) {
    const secenek = el("option", ad, { value: deger });
    secenek.selected = deger === secili;
    liste.append(secenek);
  }
  liste.addEventListener("change", () => {
    const sonuc = app.oturum.ciktiSec(tur, liste.value);
    if (sonuc && "hata" in sonuc) {
      msg(sonuc.hata, "hata");
      return;
    }
    app.kaydet();
  });
  return kutu("label", { class: "secenek" }, etiket, " ", liste);
}

const BOZMADAN_IPUCU =
  "Açıkken birleşik sonuç, yüklediğiniz boş şablonun (yoksa ilk örnek dosyanın) birebir kopyasına yazılır: biçim, birleşik hücreler, genişlik/yükseklik, formüller, diğer sayfalar ve görseller korunur; yalnız veri hücreleri doldurulur.";

// "Şablonu bozmadan yaz": a workspace-wide option shown above the workbook choices.
function bozmadanSecimi(app: Uygulama, acik: boolean): HTMLElement {
  const kutucuk = el("input", undefined, { type: "checkbox", id: "bozmadan" });
  kutucuk.checked = acik;
  kutucuk.addEventListener("change", () => {
    const sonuc = app.oturum.bozmadanSec(kutucuk.checked);
    if (typeof sonuc !== "string") {
      msg(sonuc.hata, "hata");
      return;
    }
    app.kaydet();
    app.render();
    msg(sonuc);
  });
  return kutu("div", { class: "bozmadan", title: BOZMADAN_IPUCU },
    kutu("label", {}, kutucuk, " Şablonu bozmadan yaz"),
    el("span", "Birleşik sonuç, boş şablonun (yoksa ilk örnek dosyanın) kopyasına yazılır; yalnız veri hücreleri doldurulur.", { class: "not" }));
}

export function indirmeBolumu(app: Uygulama, oz: FormOzeti): HTMLElement[] {
  if (!oz.sablonHazir) return [el("p", "Önce boş formu (şablonu) yükleyin.", { class: "not" })];
  const kontrol = kontrolBolumu(app);
  return [...indirmeler(app, oz), ...(kontrol ? [kontrol] : [])];
}

function indirmeler(app: Uygulama, oz: FormOzeti): HTMLElement[] {
  if (oz.wordSablon) return [dugme("Word olarak indir", () => void birlesikWordIndir(app), { class: "ana", id: "wordIndir" })];
  return [
    dugme("Birleşik Excel'i indir", () => void birlesikExcelIndir(app), { class: "ana", id: "excelIndir" }),
    dugme("Word", () => void birlesikWordIndir(app), { id: "wordIndir" }),
    kutu("div", { class: "sablon-doldur" },
      dugme("Etiketten doldur (Excel)", () => void etikettenDoldurAc(app), { id: "etikettenDoldur" }),
      " ",
      dugme("⚙ Unvanları düzenle", () => unvanlarAc(app), { id: "unvanlarAc" }),
      " ",
      dugme("Kitap doldur (tüm sayfalar)", () => void kitapDoldurAc(app), { id: "kitapDoldur" })),
    bozmadanSecimi(app, oz.bozmadan),
    kutu("div", { class: "cikti-secenekleri" },
      secim(app, "excel", "Excel çıktısı:", EXCEL_SECENEKLERI, oz.ciktiExcel),
      " ",
      secim(app, "word", "Word çıktısı:", WORD_SECENEKLERI, oz.ciktiWord)),
  ];
}
