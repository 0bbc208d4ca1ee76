// Ready-made blank forms as the page reaches them: the list, using and
// downloading one, the editor's steps over the page's copy, own forms.
import type { CalismaOturumuHam, Hata, IndirilecekDosya, Ortam } from "../drv";
import { metin } from "../ortak/metin";

/** A ready-made form as the core gives it; the editor's copy has the same shape. */
export interface HazirForm {
  grup: string;
  id: string;
  ad: string;
  baslik: string;
  cols: string[];
  /** Empty rows, 0–500. */
  satir: number;
  /** Institution form: asks for the sending unit. */
  kurum: boolean;
  /** One of the user's own forms ("Kendi şablonlarım"). */
  kendi: boolean;
}

/** The core's raw functions of this feature. */
export interface HazirCekirdegi {
  hazirListe(s: CalismaOturumuHam): HazirForm[] | Hata;
  hazirKullan(s: CalismaOturumuHam, form: HazirForm | null, ortam: Ortam): string | Hata;
  hazirIndir(form: HazirForm | null): IndirilecekDosya | Hata;
  hazirSutunAdi(form: HazirForm, sutun: number, ad: string): HazirForm | Hata;
  hazirSutunTasi(form: HazirForm, sutun: number, yukari: boolean): HazirForm | Hata;
  hazirSutunSil(form: HazirForm, sutun: number): HazirForm | Hata;
  hazirSutunEkle(form: HazirForm): HazirForm | Hata;
  hazirSatirSayisi(form: HazirForm, satir: number): HazirForm | Hata;
  hazirKaydet(s: CalismaOturumuHam, form: HazirForm, ad: string, ortam: Ortam): string | Hata;
  hazirSil(s: CalismaOturumuHam, id: string): string | Hata;
}

/** The typed operations the page uses; each editor step gives the changed copy. */
export interface HazirIslemleri {
  /** The user's own forms first, then the built-in groups, in order. */
  liste(): HazirForm[];
  /** "Bu formu kullan": the form (null: none chosen) becomes the open form's blank form; its message. */
  kullan(form: HazirForm | null): string | Hata;
  /** "Boş formu indir (göndermek için)": the workbook, named as it is saved (null: none chosen). */
  indir(form: HazirForm | null): IndirilecekDosya | Hata;
  sutunAdi(form: HazirForm, sutun: number, ad: string): HazirForm | Hata;
  sutunTasi(form: HazirForm, sutun: number, yukari: boolean): HazirForm | Hata;
  sutunSil(form: HazirForm, sutun: number): HazirForm | Hata;
  sutunEkle(form: HazirForm): HazirForm | Hata;
  satirSayisi(form: HazirForm, satir: number): HazirForm | Hata;
  /** "Kendi şablonum olarak kaydet" under that name; its message. */
  kaydet(form: HazirForm, ad: string): string | Hata;
  /** Deletes an own form by id: "Şablon silindi." */
  sil(id: string): string | Hata;
}

function hataMi(value: unknown): value is Hata {
  return typeof value === "object" && value !== null && "hata" in value;
}

// Texts made well-formed before they cross; the rest is read by the core.
function temiz(form: HazirForm): HazirForm {
  return {
    grup: metin(form.grup),
    id: metin(form.id),
    ad: metin(form.ad),
    baslik: metin(form.baslik),
    cols: Array.isArray(form.cols) ? form.cols.map((c) => metin(c)) : [],
    satir: Number(form.satir),
    kurum: form.kurum !== false,
    kendi: form.kendi === true,
  };
}

export function hazirIslemleri(core: HazirCekirdegi, s: CalismaOturumuHam, ortam: () => Ortam): HazirIslemleri {
  return Object.freeze({
    liste: () => {
      const l = core.hazirListe(s);
      return hataMi(l) ? [] : l;
    },
    kullan: (form: HazirForm | null) => core.hazirKullan(s, form ? temiz(form) : null, ortam()),
    indir: (form: HazirForm | null) => core.hazirIndir(form ? temiz(form) : null),
    sutunAdi: (form: HazirForm, sutun: number, ad: string) => core.hazirSutunAdi(temiz(form), Number(sutun), metin(ad)),
    sutunTasi: (form: HazirForm, sutun: number, yukari: boolean) => core.hazirSutunTasi(temiz(form), Number(sutun), yukari === true),
    sutunSil: (form: HazirForm, sutun: number) => core.hazirSutunSil(temiz(form), Number(sutun)),
    sutunEkle: (form: HazirForm) => core.hazirSutunEkle(temiz(form)),
    satirSayisi: (form: HazirForm, satir: number) => core.hazirSatirSayisi(temiz(form), Number(satir)),
    kaydet: (form: HazirForm, ad: string) => core.hazirKaydet(s, temiz(form), metin(ad), ortam()),
    sil: (id: string) => core.hazirSil(s, metin(id)),
  });
}
