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

export interface SablonCekirdegi {
  etikettenDoldur(s: CalismaOturumuHam, ortam: Ortam): Doldurma | Hata;
  kitapDoldur(s: CalismaOturumuHam, ortam: Ortam): Doldurma | Hata;
  etiketRolleri(s: CalismaOturumuHam): string[] | Hata;
  etiketRolEkle(s: CalismaOturumuHam, unvan: string): string | Hata;
  etiketRolSil(s: CalismaOturumuHam, sira: number): undefined | Hata;
}

export interface SablonIslemleri {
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
