// The rule dialog of one template column: every field of a rule, field
// errors shown together, "Kaydet", "Kuralı kaldır" and "Vazgeç". Escape
// and a press outside close it; opened from the rule list, it goes back
// there.
import { dugme, el, kutu } from "../ortak/dom";
import { msg } from "../ortak/mesaj";
import { disariBasinca } from "../ortak/pencere";
import type { Uygulama } from "../uygulama";
import type { KuralAlanlari } from "./drv_kural";

const PENCERE = "kuralPenceresi";
const EX_NOTU = "Bu kural şablondaki Excel veri doğrulamasından ya da toplam formülünden alındı. Değiştirip kaydederseniz sizin kuralınız olur.";
const LISTE_NOTU = "(her satıra bir değer; büyük/küçük harf fark etmez; boşsa her değer olur)";

type Girdi = HTMLInputElement;

function girdi(id: string, deger: string, ipucu?: string): Girdi {
  const g = el("input", undefined, { id, type: "text", autocomplete: "off", size: "10", ...(ipucu ? { placeholder: ipucu } : {}) });
  g.value = deger;
  return g;
}

function kutucuk(id: string, isaretli: boolean): Girdi {
  const k = el("input", undefined, { id, type: "checkbox" });
  k.checked = isaretli;
  return k;
}

// A titled line of "en az" / "en çok" style fields, with a workbook note under it.
function satir(baslik: string, not: string, ...parcalar: (Node | string)[]): HTMLElement {
  return kutu("fieldset", { class: "kural-alan" }, el("legend", baslik), ...parcalar, not ? el("p", not, { class: "not" }) : null);
}

function sinir(etiket: string, g: Girdi): HTMLElement {
  return kutu("label", { class: "alan" }, el("span", etiket), g);
}

/** Opens the dialog of column `sutun`; `donus` runs after it closes (back to the list). */
export function kuralAc(app: Uygulama, sutun: number, donus?: () => void): void {
  const f = app.oturum.kural.kuralFormu(sutun);
  if ("hata" in f) {
    msg(f.hata, "hata");
    return;
  }
  document.getElementById(PENCERE)?.remove();
  const zorunlu = kutucuk("kuralZorunlu", f.zorunlu);
  const tam = kutucuk("kuralTam", f.tam);
  const sayiAz = girdi("kuralSayiAz", f.sayiEnAz);
  const sayiCok = girdi("kuralSayiCok", f.sayiEnCok);
  const tarihAz = girdi("kuralTarihAz", f.tarihEnErken, "gg.aa.yyyy");
  const tarihCok = girdi("kuralTarihCok", f.tarihEnGec, "gg.aa.yyyy");
  const uzAz = girdi("kuralUzAz", f.uzunlukEnAz);
  const uzCok = girdi("kuralUzCok", f.uzunlukEnCok);
  const liste = el("textarea", undefined, { id: "kuralListe", rows: "4" });
  liste.value = f.liste;
  const esitler = f.digerleri.map((d) => ({ sutun: d.sutun, k: kutucuk(`kuralEsit${d.sutun}`, f.esit.includes(d.sutun)), ad: d.ad }));
  const durum = el("p", undefined, { id: "kuralDurum", class: "durum hata", role: "alert" });

  const p = kutu("div", { class: "pencere", role: "dialog", "aria-label": "Kontrol kuralı: " + f.ad, id: PENCERE });
  let kapali = false;
  const kapat = (): void => {
    if (kapali) return;
    kapali = true;
    p.remove();
    donus?.();
  };
  const bitti = (mesaj: string): void => {
    app.kaydet();
    app.render();
    kapat();
    msg(mesaj);
  };
  const alanlar = (): KuralAlanlari => ({
    zorunlu: zorunlu.checked, tam: tam.checked,
    sayiEnAz: sayiAz.value, sayiEnCok: sayiCok.value,
    tarihEnErken: tarihAz.value, tarihEnGec: tarihCok.value,
    uzunlukEnAz: uzAz.value, uzunlukEnCok: uzCok.value,
    liste: liste.value,
    esit: esitler.filter((e) => e.k.checked).map((e) => e.sutun),
  });
  const kaydet = (): void => {
    const sonuc = app.oturum.kural.kuralKaydet(sutun, alanlar());
    if ("hata" in sonuc) durum.textContent = "Hata: " + sonuc.hata;
    else if ("hatalar" in sonuc) durum.textContent = "Hata: " + sonuc.hatalar.join(" ");
    else bitti(sonuc.mesaj);
  };
  const kaldir = (): void => {
    const sonuc = app.oturum.kural.kuralKaldir(sutun);
    if (typeof sonuc === "string") bitti(sonuc);
    else durum.textContent = "Hata: " + sonuc.hata;
  };

  p.append(
    el("h3", "Kontrol kuralı: " + f.ad),
    f.ex ? el("p", EX_NOTU, { class: "not" }) : "",
    f.mesaj ? el("p", "Excel uyarı metni: “" + f.mesaj + "”", { class: "not" }) : "",
    kutu("label", { class: "secenek" }, zorunlu, " Zorunlu ", el("span", "(dolu satırda boş bırakılamaz)", { class: "not" })),
    satir("Sayı", f.sayiNotu, sinir("en az", sayiAz), " ", sinir("en çok", sayiCok), " ", kutu("label", { class: "secenek" }, tam, " tam sayı")),
    satir("Tarih", f.tarihNotu, sinir("en erken", tarihAz), " ", sinir("en geç", tarihCok)),
    satir("Karakter sayısı", "", sinir("en az", uzAz), " ", sinir("en çok", uzCok)),
    satir("İzin verilen değerler", LISTE_NOTU, liste),
    satir("Toplam eşitliği", "",
      el("p", "“" + f.ad + "” aynı satırda şu sütunların toplamına eşit olmalı:"),
      kutu("div", { id: "kuralEsit", class: "secenekler" },
        ...esitler.map((e) => kutu("label", { class: "secenek" }, e.k, " " + e.ad)))),
    durum,
    kutu("div", { class: "dugmeler" },
      dugme("Kaydet", kaydet, { id: "kuralKaydet", class: "ana" }), " ",
      dugme("Kuralı kaldır", kaldir, { id: "kuralKaldir" }), " ",
      dugme("Vazgeç", kapat, { id: "kuralKapat" })),
  );
  document.body.append(p);
  disariBasinca(p, kapat);
  sayiAz.focus();
}
