// The matching memory and the operation archive as the page reaches them.
import type { CalismaOturumuHam, Hata, IndirilecekDosya, Ortam } from "../drv";
import { metin } from "../ortak/metin";

/** What the archive window selects: a kind and a year ("" for all) and the search text. */
export interface ArsivSuzgeci {
  tur: string;
  yil: string;
  ara: string;
}

/** A person entry as the table shows it; `indeks` and `islem` name it for deleting. */
export interface ArsivSatiri {
  indeks: number;
  islem: string;
  tarih: string;
  ad: string;
  rol: string;
  birim: string;
  sablon: string;
  yer: string;
  tur: string;
}

/** Everything the archive window shows for a filter. */
export interface ArsivGorunumu {
  turler: string[];
  yillar: string[];
  saklaAy: number;
  /** Selected entries in all; `satirlar` holds the first 400. */
  secilen: number;
  satirlar: ArsivSatiri[];
  ozet: string;
  /** When one person is selected: the name and a line per role. */
  kisi: { ad: string; roller: string[] } | null;
  /** The newest 60 operations, one line each. */
  gunluk: string[];
}

/** A person an output names; nothing else about them is kept. */
export interface ArsivKisisi {
  ad?: unknown;
  rol?: unknown;
  birim?: unknown;
  yer?: unknown;
}

export interface HafizaSayilari {
  cift: number;
  liste: number;
  /** "Eşleştirme hafızası: 2 sütun eşlemesi, 0 liste sütunu" */
  metin: string;
}

/** The core's raw operations of this feature (free functions over the session). */
export interface ArsivCekirdegi {
  hafizaSayilari(s: CalismaOturumuHam): HafizaSayilari | Hata;
  hafizaTemizle(s: CalismaOturumuHam): string | Hata;
  etiketSutunlariKaydet(s: CalismaOturumuHam, ad: string, gorev: string, birim: string): undefined | Hata;
  arsivYaz(s: CalismaOturumuHam, tur: string, sablon: string, ozet: string,
    kisiler: { ad: string; rol: string; birim: string; yer: string }[], ortam: Ortam): string | Hata;
  arsivTemizle(s: CalismaOturumuHam, ortam: Ortam): number | Hata;
  arsivGorunumu(s: CalismaOturumuHam, suzgec: ArsivSuzgeci, ortam: Ortam): ArsivGorunumu | Hata;
  arsivSaklamaKoy(s: CalismaOturumuHam, ay: number, ortam: Ortam): string | Hata;
  arsivKayitSil(s: CalismaOturumuHam, indeks: number, islem: string): undefined | Hata;
  arsivSuzulenleriSil(s: CalismaOturumuHam, suzgec: ArsivSuzgeci): number | Hata;
  arsivBosalt(s: CalismaOturumuHam): undefined | Hata;
  arsivDisaAktar(s: CalismaOturumuHam, suzgec: ArsivSuzgeci, ortam: Ortam): (IndirilecekDosya & { mesaj: string }) | Hata;
}

/** The typed operations the page uses. */
export interface ArsivIslemleri {
  hafizaSayilari(): HafizaSayilari;
  /** Empties the matching memory; its message. */
  hafizaTemizle(): string;
  /** Remembers the list columns chosen for filling from labels. */
  etiketSutunlariKaydet(ad: string, gorev: string, birim: string): void | Hata;
  /** Records an output and its persons; the operation's id, or null when it could not be written (never thrown). */
  arsivYaz(tur: string, sablon: string, ozet: string, kisiler: readonly ArsivKisisi[]): string | null;
  /** The retention rule; how many entries went. */
  arsivTemizle(): number;
  gorunum(suzgec: ArsivSuzgeci): ArsivGorunumu | Hata;
  /** Sets the retention and applies it; the message to show ("" when nothing went). */
  saklamaKoy(ay: number): string | Hata;
  kayitSil(indeks: number, islem: string): void | Hata;
  /** Deletes the selected person entries; how many went. */
  suzulenleriSil(suzgec: ArsivSuzgeci): number | Hata;
  hepsiniSil(): void | Hata;
  disaAktar(suzgec: ArsivSuzgeci): (IndirilecekDosya & { mesaj: string }) | Hata;
}


function hataMi(value: unknown): value is Hata {
  return typeof value === "object" && value !== null && "hata" in value;
}

function suzgec(s: ArsivSuzgeci): ArsivSuzgeci {
  return { tur: metin(s.tur), yil: metin(s.yil), ara: metin(s.ara) };
}

export function arsivIslemleri(core: ArsivCekirdegi, ham: CalismaOturumuHam, ortam: () => Ortam): ArsivIslemleri {
  return Object.freeze({
    hafizaSayilari: () => {
      const h = core.hafizaSayilari(ham);
      return hataMi(h) ? { cift: 0, liste: 0, metin: "" } : h;
    },
    hafizaTemizle: () => {
      const m = core.hafizaTemizle(ham);
      return hataMi(m) ? m.hata : m;
    },
    etiketSutunlariKaydet: (ad: string, gorev: string, birim: string) =>
      core.etiketSutunlariKaydet(ham, metin(ad), metin(gorev), metin(birim)),
    arsivYaz: (tur: string, sablon: string, ozet: string, kisiler: readonly ArsivKisisi[]) => {
      // Recording must never break the output it records.
      try {
        const liste = Array.from(kisiler ?? [], (k) => ({
          ad: metin(k?.ad), rol: metin(k?.rol), birim: metin(k?.birim), yer: metin(k?.yer),
        }));
        const id = core.arsivYaz(ham, metin(tur), metin(sablon), metin(ozet), liste, ortam());
        return hataMi(id) ? null : id;
      } catch {
        return null;
      }
    },
    arsivTemizle: () => {
      const n = core.arsivTemizle(ham, ortam());
      return hataMi(n) ? 0 : n;
    },
    gorunum: (s: ArsivSuzgeci) => core.arsivGorunumu(ham, suzgec(s), ortam()),
    saklamaKoy: (ay: number) => core.arsivSaklamaKoy(ham, Number(ay), ortam()),
    kayitSil: (indeks: number, islem: string) => core.arsivKayitSil(ham, Number(indeks), metin(islem)),
    suzulenleriSil: (s: ArsivSuzgeci) => core.arsivSuzulenleriSil(ham, suzgec(s)),
    hepsiniSil: () => core.arsivBosalt(ham),
    disaAktar: (s: ArsivSuzgeci) => core.arsivDisaAktar(ham, suzgec(s), ortam()),
  });
}
