// The form screen's frame: title bar, unit type bar, the rail with the step
// bar, the four collapsible step sections and the bottom bar. The sections'
// content is drawn by the features that own them.
import { bul, dugme, el, kutu } from "./dom";
import type { Uygulama } from "./uygulama";

const BIRIM_NOTU = "Okul: 5–8 haneli kurum kodu · İlçe: ilçe adı/kodu · İl: plaka (01–81) ya da il adı · Birim: serbest kod";
const BIRIMLER: [string, string][] = [["okul", "Okul"], ["ilce", "İlçe"], ["il", "İl"], ["birim", "Birim"]];

export const BOLUMLER: { id: string; baslik: string }[] = [
  { id: "bol1", baslik: "1. Boş formu (şablon) yükleyin" },
  { id: "bol2", baslik: "2. Gelen dosyaları seçin" },
  { id: "bol2b", baslik: "Bekleyenler / Onay bekliyor" },
  { id: "bol3", baslik: "3. Birleşik tabloyu indirin" },
];

const ADIMLAR: { ad: string; alt: string; bolum: string }[] = [
  { ad: "Boş formu seçin", alt: "Henüz seçilmedi", bolum: "bol1" },
  { ad: "Dosyaları ekleyin", alt: "Henüz dosya yok", bolum: "bol2" },
  { ad: "Kontrol edin", alt: "—", bolum: "bol2b" },
  { ad: "Ayarlayıp indirin", alt: "Birleşik Excel, Word", bolum: "bol3" },
];

/** Opens one step section, closes the other three and scrolls to it. */
export function bolumAc(id: string): void {
  for (const b of BOLUMLER) {
    const d = document.getElementById(b.id) as HTMLDetailsElement | null;
    if (d) d.open = b.id === id;
  }
  document.getElementById(id)?.scrollIntoView({ behavior: "smooth", block: "start" });
}

function adimCubugu(): HTMLElement {
  const liste = el("ol");
  ADIMLAR.forEach((a, i) => {
    const link = kutu("a", { href: `#${a.bolum}`, class: i === 0 ? "adim simdiki" : "adim" },
      el("span", String(i + 1), { class: "no" }),
      kutu("span", { class: "ad" }, a.ad, el("small", a.alt)));
    link.addEventListener("click", (e) => {
      e.preventDefault();
      bolumAc(a.bolum);
    });
    liste.append(kutu("li", null, link));
  });
  return kutu("nav", { id: "adimCubugu", "aria-label": "Adımlar" }, liste);
}

function birimCubugu(): HTMLElement {
  const secimler = BIRIMLER.map(([deger, ad]) =>
    kutu("label", { class: "secenek" }, el("input", undefined, { type: "radio", name: "birimTuru", value: deger, disabled: "" }), " ", ad));
  return kutu("div", { id: "birimCubugu", class: "kutu" }, el("strong", "Birim türü"), " ", ...secimler, el("p", BIRIM_NOTU, { class: "not" }));
}

/** Draws the open form's screen into `formEkran`. */
export function formEkraniCiz(app: Uygulama): void {
  const kart = app.oturum.kartlar()[app.oturum.aktif()];
  const bolumler = BOLUMLER.map((b, i) => {
    const d = kutu("details", { id: b.id, class: "bolum" }, el("summary", b.baslik), el("div", undefined, { class: "bolum-icerik" }));
    d.open = i === 0;
    return d;
  });
  bul("formEkran").replaceChildren(
    kutu("div", { class: "form-ust" }, dugme("← Formlar", () => app.formlaraDon(), { id: "formlaraDon" }), el("h2", kart?.baslik ?? "", { id: "formBaslik" })),
    birimCubugu(),
    kutu(
      "div",
      { class: "form-govde" },
      kutu("aside", { class: "ray" }, adimCubugu(), el("div", undefined, { id: "henuzGelmedi" })),
      kutu("div", { class: "bolumler" }, ...bolumler),
    ),
    el("div", undefined, { id: "lvAlt", role: "region", "aria-label": "İşlemler", hidden: "" }),
  );
}
