// The sender list from a file (the field `fOkul`, in the institution box):
// a workbook or CSV replaces the shared list, or is added to it when
// "Listeye ekle (var olanları koru)" is ticked; the counter beside the field
// tells what the last file gave.
import { el, kutu } from "../ortak/dom";
import { msg } from "../ortak/mesaj";
import type { Uygulama } from "../uygulama";

let sayac = "";

export function okulListesiAlani(app: Uygulama): HTMLElement {
  const dosya = el("input", undefined, { id: "fOkul", type: "file", accept: ".xlsx,.xls,.csv" });
  const ekle = el("input", undefined, { id: "fOkulEkle", type: "checkbox" });
  dosya.addEventListener("change", async () => {
    const secilen = dosya.files?.[0];
    dosya.value = "";
    if (!secilen) return;
    const sonuc = app.oturum.gonderen.okulListesiYukle(new Uint8Array(await secilen.arrayBuffer()), secilen.name, ekle.checked);
    if ("hata" in sonuc) {
      msg(sonuc.hata, "hata");
      return;
    }
    sayac = sonuc.sayac;
    app.kaydet();
    app.render();
    msg(sonuc.uyari || (sonuc.birim ? `${sonuc.mesaj}. ${sonuc.birim}` : sonuc.mesaj));
  });
  return kutu(
    "div",
    { id: "okulListesiAlani", class: "alanlar" },
    kutu("label", { class: "alan" }, el("span", "Gönderen listesi (Excel/CSV)"), dosya),
    kutu("label", { class: "secenek" }, ekle, " Listeye ekle (var olanları koru)"),
    el("span", sayac, { id: "okulSayac", class: "not" }),
  );
}
