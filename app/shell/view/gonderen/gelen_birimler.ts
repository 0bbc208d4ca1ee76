// "Gelen dosyalar – Gönderenler": every sender name found in the replies,
// with or without a sender list; units can be added by hand, hidden and
// brought back.
import { dugme, el, kutu } from "../ortak/dom";
import type { GelenBirim } from "./drv_gonderen";
import { onayKoy } from "../ortak/onay";
import { sonucuGoster, type Uygulama } from "../uygulama";

const ACIKLAMA = "Gönderen dosyalardan otomatik bulunur (sütun, başlık ya da dosya adı). İndirilen Excel'e \"Gönderenler\" sayfası olarak eklenir.";
const LISTESIZ = "Kurum listesi yok. Bulunan bir adı listeye eklemek için dosya satırındaki + düğmesini kullanın.";

let acik = false;

function satir(app: Uygulama, b: GelenBirim, sira: number): HTMLElement {
  const g = app.oturum.gonderen;
  const eylem = el("td");
  if (b.haric) {
    eylem.append(dugme("+ Geri al", () => sonucuGoster(app, g.gelenBirimGeriAl(b.anahtar), () => app.render())));
  } else {
    onayKoy(eylem, "− Çıkar", () => sonucuGoster(app, g.gelenBirimCikar(b.anahtar), () => app.render()));
  }
  return kutu(
    "tr",
    { class: b.haric ? "soluk" : "", "data-anahtar": b.anahtar },
    el("td", b.haric ? "—" : String(sira)),
    el("td", b.ad),
    el("td", b.dosyalar.join(", ")),
    el("td", String(b.satir)),
    el("td", b.yerler.join(", ")),
    el("td", b.haric ? "—" : b.durum),
    eylem,
  );
}

/** The view; `listeVar` says whether a sender list applies. Its rows are sought only while it is open. */
export function gelenBirimlerGorunumu(app: Uygulama, listeVar: boolean): HTMLElement {
  const birimler = acik ? app.oturum.gonderen.gelenBirimler() : [];
  let sira = 0;
  const govde = kutu("tbody", null, ...birimler.map((b) => satir(app, b, b.haric ? 0 : ++sira)));
  const ad = el("input", undefined, { type: "text", id: "gelenBirimAd", placeholder: "Kurum adı", autocomplete: "off" });
  const ekle = (): void => sonucuGoster(app, app.oturum.gonderen.gelenBirimEkle(ad.value), () => app.render());
  ad.addEventListener("keydown", (e) => {
    if (e.key === "Enter") ekle();
  });
  const d = kutu(
    "details",
    { id: "gelenBirimler", class: "alt-liste" },
    el("summary", acik ? `Gelen dosyalar – Gönderenler (${sira})` : "Gelen dosyalar – Gönderenler"),
    el("p", ACIKLAMA, { class: "not" }),
    listeVar ? null : el("p", LISTESIZ, { class: "not" }),
    kutu(
      "table",
      { class: "dosya-tablosu", id: "gelenBirimTablosu" },
      kutu("thead", null, kutu("tr", null, ...["Sıra", "Gönderen", "Dosya adı", "Satır sayısı", "Bulunduğu yer", "Durum", ""].map((b) => el("th", b)))),
      govde,
    ),
    kutu("div", { class: "satir-ici" }, ad, dugme("+ Ekle", ekle, { id: "gelenBirimEkle" })),
  );
  d.open = acik;
  d.addEventListener("toggle", () => {
    if (acik === d.open) return;
    acik = d.open;
    app.render();
  });
  return d;
}
