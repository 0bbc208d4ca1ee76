// The fills that write into the user's own template: "Etiketten doldur
// (Excel)" with the list-column question, the titles panel, and "Kitap
// doldur (tüm sayfalar)".
import { etiketSutunSor } from "../arsiv/arsiv";
import { aracAcicilari } from "../ekran/arac_menusu";
import { dugme, el, kutu } from "../ortak/dom";
import { indirBlob } from "../ortak/indir";
import { msg } from "../ortak/mesaj";
import type { Uygulama } from "../uygulama";
import type { Doldurma } from "./drv_sablon";
import { kimlikKitabiHazirla } from "./kimlik_hazirla";

const XLSX = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
const UNVAN_PENCERESI = "unvanPenceresi";
const YERLESIK = ["Alan Şefi", "Atölye Şefi", "Laboratuvar Şefi"];

/** Hands a fill's file out (no sender sheets: it is the template itself) and shows its message. */
export async function doldurmaSonucu(app: Uygulama, sonuc: Doldurma | { hata: string }, tekrar: () => void): Promise<void> {
  if (typeof sonuc.hata === "string") {
    msg(sonuc.hata, "hata");
    return;
  }
  const d = sonuc as Doldurma;
  if (d.kaydet) app.kaydet();
  if (d.sor) {
    msg(d.mesaj);
    etiketSutunSor(app, d.sor.basliklar, tekrar, d.sor.dosya);
    return;
  }
  if (d.dosya) await indirBlob(new Blob([d.dosya.bytes], { type: XLSX }), d.dosya.ad, { gonderenSayfasiz: true });
  msg(d.mesaj, d.hata ? "hata" : undefined);
}

export async function kitapDoldurAc(app: Uygulama): Promise<void> {
  await kimlikKitabiHazirla(app, "kitap");
  await doldurmaSonucu(app, app.oturum.sablon.kitapDoldur(), () => void kitapDoldurAc(app));
}

export async function etikettenDoldurAc(app: Uygulama): Promise<void> {
  await kimlikKitabiHazirla(app, "etiket");
  await doldurmaSonucu(app, app.oturum.sablon.etikettenDoldur(), () => void etikettenDoldurAc(app));
}

function unvanListesi(app: Uygulama, liste: HTMLElement): void {
  liste.replaceChildren();
  for (const ad of YERLESIK) liste.append(kutu("li", {}, el("span", ad), " ", el("span", "(değiştirilemez)", { class: "not" })));
  const kendi = app.oturum.sablon.etiketRolleri();
  kendi.forEach((ad, i) => {
    liste.append(kutu("li", {}, el("span", ad), " ", dugme("− Kaldır", () => {
      const sonuc = app.oturum.sablon.etiketRolSil(i);
      if (sonuc && "hata" in sonuc) {
        msg(sonuc.hata, "hata");
        return;
      }
      app.kaydet();
      unvanListesi(app, liste);
    })));
  });
  if (kendi.length === 0) liste.append(el("li", "Henüz unvan eklenmedi.", { class: "not" }));
}

/** "⚙ Etiketten doldur: unvanlar": the built-in titles and the user's own. */
export function unvanlarAc(app: Uygulama): void {
  document.getElementById(UNVAN_PENCERESI)?.remove();
  const liste = el("ul", undefined, { id: "unvanListesi" });
  const alan = el("input", undefined, { id: "unvanAlani", maxlength: "60", placeholder: "Unvan, ör. Sayman" });
  const ekle = (): void => {
    const sonuc = app.oturum.sablon.etiketRolEkle(alan.value);
    if (typeof sonuc !== "string") {
      msg(sonuc.hata, "hata");
      return;
    }
    app.kaydet();
    alan.value = "";
    unvanListesi(app, liste);
    msg(sonuc);
  };
  alan.addEventListener("keydown", (e) => {
    if (e.key === "Enter") ekle();
  });
  const pencere = kutu("div", { class: "pencere", role: "dialog", "aria-label": "⚙ Etiketten doldur: unvanlar", id: UNVAN_PENCERESI });
  pencere.append(
    el("h3", "⚙ Etiketten doldur: unvanlar"),
    el("p", "Şablonda bir unvanı taşıyan kutu (örneğin Sayman), listede Görev sütununda aynı unvanı taşıyan kişinin adını alır.", { class: "not" }),
    liste,
    kutu("div", { class: "alanlar" }, alan, " ", dugme("+ Ekle", ekle, { id: "unvanEkle" })),
    el("p", "Kutu yalnız unvanı ya da boş bir satırın altında unvanı taşıyabilir. Listede Ad Soyad ve Görev sütunları bulunmalıdır.", { class: "not" }),
    dugme("Kapat", () => pencere.remove(), { id: "unvanKapat" }),
  );
  document.body.append(pencere);
  unvanListesi(app, liste);
  alan.focus();
}

/** The tool menu's "Etiketten doldur" and "Kitap doldur" run the fills; "⚙ Unvanları düzenle" opens the titles. */
export function sablonDoldurKur(app: Uygulama): void {
  aracAcicilari.set("etiket", () => void etikettenDoldurAc(app));
  aracAcicilari.set("kitap", () => void kitapDoldurAc(app));
  aracAcicilari.set("unvanlar", () => unvanlarAc(app));
}
