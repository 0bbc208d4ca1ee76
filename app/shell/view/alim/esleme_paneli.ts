// The "Sayfa / eşleme" panel of one file: its sheet (or Word table), its
// header row with the automatically found one, "Uygula" / "Otomatiğe dön",
// and the column map editor.
import { dugme, el, kutu } from "../ortak/dom";
import type { EslemePaneli } from "./drv_dosya";
import { msg } from "../ortak/mesaj";
import { sonucuGoster, type Uygulama } from "../uygulama";

function secici(secenekler: [string, string][], deger: string, attrs: Record<string, string>): HTMLSelectElement {
  const s = el("select", undefined, attrs);
  for (const [v, ad] of secenekler) s.append(el("option", ad, { value: v }));
  s.value = deger;
  return s;
}

type Uygula = (sayfa: number | null, baslikSatiri: number | null) => void;

function sayfaSecimi(p: EslemePaneli, uygula: Uygula): HTMLElement {
  const sayfa = secici(p.sayfalar.map((ad, i) => [String(i), ad]), String(p.sayfa), { "aria-label": p.word ? "Tablo" : "Sayfa" });
  // Header rows count from 1 on screen; null is "oto".
  let satir: number | null = p.baslikSatiri === null ? null : p.baslikSatiri + 1;
  const gosterge = el("span", "", { class: "baslik-satiri" });
  const yaz = (): void => {
    gosterge.textContent = satir === null ? "oto" : String(satir);
  };
  yaz();
  // A sheet chosen applies at once.
  sayfa.addEventListener("change", () => uygula(Number(sayfa.value), satir === null ? null : satir - 1));
  const otomatik = p.otomatikSatir === null ? "bulunamadı" : `${p.otomatikSatir + 1}. satır`;
  return kutu(
    "div",
    { class: "sayfa-secimi" },
    kutu("label", { class: "alan" }, el("span", p.word ? "Tablo" : "Sayfa"), sayfa),
    kutu(
      "span",
      { class: "alan" },
      el("span", "Başlık satırı"),
      kutu(
        "span",
        null,
        dugme("−", () => {
          satir = satir === null ? Math.max(1, (p.otomatikSatir ?? 0) + 1) : Math.max(1, satir - 1);
          yaz();
        }, { class: "kare", "aria-label": "Başlık satırını azalt" }),
        gosterge,
        dugme("+", () => {
          satir = satir === null ? (p.otomatikSatir ?? 0) + 1 : satir + 1;
          yaz();
        }, { class: "kare", "aria-label": "Başlık satırını artır" }),
      ),
    ),
    el("span", `(otomatik bulunan: ${otomatik})`, { class: "not" }),
    dugme("Uygula", () => uygula(Number(sayfa.value), satir === null ? null : satir - 1), { class: "ana" }),
    dugme("Otomatiğe dön", () => uygula(null, null)),
  );
}

function haritaEditoru(app: Uygulama, indeks: number, p: EslemePaneli): HTMLElement {
  const govde = el("tbody");
  p.sablon.forEach((sutun, i) => {
    const s = secici([["", "(boş kalacak)"], ...p.dosya.map((d): [string, string] => [String(d.c), d.ad])], p.harita[i] === null ? "" : String(p.harita[i]), {
      "aria-label": sutun.ad,
    });
    s.addEventListener("change", () => {
      const sonuc = app.oturum.dosya.haritaDegistir(indeks, sutun.c, s.value === "" ? null : Number(s.value));
      if (sonuc && "hata" in sonuc) {
        msg(sonuc.hata, "hata");
        return;
      }
      app.kaydet();
      app.render();
    });
    govde.append(kutu("tr", null, el("td", sutun.ad), kutu("td", null, s)));
  });
  return kutu(
    "table",
    { class: "esleme-tablosu" },
    kutu("thead", null, kutu("tr", null, el("th", "Şablon sütunu"), el("th", "Gelen dosyadaki sütun (seçin)"))),
    govde,
  );
}

/** The blank form's own sheet and header row. */
export function sablonPaneliCiz(app: Uygulama): HTMLElement {
  const p = app.oturum.dosya.sablonPaneli();
  if ("hata" in p) return el("p", p.hata, { class: "not" });
  return kutu("div", { class: "esleme-paneli" },
    sayfaSecimi(p, (s, h) => sonucuGoster(app, app.oturum.dosya.sablonSecimUygula(s, h), () => app.render())));
}

/** The panel of file `indeks`; the map editor only where there is a map to edit. */
export function eslemePaneliCiz(app: Uygulama, indeks: number, haritaIle: boolean): HTMLElement {
  const p = app.oturum.dosya.eslemePaneli(indeks);
  if ("hata" in p) return el("p", p.hata, { class: "not" });
  const yer = kutu("div", { class: "esleme-paneli" });
  if (p.sayfalar.length > 0) {
    yer.append(sayfaSecimi(p, (s, h) => sonucuGoster(app, app.oturum.dosya.uygula(indeks, s, h), () => app.render())));
  }
  if (haritaIle && p.sablon.length > 0) yer.append(haritaEditoru(app, indeks, p));
  return yer;
}
