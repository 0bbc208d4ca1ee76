// The operation archive window, the matching memory panel, recording an
// output in the archive and the question for a list's columns.
import { aracAcicilari } from "../ekran/arac_menusu";
import { dugme, el, kutu } from "../ortak/dom";
import type { ArsivGorunumu, ArsivKisisi, ArsivSuzgeci } from "./drv_arsiv";
import { indirBlob } from "../ortak/indir";
import { msg } from "../ortak/mesaj";
import { onayKoy } from "../ortak/onay";
import { guvenli, renderSonrasi, type Uygulama } from "../uygulama";

const PENCERE_ID = "arsivPenceresi";
const XLSX = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
const SATIR_SINIRI = 400;
const SAKLAMA: readonly [string, number][] = [["6 ay", 6], ["1 yıl", 12], ["2 yıl", 24], ["5 yıl", 60], ["Süresiz", 0]];
const SUTUNLAR = ["Tarih", "Kişi", "Görev / rol", "Birim", "Şablon / form", "Yer", "İşlem"];

function hataMi(value: unknown): value is { hata: string } {
  return typeof value === "object" && value !== null && "hata" in value;
}

/**
 * Records an output made for persons (DRV_ARSIV_YAZ) and saves; the
 * operation's id. A failure is ignored: it never stops the output.
 */
export function DRV_ARSIV_YAZ(app: Uygulama, tur: string, sablon: string, ozet: string,
  kisiler: readonly ArsivKisisi[]): string | null {
  const id = app.oturum.arsiv.arsivYaz(tur, sablon, ozet, kisiler);
  if (id !== null) app.kaydet();
  return id;
}

/** The retention rule (DRV_ARSIV_TEMIZLE); saves when something went. */
export function DRV_ARSIV_TEMIZLE(app: Uygulama): number {
  const n = app.oturum.arsiv.arsivTemizle();
  if (n > 0) app.kaydet();
  return n;
}

function hafizaPaneliCiz(app: Uygulama): void {
  const yer = document.getElementById("hafizaPaneli");
  if (!yer) return;
  const h = app.oturum.arsiv.hafizaSayilari();
  const dugmeYeri = el("span", undefined, { id: "hafizaTemizle" });
  yer.replaceChildren(kutu("div", { class: "kutu" }, el("span", h.metin, { id: "hafizaOzeti" }), " ", dugmeYeri));
  if (h.cift === 0 && h.liste === 0) return;
  onayKoy(dugmeYeri, "Hafızayı temizle (geri alınamaz)", () => {
    const mesaj = app.oturum.arsiv.hafizaTemizle();
    app.kaydet();
    app.render();
    msg(mesaj);
  });
}

function secenekler(secici: HTMLSelectElement, hepsi: string, degerler: readonly string[]): void {
  const onceki = secici.value;
  secici.replaceChildren(el("option", hepsi, { value: "" }), ...degerler.map((d) => el("option", d, { value: d })));
  secici.value = degerler.includes(onceki) ? onceki : "";
}

function tablo(satirlar: ArsivGorunumu["satirlar"], adaTikla: (ad: string) => void,
  sil: (indeks: number, islem: string) => void): HTMLElement {
  const govde = el("tbody");
  for (const s of satirlar) {
    const ad = el("button", s.ad, { type: "button", class: "bag", title: "Bu adı ara" });
    ad.addEventListener("click", () => adaTikla(s.ad));
    govde.append(kutu("tr", null,
      el("td", s.tarih), kutu("td", null, ad), el("td", s.rol), el("td", s.birim), el("td", s.sablon),
      el("td", s.yer), el("td", s.tur),
      kutu("td", null, dugme("×", () => sil(s.indeks, s.islem), { class: "kare", title: "Bu kaydı sil", "aria-label": "Bu kaydı sil" }))));
  }
  return kutu("table", { class: "dosya-tablosu" },
    kutu("thead", null, kutu("tr", null, ...SUTUNLAR.map((s) => el("th", s)), el("th", ""))), govde);
}

/** Opens the archive window (arsivAc); one at a time. */
export function arsivAc(app: Uygulama): void {
  document.getElementById(PENCERE_ID)?.remove();
  DRV_ARSIV_TEMIZLE(app);
  const arsiv = app.oturum.arsiv;

  const ara = el("input", undefined, { type: "search", id: "arsivAra", placeholder: "Ara: ad, görev, birim, şablon…", "aria-label": "Ara" });
  const tur = el("select", undefined, { id: "arsivTur", "aria-label": "İşlem türü" });
  const yil = el("select", undefined, { id: "arsivYil", "aria-label": "Yıl" });
  const sakla = el("select", undefined, { id: "arsivSakla" });
  for (const [ad, ay] of SAKLAMA) sakla.append(el("option", ad, { value: String(ay) }));
  const ozet = el("p", undefined, { id: "arsivOzet" });
  const liste = el("div", undefined, { id: "arsivListe" });
  const gunluk = el("div", undefined, { id: "arsivGunluk" });

  const suzgec = (): ArsivSuzgeci => ({ tur: tur.value, yil: yil.value, ara: ara.value });
  let son: ArsivGorunumu | undefined;

  const ciz = (): void => {
    let g = arsiv.gorunum(suzgec());
    if (hataMi(g)) {
      msg(g.hata, "hata");
      return;
    }
    // A kind or year that is gone (after a deletion) falls back to all.
    const onceki = [tur.value, yil.value];
    secenekler(tur, "Tüm işlemler", g.turler);
    secenekler(yil, "Tüm yıllar", g.yillar);
    if (tur.value !== onceki[0] || yil.value !== onceki[1]) {
      const yeni = arsiv.gorunum(suzgec());
      if (!hataMi(yeni)) g = yeni;
    }
    son = g;
    if (!Array.from(sakla.options).some((o) => o.value === String(g.saklaAy))) {
      sakla.append(el("option", `${g.saklaAy} ay`, { value: String(g.saklaAy) }));
    }
    sakla.value = String(g.saklaAy);

    ozet.replaceChildren(g.ozet);
    if (g.kisi) ozet.append(" ", el("strong", g.kisi.ad), " — ", g.kisi.roller.join(" · "));

    if (g.satirlar.length === 0) {
      liste.replaceChildren(el("p", "Kayıt yok. Bir işlem (Etiketten doldur, kişi başına PDF form…) yaptıkça burada birikir.", { class: "not" }));
    } else {
      liste.replaceChildren(tablo(g.satirlar, (ad) => {
        ara.value = ad;
        ciz();
      }, kayitSil));
      if (g.secilen > SATIR_SINIRI) liste.append(el("p", `İlk ${SATIR_SINIRI} kayıt gösteriliyor; aramayı daraltın.`, { class: "not" }));
    }
    gunluk.replaceChildren(g.gunluk.length
      ? kutu("ul", null, ...g.gunluk.map((s) => el("li", s)))
      : el("p", "Henüz işlem yok.", { class: "not" }));
  };

  function degisti(sonuc: unknown): void {
    if (hataMi(sonuc)) {
      msg(sonuc.hata, "hata");
      return;
    }
    app.kaydet();
    ciz();
  }

  function kayitSil(indeks: number, islem: string): void {
    if (!window.confirm("1 kayıt silinsin mi? Geri alınamaz.")) return;
    degisti(arsiv.kayitSil(indeks, islem));
  }

  ara.addEventListener("input", ciz);
  tur.addEventListener("change", ciz);
  yil.addEventListener("change", ciz);
  sakla.addEventListener("change", () => {
    const sonuc = arsiv.saklamaKoy(Number(sakla.value));
    degisti(sonuc);
    if (typeof sonuc === "string" && sonuc) msg(sonuc);
  });

  const pencere = kutu("div", { class: "pencere", id: PENCERE_ID, role: "dialog", "aria-label": "İşlem arşivi", style: "width: min(1000px, 96vw)" });
  const kapat = (): void => pencere.remove();
  pencere.append(
    // Its own ✕ first: the rows' "×" buttons must never count as the window's close.
    dugme("✕", kapat, { class: "kare pencere-carpi", title: "Kapat (Esc)", "aria-label": "Kapat" }),
    el("h3", "İşlem arşivi"),
    kutu("p", { class: "not" },
      "Etiketten doldur, kişi başına PDF form ve okul programı işlemleri bu cihazda kaydedilir. Yalnız ad, görev, birim, şablon ve yer tutulur (TC / telefon / adres tutulmaz). İnternete gönderilmez. ",
      el("strong", "“Her şeyi sıfırla” arşivi de siler"),
      "; önce “Excel'e aktar” ile yedekleyebilirsiniz."),
    kutu("div", { class: "alanlar", style: "gap: 6px; align-items: center" },
      ara, tur, yil,
      kutu("label", { class: "secenek" }, "Saklama: ", sakla)),
    ozet,
    liste,
    kutu("details", { id: "arsivGunlukKutusu" }, el("summary", "İşlem günlüğü (son işlemler)"), gunluk),
    kutu("div", { class: "dugmeler", style: "display: flex; flex-wrap: wrap; gap: 6px" },
      dugme("Süzülenleri sil", () => {
        const n = son?.secilen ?? 0;
        if (n === 0 || !window.confirm(`${n} kayıt silinsin mi? Geri alınamaz.`)) return;
        degisti(arsiv.suzulenleriSil(suzgec()));
      }, { id: "arsivSuzulenleriSil" }),
      dugme("Tümünü sil", () => {
        if (!window.confirm("Tüm işlem arşivi (kayıt ve günlük) silinsin mi? Geri alınamaz.")) return;
        degisti(arsiv.hepsiniSil());
      }, { id: "arsivTumunuSil" }),
      dugme("Excel'e aktar", () => {
        const dosya = arsiv.disaAktar(suzgec());
        if (hataMi(dosya)) {
          msg(dosya.hata, "hata");
          return;
        }
        void indirBlob(new Blob([dosya.bytes], { type: XLSX }), dosya.ad);
        msg(dosya.mesaj);
      }, { id: "arsivAktar" }),
      dugme("Kapat", kapat, { id: "arsivKapat" })),
  );
  ciz();
  document.body.append(pencere);
  ara.focus();
}

/**
 * Asks once for a list's name, unit and duty columns (DRV_ETIKET_SUTUN_SOR),
 * remembers them and goes on with `devam`. `dosya` names the list in the
 * explanation.
 */
export function etiketSutunSor(app: Uygulama, basliklar: string[], devam: () => void, dosya = ""): void {
  const secilebilir = [...new Set(basliklar.map((b) => String(b ?? "").trim()).filter((b) => b !== ""))];
  if (secilebilir.length < 2) {
    msg("Bu sayfada seçilebilir sütun başlığı bulunamadı.");
    return;
  }
  const secici = (id: string, bos: string): HTMLSelectElement => {
    const s = el("select", undefined, { id });
    s.append(el("option", bos, { value: "" }), ...secilebilir.map((b) => el("option", b, { value: b })));
    return s;
  };
  const ad = secici("etiketSutunAd", "— seçin —");
  const birim = secici("etiketSutunBirim", "— yok —");
  const gorev = secici("etiketSutunGorev", "— seçin —");
  const durum = el("p", undefined, { class: "durum", role: "status" });
  const kaynak = dosya ? `“${dosya}” listesindeki` : "Listedeki";

  const pencere = kutu("div", { class: "pencere", role: "dialog", "aria-label": "Liste sütunlarını seçin" });
  pencere.append(
    el("h3", "Liste sütunlarını seçin"),
    el("p", `${kaynak} ad ve görev sütunları tanınamadı. Sütunları bir kez seçin; seçiminiz hatırlanır.`, { class: "not" }),
    kutu("div", { class: "alanlar" },
      kutu("label", { class: "alan" }, el("span", "Ad Soyad *"), ad),
      kutu("label", { class: "alan" }, el("span", "Birim / Alan"), birim),
      kutu("label", { class: "alan" }, el("span", "Görev / Şeflik *"), gorev)),
    durum,
    kutu("div", { class: "dugmeler", style: "display: flex; gap: 6px" },
      // Its id marks it as the window's close button for ✕ and Esc.
      dugme("Vazgeç", () => pencere.remove(), { id: "etiketSutunKapat" }),
      dugme("Kaydet ve doldur", () => {
        const sonuc = app.oturum.arsiv.etiketSutunlariKaydet(ad.value, gorev.value, birim.value);
        if (hataMi(sonuc)) {
          durum.textContent = sonuc.hata;
          durum.style.color = "var(--hata)";
          return;
        }
        app.kaydet();
        pencere.remove();
        devam();
      }, { class: "ana", id: "etiketSutunKaydet" })),
  );
  document.body.append(pencere);
}

/** Registers the archive tool and the memory panel; runs the retention rule once the workspace has loaded. */
export function arsivKur(app: Uygulama): void {
  aracAcicilari.set("arsiv", () => arsivAc(app));
  renderSonrasi.push(() => hafizaPaneliCiz(app));
  guvenli(() => hafizaPaneliCiz(app));
  guvenli(() => DRV_ARSIV_TEMIZLE(app));
}
