// The typed facade over the core. Operation names are the engine's own; the
// page calls only these, never the raw module.
import { arsivIslemleri, type ArsivCekirdegi, type ArsivIslemleri } from "./arsiv/drv_arsiv";
import { dosyaIslemleri, type DosyaCekirdegi, type DosyaIslemleri } from "./alim/drv_dosya";
import { gonderenIslemleri, type GonderenCekirdegi, type GonderenIslemleri } from "./gonderen/drv_gonderen";
import { hazirIslemleri, type HazirCekirdegi, type HazirIslemleri } from "./hazir/drv_hazir";
import { zipIslemleri, type ZipCekirdegi, type ZipIslemleri } from "./alim/drv_zip";
import { sablonIslemleri, type SablonCekirdegi, type SablonIslemleri } from "./sablon/drv_sablon";
import { kuralIslemleri, type KuralCekirdegi, type KuralIslemleri } from "./kural/drv_kural";
import { metin, wellFormed } from "./ortak/metin";

/** A cell value as grids hold it. */
export type Deger = number | string | boolean | null;

/** A paragraph between Word tables. */
export interface ParagrafOgesi {
  xml: string;
  text: string;
}

export interface BirlesikAralik {
  s: { r: number; c: number };
  e: { r: number; c: number };
}

/** One table of a source file. */
export interface SayfaKaynak {
  ad: string;
  aoa: Deger[][];
  merges: BirlesikAralik[];
  /** Workbook sheets: width in characters per column, null when hidden or unknown. */
  gen?: (number | null)[];
  /** Workbook sheets: where the grid's top-left cell sits on the sheet. */
  kok?: { r: number; c: number };
  gizli?: boolean;
  ustP?: ParagrafOgesi[];
  altP?: ParagrafOgesi[];
}

/** What reading one file gives. */
export interface Kaynak {
  tur: "docx" | "xlsx";
  sayfalar: SayfaKaynak[];
}

/** A failed operation: its message, to show as it is. */
export interface Hata {
  hata: string;
}

export interface KurumBilgisi {
  ad: string;
  kod: string;
  il: string;
  ilce: string;
}

/** A form card: its title ("Form 2" when no subject) and its progress line. */
export interface FormKarti {
  baslik: string;
  /** The subject as stored (may be empty). */
  konu: string;
  ozet: string;
}

/** One step of the step bar: its mark and the small line under its name. */
export interface AdimDurumu {
  isaret: "" | "tamam" | "uyari" | "hazir";
  alt: string;
}

/** What the form screen shows about the open form. */
export interface FormOzeti {
  baslik: string;
  konu: string;
  /** Sending date, year-month-day or "". */
  gon: string;
  birimTuru: "okul" | "ilce" | "il" | "birim";
  /** The blank form's file name as shown ("" without one). */
  sablonAdi: string;
  basit: boolean;
  /** A simple merge taking its first file as sample ("Boş formum yok: …" ticked). */
  ilkOrnek: boolean;
  /** The sample file's name once taken, "" before. */
  ornekAdi: string;
  formsuz: boolean;
  /** A blank form, a formless request, or a simple merge sampling its first file. */
  sablonHazir: boolean;
  sablonKaldirilabilir: boolean;
  wordSablon: boolean;
  /** The workbook output: "sablon" (the blank form itself) or "tablo". */
  ciktiExcel: "sablon" | "tablo";
  /** The Word output: "tek" (one file) or "ayri" (one per school type). */
  ciktiWord: "tek" | "ayri";
  /** "Şablonu bozmadan yaz" is on (for the whole workspace). */
  bozmadan: boolean;
  /** A sender list applies. */
  liste: boolean;
  dosya: number;
  /** Merged with a sender, or all merged without a list. */
  birlesti: number;
  gonderenSec: number;
  onayBekliyor: number;
  okunamadi: number;
  adimlar: AdimDurumu[];
  /** 1 to 4. */
  simdikiAdim: number;
  /** The step whose section opens when it changes (1 to 4). */
  acikAdim: number;
  /** The first 60 senders not delivered. */
  gelmeyenler: string[];
  gelmeyenSayisi: number;
}

/** A file to download, named as it is saved. */
export interface IndirilecekDosya {
  ad: string;
  bytes: Uint8Array<ArrayBuffer>;
}

export interface ExcelIndirmesi extends IndirilecekDosya {
  mesaj: string;
  sablona: boolean;
  /** The message warns and is shown in error style. */
  uyari: boolean;
  gunlukDegisti: boolean;
  /** The file carries its tracking sheets: no sender sheets are appended on its way out. */
  gonderenSayfasiz: boolean;
  /** They could not be added: the tracking sheets go as a file of their own. */
  takipAyri: boolean;
}

export interface WordIndirmesi {
  dosyalar: IndirilecekDosya[];
  gunlukDegisti: boolean;
}

/**
 * The workspace record, held in the core; the page changes it only through
 * these operations and stores the text `kaydet` gives.
 */
export interface CalismaOturumu {
  /** The newer valid of the two stored texts replaces the fresh workspace, repaired; which store won, or null when neither is usable. */
  yukle(veritabani: string | null, yerel: string | null): "veritabani" | "yerel" | null;
  /**
   * The same in steps, so that no step holds the page long: the two texts
   * handed over; their newer valid copy's light fields (enough for the
   * cards) read through `okumaDilimi`, then its replies' sources and
   * analyses through `yuklemeDilimi`. Until the light fields are read the
   * record before stays in use; until the replies are built the core
   * completes the record itself before any operation that changes, saves or
   * needs it.
   */
  yuklemeyeBasla(veritabani: string | Uint8Array | null, yerel: string | Uint8Array | null): void;
  /** Reads on about `bayt` bytes; true once the copy read (if any was usable) is the record. */
  okumaDilimi(bayt: number): boolean;
  /** Which store's copy the last reading made the record; null when neither was usable. */
  okunanDepo(): "veritabani" | "yerel" | null;
  /** Builds the next `n` replies' heavy parts; true once the record is complete. */
  yuklemeDilimi(n: number): boolean;
  /** True while a started load is still reading its light fields or lacks replies' heavy parts. */
  yuklemeSuruyor(): boolean;
  /** The placeholder-institution clean-up, once; true when it removed one. */
  kurumVarsayilanTemizle(): boolean;
  /** The whole record as JSON text to store, `kayitZamani` set to `simdiMs` first. "" only when it could not be made: a failed save, store nothing. */
  kaydet(simdiMs: number): string;
  /** `kayitZamani` of the record in memory (0 when never saved). */
  kayitZamani(): number;
  /** `kayitZamani` of a stored text: -1 when missing or unreadable, 0 without the field. */
  metinKayitZamani(metin: string | Uint8Array | null): number;
  /** "Lorvek_yedek_2026-12-15.json" for that moment's UTC date. */
  yedekAdi(simdiMs: number): string;
  /** Restore: "Yedek yüklendi: 2 form, 15 gönderen.", or the error with the workspace unchanged. */
  yedekYukle(metin: string): string | Hata;
  aktif(): number;
  formAc(indeks: number): void;
  kartlar(): FormKarti[];
  yeniYazi(): void;
  adliYeniYazi(ad: string): void | Hata;
  yaziSil(): string;
  formSil(indeks: number): string | Hata;
  tplKaldir(): string;
  herSeyiSifirla(kurumDa: boolean): string;
  /** The open form's summary; null only when the core failed. */
  formOzeti(): FormOzeti | null;
  /** The open form's event log, oldest first. */
  gunluk(): string[];
  konuKoy(konu: string): void | Hata;
  gonderimTarihiKoy(tarih: string): void | Hata;
  formsuzKoy(formsuz: boolean): void;
  /** A unit type chosen by hand; its message. */
  birimTuruSec(anahtar: string): string | Hata;
  /** An output choice of the open form. */
  /** "Şablonu bozmadan yaz" on or off; the message to show. */
  bozmadanSec(acik: boolean): string | Hata;
  /** The sender and tracking sheets as a file of their own; a failure is logged on the form. */
  takipDosyasi(): IndirilecekDosya | Hata;
  ciktiSec(tur: "excel" | "word", secenek: string): undefined | Hata;
  gunlukTemizle(): string;
  /**
   * The workbook download: the blank form's own workbook filled (`sablona`)
   * or the combined workbook; `mesaj` is what to show, `gunlukDegisti` tells
   * that a fallback was logged on the form.
   */
  birlesikExcel(): ExcelIndirmesi | Hata;
  /**
   * The Word output: the sender's own Word form filled in, else one file or
   * one per part; `gunlukDegisti` tells that a fallback was logged.
   */
  word(): WordIndirmesi | Hata;
  kurum(): KurumBilgisi | null;
  kurumKaydet(ad: string, kod: string, il: string, ilce: string): string | Hata;
  /** "Kaydedildi 06:23:05" (local time) or the failure text. */
  kayitDurumu(basarili: boolean): string;
  /** The matching memory and the operation archive. */
  readonly arsiv: ArsivIslemleri;
  /** The open form's files. */
  readonly dosya: DosyaIslemleri;
  /** Ready-made blank forms and the user's own. */
  readonly hazir: HazirIslemleri;
  /** Senders, working modes and the incoming units. */
  readonly gonderen: GonderenIslemleri;
  /** Filling the user's own templates (labels, books). */
  readonly sablon: SablonIslemleri;
  /** Control rules, the error list and correction requests. */
  readonly kural: KuralIslemleri;
}

/** What the core may not take for itself: the clock, the time zone and chance. */
export interface Ortam {
  simdiMs: number;
  saatFarkiDakika: number;
  rastgele: number;
}

/** The core's session object; every result as the facade hands it on, or {hata}. */
export interface CalismaOturumuHam {
  /** The stored copies as UTF-8 bytes. */
  yukle(veritabani: Uint8Array | null, yerel: Uint8Array | null, ortam: Ortam): "veritabani" | "yerel" | null | Hata;
  yuklemeyeBasla(veritabani: Uint8Array | null, yerel: Uint8Array | null, ortam: Ortam): undefined | Hata;
  okumaDilimi(bayt: number): boolean | Hata;
  okunanDepo(): "veritabani" | "yerel" | null;
  yuklemeDilimi(n: number): boolean | Hata;
  yuklemeSuruyor(): boolean;
  kurumVarsayilanTemizle(): boolean | Hata;
  /** A view of the core's memory holding the UTF-8 text, valid until the next call. */
  kaydet(simdiMs: number): Uint8Array | Hata;
  kayitMetniniBirak(): void;
  kayitZamani(): number;
  /** The stored text as UTF-8 bytes. */
  metinKayitZamani(metin: Uint8Array | null): number;
  yedekAdi(simdiMs: number): string;
  yedekYukle(metin: string, ortam: Ortam): string | Hata;
  aktif(): number;
  formAc(indeks: number): void;
  kartlar(): FormKarti[] | Hata;
  yeniYazi(ortam: Ortam): undefined | Hata;
  adliYeniYazi(ad: string, ortam: Ortam): undefined | Hata;
  yaziSil(ortam: Ortam): string | Hata;
  formSil(indeks: number, ortam: Ortam): string | Hata;
  tplKaldir(): string | Hata;
  herSeyiSifirla(kurumDa: boolean, ortam: Ortam): string | Hata;
  formOzeti(): FormOzeti | Hata;
  gunluk(): string[];
  konuKoy(konu: string): undefined | Hata;
  gonderimTarihiKoy(tarih: string): undefined | Hata;
  formsuzKoy(formsuz: boolean): undefined | Hata;
  birimTuruSec(anahtar: string): string | Hata;
  /** An output choice of the open form. */
  bozmadanSec(acik: boolean): string | Hata;
  takipDosyasi(ortam: Ortam): IndirilecekDosya | Hata;
  ciktiSec(tur: "excel" | "word", secenek: string): undefined | Hata;
  gunlukTemizle(): string | Hata;
  birlesikExcel(ortam: Ortam): ExcelIndirmesi | Hata;
  word(ortam: Ortam): WordIndirmesi | Hata;
  kurum(): KurumBilgisi | null;
  kurumKaydet(ad: string, kod: string, il: string, ilce: string): string | Hata;
  kayitDurumu(basarili: boolean, ortam: Ortam): string;
  delete(): void;
}

/** The raw module that the core's WebAssembly build exposes. */
export interface LorvekCore {
  CalismaOturumu: new (ortam: Ortam) => CalismaOturumuHam;
  norm(value: Deger): string;
  lev(a: string, b: string): number;
  sim(a: string, b: string): number;
  num(value: Deger): number | null;
  sayiOku(value: Deger): number | null;
  bosJeton(value: Deger): boolean;
  kodEsit(a: Deger, b: Deger): boolean;
  rakamFarkli(a: string, b: string): boolean;
  adBenzer(a: string, b: string): number;
  baslikKanon(text: Deger): string;
  baslikEs(): string;
  kaynakOku(bytes: Uint8Array, ad: string): string;
  asciiAd(ad: string): string;
}

export interface Drv {
  /** Normalised text key of a value; null and undefined give "". */
  norm(value: Deger | undefined): string;
  lev(a: string, b: string): number;
  sim(a: string, b: string): number;
  num(value: Deger | undefined): number | null;
  sayiOku(value: Deger | undefined): number | null;
  bosJeton(value: Deger | undefined): boolean;
  kodEsit(a: Deger | undefined, b: Deger | undefined): boolean;
  rakamFarkli(a: string, b: string): boolean;
  adBenzer(a: string, b: string): number;
  baslikKanon(text: Deger | undefined): string;
  /** The header synonym groups, canonical form first. */
  readonly BASLIK_ES: readonly (readonly string[])[];
  /** Reads a file the user gave; a reading error comes back as its message. */
  kaynakOku(bytes: Uint8Array, ad: string): Kaynak | Hata;
  /** The page's one workspace session. */
  readonly calisma: CalismaOturumu;
  /** ZIP writing and the opening of incoming archives and folders. */
  readonly zip: ZipIslemleri;
  /** A download name as it is saved (DRV_ASCII). */
  asciiAd(ad: string): string;
}

function deger(value: Deger | undefined): Deger {
  if (value === undefined) return null;
  return typeof value === "string" ? wellFormed(value) : value;
}

function dondur<T>(value: T): T {
  if (value && typeof value === "object") {
    for (const inner of Object.values(value)) dondur(inner);
    Object.freeze(value);
  }
  return value;
}

function hataMi(value: unknown): value is Hata {
  return typeof value === "object" && value !== null && "hata" in value;
}

function simdikiOrtam(): Ortam {
  return {
    simdiMs: Date.now(),
    saatFarkiDakika: -new Date().getTimezoneOffset(),
    rastgele: crypto.getRandomValues(new Uint32Array(1))[0],
  };
}

// An operation whose contract is a message: a failure is shown as its text.
function mesaj(value: string | Hata): string {
  return hataMi(value) ? value.hata : value;
}

const utf8 = new TextDecoder();
const utf8Kodlayici = new TextEncoder();

// A stored text as it crosses into the core: bytes as they are, a text
// encoded natively, lone surrogates made U+FFFD on the way.
function utf8Baytlari(value: string | Uint8Array | null | undefined): Uint8Array | null {
  if (value instanceof Uint8Array) return value;
  return typeof value === "string" ? utf8Kodlayici.encode(value) : null;
}

export function calismaOturumu(core: LorvekCore, ortam: () => Ortam = simdikiOrtam): CalismaOturumu {
  const ham = new core.CalismaOturumu(ortam());
  // The usual case: both stores hold the same text; it crosses once.
  const kopyalar = (veritabani: string | Uint8Array | null, yerel: string | Uint8Array | null) =>
    [utf8Baytlari(veritabani), yerel === veritabani ? null : utf8Baytlari(yerel), ortam()] as const;
  return Object.freeze({
    yukle: (veritabani: string | null, yerel: string | null) => {
      const depo = ham.yukle(...kopyalar(veritabani, yerel));
      return hataMi(depo) ? null : depo;
    },
    yuklemeyeBasla: (veritabani: string | Uint8Array | null, yerel: string | Uint8Array | null) => {
      ham.yuklemeyeBasla(...kopyalar(veritabani, yerel));
    },
    // A failed reading has ended, the record as it was.
    okumaDilimi: (bayt: number) => ham.okumaDilimi(Number(bayt)) !== false,
    okunanDepo: () => ham.okunanDepo(),
    // A failed slice has still moved on: the next call goes on from there.
    yuklemeDilimi: (n: number) => ham.yuklemeDilimi(Number(n)) === true,
    yuklemeSuruyor: () => ham.yuklemeSuruyor(),
    kurumVarsayilanTemizle: () => ham.kurumVarsayilanTemizle() === true,
    kaydet: (simdiMs: number) => {
      const bytes = ham.kaydet(simdiMs);
      if (hataMi(bytes)) return "";
      const json = utf8.decode(bytes);
      ham.kayitMetniniBirak();
      return json;
    },
    kayitZamani: () => ham.kayitZamani(),
    metinKayitZamani: (text: string | Uint8Array | null) => ham.metinKayitZamani(utf8Baytlari(text)),
    yedekAdi: (simdiMs: number) => ham.yedekAdi(simdiMs),
    yedekYukle: (text: string) => ham.yedekYukle(metin(text), ortam()),
    aktif: () => ham.aktif(),
    formAc: (indeks: number) => ham.formAc(Number(indeks)),
    kartlar: () => {
      const kartlar = ham.kartlar();
      return hataMi(kartlar) ? [] : kartlar;
    },
    yeniYazi: () => {
      ham.yeniYazi(ortam());
    },
    adliYeniYazi: (ad: string) => ham.adliYeniYazi(metin(ad), ortam()),
    yaziSil: () => mesaj(ham.yaziSil(ortam())),
    formSil: (indeks: number) => ham.formSil(Number(indeks), ortam()),
    tplKaldir: () => mesaj(ham.tplKaldir()),
    herSeyiSifirla: (kurumDa: boolean) => mesaj(ham.herSeyiSifirla(kurumDa === true, ortam())),
    formOzeti: () => {
      const oz = ham.formOzeti();
      return hataMi(oz) ? null : oz;
    },
    gunluk: () => ham.gunluk(),
    konuKoy: (konu: string) => ham.konuKoy(metin(konu)),
    gonderimTarihiKoy: (tarih: string) => ham.gonderimTarihiKoy(metin(tarih)),
    formsuzKoy: (formsuz: boolean) => {
      ham.formsuzKoy(formsuz === true);
    },
    birimTuruSec: (anahtar: string) => ham.birimTuruSec(metin(anahtar)),
    ciktiSec: (tur: "excel" | "word", secenek: string) => ham.ciktiSec(tur, metin(secenek)),
    bozmadanSec: (acik: boolean) => ham.bozmadanSec(acik === true),
    takipDosyasi: () => ham.takipDosyasi(ortam()),
    gunlukTemizle: () => mesaj(ham.gunlukTemizle()),
    birlesikExcel: () => ham.birlesikExcel(ortam()),
    word: () => ham.word(ortam()),
    kurum: () => ham.kurum(),
    kurumKaydet: (ad: string, kod: string, il: string, ilce: string) =>
      ham.kurumKaydet(metin(ad), metin(kod ?? ""), metin(il ?? ""), metin(ilce ?? "")),
    kayitDurumu: (basarili: boolean) => ham.kayitDurumu(basarili === true, ortam()),
    arsiv: arsivIslemleri(core as unknown as ArsivCekirdegi, ham, ortam),
    dosya: dosyaIslemleri(core as unknown as DosyaCekirdegi, ham, ortam),
    hazir: hazirIslemleri(core as unknown as HazirCekirdegi, ham, ortam),
    gonderen: gonderenIslemleri(core as unknown as GonderenCekirdegi, ham, ortam),
    sablon: sablonIslemleri(core as unknown as SablonCekirdegi, ham, ortam),
    kural: kuralIslemleri(core as unknown as KuralCekirdegi, ham, ortam),
  });
}

export function drvOlustur(core: LorvekCore): Drv {
  const baslikEs = dondur(JSON.parse(core.baslikEs()) as string[][]);
  return Object.freeze({
    norm: (value: Deger | undefined) => core.norm(deger(value)),
    lev: (a: string, b: string) => core.lev(metin(a), metin(b)),
    sim: (a: string, b: string) => core.sim(metin(a), metin(b)),
    num: (value: Deger | undefined) => core.num(deger(value)),
    sayiOku: (value: Deger | undefined) => core.sayiOku(deger(value)),
    bosJeton: (value: Deger | undefined) => core.bosJeton(deger(value)),
    kodEsit: (a: Deger | undefined, b: Deger | undefined) => core.kodEsit(deger(a), deger(b)),
    rakamFarkli: (a: string, b: string) => core.rakamFarkli(metin(a), metin(b)),
    adBenzer: (a: string, b: string) => core.adBenzer(metin(a), metin(b)),
    baslikKanon: (text: Deger | undefined) => core.baslikKanon(deger(text)),
    BASLIK_ES: baslikEs,
    kaynakOku: (bytes: Uint8Array, ad: string) =>
      JSON.parse(core.kaynakOku(bytes, metin(ad))) as Kaynak | Hata,
    calisma: calismaOturumu(core),
    zip: zipIslemleri(core as unknown as ZipCekirdegi, simdikiOrtam),
    asciiAd: (ad: string) => core.asciiAd(metin(ad)),
  });
}
