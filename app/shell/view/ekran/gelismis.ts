// The advanced section: form choice, the open form's settings and log,
// deleting the open form, reset, backup and restore, and the institution
// box once a name is stored.
import { bul, dugme, el, kutu } from "../ortak/dom";
import { formAyarlari } from "./form_ayarlari";
import { indirBlob } from "../ortak/indir";
import { kurumKutusu, kurumOzeti } from "./kurum";
import { takipTablosu } from "../gonderen/takip_gorunumu";
import { msg } from "../ortak/mesaj";
import { onayKoy } from "../ortak/onay";
import { sonucuGoster, type Uygulama } from "../uygulama";

const IPUCU = "(kurum bilgileri ve gönderen listesi, form seçimi, konu ve tarih, formsuz yazı, sütun eşleme, önizleme ve düzenleme, takip ve cevap oranı, denetim, yedek)";
const SIL_ETIKETI = "− Bu formu sil";
const SIL_ONAY = "Emin misiniz? Silmek için tekrar basın";
const SIL_SURESI = 4000;

function formSecimi(app: Uygulama): HTMLElement {
  const secici = el("select", undefined, { id: "yaziSec", "aria-label": "Form seçimi" });
  app.oturum.kartlar().forEach((k, i) => secici.append(el("option", `${i + 1}. ${k.konu.trim() || "(konusuz yazı)"}`, { value: String(i) })));
  secici.value = String(app.oturum.aktif());
  secici.addEventListener("change", () => {
    app.oturum.formAc(Number(secici.value));
    app.kaydet();
    app.render();
  });

  // The first press only arms the button; a second press within 4 s deletes.
  let kurulu: number | undefined;
  const sil = dugme(SIL_ETIKETI, () => {
    if (kurulu === undefined) {
      sil.textContent = SIL_ONAY;
      kurulu = window.setTimeout(() => {
        kurulu = undefined;
        sil.textContent = SIL_ETIKETI;
      }, SIL_SURESI);
      return;
    }
    window.clearTimeout(kurulu);
    kurulu = undefined;
    const sonuc = app.oturum.yaziSil();
    app.kaydet();
    app.render();
    msg(sonuc);
  }, { id: "yaziSil" });

  return kutu(
    "div",
    { class: "kutu" },
    el("h3", "Form seçimi"),
    secici,
    dugme("+ Yeni form", () => {
      app.oturum.yeniYazi();
      app.kaydet();
      app.render();
    }, { id: "yeniYazi" }),
    sil,
  );
}

function sifirlama(app: Uygulama): HTMLElement {
  const kurumDa = el("input", undefined, { id: "sifirKurum", type: "checkbox" });
  const yer = el("span", undefined, { id: "sifirYer" });
  const koy = (): void => onayKoy(yer, kurumDa.checked ? "Her şeyi sıfırla (kurum bilgileri dahil)" : "Her şeyi sıfırla", () => {
    const sonuc = app.oturum.herSeyiSifirla(kurumDa.checked);
    kurumDa.checked = false;
    app.kaydet();
    app.formlaraDon();
    msg(sonuc);
  });
  kurumDa.addEventListener("change", koy);
  koy();
  return kutu(
    "div",
    { class: "kutu" },
    el("h3", "Sıfırlama"),
    yer,
    kutu("label", { class: "secenek" }, kurumDa, " Kurum bilgilerini de sil"),
    el("p", "Tüm formları ve yüklenen dosyaları siler. Kurum bilgileri, işaretlemezseniz korunur.", { class: "not" }),
  );
}

function yedek(app: Uygulama): HTMLElement {
  const dosya = el("input", undefined, { id: "yedekDosya", type: "file", accept: ".json,application/json" });
  dosya.addEventListener("change", async () => {
    const secilen = dosya.files?.[0];
    dosya.value = "";
    if (!secilen) return;
    sonucuGoster(app, app.oturum.yedekYukle(await secilen.text()), () => app.render());
  });
  return kutu(
    "div",
    { class: "kutu" },
    el("h3", "Yedek"),
    dugme("Yedek al (JSON)", () => {
      const metin = app.simdiKaydet();
      void indirBlob(new Blob([metin], { type: "application/json" }), app.oturum.yedekAdi(Date.now()));
      msg("Yedek indirildi.");
    }, { id: "yedekAl" }),
    kutu("label", { class: "alan" }, el("span", "Yedekten yükle:"), dosya),
  );
}

/** Draws the advanced section into `gelismis`, keeping its open state. */
export function gelismisCiz(app: Uygulama): void {
  const yer = bul<HTMLDetailsElement>("gelismis");
  const ozet = kurumOzeti(app);
  yer.replaceChildren(
    kutu("summary", null, el("strong", "Gelişmiş"), " ", el("span", IPUCU, { class: "ipucu" }), ozet ? el("span", ozet, { id: "kurumOzet" }) : null),
    ...(app.oturum.kurum() ? [kurumKutusu(app)] : []),
    formSecimi(app),
    ...formAyarlari(app),
    ...(app.formEkraniAcik() ? [takipTablosu(app)] : []),
    el("div", undefined, { id: "gelismisEk" }),
    el("div", undefined, { id: "hafizaPaneli" }),
    sifirlama(app),
    yedek(app),
  );
}
