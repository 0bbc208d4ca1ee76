// Section 1: the blank form. Choosing a file sets it (the core refuses CSV
// and says why); "× Şablonu kaldır" removes it after an inline confirmation.
import { dugme, el, kutu } from "../ortak/dom";
import { sablonPaneliCiz } from "./esleme_paneli";
import type { FormOzeti } from "../drv";
import { hazirFormBolumu } from "../hazir/hazir_formlar";
import { onayKoy } from "../ortak/onay";
import { sonucuGoster, type Uygulama } from "../uygulama";

const KABUL = ".xlsx,.xlsm,.xls,.ods,.docx,.doc,.csv,.txt,.tsv";

let panelAcik = false;

// A simple merge without a blank form may take its first file as one.
function ilkOrnekSecenegi(app: Uygulama, oz: FormOzeti): HTMLElement {
  if (oz.ornekAdi) return kutu("p", { id: "ornekDosya" }, "Örnek alınan dosya: ", el("strong", oz.ornekAdi));
  const kutucuk = el("input", undefined, { type: "checkbox", id: "ilkOrnek" });
  kutucuk.checked = oz.ilkOrnek;
  kutucuk.disabled = oz.sablonAdi !== "";
  kutucuk.addEventListener("change", () => {
    app.oturum.gonderen.ilkOrnekKoy(kutucuk.checked);
    app.kaydet();
    app.render();
  });
  return kutu("label", { class: "secenek", id: "ilkOrnekSecenegi" }, kutucuk, " Boş formum yok: ilk eklenen dosyayı örnek al ",
    el("small", "(sütun başlıkları ilk dosyadan alınır; sonra 2. adımda dosyaları ekleyin)", { class: "not" }));
}

export function sablonBolumu(app: Uygulama, oz: FormOzeti): HTMLElement[] {
  const secici = el("input", undefined, { id: "sablonSec", type: "file", accept: KABUL });
  secici.addEventListener("change", async () => {
    const dosya = secici.files?.[0];
    secici.value = "";
    if (!dosya) return;
    const bytes = new Uint8Array(await dosya.arrayBuffer());
    sonucuGoster(app, app.oturum.dosya.sablonYukle(dosya.name, bytes), () => app.render());
  });
  const parcalar: HTMLElement[] = [];
  if (oz.sablonAdi) {
    parcalar.push(kutu("p", { id: "sablonSatiri" }, "Şablon: ", el("strong", oz.sablonAdi), " ",
      dugme(panelAcik ? "Kapat" : "Sayfa / başlık", () => {
        panelAcik = !panelAcik;
        app.render();
      }, { id: "sablonPaneliAc" })));
    if (panelAcik) parcalar.push(sablonPaneliCiz(app));
  }
  parcalar.push(kutu("label", { class: "alan" }, el("span", oz.sablonAdi ? "Başka bir boş form seçin" : "Boş formu seçin"), secici));
  if (oz.basit) parcalar.push(ilkOrnekSecenegi(app, oz));
  if (!oz.sablonAdi) parcalar.push(hazirFormBolumu(app));
  if (oz.sablonKaldirilabilir) {
    const yer = el("div", undefined, { id: "tplKaldirYer" });
    onayKoy(yer, "× Şablonu kaldır", () => sonucuGoster(app, app.oturum.tplKaldir(), () => app.render()));
    parcalar.push(yer);
  }
  return parcalar;
}
