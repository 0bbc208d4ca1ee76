// Filling the user's own templates: the label fill and its titles, the book fill.
import type { CalismaOturumuHam, Hata, IndirilecekDosya, Ortam } from "../drv";
import { metin } from "../ortak/metin";

/** A fill's outcome: the file to hand out (already recorded), the message and its style. */
export interface Doldurma {
  dosya?: IndirilecekDosya;
  mesaj: string;
  hata: boolean;
  /** The form's record changed (archive, log): save it. */
  kaydet: boolean;
  /** The list's columns were not recognised: ask for them, then run again. */
  sor?: { basliklar: string[]; dosya: string };
}

/** Where an identity book may be written ahead: a fill button or the workbook download. */
export type KimlikYeri = "kitap" | "etiket" | "indirme";

/** An identity book to write in the worker: the key of its inputs and the inputs. */
export interface KimlikIsi {
  anahtar: string;
  sablon: Uint8Array;
  dosyalar: string[];
  baytlar: Uint8Array[];
}

/** A book the worker wrote: its result as JSON and the workbook's bytes. */
export interface YazilmisKitap {
  sonuc: string;
  bytes: Uint8Array;
}

export interface SablonCekirdegi {
  kimlikIsi(s: CalismaOturumuHam, yer: KimlikYeri): KimlikIsi | null | Hata;
  hazirKitapKoy(s: CalismaOturumuHam, anahtar: string, sonuc: string, bytes: Uint8Array): undefined | Hata;
  etikettenDoldur(s: CalismaOturumuHam, ortam: Ortam): Doldurma | Hata;
  kitapDoldur(s: CalismaOturumuHam, ortam: Ortam): Doldurma | Hata;
  etiketRolleri(s: CalismaOturumuHam): string[] | Hata;
  etiketRolEkle(s: CalismaOturumuHam, unvan: string): string | Hata;
  etiketRolSil(s: CalismaOturumuHam, sira: number): undefined | Hata;
}

export interface SablonIslemleri {
  /** The identity book the open form would write at `yer` and that is not written yet. */
  kimlikIsi(yer: KimlikYeri): KimlikIsi | null;
  /** Hands a book the worker wrote to the session. */
  hazirKitapKoy(anahtar: string, kitap: YazilmisKitap): undefined | Hata;
  /** "Etiketten doldur (Excel)". */
  etikettenDoldur(): Doldurma | Hata;
  /** "Kitap doldur (tüm sayfalar)". */
  kitapDoldur(): Doldurma | Hata;
  /** The user's titles, as written. */
  etiketRolleri(): string[];
  /** Adds a title; its message, or why it was not added. */
  etiketRolEkle(unvan: string): string | Hata;
  etiketRolSil(sira: number): undefined | Hata;
}

export function sablonIslemleri(core: SablonCekirdegi, ham: CalismaOturumuHam, ortam: () => Ortam): SablonIslemleri {
  return Object.freeze({
    kimlikIsi: (yer: KimlikYeri) => {
      const r = core.kimlikIsi(ham, yer);
      return r && !("hata" in r) ? r : null;
    },
    hazirKitapKoy: (anahtar: string, kitap: YazilmisKitap) => core.hazirKitapKoy(ham, anahtar, kitap.sonuc, kitap.bytes),
    etikettenDoldur: () => core.etikettenDoldur(ham, ortam()),
    kitapDoldur: () => core.kitapDoldur(ham, ortam()),
    etiketRolleri: () => {
      const r = core.etiketRolleri(ham);
      return Array.isArray(r) ? r : [];
    },
    etiketRolEkle: (unvan: string) => core.etiketRolEkle(ham, metin(unvan)),
    etiketRolSil: (sira: number) => core.etiketRolSil(ham, Number(sira)),
  });
}
