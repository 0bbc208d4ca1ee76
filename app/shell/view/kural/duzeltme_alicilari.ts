// The recipients of a correction request and what can be done with their
// letters: preview, copy, a mail draft, WhatsApp's web page, the unit's
// workbook; and all of them at once as one text or one ZIP. Every action
// that hands something out is recorded (archive and log) and saved.
import { dugme, el, kutu } from "../ortak/dom";
import { dosyaIndir } from "../ortak/indir";
import { panoyaYaz } from "../ortak/pano";
import type { Uygulama } from "../uygulama";
import type { DuzeltmeAlicisi, DuzeltmeAyari, DuzeltmeEylemi, DuzeltmeGorunumu } from "./drv_kural";

const XLSX = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";

/** What the recipients' actions need from their dialog. */
export interface DuzeltmeBaglami {
  app: Uygulama;
  ayar: () => DuzeltmeAyari;
  /** The unit word ("okul"). */
  br: string;
  /** Writes the dialog's status line. */
  durum: (metin: string, hata?: boolean) => void;
}

// Records a sending action; its summary, or nothing when it failed (said in the status).
function kaydet(b: DuzeltmeBaglami, eylem: DuzeltmeEylemi, alici?: number): string | undefined {
  const sonuc = b.app.oturum.kural.duzeltmeKaydet(b.ayar(), eylem, alici);
  if (typeof sonuc !== "string") {
    b.durum("Hata: " + sonuc.hata, true);
    return undefined;
  }
  b.app.kaydet();
  return sonuc;
}

function adresAc(adres: string): void {
  const a = el("a", undefined, { href: adres });
  a.style.display = "none";
  document.body.append(a);
  a.click();
  a.remove();
}

function excel(b: DuzeltmeBaglami, a: DuzeltmeAlicisi, i: number): void {
  const dosya = b.app.oturum.kural.duzeltmeExceli(b.ayar(), i);
  if ("hata" in dosya) {
    b.durum("Hata: " + dosya.hata, true);
    return;
  }
  // Sent on to the unit: no other sender's sheets go with it.
  dosyaIndir(dosya.bytes, dosya.ad, XLSX);
  if (kaydet(b, "excel", i) !== undefined) b.durum("“" + a.ad + "” hata listesi indirildi.");
}

function aliciSatiri(b: DuzeltmeBaglami, a: DuzeltmeAlicisi, i: number): HTMLElement {
  const onizleme = el("pre", a.metin, { class: "onizleme" });
  onizleme.hidden = true;
  const konu = (b.ayar().form || "Form") + " – düzeltme isteği";
  const eylemler = kutu("div", { class: "dugmeler" },
    dugme("Önizle", () => (onizleme.hidden = !onizleme.hidden), { "data-eylem": "onizle" }), " ",
    dugme("Kopyala", async () => {
      if (!(await panoyaYaz(a.metin))) {
        b.durum("Kopyalanamadı; Önizle ile açıp elle kopyalayın.", true);
        return;
      }
      if (kaydet(b, "kopya", i) !== undefined) b.durum("“" + a.ad + "” için metin kopyalandı.");
    }, { "data-eylem": "kopyala" }), " ",
    dugme("E-posta", () => {
      adresAc("mailto:?subject=" + encodeURIComponent(konu) + "&body=" + encodeURIComponent(a.metin));
      const ozet = kaydet(b, "eposta", i);
      if (ozet !== undefined) b.durum(ozet);
    }, { "data-eylem": "eposta" }), " ",
    dugme("WhatsApp", () => {
      window.open("https://wa.me/?text=" + encodeURIComponent(a.metin), "_blank", "noopener");
      const ozet = kaydet(b, "whatsapp", i);
      if (ozet !== undefined) b.durum(ozet);
    }, { "data-eylem": "whatsapp", title: "WhatsApp'ın web sayfasını bu metinle yeni pencerede açar." }), " ",
    dugme("Excel", () => excel(b, a, i), { "data-eylem": "excel" }));
  return kutu("li", { class: "alici" },
    el("strong", a.ad), a.kod ? el("span", " (" + a.kod + ")") : null, el("span", " – " + a.ozet, { class: "not" }),
    eylemler, onizleme);
}

/** The recipients' list, or the text shown without any. */
export function alicilarCiz(b: DuzeltmeBaglami, g: DuzeltmeGorunumu): HTMLElement {
  if (g.alicilar.length === 0) return el("p", g.bos, { class: "not" });
  return kutu("ul", { class: "alicilar" }, ...g.alicilar.map((a, i) => aliciSatiri(b, a, i)));
}

/** "Tümünü tek metin olarak kopyala". */
export async function tumunuKopyala(b: DuzeltmeBaglami, g: DuzeltmeGorunumu): Promise<void> {
  if (!(await panoyaYaz(g.tumu))) {
    b.durum("Kopyalanamadı.", true);
    return;
  }
  if (kaydet(b, "tumuKopya") !== undefined) b.durum(g.alicilar.length + " " + b.br + " için metin kopyalandı.");
}

/** "Her okule ayrı Excel (ZIP)": every unit's workbook and all letters in one archive. */
export function zipIndir(b: DuzeltmeBaglami, g: DuzeltmeGorunumu): void {
  const dosya = b.app.oturum.kural.duzeltmeZipi(b.ayar());
  if ("hata" in dosya) {
    b.durum("Hata: " + dosya.hata, true);
    return;
  }
  dosyaIndir(dosya.bytes, dosya.ad, "application/zip");
  if (kaydet(b, "zip") !== undefined) b.durum(g.alicilar.length + " " + b.br + " için Excel ve metin dosyası (ZIP) indirildi.");
}
