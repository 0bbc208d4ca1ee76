// The open form's files as the page reaches them: blank form, intake of a
// batch one file at a time, the file table, the sheet and map panel,
// approval, removal and undo.
import type { CalismaOturumuHam, Hata, Ortam } from "../drv";
import { metin } from "../ortak/metin";

export interface DosyaSatiri {
  indeks: number;
  dosya: string;
  durum: string;
  rozet: string;
  durumMetni: string;
  tarih: string;
  gonderenKod: string;
  gonderenAd: string;
  bulgu: string;
  bulguYer: string;
  bulguEmin: boolean;
  dikkat: boolean;
  cokDosyali: boolean;
  sayfaSecilebilir: boolean;
  sorunlar: string[];
  eslesen: number;
  sablonSutunu: number;
  guvenli: boolean;
  /** Merged after its columns were mapped by header names. */
  otomatikEslendi: boolean;
  /** "Neden: …" of a waiting file, "" otherwise. */
  neden: string;
}

export interface DosyaTablosu {
  satirlar: DosyaSatiri[];
  /** `etiket`: the name with its code, as the choice shows it. */
  gonderenler: { kod: string; ad: string; etiket: string }[];
  /** The batch summary line, "" without files. */
  ozet: string;
  /** The counting noun of the unit type ("okul", "ilçe", …). */
  sayim: string;
}

export interface PanelSutunu {
  c: number;
  ad: string;
}

export interface EslemePaneli {
  word: boolean;
  sayfalar: string[];
  sayfa: number;
  /** Forced by hand, 0-based; null for automatic. */
  baslikSatiri: number | null;
  /** Found automatically, 0-based; null when none was found. */
  otomatikSatir: number | null;
  sablon: PanelSutunu[];
  dosya: PanelSutunu[];
  /** Per blank-form column: the reply column it takes, or null. */
  harita: (number | null)[];
}

/** The core's raw functions over the session. */
export interface DosyaCekirdegi {
  sablonYukle(s: CalismaOturumuHam, ad: string, bytes: Uint8Array, ortam: Ortam): string | Hata;
  alimBasla(s: CalismaOturumuHam): undefined | Hata;
  alimEkle(s: CalismaOturumuHam, ad: string, bytes: Uint8Array, tarih: string | null, ortam: Ortam): { satir: string; durum: string } | Hata;
  alimBitir(s: CalismaOturumuHam, atlanan: number, ortam: Ortam): { satirlar: string[]; ozet: string; birim: string } | Hata;
  dosyalar(s: CalismaOturumuHam): DosyaTablosu | Hata;
  eslemePaneli(s: CalismaOturumuHam, cevap: number): EslemePaneli | Hata;
  sablonPaneli(s: CalismaOturumuHam): EslemePaneli | Hata;
  sablonSecimUygula(s: CalismaOturumuHam, sayfa: number | null, baslikSatiri: number | null, ortam: Ortam): string | Hata;
  uygula(s: CalismaOturumuHam, cevap: number, sayfa: number | null, baslikSatiri: number | null, ortam: Ortam): string | Hata;
  onayla(s: CalismaOturumuHam, cevap: number, ortam: Ortam): string | Hata;
  guvenliOnayla(s: CalismaOturumuHam, ortam: Ortam): string | Hata;
  seciliOnayla(s: CalismaOturumuHam, secili: number[], ortam: Ortam): string | Hata;
  cevapSil(s: CalismaOturumuHam, cevap: number): string | Hata;
  seciliSil(s: CalismaOturumuHam, secili: number[]): string | Hata;
  geriAl(s: CalismaOturumuHam): string | Hata;
  haritaDegistir(s: CalismaOturumuHam, cevap: number, sablonSutunu: number, cevapSutunu: number | null): undefined | Hata;
  gonderenSec(s: CalismaOturumuHam, cevap: number, kod: string): string | Hata;
  cevapTarihiKoy(s: CalismaOturumuHam, cevap: number, tarih: string): undefined | Hata;
}

export interface DosyaIslemleri {
  /** Sets the open form's blank form; its line or the reason it was refused. */
  sablonYukle(ad: string, bytes: Uint8Array): string | Hata;
  /** Starts a batch for the open form ("Önce boş formu (şablonu) yükleyin." without one). */
  alimBasla(): undefined | Hata;
  /** One file of the batch; its log line and status ("" when nothing was added: a first sample that could not be read). */
  alimEkle(ad: string, bytes: Uint8Array, tarih: string | null): { satir: string; durum: string } | Hata;
  /** Ends the batch: the automatic mapping, the summary line and the unit type message when the guess switched it. */
  alimBitir(atlanan: number): { satirlar: string[]; ozet: string; birim: string } | Hata;
  dosyalar(): DosyaTablosu | Hata;
  eslemePaneli(cevap: number): EslemePaneli | Hata;
  /** The blank form's sheet and header row panel (no map). */
  sablonPaneli(): EslemePaneli | Hata;
  /** The blank form read again with that sheet and header row (null: automatic). */
  sablonSecimUygula(sayfa: number | null, baslikSatiri: number | null): string | Hata;
  uygula(cevap: number, sayfa: number | null, baslikSatiri: number | null): string | Hata;
  onayla(cevap: number): string | Hata;
  guvenliOnayla(): string | Hata;
  seciliOnayla(secili: number[]): string | Hata;
  cevapSil(cevap: number): string | Hata;
  seciliSil(secili: number[]): string | Hata;
  geriAl(): string | Hata;
  haritaDegistir(cevap: number, sablonSutunu: number, cevapSutunu: number | null): undefined | Hata;
  gonderenSec(cevap: number, kod: string): string | Hata;
  cevapTarihiKoy(cevap: number, tarih: string): undefined | Hata;
}

export function dosyaIslemleri(core: DosyaCekirdegi, s: CalismaOturumuHam, ortam: () => Ortam): DosyaIslemleri {
  return Object.freeze({
    sablonYukle: (ad: string, bytes: Uint8Array) => core.sablonYukle(s, metin(ad), bytes, ortam()),
    alimBasla: () => core.alimBasla(s),
    alimEkle: (ad: string, bytes: Uint8Array, tarih: string | null) => core.alimEkle(s, metin(ad), bytes, tarih, ortam()),
    alimBitir: (atlanan: number) => core.alimBitir(s, atlanan, ortam()),
    dosyalar: () => core.dosyalar(s),
    eslemePaneli: (cevap: number) => core.eslemePaneli(s, cevap),
    sablonPaneli: () => core.sablonPaneli(s),
    sablonSecimUygula: (sayfa: number | null, baslikSatiri: number | null) => core.sablonSecimUygula(s, sayfa, baslikSatiri, ortam()),
    uygula: (cevap: number, sayfa: number | null, baslikSatiri: number | null) => core.uygula(s, cevap, sayfa, baslikSatiri, ortam()),
    onayla: (cevap: number) => core.onayla(s, cevap, ortam()),
    guvenliOnayla: () => core.guvenliOnayla(s, ortam()),
    seciliOnayla: (secili: number[]) => core.seciliOnayla(s, secili, ortam()),
    cevapSil: (cevap: number) => core.cevapSil(s, cevap),
    seciliSil: (secili: number[]) => core.seciliSil(s, secili),
    geriAl: () => core.geriAl(s),
    haritaDegistir: (cevap: number, sablonSutunu: number, cevapSutunu: number | null) => core.haritaDegistir(s, cevap, sablonSutunu, cevapSutunu),
    gonderenSec: (cevap: number, kod: string) => core.gonderenSec(s, cevap, metin(kod)),
    cevapTarihiKoy: (cevap: number, tarih: string) => core.cevapTarihiKoy(s, cevap, metin(tarih)),
  });
}
