// The sender list panel (institution mode): pasting names, adding, and
// removing one or the selected ones. The list is the workspace's, shared
// by every form.
import { dugme, el, kutu } from "../ortak/dom";
import { msg } from "../ortak/mesaj";
import { onayKoy } from "../ortak/onay";
import { sonucuGoster, type Uygulama } from "../uygulama";

const YAPISTIR_IPUCU = "Her satıra bir ad yazın ya da Excel’den bir sütunu kopyalayıp buraya yapıştırın (adın yanında kod da olabilir).";
const EKLE_IPUCU = "Eklemek istediğiniz adları kutuya yazın (her satıra bir ad), sonra “+ Listeye ekle”ye basın.";

let acik = false;
let taslak = "";
const secili = new Set<number>();

function satirlar(app: Uygulama): HTMLElement {
  const gonderenler = app.oturum.gonderen.gonderenListesi();
  for (const i of secili) if (i >= gonderenler.length) secili.delete(i);
  return kutu("ul", { id: "gonderenSatirlari", class: "gonderen-satirlari" }, ...gonderenler.map((g, i) => {
    const kutucuk = el("input", undefined, { type: "checkbox", "aria-label": `${g.ad} seç` });
    kutucuk.checked = secili.has(i);
    kutucuk.addEventListener("change", () => {
      if (kutucuk.checked) secili.add(i);
      else secili.delete(i);
    });
    const cikar = el("span");
    onayKoy(cikar, "− Listeden çıkar", () => sonucuGoster(app, app.oturum.gonderen.listedenCikar(i), () => {
      secili.clear();
      app.render();
    }));
    return kutu("li", { "data-sira": String(i) }, kutucuk, " ", el("span", g.ad), g.kod ? el("span", ` (${g.kod})`, { class: "not" }) : null, " ", cikar);
  }));
}

/** The panel; its rows are drawn only while it is open (thousands of senders). */
export function gonderenListesiPaneli(app: Uygulama): HTMLElement {
  const g = app.oturum.gonderen;
  const liste = g.listeSayisi();
  const kutuAlani = el("textarea", undefined, { id: "gonderenYapistir", rows: "4", placeholder: YAPISTIR_IPUCU });
  kutuAlani.value = taslak;
  kutuAlani.addEventListener("input", () => {
    taslak = kutuAlani.value;
  });
  const listeyeEkle = dugme("+ Listeye ekle", () => sonucuGoster(app, g.listeyeYapistir(kutuAlani.value), () => {
    taslak = "";
    app.render();
  }), { id: "listeyeEkle" });
  const d = kutu(
    "details",
    { id: "gonderenListesi", class: "alt-liste" },
    el("summary", `Gönderen listesi – Okul / Kurum / Birim (${liste.sayi} kayıt): yapıştırarak ekleyin, + / − ile düzenleyin`),
    el("p", YAPISTIR_IPUCU, { class: "not" }),
    kutuAlani,
    kutu("div", { class: "satir-ici" }, listeyeEkle, el("span", liste.satir, { id: "listeSayisi", class: "not" })),
  );
  d.open = acik;
  if (acik) d.append(satirlar(app));
  d.addEventListener("toggle", () => {
    if (acik === d.open) return;
    acik = d.open;
    app.render();
  });
  const araclar = kutu(
    "div",
    { class: "satir-ici", id: "gonderenListesiAraclari" },
    dugme("+ Ekle", () => {
      acik = true;
      app.render();
      document.getElementById("gonderenYapistir")?.focus();
      msg(EKLE_IPUCU);
    }, { id: "gonderenEkleAc" }),
    dugme("− Seçilenleri çıkar", () => {
      if (secili.size === 0) {
        msg("Önce listeden çıkarılacakları kutucuklardan seçin.", "hata");
        return;
      }
      sonucuGoster(app, g.seciliCikar([...secili]), () => {
        secili.clear();
        app.render();
      });
    }, { id: "seciliCikar" }),
  );
  return kutu("div", { id: "gonderenPaneli" }, araclar, d);
}
