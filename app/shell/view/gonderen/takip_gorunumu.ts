// On-screen tracking under a sender list: the sender chips and the
// "Gönderen listesine göre" line under the file list, and the "Takip ve
// cevap oranı" table of the advanced section.
import { el, kutu } from "../ortak/dom";
import type { TakipOzeti } from "./drv_gonderen";
import type { Uygulama } from "../uygulama";

const DURUM_ADI: Record<string, string> = { birlesti: "birleşti", onay: "onay bekliyor", gelmedi: "henüz gelmedi" };

/** The chips and the line; nothing without a sender list. */
export function gonderenCipleri(app: Uygulama): HTMLElement | null {
  const t = app.oturum.gonderen.takipOzeti();
  if (!t || t.gonderenler.length === 0) return null;
  const lejant = kutu("span", { class: "lejant" }, ...Object.entries(DURUM_ADI).map(([k, ad]) => el("span", ad, { class: `cip ${k}` })));
  const cipler = kutu("div", { class: "cipler" }, ...t.gonderenler.map((g) =>
    el("span", g.ad, { class: `cip ${g.durum}`, title: `${g.ad}: ${DURUM_ADI[g.durum]}` })));
  return kutu("div", { id: "gonderenCipleri", class: "kutu" }, kutu("p", null, el("strong", "Gönderenler: "), lejant), cipler, takipSatiri(t));
}

function takipSatiri(t: TakipOzeti): HTMLElement {
  const p = el("p", t.satir, { id: "takipSatiri" });
  if (t.gelmeyenBasligi) p.append(" ", el("strong", t.gelmeyenBasligi), " ", t.gelmeyenler.join(", "));
  return p;
}

let tabloAcik = false;

/**
 * "Takip ve cevap oranı": sender, type, status, then the rate line; drawn
 * only while open (thousands of senders).
 */
export function takipTablosu(app: Uygulama): HTMLElement {
  const d = kutu("details", { id: "takipVeOran", class: "alt-liste" }, el("summary", "Takip ve cevap oranı"));
  d.open = tabloAcik;
  d.addEventListener("toggle", () => {
    if (tabloAcik === d.open) return;
    tabloAcik = d.open;
    app.render();
  });
  if (!tabloAcik) return d;
  const t = app.oturum.gonderen.takipOzeti();
  if (!t || t.gonderenler.length === 0) {
    d.append(el("p", "Bu formda gönderen listesi yok.", { class: "not" }));
    return d;
  }
  d.append(
    kutu(
      "table",
      { id: "takipTablosu", class: "dosya-tablosu" },
      kutu("thead", null, kutu("tr", null, el("th", "Gönderen"), el("th", "Tür"), el("th", "Durum"))),
      kutu("tbody", null, ...t.gonderenler.map((g) => kutu("tr", null, el("td", g.ad), el("td", g.tur), el("td", g.takip)))),
    ),
    el("p", app.oturum.gonderen.cevapOrani(), { class: "not", id: "cevapOrani" }),
  );
  return d;
}
