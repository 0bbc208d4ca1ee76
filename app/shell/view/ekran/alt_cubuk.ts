// The bottom action bar `lvAlt` of the form screen: the counts of the open
// form and its main downloads, shown once there is something to merge.
import { aracAc } from "./arac_menusu";
import { bolumAc } from "./bolumler";
import { dugme, el, kutu } from "../ortak/dom";
import type { FormOzeti } from "../drv";
import { birlesikExcelIndir, birlesikWordIndir } from "../indirme/indirmeler";
import type { Uygulama } from "../uygulama";

function sayac(sayi: number, sozcuk: string, sinif: string): HTMLElement {
  return el("span", `${sayi}${sozcuk}`, { class: `rozet-alt ${sinif}` });
}

function baglanti(sayi: number, sozcuk: string, git: () => void): HTMLElement {
  return dugme(`${sayi}${sozcuk}`, git, { class: "bag" });
}

function dosyaAraclarinaGit(): void {
  bolumAc("bol2");
  document.getElementById("dosyaAraclari")?.scrollIntoView({ behavior: "smooth", block: "start" });
}

/** The bar for the open form; hidden (and no room kept for it) when it has nothing to offer. */
export function altCubukCiz(app: Uygulama, oz: FormOzeti): HTMLElement {
  const cubuk = el("div", undefined, { id: "lvAlt", role: "region", "aria-label": "İşlemler" });
  const goster = oz.sablonHazir && oz.dosya > 0;
  document.body.classList.toggle("alt-cubuk", goster);
  if (!goster) {
    cubuk.hidden = true;
    return cubuk;
  }
  const sayilar = kutu(
    "div",
    { class: "alt-sayilar" },
    el("span", `${oz.dosya} dosya`),
    sayac(oz.birlesti, " birleşti", "iyi"),
    oz.liste && oz.gonderenSec > 0 ? baglanti(oz.gonderenSec, " gönderen seçin", dosyaAraclarinaGit) : null,
    oz.onayBekliyor > 0 ? baglanti(oz.onayBekliyor, " onay bekliyor", () => bolumAc("bol2b")) : null,
    oz.liste ? sayac(oz.gelmeyenSayisi, " henüz gelmedi", "uyari") : null,
  );
  const eylemler = oz.wordSablon
    ? [dugme("Word olarak indir", () => void birlesikWordIndir(app), { class: "ana", id: "altWord" })]
    : [
        dugme("Birleşik Excel'i indir", () => void birlesikExcelIndir(app), { class: "ana", id: "altExcel" }),
        dugme("Word", () => void birlesikWordIndir(app), { id: "altWord" }),
        dugme("Kitap doldur", () => aracAc("kitap")),
        dugme("Etiketten doldur", () => aracAc("etiket")),
      ];
  cubuk.append(sayilar, kutu("div", { class: "alt-eylemler" }, ...eylemler));
  return cubuk;
}
