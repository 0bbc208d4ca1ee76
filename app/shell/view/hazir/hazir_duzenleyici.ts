// The editor of a ready-made form ("Aç ve düzenle"): the title, the columns
// with ↑ ↓ −, "+ Sütun ekle", the empty rows, saving as an own form and
// deleting one. Each step goes through the core, which keeps the rules; the
// page only holds the copy being edited.
import { dugme, el, kutu } from "../ortak/dom";
import type { Hata } from "../drv";
import type { HazirForm } from "./drv_hazir";
import { msg } from "../ortak/mesaj";
import { onayKoy } from "../ortak/onay";
import { sonucuGoster, type Uygulama } from "../uygulama";

export interface DuzenleyiciBaglami {
  /** The copy being edited. */
  form: HazirForm;
  /** The own form's id when the chosen form is one of the user's, else null. */
  kendi: string | null;
  /** "Şablon adı" as it stands. */
  sablonAdi: string;
  /** A new copy; `ciz` redraws (a typed title needs no redraw). */
  degisti(yeni: HazirForm, ciz: boolean): void;
  adDegisti(ad: string): void;
  /** The own form was deleted: the choice goes. */
  silindi(): void;
}

function alan(etiket: string, girdi: HTMLElement): HTMLElement {
  return kutu("label", { class: "alan" }, el("span", etiket), girdi);
}

function sutunSatiri(app: Uygulama, b: DuzenleyiciBaglami, i: number, adim: (s: HazirForm | Hata) => void): HTMLElement {
  const hazir = app.oturum.hazir;
  const no = i + 1;
  const ad = el("input", undefined, { type: "text", class: "hazir-sutun", "data-sutun": String(i), "aria-label": `${no}. sütunun adı` });
  ad.value = b.form.cols[i];
  // No redraw: a click that blurred the field must still land on its button.
  // An empty name is ignored by the core, so the field shows the kept one.
  ad.addEventListener("change", () => {
    const sonuc = hazir.sutunAdi(b.form, i, ad.value);
    if ("hata" in sonuc) {
      msg(sonuc.hata, "hata");
      return;
    }
    b.form.cols = sonuc.cols;
    ad.value = sonuc.cols[i];
    b.degisti(b.form, false);
  });
  return kutu("tr", null,
    el("td", String(no)),
    kutu("td", null, ad),
    kutu("td", null,
      dugme("↑", () => adim(hazir.sutunTasi(b.form, i, true)), { class: "kare", "aria-label": `${no}. sütunu yukarı taşı` }),
      dugme("↓", () => adim(hazir.sutunTasi(b.form, i, false)), { class: "kare", "aria-label": `${no}. sütunu aşağı taşı` }),
      dugme("−", () => adim(hazir.sutunSil(b.form, i)), { class: "kare", "aria-label": `${no}. sütunu çıkar` })));
}

export function hazirDuzenleyici(app: Uygulama, b: DuzenleyiciBaglami): HTMLElement {
  const hazir = app.oturum.hazir;
  const adim = (sonuc: HazirForm | Hata): void => {
    if ("hata" in sonuc) {
      msg(sonuc.hata, "hata");
      return;
    }
    b.degisti(sonuc, true);
  };

  const baslik = el("input", undefined, { type: "text", id: "hazirBaslik" });
  baslik.value = b.form.baslik;
  // The copy itself takes the title, so a step that follows without a
  // redraw still carries it.
  baslik.addEventListener("input", () => {
    b.form.baslik = baslik.value;
    b.degisti(b.form, false);
  });

  const sutunlar = kutu("table", { class: "esleme-tablosu", id: "hazirSutunlar" },
    ...b.form.cols.map((_, i) => sutunSatiri(app, b, i, adim)));

  const satir = kutu("span", { class: "alan" }, el("span", "Boş satır sayısı"), kutu("span", null,
    dugme("−", () => adim(hazir.satirSayisi(b.form, b.form.satir - 1)), { class: "kare", id: "hazirSatirAz", "aria-label": "Boş satırları azalt" }),
    el("span", String(b.form.satir), { id: "hazirSatir", class: "baslik-satiri" }),
    dugme("+", () => adim(hazir.satirSayisi(b.form, b.form.satir + 1)), { class: "kare", id: "hazirSatirCok", "aria-label": "Boş satırları artır" })));

  const ad = el("input", undefined, { type: "text", id: "hazirSablonAdi" });
  ad.value = b.sablonAdi;
  ad.addEventListener("input", () => b.adDegisti(ad.value));
  const kaydet = dugme("Kendi şablonum olarak kaydet", () =>
    sonucuGoster(app, hazir.kaydet(b.form, ad.value), () => app.render()), { id: "hazirKaydet" });

  const yer = kutu("div", { id: "hazirDuzenleyici", class: "esleme-paneli" },
    alan("Başlık", baslik),
    sutunlar,
    kutu("div", { class: "dosya-araclari" },
      dugme("+ Sütun ekle", () => adim(hazir.sutunEkle(b.form)), { id: "hazirSutunEkle" }),
      satir),
    kutu("div", { class: "sayfa-secimi" }, alan("Şablon adı", ad), kaydet));
  const kendi = b.kendi;
  if (kendi !== null) {
    const silYer = el("div", undefined, { id: "hazirSilYer" });
    onayKoy(silYer, "× Şablonu sil", () => {
      const sonuc = hazir.sil(kendi);
      if (typeof sonuc === "string") b.silindi();
      sonucuGoster(app, sonuc, () => app.render());
    });
    yer.append(silYer);
  }
  return yer;
}
