// "Kontrol kuralları": every template column with its short rule text, a
// way into each column's dialog (coming back here), and reading the
// workbook's rules again.
import { dugme, el, kutu } from "../ortak/dom";
import { msg } from "../ortak/mesaj";
import { disariBasinca } from "../ortak/pencere";
import { sonucuGoster, type Uygulama } from "../uygulama";
import type { KuralSatiri } from "./drv_kural";
import { kuralAc } from "./kural_penceresi";

const PENCERE = "kuralListePenceresi";
const ACIKLAMA =
  "Her sütun için kural yazabilirsiniz: zorunlu alan, en az / en çok, tam sayı, tarih aralığı, karakter sayısı, " +
  "izin verilen değerler ve satır toplamı. Şablondaki Excel veri doğrulamaları ve satır toplam formülleri kendiliğinden " +
  "alınır (“Excel” etiketi). Kurallar “Hepsini denetle” ile denetlenir.";

function satirCiz(app: Uygulama, k: KuralSatiri, kapat: () => void): HTMLElement {
  const ac = (): void => {
    kapat();
    kuralAc(app, k.sutun, () => kuralListeAc(app));
  };
  return kutu("tr", null,
    el("td", k.ad),
    kutu("td", null, el("span", k.ozet || "—"), k.ex ? el("span", "Excel", { class: "etiket" }) : null),
    kutu("td", null, dugme(k.ozet ? "Düzenle" : "+ Kural", ac, { "data-sutun": String(k.sutun) })));
}

/** Opens the list of all rules; needs a form with a template. */
export function kuralListeAc(app: Uygulama): void {
  const liste = app.oturum.kural.kuralListesi();
  if ("hata" in liste) {
    msg(liste.hata, "hata");
    return;
  }
  if (liste.kaydet) app.kaydet();
  document.getElementById(PENCERE)?.remove();
  const p = kutu("div", { class: "pencere", role: "dialog", "aria-label": "Kontrol kuralları", id: PENCERE });
  const kapat = (): void => p.remove();
  const yenile = (): void => sonucuGoster(app, app.oturum.kural.kuralExcelYenile(), () => {
    app.render();
    kuralListeAc(app);
  });
  p.append(
    el("h3", "Kontrol kuralları"),
    el("p", ACIKLAMA, { class: "not" }),
    liste.kuralNot ? el("p", liste.kuralNot, { id: "kuralNot" }) : "",
    kutu("table", { id: "kuralTablosu", class: "tablo" },
      kutu("tbody", null, ...liste.satirlar.map((k) => satirCiz(app, k, kapat)))),
    kutu("div", { class: "dugmeler" },
      dugme("Excel kurallarını yeniden oku", yenile, { id: "kuralExcelYenile" }), " ",
      dugme("Kapat", kapat, { id: "kuralListeKapat" })),
  );
  document.body.append(p);
  disariBasinca(p, kapat);
}
