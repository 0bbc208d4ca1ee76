// A file row's finding: the sender name read from the file, editable, with
// its place, a warning when unsure or missing, "+" (add to the list and
// attribute), "−" (clear) and "Oto" (find again).
import { dugme, el, kutu } from "../ortak/dom";
import type { DosyaSatiri } from "./drv_dosya";
import { sonucuGoster, type Uygulama } from "../uygulama";

/** The shared suggestions of every finding field: the sender names. */
export const GONDEREN_ADLARI = "gonderenAdlari";

export function gonderenAdlariListesi(adlar: string[]): HTMLDataListElement {
  return kutu("datalist", { id: GONDEREN_ADLARI }, ...adlar.map((ad) => el("option", undefined, { value: ad })));
}

function uyari(s: DosyaSatiri, listeVar: boolean): string {
  // A file attributed by its name needs no finding of its own.
  if (!s.bulgu) return s.gonderenKod ? "" : "bulunamadı, seçin ya da yazın";
  if (!s.bulguEmin || (listeVar && !s.gonderenKod)) return "emin değil, kontrol edin";
  return "";
}

/** `listeyeEklenir`: "+" is offered (not in a simple merge, which has no list). */
export function bulguAlani(app: Uygulama, s: DosyaSatiri, listeVar: boolean, listeyeEklenir: boolean): HTMLElement {
  const g = app.oturum.gonderen;
  const girdi = el("input", undefined, {
    type: "text",
    class: "bulgu",
    list: GONDEREN_ADLARI,
    autocomplete: "off",
    "aria-label": `${s.dosya} gönderen adı`,
  });
  girdi.value = s.bulgu;
  girdi.addEventListener("change", () => {
    const ad = girdi.value.trim();
    if (ad) sonucuGoster(app, sonucMetni(g.bulguYaz(s.indeks, ad)), () => app.render());
    else sonucuGoster(app, sonucMetni(g.bulguTemizle(s.indeks)), () => app.render());
  });
  const metin = uyari(s, listeVar);
  return kutu(
    "div",
    { class: "bulgu-alani" },
    girdi,
    s.bulguYer ? el("span", ` (${s.bulguYer})`, { class: "not" }) : null,
    metin ? el("span", ` ${metin}`, { class: "uyari-metni" }) : null,
    listeyeEklenir ? dugme("+", () => sonucuGoster(app, g.listeyeEkle(girdi.value, s.indeks), () => app.render()),
      { class: "kare", title: "Listeye ekle", "aria-label": `${s.dosya}: adı listeye ekle` }) : null,
    dugme("−", () => sonucuGoster(app, sonucMetni(g.bulguTemizle(s.indeks)), () => app.render()),
      { class: "kare", title: "Temizle", "aria-label": `${s.dosya}: bulunan adı temizle` }),
    dugme("Oto", () => sonucuGoster(app, sonucMetni(g.bulguYenidenBul(s.indeks)), () => app.render()),
      { title: "Yeniden bul", "aria-label": `${s.dosya}: yeniden bul` }),
  );
}

// The finding operations say nothing on success: the row shows the change.
function sonucMetni(sonuc: undefined | { hata: string }): string | { hata: string } {
  return sonuc ?? "";
}
