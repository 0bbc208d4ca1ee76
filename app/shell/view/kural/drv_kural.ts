// Control rules as the page reaches them: the "Kontrol ve İcmal" box, the
// rule list and dialog, "Hepsini denetle", the error list, the previous
// period and correction requests. All act on the open form.
import type { CalismaOturumuHam, Hata, IndirilecekDosya, Ortam } from "../drv";
import { metin } from "../ortak/metin";

export interface OncekiSecenegi {
  /** "" the newest, "yok" none, or a snapshot id. */
  deger: string;
  ad: string;
}

/** The "Kontrol ve İcmal" box. */
export interface KontrolKutusu {
  /** A form with a template that is not formless. */
  gorunur: boolean;
  metin: string;
  /** The last check, "" before one. */
  sonDenetim: string;
  kuralNot: string;
  esik: number;
  onceki: string;
  secenekler: OncekiSecenegi[];
  /** Reading the workbook rules changed the record: save it. */
  kaydet: boolean;
}

/** A blank-form column with its short rule text ("" without a rule). */
export interface KuralSatiri {
  sutun: number;
  ad: string;
  ozet: string;
  /** Taken from the workbook. */
  ex: boolean;
  mesaj: string;
}

export interface KuralListesi {
  satirlar: KuralSatiri[];
  kuralNot: string;
  kaydet: boolean;
}

/** The rule dialog's fields, as typed. */
export interface KuralAlanlari {
  zorunlu: boolean;
  tam: boolean;
  sayiEnAz: string;
  sayiEnCok: string;
  tarihEnErken: string;
  tarihEnGec: string;
  uzunlukEnAz: string;
  uzunlukEnCok: string;
  liste: string;
  /** The ticked columns of the total equality. */
  esit: number[];
}

/** The dialog of one column: its name, the other columns and the stored rule's fields. */
export interface KuralFormu extends KuralAlanlari {
  ad: string;
  ex: boolean;
  /** The workbook's error text. */
  mesaj: string;
  digerleri: { sutun: number; ad: string }[];
  /** A workbook condition the bound fields cannot show ("" without one). */
  sayiNotu: string;
  tarihNotu: string;
}

/** Saved (its message) or the field errors shown together (nothing saved). */
export type KuralKaydi = { mesaj: string } | { hatalar: string[] };

export interface DenetimSonucu {
  /** "" when there is nothing to say beyond the log. */
  mesaj: string;
  /** The message is an error (no template). */
  uyari: boolean;
}

export interface HataListesi {
  /** None when nothing was found. */
  dosya?: IndirilecekDosya;
  mesaj: string;
}

/** The correction dialog's fields. */
export interface DuzeltmeAyari {
  form: string;
  /** yyyy-mm-dd. */
  sonTarih: string;
  kurum: string;
  sablon: string;
  aykiriDa: boolean;
}

export interface DuzeltmeAcilisi {
  ayar: DuzeltmeAyari;
  /** The default letter. */
  varsayilan: string;
  /** The unit word ("okul"). */
  br: string;
}

export interface DuzeltmeAlicisi {
  /** The name, or "(adsız)". */
  ad: string;
  /** An official code only. */
  kod: string;
  /** "3 hata, 1 uyarı". */
  ozet: string;
  metin: string;
}

export interface DuzeltmeGorunumu {
  alicilar: DuzeltmeAlicisi[];
  /** "(4 okul)". */
  sayim: string;
  /** The text shown without recipients. */
  bos: string;
  /** Every letter under its unit's line, for "Tümünü tek metin olarak kopyala". */
  tumu: string;
}

export type DuzeltmeEylemi = "kopya" | "eposta" | "whatsapp" | "excel" | "tumuKopya" | "zip";

export interface KuralCekirdegi {
  kontrolKutusu(s: CalismaOturumuHam): KontrolKutusu | Hata;
  kuralAyar(s: CalismaOturumuHam, ayar: string, deger: string): undefined | Hata;
  kuralListesi(s: CalismaOturumuHam): KuralListesi | Hata;
  kuralExcelYenile(s: CalismaOturumuHam): string | Hata;
  kuralFormu(s: CalismaOturumuHam, sutun: number): KuralFormu | Hata;
  kuralKaydet(s: CalismaOturumuHam, sutun: number, alanlar: KuralAlanlari): KuralKaydi | Hata;
  kuralKaldir(s: CalismaOturumuHam, sutun: number): string | Hata;
  hepsiniDenetle(s: CalismaOturumuHam, ortam: Ortam): DenetimSonucu | Hata;
  hataListesiIndir(s: CalismaOturumuHam, ortam: Ortam): HataListesi | Hata;
  oncekiDonemYukle(s: CalismaOturumuHam, bytes: Uint8Array, ad: string, ortam: Ortam): string | Hata;
  duzeltmeAc(s: CalismaOturumuHam, ortam: Ortam): DuzeltmeAcilisi | Hata;
  duzeltmeKapat(s: CalismaOturumuHam): undefined;
  duzeltmeAyarSakla(s: CalismaOturumuHam, ayar: DuzeltmeAyari): undefined | Hata;
  duzeltmeGorunumu(s: CalismaOturumuHam, ayar: DuzeltmeAyari): DuzeltmeGorunumu | Hata;
  duzeltmeExceli(s: CalismaOturumuHam, ayar: DuzeltmeAyari, alici: number): IndirilecekDosya | Hata;
  duzeltmeZipi(s: CalismaOturumuHam, ayar: DuzeltmeAyari, ortam: Ortam): IndirilecekDosya | Hata;
  duzeltmeKaydet(s: CalismaOturumuHam, ayar: DuzeltmeAyari, eylem: DuzeltmeEylemi, alici: number, ortam: Ortam): string | Hata;
}

export interface KuralIslemleri {
  /** The box, the workbook rules brought up to date first. */
  kontrolKutusu(): KontrolKutusu | Hata;
  /** "esik" (2, 3, 5, 10) or "onceki" ("", "yok" or a snapshot id). */
  kuralAyar(ayar: "esik" | "onceki", deger: string): undefined | Hata;
  /** Every blank-form column with its rule; needs a template. */
  kuralListesi(): KuralListesi | Hata;
  /** "Excel kurallarını yeniden oku": the message. */
  kuralExcelYenile(): string | Hata;
  kuralFormu(sutun: number): KuralFormu | Hata;
  kuralKaydet(sutun: number, alanlar: KuralAlanlari): KuralKaydi | Hata;
  /** "Kuralı kaldır": the message. */
  kuralKaldir(sutun: number): string | Hata;
  /** The type check, then the rules and outliers; the record changed (save it). */
  hepsiniDenetle(): DenetimSonucu | Hata;
  /** The error list workbook, or why there is none. */
  hataListesiIndir(): HataListesi | Hata;
  /** A previous period's combined workbook: the message. */
  oncekiDonemYukle(bytes: Uint8Array, ad: string): string | Hata;
  /** Runs the check once for the correction dialog and gives its opening fields. */
  duzeltmeAc(): DuzeltmeAcilisi | Hata;
  /** The dialog closed: the kept check goes. */
  duzeltmeKapat(): void;
  /** Keeps the letter (unless the default) and the outlier tick. */
  duzeltmeAyarSakla(ayar: DuzeltmeAyari): undefined | Hata;
  duzeltmeGorunumu(ayar: DuzeltmeAyari): DuzeltmeGorunumu | Hata;
  duzeltmeExceli(ayar: DuzeltmeAyari, alici: number): IndirilecekDosya | Hata;
  duzeltmeZipi(ayar: DuzeltmeAyari): IndirilecekDosya | Hata;
  /** Archives and logs a sending action; its summary. */
  duzeltmeKaydet(ayar: DuzeltmeAyari, eylem: DuzeltmeEylemi, alici?: number): string | Hata;
}

function ayarMetni(a: DuzeltmeAyari): DuzeltmeAyari {
  return { form: metin(a.form), sonTarih: metin(a.sonTarih), kurum: metin(a.kurum), sablon: metin(a.sablon), aykiriDa: a.aykiriDa !== false };
}

function alanMetni(a: KuralAlanlari): KuralAlanlari {
  return {
    zorunlu: a.zorunlu === true,
    tam: a.tam === true,
    sayiEnAz: metin(a.sayiEnAz),
    sayiEnCok: metin(a.sayiEnCok),
    tarihEnErken: metin(a.tarihEnErken),
    tarihEnGec: metin(a.tarihEnGec),
    uzunlukEnAz: metin(a.uzunlukEnAz),
    uzunlukEnCok: metin(a.uzunlukEnCok),
    liste: metin(a.liste),
    esit: a.esit.map(Number),
  };
}

export function kuralIslemleri(core: KuralCekirdegi, ham: CalismaOturumuHam, ortam: () => Ortam): KuralIslemleri {
  return Object.freeze({
    kontrolKutusu: () => core.kontrolKutusu(ham),
    kuralAyar: (ayar: "esik" | "onceki", deger: string) => core.kuralAyar(ham, ayar, metin(deger)),
    kuralListesi: () => core.kuralListesi(ham),
    kuralExcelYenile: () => core.kuralExcelYenile(ham),
    kuralFormu: (sutun: number) => core.kuralFormu(ham, Number(sutun)),
    kuralKaydet: (sutun: number, alanlar: KuralAlanlari) => core.kuralKaydet(ham, Number(sutun), alanMetni(alanlar)),
    kuralKaldir: (sutun: number) => core.kuralKaldir(ham, Number(sutun)),
    hepsiniDenetle: () => core.hepsiniDenetle(ham, ortam()),
    hataListesiIndir: () => core.hataListesiIndir(ham, ortam()),
    oncekiDonemYukle: (bytes: Uint8Array, ad: string) => core.oncekiDonemYukle(ham, bytes, metin(ad), ortam()),
    duzeltmeAc: () => core.duzeltmeAc(ham, ortam()),
    duzeltmeKapat: () => {
      core.duzeltmeKapat(ham);
    },
    duzeltmeAyarSakla: (ayar: DuzeltmeAyari) => core.duzeltmeAyarSakla(ham, ayarMetni(ayar)),
    duzeltmeGorunumu: (ayar: DuzeltmeAyari) => core.duzeltmeGorunumu(ham, ayarMetni(ayar)),
    duzeltmeExceli: (ayar: DuzeltmeAyari, alici: number) => core.duzeltmeExceli(ham, ayarMetni(ayar), Number(alici)),
    duzeltmeZipi: (ayar: DuzeltmeAyari) => core.duzeltmeZipi(ham, ayarMetni(ayar), ortam()),
    duzeltmeKaydet: (ayar: DuzeltmeAyari, eylem: DuzeltmeEylemi, alici = 0) =>
      core.duzeltmeKaydet(ham, ayarMetni(ayar), eylem, Number(alici), ortam()),
  });
}
