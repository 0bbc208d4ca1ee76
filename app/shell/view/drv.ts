// The typed facade over the core. Operation names are the engine's own; the
// page calls only these, never the raw module.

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

/** The raw module that the core's WebAssembly build exposes. */
export interface LorvekCore {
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
}

const LONE_SURROGATE = /[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/g;

// Texts cross into the core as UTF-8. The conversion would pair a lone
// surrogate with the next character and swallow it, so such text is made
// well-formed first.
function wellFormed(text: string): string {
  return text.replace(LONE_SURROGATE, "\uFFFD");
}

function deger(value: Deger | undefined): Deger {
  if (value === undefined) return null;
  return typeof value === "string" ? wellFormed(value) : value;
}

function metin(value: string): string {
  return wellFormed(String(value));
}

function dondur<T>(value: T): T {
  if (value && typeof value === "object") {
    for (const inner of Object.values(value)) dondur(inner);
    Object.freeze(value);
  }
  return value;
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
  });
}
