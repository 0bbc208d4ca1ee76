// The form screen's frame: title bar, unit type bar, the rail with the step
// bar and the senders still missing, the four collapsible step sections and
// the bottom bar. The sections' content is drawn by the features that own
// them.
import { altCubukCiz } from "./alt_cubuk";
import { aracAc } from "./arac_menusu";
import { bekleyenBolumu } from "../alim/bekleyenler";
import { acikBolumler, adimaGoreAc, bolumAc, BOLUMLER } from "./bolumler";
import { bul, dugme, el, kutu } from "../ortak/dom";
import { dosyaAlimiCiz } from "../alim/dosya_alimi";
import { dosyaTablosuCiz } from "../alim/dosya_tablosu";
import { gelenBirimlerGorunumu } from "../gonderen/gelen_birimler";
import { gonderenListesiPaneli } from "../gonderen/gonderen_listesi";
import type { FormOzeti } from "../drv";
import type { DosyaTablosu } from "../alim/drv_dosya";
import { indirmeBolumu } from "../indirme/indirme_bolumu";
import { sablonBolumu } from "../alim/sablon_bolumu";
import { gonderenCipleri } from "../gonderen/takip_gorunumu";
import { sonucuGoster, type Uygulama } from "../uygulama";

const BIRIM_NOTU = "Okul: 5–8 haneli kurum kodu · İlçe: ilçe adı/kodu · İl: plaka (01–81) ya da il adı · Birim: serbest kod";
const BIRIMLER: [string, string][] = [["okul", "Okul"], ["ilce", "İlçe"], ["il", "İl"], ["birim", "Birim"]];

const BASIT_BOL1 = "1. Boş formu seçin (isteğe bağlı)";
const ADIMLAR = ["Boş formu seçin", "Dosyaları ekleyin", "Kontrol edin", "Ayarlayıp indirin"];
const GOSTERILEN_GELMEYEN = 60;

function adimCubugu(oz: FormOzeti): HTMLElement {
  const liste = el("ol");
  ADIMLAR.forEach((ad, i) => {
    const durum = oz.adimlar[i];
    const simdiki = oz.simdikiAdim === i + 1;
    const siniflar = ["adim", durum.isaret, simdiki ? "simdiki" : ""].filter(Boolean).join(" ");
    const bolum = BOLUMLER[i].id;
    const link = kutu("a", { href: `#${bolum}`, class: siniflar, "data-adim": String(i + 1) },
      el("span", String(i + 1), { class: "no" }),
      kutu("span", { class: "ad" }, ad, el("small", durum.alt)));
    if (simdiki) link.setAttribute("aria-current", "step");
    link.addEventListener("click", (e) => {
      e.preventDefault();
      bolumAc(bolum);
    });
    liste.append(kutu("li", null, link));
  });
  return kutu("nav", { id: "adimCubugu", "aria-label": "Adımlar" }, liste);
}

function henuzGelmedi(oz: FormOzeti): HTMLElement {
  const yer = el("div", undefined, { id: "henuzGelmedi", class: "kutu" });
  if (!oz.liste) {
    yer.hidden = true;
    return yer;
  }
  yer.append(kutu("h3", null, "Henüz gelmedi ", el("span", String(oz.gelmeyenSayisi), { class: "rozet" })));
  if (oz.gelmeyenSayisi === 0) {
    yer.append(el("p", "Hepsi gönderdi."));
    return yer;
  }
  yer.append(kutu("ul", null, ...oz.gelmeyenler.slice(0, GOSTERILEN_GELMEYEN).map((ad) => el("li", ad))));
  const kalan = oz.gelmeyenSayisi - Math.min(oz.gelmeyenler.length, GOSTERILEN_GELMEYEN);
  if (kalan > 0) yer.append(el("p", `… ${kalan} tane daha`, { class: "not" }));
  yer.append(dugme("Hatırlatma metni hazırla", () => aracAc("hatirlat")));
  return yer;
}

function birimCubugu(app: Uygulama, oz: FormOzeti): HTMLElement {
  const secimler = BIRIMLER.map(([deger, ad]) => {
    const radyo = el("input", undefined, { type: "radio", name: "birimTuru", value: deger });
    radyo.checked = oz.birimTuru === deger;
    radyo.addEventListener("change", () => sonucuGoster(app, app.oturum.birimTuruSec(deger), () => app.render()));
    return kutu("label", { class: "secenek" }, radyo, " ", ad);
  });
  return kutu("div", { id: "birimCubugu", class: "kutu" }, el("strong", "Birim türü"), " ", ...secimler, el("p", BIRIM_NOTU, { class: "not" }));
}

// Section 2: the sender list, the intake, the file list and, outside simple
// merges, the tracking under it.
function dosyaBolumu(app: Uygulama, oz: FormOzeti, tablo: DosyaTablosu): HTMLElement[] {
  const parcalar: (HTMLElement | null)[] = [
    oz.basit ? null : gonderenListesiPaneli(app),
    dosyaAlimiCiz(app, oz.formsuz),
    ...dosyaTablosuCiz(app, oz, tablo),
  ];
  if (!oz.basit) parcalar.push(gonderenCipleri(app), gelenBirimlerGorunumu(app, oz.liste));
  return parcalar.filter((p): p is HTMLElement => p !== null);
}

function bolumIcerigi(app: Uygulama, id: string, oz: FormOzeti, tablo: DosyaTablosu): HTMLElement {
  const icerik = el("div", undefined, { class: "bolum-icerik", id: `${id}Icerik` });
  const parcalar =
    id === "bol1" ? sablonBolumu(app, oz)
    : id === "bol2" ? dosyaBolumu(app, oz, tablo)
    : id === "bol2b" ? bekleyenBolumu(app, tablo)
    : indirmeBolumu(app, oz);
  icerik.append(...parcalar);
  return icerik;
}

function bolumBasligi(id: string, oz: FormOzeti): string {
  if (id === "bol1" && oz.basit) return BASIT_BOL1;
  const b = BOLUMLER.find((x) => x.id === id)?.baslik ?? "";
  const bekleyen = oz.onayBekliyor + oz.okunamadi;
  return id === "bol2b" && bekleyen > 0 ? `${b} (${bekleyen})` : b;
}

function bolumler(app: Uygulama, oz: FormOzeti): HTMLElement[] {
  const sonuc = app.oturum.dosya.dosyalar();
  const tablo: DosyaTablosu = "hata" in sonuc ? { satirlar: [], gonderenler: [], ozet: "", sayim: "" } : sonuc;
  return BOLUMLER.map((b) => {
    const baslik = bolumBasligi(b.id, oz);
    const d = kutu("details", { id: b.id, class: "bolum" }, el("summary", baslik), bolumIcerigi(app, b.id, oz, tablo));
    d.open = acikBolumler.has(b.id);
    // A formless request has no blank form to load.
    d.hidden = b.id === "bol1" && oz.formsuz;
    d.addEventListener("toggle", () => {
      if (d.open) acikBolumler.add(b.id);
      else acikBolumler.delete(b.id);
    });
    return d;
  });
}

/** Draws the open form's screen into `formEkran`. */
export function formEkraniCiz(app: Uygulama): void {
  const oz = app.oturum.formOzeti();
  if (!oz) {
    bul("formEkran").replaceChildren(el("p", "Form gösterilemedi.", { class: "not" }));
    return;
  }
  adimaGoreAc(app.oturum.aktif(), oz);
  bul("formEkran").replaceChildren(
    kutu("div", { class: "form-ust" }, dugme("← Formlar", () => app.formlaraDon(), { id: "formlaraDon" }), el("h2", oz.baslik, { id: "formBaslik" })),
    birimCubugu(app, oz),
    kutu(
      "div",
      { class: "form-govde" },
      kutu("aside", { class: "ray" }, adimCubugu(oz), henuzGelmedi(oz)),
      kutu("div", { class: "bolumler" }, ...bolumler(app, oz)),
    ),
    altCubukCiz(app, oz),
  );
}

/** Leaving the form screen: the bottom bar goes with it. */
export function formEkraniKapat(): void {
  bul("formEkran").replaceChildren();
  document.body.classList.remove("alt-cubuk");
}
