// The file table of section 2 with what the screen adds around it: the
// summary cards, the "Tümü / Birleşti / Dikkat" filter and the search, the
// status badges with their folded detail, selection and the bulk actions.
import { bolumAc } from "../ekran/bolumler";
import { bulguAlani, gonderenAdlariListesi } from "./bulgu_alani";
import { dugme, el, kutu } from "../ortak/dom";
import type { FormOzeti } from "../drv";
import type { DosyaSatiri, DosyaTablosu } from "./drv_dosya";
import { eslemePaneliCiz } from "./esleme_paneli";
import { msg } from "../ortak/mesaj";
import { sonucuGoster, type Uygulama } from "../uygulama";

type Suzgec = "tum" | "ok" | "dikkat";

// Screen state, not stored: the filter, the search, the selection and the
// open panels, each kept across redraws.
let suzgec: Suzgec = "tum";
let arama = "";
let aramaZamanlayici: number | undefined;
const ARAMA_GECIKMESI = 150;
const secili = new Set<number>();
const acikPaneller = new Set<number>();

const ROZET_SINIFI: Record<string, string> = {
  OK: "iyi",
  BOZUK: "uyari",
  OKUNAMADI: "kotu",
  "MÜKERRER": "gri",
  BOS: "gri",
};

function gorunur(s: DosyaSatiri, norm: (t: string) => string, aranan: string): boolean {
  if (suzgec === "ok" && s.dikkat) return false;
  if (suzgec === "dikkat" && !s.dikkat) return false;
  return !aranan || norm(`${s.dosya} ${s.gonderenAd}`).includes(aranan);
}

function rozet(app: Uygulama, s: DosyaSatiri): HTMLElement {
  const sinif = s.rozet === "Gönderen seçin" ? "uyari" : ROZET_SINIFI[s.durum] ?? "gri";
  const yer = kutu("div", { class: "durum" }, el("span", s.rozet, { class: `rozet-durum ${sinif}${s.cokDosyali ? " uyari" : ""}` }));
  if (s.durumMetni !== s.rozet) yer.append(kutu("details", { class: "ayrinti" }, el("summary", "Ayrıntı"), el("p", s.durumMetni)));
  if (s.neden) yer.append(el("div", s.neden, { class: "not" }));
  if (s.durum === "BOZUK" && s.eslesen > 0) {
    yer.append(
      dugme("✓ Eşlemeyi onayla", () => sonucuGoster(app, app.oturum.dosya.onayla(s.indeks), () => app.render()), { class: "esleme-onayla" }),
      el("span", ` ${s.eslesen}/${s.sablonSutunu} sütun eşleşti${s.guvenli ? "" : ", kontrol edin"}`, { class: "not" }),
    );
  }
  return yer;
}

function gonderenSecici(app: Uygulama, s: DosyaSatiri, tablo: DosyaTablosu): HTMLElement {
  const sec = el("select", undefined, { "aria-label": "Gönderen" });
  sec.append(el("option", "— kurum seçin —", { value: "" }));
  for (const g of tablo.gonderenler) sec.append(el("option", g.etiket, { value: g.kod }));
  sec.value = s.gonderenKod;
  sec.addEventListener("change", () => sonucuGoster(app, app.oturum.dosya.gonderenSec(s.indeks, sec.value), () => app.render()));
  return sec;
}

function satir(app: Uygulama, s: DosyaSatiri, tablo: DosyaTablosu, basit: boolean): HTMLElement[] {
  const kutucuk = el("input", undefined, { type: "checkbox", "aria-label": `${s.dosya} seç` });
  kutucuk.checked = secili.has(s.indeks);
  kutucuk.addEventListener("change", () => {
    if (kutucuk.checked) secili.add(s.indeks);
    else secili.delete(s.indeks);
  });
  const tarih = el("input", undefined, { type: "date", "aria-label": "Cevap tarihi" });
  tarih.value = s.tarih;
  tarih.addEventListener("change", () => {
    const sonuc = app.oturum.dosya.cevapTarihiKoy(s.indeks, tarih.value);
    if (sonuc && "hata" in sonuc) msg(sonuc.hata, "hata");
    else app.kaydet();
  });
  const acik = acikPaneller.has(s.indeks);
  const panelDugmesi = dugme(acik ? "Kapat" : "Sayfa / eşleme", () => {
    if (acik) acikPaneller.delete(s.indeks);
    else acikPaneller.add(s.indeks);
    app.render();
  }, { class: "panel-ac" });
  const sil = dugme("×", () => sonucuGoster(app, app.oturum.dosya.cevapSil(s.indeks), () => {
    secili.clear();
    acikPaneller.clear();
    app.render();
  }), { class: "kare sil", title: "Listeden çıkar", "aria-label": `${s.dosya} listeden çıkar` });
  const listeVar = tablo.gonderenler.length > 0;
  const tr = kutu(
    "tr",
    { "data-indeks": String(s.indeks), "data-durum": s.durum },
    kutu("td", null, kutucuk),
    el("td", s.dosya, { class: "dosya-adi" }),
    kutu("td", null, s.durum === "MÜKERRER" || s.durum === "BOS" ? null : bulguAlani(app, s, listeVar, !basit)),
    listeVar ? kutu("td", null, gonderenSecici(app, s, tablo)) : null,
    kutu("td", null, tarih),
    kutu("td", null, rozet(app, s)),
    kutu("td", { class: "eylemler" }, s.sayfaSecilebilir ? panelDugmesi : null, sil),
  );
  if (!acik) return [tr];
  const ayrinti = kutu("tr", { class: "panel-satiri" }, kutu("td", { colspan: String(tr.cells.length) }, eslemePaneliCiz(app, s.indeks, s.durum === "OK")));
  return [tr, ayrinti];
}

function kart(baslik: string, sayi: number, basili: boolean, eylem: () => void): HTMLElement {
  return dugme(`${baslik}: ${sayi}`, eylem, { class: basili ? "ozet-kart basili" : "ozet-kart", "aria-pressed": String(basili) });
}

function ozetKartlari(app: Uygulama, oz: FormOzeti): HTMLElement {
  const secVeCiz = (s: Suzgec): void => {
    suzgec = s;
    app.render();
  };
  return kutu(
    "div",
    { id: "ozetKartlari" },
    kart("Toplam dosya", oz.dosya, suzgec === "tum", () => secVeCiz("tum")),
    kart("Birleşti", oz.birlesti, suzgec === "ok", () => secVeCiz("ok")),
    oz.onayBekliyor > 0 ? kart("Onay bekliyor", oz.onayBekliyor, false, () => bolumAc("bol2b")) : null,
    oz.gonderenSec > 0 ? kart("Gönderen seçin", oz.gonderenSec, suzgec === "dikkat", () => secVeCiz("dikkat")) : null,
    oz.liste ? kart("Henüz gelmedi", oz.gelmeyenSayisi, false, () => document.getElementById("henuzGelmedi")?.scrollIntoView({ behavior: "smooth" })) : null,
  );
}

function aracCubugu(app: Uygulama, oz: FormOzeti, gosterilen: number): HTMLElement {
  // The counts of the form's one summary, as the cards and the bottom bar show them.
  const toplam = oz.dosya;
  const dikkat = oz.dosya - oz.birlesti;
  const filtre = (s: Suzgec, ad: string, n: number): HTMLElement =>
    dugme(`${ad} ${n}`, () => {
      suzgec = s;
      app.render();
    }, { class: suzgec === s ? "suzgec secili" : "suzgec", "aria-pressed": String(suzgec === s), "data-suzgec": s });
  const ara = el("input", undefined, { type: "search", id: "dosyaAra", placeholder: "Dosya ya da okul ara", autocomplete: "off" });
  ara.value = arama;
  // Redrawn once typing pauses, not on every key (hundreds of rows).
  ara.addEventListener("input", () => {
    window.clearTimeout(aramaZamanlayici);
    aramaZamanlayici = window.setTimeout(() => {
      arama = ara.value;
      app.render();
      const yeni = document.getElementById("dosyaAra") as HTMLInputElement | null;
      yeni?.focus();
      yeni?.setSelectionRange(arama.length, arama.length);
    }, ARAMA_GECIKMESI);
  });
  return kutu(
    "div",
    { id: "dosyaAraclari", class: "dosya-araclari" },
    filtre("tum", "Tümü", toplam),
    filtre("ok", "Birleşti", toplam - dikkat),
    filtre("dikkat", "Dikkat", dikkat),
    ara,
    dugme("Seçilenleri onayla", () => sonucuGoster(app, app.oturum.dosya.seciliOnayla([...secili]), () => {
      secili.clear();
      app.render();
    }), { id: "seciliOnayla" }),
    dugme("Seçilenleri kaldır", () => sonucuGoster(app, app.oturum.dosya.seciliSil([...secili]), () => {
      secili.clear();
      acikPaneller.clear();
      app.render();
    }), { id: "seciliSil" }),
    suzgec !== "tum" || arama ? el("span", `${gosterilen} / ${toplam} dosya gösteriliyor`, { class: "not" }) : null,
  );
}

/** The file list with its additions; nothing but the note when the form has no files. */
export function dosyaTablosuCiz(app: Uygulama, oz: FormOzeti, tablo: DosyaTablosu): HTMLElement[] {
  // Indices move when files go: a stale selection must not pick others.
  for (const i of secili) if (i >= tablo.satirlar.length) secili.delete(i);
  if (tablo.satirlar.length === 0) return [el("p", "Henüz dosya yok.", { class: "not" })];
  const aranan = arama ? app.drv.norm(arama) : "";
  const gorunen = tablo.satirlar.filter((s) => gorunur(s, (t) => app.drv.norm(t), aranan));
  const tumu = el("input", undefined, { type: "checkbox", "aria-label": "Tümünü seç" });
  tumu.checked = gorunen.length > 0 && gorunen.every((s) => secili.has(s.indeks));
  tumu.addEventListener("change", () => {
    for (const s of gorunen) {
      if (tumu.checked) secili.add(s.indeks);
      else secili.delete(s.indeks);
    }
    app.render();
  });
  const listeVar = tablo.gonderenler.length > 0;
  const govde = kutu("tbody", null, ...gorunen.flatMap((s) => satir(app, s, tablo, oz.basit)));
  return [
    ozetKartlari(app, oz),
    el("p", tablo.ozet, { id: "topluOzet", class: "toplu-ozet" }),
    aracCubugu(app, oz, gorunen.length),
    kutu(
      "table",
      { id: "dosyaTablosu", class: "dosya-tablosu" },
      kutu(
        "thead",
        null,
        kutu("tr", null, kutu("th", null, tumu), el("th", "Dosya"), el("th", "Bulunan ad"), listeVar ? el("th", "Gönderen") : null,
          el("th", "Cevap tarihi"), el("th", "Durum"), el("th", "")),
      ),
      govde,
    ),
    gonderenAdlariListesi(tablo.gonderenler.map((g) => g.ad)),
    ...tabloAltListeleri(tablo),
  ];
}

const LISTE_SINIRI = 200;

// A folded list of at most 200 lines, then "… ve n tane daha".
function katlanmisListe(baslik: string, satirlar: string[]): HTMLElement | null {
  if (satirlar.length === 0) return null;
  const liste = kutu("ul", null, ...satirlar.slice(0, LISTE_SINIRI).map((s) => el("li", s)));
  if (satirlar.length > LISTE_SINIRI) liste.append(el("li", `… ve ${satirlar.length - LISTE_SINIRI} tane daha`));
  return kutu("details", { class: "alt-liste" }, el("summary", baslik), liste);
}

/** What the table's rows add up to below it: duplicates per sender, unread files, files mapped by header names. */
export function tabloAltListeleri(tablo: DosyaTablosu): HTMLElement[] {
  const gonderenDosyalari = new Map<string, string[]>();
  for (const s of tablo.satirlar) {
    if (s.durum !== "OK" || !s.gonderenKod) continue;
    const liste = gonderenDosyalari.get(s.gonderenAd) ?? [];
    liste.push(s.dosya);
    gonderenDosyalari.set(s.gonderenAd, liste);
  }
  const cift = [...gonderenDosyalari].filter(([, d]) => d.length >= 2).map(([ad, d]) => `${ad}: ${d.join(", ")}`);
  const okunamayan = tablo.satirlar.filter((s) => s.durum === "OKUNAMADI").map((s) => `${s.dosya}: ${s.neden || (s.sorunlar[0] ?? "")}`);
  const oto = tablo.satirlar.filter((s) => s.otomatikEslendi).map((s) =>
    `${s.dosya}: yapısı şablondan farklı; sütunlar başlık adlarından otomatik eşlendi (${s.eslesen}/${s.sablonSutunu}). Yanlışsa satırdaki "Sayfa / eşleme" ile düzeltin.`);
  return [
    katlanmisListe(`Aynı ${tablo.sayim}dan birden çok dosya (hepsi toplanıyor; fazlasını silin):`, cift),
    katlanmisListe("Okunamayan dosyalar", okunamayan),
    katlanmisListe(`✓ ${oto.length} dosya başlık adlarından otomatik eşlendi`, oto),
  ].filter((x): x is HTMLElement => x !== null);
}

/** Forgets the selection and open panels (another form was opened). */
export function dosyaTablosuSifirla(): void {
  secili.clear();
  acikPaneller.clear();
  suzgec = "tum";
  arama = "";
}
