// The "Kontrol ve İcmal" box of step 3: the rule count, the last check,
// the outlier settings, the previous period's file and the rule actions.
// Hidden for a form without a template and for a formless form.
import { dugme, el, kutu } from "../ortak/dom";
import { msg } from "../ortak/mesaj";
import { sonucuGoster, type Uygulama } from "../uygulama";
import type { KontrolKutusu } from "./drv_kural";
import { kuralDugmesi } from "./kural_eylemleri";

const ONCEKI_IPUCU =
  "Geçen dönemin birleşik Excel dosyası (Lorvek çıktısı ya da elle hazırlanmış icmal). Satırlar gönderen listesindeki kod/ada göre eşlenir.";
const ESIKLER = ["2", "3", "5", "10"];

function ayarla(app: Uygulama, ayar: "esik" | "onceki", deger: string): void {
  const sonuc = app.oturum.kural.kuralAyar(ayar, deger);
  if (sonuc && "hata" in sonuc) {
    msg(sonuc.hata, "hata");
    return;
  }
  app.kaydet();
  app.render();
}

function secici(id: string, secenekler: [string, string][], secili: string, degisince: (deger: string) => void): HTMLSelectElement {
  const s = el("select", undefined, { id });
  for (const [deger, ad] of secenekler) s.append(el("option", ad, { value: deger }));
  s.value = secili;
  s.addEventListener("change", () => degisince(s.value));
  return s;
}

function ayarlar(app: Uygulama, k: KontrolKutusu): HTMLElement {
  const esik = secici("aykiriEsik", ESIKLER.map((e) => [e, `${e} kat`]), String(k.esik), (d) => ayarla(app, "esik", d));
  const onceki = secici("oncekiDonem", k.secenekler.map((s) => [s.deger, s.ad]), k.onceki, (d) => ayarla(app, "onceki", d));
  return kutu("div", { class: "alanlar" },
    kutu("label", { class: "alan" }, el("span", "Aykırı değer eşiği"), esik),
    kutu("label", { class: "alan" }, el("span", "Önceki dönem"), onceki));
}

function oncekiDonemDugmesi(app: Uygulama): HTMLElement {
  const dosya = el("input", undefined, { id: "oncekiDosya", type: "file", accept: ".xlsx,.xls,.ods,.csv", hidden: "" });
  dosya.addEventListener("change", async () => {
    const secilen = dosya.files?.[0];
    dosya.value = "";
    if (!secilen) return;
    const bytes = new Uint8Array(await secilen.arrayBuffer());
    sonucuGoster(app, app.oturum.kural.oncekiDonemYukle(bytes, secilen.name), () => app.render());
  });
  return kutu("span", null, dugme("Önceki dönem icmalini yükle", () => dosya.click(), { id: "oncekiYukle", title: ONCEKI_IPUCU }), dosya);
}

/** The box, or nothing when the open form cannot have rules. */
export function kontrolBolumu(app: Uygulama): HTMLElement | null {
  const k = app.oturum.kural.kontrolKutusu();
  if ("hata" in k || !k.gorunur) return null;
  // Reading the workbook's rules for the first time changed the record.
  if (k.kaydet) app.kaydet();
  return kutu("div", { id: "kontrolKutusu", class: "kutu" },
    el("h3", "Kontrol ve İcmal"),
    el("p", k.metin, { id: "kontrolMetni" }),
    k.sonDenetim ? el("p", k.sonDenetim, { id: "sonDenetim" }) : null,
    k.kuralNot ? el("p", k.kuralNot, { class: "not" }) : null,
    ayarlar(app, k),
    kutu("div", { class: "dugmeler" },
      oncekiDonemDugmesi(app), " ",
      kuralDugmesi(app, "kurallar", "kk"), " ",
      kuralDugmesi(app, "denetle", "kk"), " ",
      kuralDugmesi(app, "duzeltme", "kk"), " ",
      kuralDugmesi(app, "hataListesi", "kk")));
}
