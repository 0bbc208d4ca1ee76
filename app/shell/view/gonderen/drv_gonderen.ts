// Senders and working modes as the page reaches them: the mode, the simple
// merge, the sender list, a file row's finding, the incoming units, the
// tracking summary and the sender sheets of downloads.
import type { CalismaOturumuHam, Hata, Ortam } from "../drv";
import { metin } from "../ortak/metin";

export type CalismaModu = "kurum" | "basit";

export interface ListedekiGonderen {
  ad: string;
  kod: string;
  tur: string;
}

export interface ListeSayisi {
  sayi: number;
  /** "12 kayıt yüklü (okul / kurum / birim)". */
  satir: string;
}

/** What loading the sender list from a file did. */
export interface ListeYukleme {
  /** "14 kayıt yüklendi (okul / kurum / birim)", or how many were added. */
  mesaj: string;
  /** The counter beside the file field. */
  sayac: string;
  /** "Uyarı: aynı kurum kodu birden çok kurumda var (…). Kodları kontrol edin." or "". */
  uyari: string;
  /** The unit type switch message, or "". */
  birim: string;
}

/** One incoming unit: a sender name that reached the form. */
export interface GelenBirim {
  ad: string;
  /** What "− Çıkar" and "+ Geri al" name. */
  anahtar: string;
  dosyalar: string[];
  satir: number;
  yerler: string[];
  durum: string;
  haric: boolean;
}

export interface GonderenCipi {
  ad: string;
  tur: string;
  durum: "birlesti" | "onay" | "gelmedi";
  /** The tracking table's status: "VERDİ", "ONAY BEKLİYOR", "BEKLİYOR (DOSYA OKUNAMADI)", "VERMEDİ". */
  takip: string;
}

export interface TakipOzeti {
  /** Empty without a sender list or in a simple merge. */
  gonderenler: GonderenCipi[];
  satir: string;
  /** "Henüz göndermeyenler (3):", "" when everybody sent. */
  gelmeyenBasligi: string;
  gelmeyenler: string[];
}

/** The core's raw functions over the session. */
export interface GonderenCekirdegi {
  mod(s: CalismaOturumuHam): CalismaModu;
  modSec(s: CalismaOturumuHam, mod: string): undefined | Hata;
  basitBasla(s: CalismaOturumuHam, ortam: Ortam): number | Hata;
  ilkOrnekKoy(s: CalismaOturumuHam, acik: boolean): void;
  gonderenListesi(s: CalismaOturumuHam): ListedekiGonderen[];
  listeSayisi(s: CalismaOturumuHam): ListeSayisi;
  listeyeYapistir(s: CalismaOturumuHam, metin: string): string | Hata;
  listeyeEkle(s: CalismaOturumuHam, ad: string, cevap: number | null): string | Hata;
  okulListesiYukle(s: CalismaOturumuHam, bytes: Uint8Array, dosyaAdi: string, ekle: boolean): ListeYukleme | Hata;
  listedenCikar(s: CalismaOturumuHam, sira: number): string | Hata;
  seciliCikar(s: CalismaOturumuHam, secili: number[]): string | Hata;
  bulguYaz(s: CalismaOturumuHam, cevap: number, ad: string): undefined | Hata;
  bulguTemizle(s: CalismaOturumuHam, cevap: number): undefined | Hata;
  bulguYenidenBul(s: CalismaOturumuHam, cevap: number): undefined | Hata;
  gelenBirimler(s: CalismaOturumuHam): GelenBirim[] | Hata;
  gelenBirimEkle(s: CalismaOturumuHam, ad: string): string | Hata;
  gelenBirimCikar(s: CalismaOturumuHam, anahtar: string): string | Hata;
  gelenBirimGeriAl(s: CalismaOturumuHam, anahtar: string): string | Hata;
  takipOzeti(s: CalismaOturumuHam): TakipOzeti | Hata;
  cevapOrani(s: CalismaOturumuHam): string | Hata;
  gonderenSayfalariEkle(s: CalismaOturumuHam, bytes: Uint8Array, ortam: Ortam): Uint8Array<ArrayBuffer> | Hata;
}

export interface GonderenIslemleri {
  mod(): CalismaModu;
  modSec(mod: CalismaModu): undefined | Hata;
  /** "Yeni birleştirme başlat": the simple-merge form's index, opened. */
  basitBasla(): number | Hata;
  /** "Boş formum yok: ilk eklenen dosyayı örnek al". */
  ilkOrnekKoy(acik: boolean): void;
  /** Every sender of the shared list (thousands: only for the open panel). */
  gonderenListesi(): ListedekiGonderen[];
  listeSayisi(): ListeSayisi;
  listeyeYapistir(metin: string): string | Hata;
  /** One name; with `cevap` (a file row of the open form) that file is attributed to it. */
  listeyeEkle(ad: string, cevap: number | null): string | Hata;
  /** The sender list from a workbook or CSV: replaces the list, or with `ekle` adds to it. */
  okulListesiYukle(bytes: Uint8Array, dosyaAdi: string, ekle: boolean): ListeYukleme | Hata;
  listedenCikar(sira: number): string | Hata;
  seciliCikar(secili: number[]): string | Hata;
  bulguYaz(cevap: number, ad: string): undefined | Hata;
  bulguTemizle(cevap: number): undefined | Hata;
  bulguYenidenBul(cevap: number): undefined | Hata;
  gelenBirimler(): GelenBirim[];
  gelenBirimEkle(ad: string): string | Hata;
  gelenBirimCikar(anahtar: string): string | Hata;
  gelenBirimGeriAl(anahtar: string): string | Hata;
  takipOzeti(): TakipOzeti | null;
  /** "Cevap oranı: 50%   •   Ortalama cevap süresi (gün): 2"; "" without a sender list. */
  cevapOrani(): string;
  /** A workbook of the open form with "Gönderenler" and "Gelmeyenler" appended. */
  gonderenSayfalariEkle(bytes: Uint8Array): Uint8Array<ArrayBuffer> | Hata;
}

function hataMi(x: unknown): x is Hata {
  return typeof x === "object" && x !== null && "hata" in x;
}

export function gonderenIslemleri(core: GonderenCekirdegi, s: CalismaOturumuHam, ortam: () => Ortam): GonderenIslemleri {
  return Object.freeze({
    mod: () => core.mod(s),
    modSec: (mod: CalismaModu) => core.modSec(s, metin(mod)),
    basitBasla: () => core.basitBasla(s, ortam()),
    ilkOrnekKoy: (acik: boolean) => core.ilkOrnekKoy(s, acik === true),
    gonderenListesi: () => core.gonderenListesi(s),
    listeSayisi: () => core.listeSayisi(s),
    listeyeYapistir: (text: string) => core.listeyeYapistir(s, metin(text)),
    listeyeEkle: (ad: string, cevap: number | null) => core.listeyeEkle(s, metin(ad), cevap),
    okulListesiYukle: (bytes: Uint8Array, dosyaAdi: string, ekle: boolean) =>
      core.okulListesiYukle(s, bytes, metin(dosyaAdi), ekle === true),
    listedenCikar: (sira: number) => core.listedenCikar(s, sira),
    seciliCikar: (secili: number[]) => core.seciliCikar(s, secili),
    bulguYaz: (cevap: number, ad: string) => core.bulguYaz(s, cevap, metin(ad)),
    bulguTemizle: (cevap: number) => core.bulguTemizle(s, cevap),
    bulguYenidenBul: (cevap: number) => core.bulguYenidenBul(s, cevap),
    gelenBirimler: () => {
      const b = core.gelenBirimler(s);
      return hataMi(b) ? [] : b;
    },
    gelenBirimEkle: (ad: string) => core.gelenBirimEkle(s, metin(ad)),
    gelenBirimCikar: (anahtar: string) => core.gelenBirimCikar(s, metin(anahtar)),
    gelenBirimGeriAl: (anahtar: string) => core.gelenBirimGeriAl(s, metin(anahtar)),
    takipOzeti: () => {
      const t = core.takipOzeti(s);
      return hataMi(t) ? null : t;
    },
    cevapOrani: () => {
      const c = core.cevapOrani(s);
      return hataMi(c) ? "" : c;
    },
    gonderenSayfalariEkle: (bytes: Uint8Array) => core.gonderenSayfalariEkle(s, bytes, ortam()),
  });
}
