// The open form's own settings in the advanced section: subject, sending
// date, formless request, and the event log with "Kaydı temizle".
import { dugme, el, kutu } from "../ortak/dom";
import { kuralDugmesi } from "../kural/kural_eylemleri";
import { msg } from "../ortak/mesaj";
import { sonucuGoster, type Uygulama } from "../uygulama";

function degisince(app: Uygulama, sonuc: void | { hata: string }): void {
  if (sonuc && "hata" in sonuc) {
    msg(sonuc.hata, "hata");
    app.render();
    return;
  }
  app.kaydet();
  app.render();
}

function konuVeTarih(app: Uygulama): HTMLElement | null {
  const oz = app.oturum.formOzeti();
  if (!oz) return null;
  const konu = el("input", undefined, { id: "yaziKonu", type: "text", autocomplete: "off", maxlength: "500" });
  konu.value = oz.konu;
  konu.addEventListener("change", () => degisince(app, app.oturum.konuKoy(konu.value)));
  const tarih = el("input", undefined, { id: "yaziGon", type: "date" });
  tarih.value = oz.gon;
  tarih.addEventListener("change", () => degisince(app, app.oturum.gonderimTarihiKoy(tarih.value)));
  const formsuz = el("input", undefined, { id: "yaziFormsuz", type: "checkbox" });
  formsuz.checked = oz.formsuz;
  formsuz.addEventListener("change", () => {
    app.oturum.formsuzKoy(formsuz.checked);
    app.kaydet();
    app.render();
  });
  return kutu(
    "div",
    { class: "kutu" },
    kutu(
      "div",
      { class: "alanlar" },
      kutu("label", { class: "alan" }, el("span", "Konu"), konu),
      kutu("label", { class: "alan" }, el("span", "Gönderim tarihi"), tarih),
    ),
    kutu("label", { class: "secenek" }, formsuz, " Formsuz yazı (yalnızca cevap takibi)"),
  );
}

function denetimVeKayit(app: Uygulama): HTMLElement {
  const satirlar = app.oturum.gunluk();
  return kutu(
    "div",
    { class: "kutu" },
    el("h3", "Denetim ve kayıt"),
    el("div", undefined, { id: "denetimEk" }),
    kutu("div", { class: "dugmeler" },
      kuralDugmesi(app, "denetle", "dk"), " ",
      kuralDugmesi(app, "hataListesi", "dk"), " ",
      kuralDugmesi(app, "kurallar", "dk"), " ",
      kuralDugmesi(app, "duzeltme", "dk")),
    dugme("Kaydı temizle", () => sonucuGoster(app, app.oturum.gunlukTemizle(), () => app.render()), { id: "kayitTemizle" }),
    el("pre", satirlar.join("\n"), { id: "yaziGunluk", class: "gunluk" }),
  );
}

/** The open form's settings and log, for the advanced section. */
export function formAyarlari(app: Uygulama): HTMLElement[] {
  return [konuVeTarih(app), denetimVeKayit(app)].filter((x): x is HTMLElement => x !== null);
}
