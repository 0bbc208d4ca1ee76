// Autosave: 300 ms after the last change and at once on page hide; the status
// line `kayit`; and the guard that keeps two windows of the same origin from
// silently overwriting each other's newer save.
import type { CalismaOturumu } from "../drv";
import { depoYaz, yerelOku, type Depo } from "./depo";
import { kopyalariAl } from "./kopyalar";
import { kaydiOku, yuklemeyiTamamla } from "./yukleme";
import { dugme, el } from "../ortak/dom";
import { msg } from "../ortak/mesaj";

const GECIKME = 300;
// The save time of the last write by any window: cheap to read synchronously,
// unlike the whole record.
const ZAMAN_ANAHTARI = "lv_kayit_zamani";
const CATISMA = "Hata: bu çalışma başka bir pencerede daha yeni kaydedildi. Hangisinin kalacağını seçin: diğer kaydı yükleyin ya da bu penceredekini kaydedin.";
const GEC_VT = "Hata: tarayıcı veritabanı geç açıldı ve daha yeni bir kayıt içeriyor; bu penceredeki değişiklikler kaydedilmedi.";

export interface KayitServisi {
  /** Requests a save; cheap, call after every change. */
  kaydet(): void;
  /** Replaces the workspace with the newest stored copy (after another window saved). */
  depodanYukle(yalnizVt?: boolean): Promise<void>;
  /** Saves at once and returns the record's text. */
  simdiKaydet(): string;
}

/** The save time of the last write by any window. */
export function digerZamani(): number {
  try {
    return Number(localStorage.getItem(ZAMAN_ANAHTARI)) || 0;
  } catch {
    return 0;
  }
}

function zamaniYaz(zaman: number): void {
  try {
    localStorage.setItem(ZAMAN_ANAHTARI, String(zaman));
  } catch {
    /* the guard degrades to the stores' own order */
  }
}

/**
 * `gorulen`: the last write's time as read before the stores were, so that
 * a save another window made while they were being read in counts as
 * unseen.
 */
export function kayitServisiKur(
  oturum: CalismaOturumu,
  depo: Depo,
  yenile: () => void,
  gorulen = digerZamani(),
): KayitServisi {
  const durum = document.getElementById("kayit");
  let vt = depo.vt;
  // Everything saved up to this time has been seen by this window.
  let bilinen = Math.max(oturum.kayitZamani(), gorulen);
  let zamanlayici: number | undefined;
  let catismada = false;
  // A stored copy is being read in to replace this window's record: this
  // record must not be written over it meanwhile.
  let okunuyor = false;

  function durumYaz(text: string, ...ekler: Node[]): void {
    durum?.replaceChildren(el("span", text), ...ekler);
  }

  function catisma(neden: string, digeri: () => Promise<void>, buradaki: () => void): void {
    catismada = true;
    msg(neden, "hata");
    durumYaz(
      "Kaydedilmedi. ",
      dugme("Diğer kaydı yükle", () => void digeri()),
      dugme("Bu penceredekini kaydet", buradaki),
    );
  }

  function zorla(): void {
    catismada = false;
    bilinen = Math.max(bilinen, digerZamani());
    void yaz();
  }

  function yaz(hemen = false): string | null {
    window.clearTimeout(zamanlayici);
    zamanlayici = undefined;
    if (catismada) return null;
    if (okunuyor) {
      // Saved once the copy is in; leaving the page leaves the stores as they are.
      if (!hemen) kaydet();
      return null;
    }
    if (digerZamani() > bilinen) {
      catisma(CATISMA, () => depodanYukle(), zorla);
      return null;
    }
    // Strictly increasing, so the newer copy wins even within one millisecond.
    const metin = oturum.kaydet(Math.max(Date.now(), bilinen + 1));
    bilinen = oturum.kayitZamani();
    zamaniYaz(bilinen);
    void depoYaz(vt, metin, hemen).then((basarili) => durumYaz(oturum.kayitDurumu(basarili)));
    return metin;
  }

  function simdiKaydet(): string {
    // Even unsaved (another window's copy is newer) the backup holds this window's record.
    return yaz() ?? oturum.kaydet(Math.max(Date.now(), bilinen + 1));
  }

  async function depodanYukle(yalnizVt = false): Promise<void> {
    okunuyor = true;
    // Reading takes a while: a save made meanwhile must stay unseen.
    const gorulenZaman = digerZamani();
    let hangisi: "veritabani" | "yerel" | null;
    try {
      hangisi = await kaydiOku(oturum, vt, yalnizVt ? null : yerelOku());
    } finally {
      okunuyor = false;
    }
    catismada = false;
    bilinen = Math.max(oturum.kayitZamani(), gorulenZaman);
    yenile();
    durumYaz("");
    await yuklemeyiTamamla(oturum);
    msg(hangisi ? "Önceki çalışmanız yüklendi." : "");
  }

  function kaydet(): void {
    window.clearTimeout(zamanlayici);
    zamanlayici = window.setTimeout(zamaniGeldi, GECIKME);
  }

  // Saving a record still loading would build the rest in one long task:
  // the slices get there first. Leaving the page saves at once regardless.
  function zamaniGeldi(): void {
    if (oturum.yuklemeSuruyor()) kaydet();
    else void yaz();
  }

  function hemen(): void {
    if (zamanlayici !== undefined) void yaz(true);
  }
  window.addEventListener("pagehide", hemen);
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden") hemen();
  });

  // Another window saved: say so now rather than at our next save.
  window.addEventListener("storage", (e) => {
    if (e.key === ZAMAN_ANAHTARI && Number(e.newValue) > bilinen && !catismada) {
      catisma(CATISMA, () => depodanYukle(), zorla);
    }
  });

  // A database that missed the open limit: use it once it opens, unless it
  // holds a copy newer than the one this window started from.
  const yuklenen = oturum.kayitZamani();
  void depo.gecAcilan?.then(async (gec) => {
    if (!gec) return;
    const { veritabani } = await kopyalariAl(gec, null);
    if (oturum.metinKayitZamani(veritabani) <= yuklenen) {
      vt = gec;
      if (bilinen > yuklenen) kaydet();
      return;
    }
    if (bilinen === yuklenen) {
      // Nothing was saved here yet: simply take the newer copy.
      vt = gec;
      await depodanYukle();
      return;
    }
    catisma(GEC_VT, async () => {
      vt = gec;
      // The local copy holds this window's later saves: skip it, then write
      // the loaded copy to both stores so the next start agrees.
      await depodanYukle(true);
      void yaz();
    }, () => {
      vt = gec;
      zorla();
    });
  });

  return { kaydet, depodanYukle, simdiKaydet };
}
