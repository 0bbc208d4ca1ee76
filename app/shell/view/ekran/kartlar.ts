// The form cards screen: one card per form, delete under each card, and the
// new-form box.
import { modSecimi } from "./calisma_modu";
import { bul, dugme, el, kutu } from "../ortak/dom";
import { msg } from "../ortak/mesaj";
import { onayKoy } from "../ortak/onay";
import { suankiSekme } from "./sekmeler";
import { sonucuGoster, type Uygulama } from "../uygulama";

let yeniFormAcik = false;

/** Opens the new-form box (or points at it when it is already open). */
export function yfAc(app: Uygulama): void {
  // Switching redraws the cards; an open box on the cards keeps its text.
  if (suankiSekme() !== "formlar" || app.formEkraniAcik()) app.sekme("formlar");
  if (yeniFormAcik) {
    msg("Yeni form kutusu açık: form adını yazıp Oluştur düğmesine basın.");
  } else {
    yeniFormAcik = true;
    kartlariCiz(app);
  }
  document.getElementById("yfAd")?.focus();
}

/** Creates the form named in the box and opens it. */
export function yfOlustur(app: Uygulama): void {
  const girdi = document.getElementById("yfAd") as HTMLInputElement | null;
  const sonuc = app.oturum.adliYeniYazi(girdi?.value ?? "");
  if (sonuc && typeof sonuc === "object") {
    msg(sonuc.hata, "hata");
    girdi?.focus();
    return;
  }
  yeniFormAcik = false;
  app.kaydet();
  app.formAc(app.oturum.aktif());
}

function yeniFormKutusu(app: Uygulama): HTMLElement {
  const girdi = el("input", undefined, { id: "yfAd", type: "text", autocomplete: "off", placeholder: "Örn. Eylül öğrenci sayıları" });
  girdi.addEventListener("keydown", (e) => {
    if (e.key === "Enter") yfOlustur(app);
  });
  return kutu(
    "div",
    { id: "yfKutu", class: "kutu" },
    kutu("label", { class: "alan" }, el("span", "Form adı"), girdi),
    dugme("Oluştur", () => yfOlustur(app), { id: "yfOlustur", class: "ana" }),
    dugme("Vazgeç", () => {
      yeniFormAcik = false;
      kartlariCiz(app);
    }),
  );
}

function kart(app: Uygulama, indeks: number, baslik: string, ozet: string): HTMLElement {
  const ac = kutu("button", { type: "button", class: "kart-ac" }, el("strong", baslik), el("span", ozet, { class: "ozet" }));
  ac.addEventListener("click", () => app.formAc(indeks));
  const sil = el("div", undefined, { class: "kart-sil" });
  onayKoy(sil, "× Formu sil", () => {
    sonucuGoster(app, app.oturum.formSil(indeks), () => app.formlaraDon());
  });
  return kutu("div", { class: "kart", "data-indeks": String(indeks) }, ac, sil);
}

/** Draws the cards screen into `kartlar`. */
export function kartlariCiz(app: Uygulama): void {
  const yer = bul("kartlar");
  const liste = kutu("div", { class: "kart-listesi" }, ...app.oturum.kartlar().map((k, i) => kart(app, i, k.baslik, k.ozet)));
  yer.replaceChildren(
    el("div", undefined, { id: "buAyBekleyenler" }),
    modSecimi(app),
    el("h2", "Formlar"),
    liste,
    yeniFormAcik ? yeniFormKutusu(app) : dugme("+ Yeni form", () => yfAc(app), { id: "yfAcDugme", class: "ana" }),
  );
}
