// Archives: the ZIP writer for files handed to the user, and the opening of
// incoming archives and folders for the bulk add.
import type { Hata, Ortam } from "../drv";
import { wellFormed } from "../ortak/metin";

/** One file of an archive to hand out; a text is stored as UTF-8. */
export interface ZipGirdisi {
  ad: string;
  bytes: Uint8Array | string;
}

/** A picked or dropped file, by its path below the picked or dropped folder ("Okul A/cevap.xlsx", or just "cevap.xlsx"). */
export interface TopluGirdi {
  yol: string;
  bytes: Uint8Array;
  /** Its modification date, yyyy-mm-dd. */
  tarih?: string | null;
}

/** A file for the intake, named as identification will read it. */
export interface TopluDosya {
  ad: string;
  bytes: Uint8Array<ArrayBuffer>;
  /** null for files taken out of archives. */
  tarih: string | null;
}

export interface TopluSonuc {
  dosyalar: TopluDosya[];
  /** One reason per file left out (junk files are left out silently). */
  atlananlar: string[];
  /** "3 dosya atlandı: …", or "" when none was skipped. */
  mesaj: string;
}

/** The core's raw operations of this feature. */
export interface ZipCekirdegi {
  DRV_ZIP_YAZ(girdiler: ZipGirdisi[], ortam: Ortam): Uint8Array<ArrayBuffer> | Hata;
  topluAc(girdiler: TopluGirdi[], herTur: boolean): TopluSonuc | Hata;
}

/** The typed operations the page uses. */
export interface ZipIslemleri {
  /** Every ZIP handed to the user (media type application/zip): stored entries, UTF-8 names made unique, the local time. */
  zipYaz(girdiler: readonly ZipGirdisi[]): Uint8Array<ArrayBuffer> | Hata;
  /** The bulk add's expansion: junk dropped, archives opened, unsupported types listed (taken as they are with `herTur`), files in folders named after them. */
  topluAc(girdiler: readonly TopluGirdi[], herTur?: boolean): TopluSonuc | Hata;
}


export function zipIslemleri(core: ZipCekirdegi, ortam: () => Ortam): ZipIslemleri {
  return Object.freeze({
    zipYaz: (girdiler: readonly ZipGirdisi[]) =>
      core.DRV_ZIP_YAZ(
        girdiler.map((g) => ({
          ad: wellFormed(String(g.ad)),
          bytes: typeof g.bytes === "string" ? wellFormed(g.bytes) : g.bytes,
        })),
        ortam(),
      ),
    topluAc: (girdiler: readonly TopluGirdi[], herTur = false) =>
      core.topluAc(
        girdiler.map((g) => ({
          yol: wellFormed(String(g.yol)),
          bytes: g.bytes,
          tarih: typeof g.tarih === "string" ? wellFormed(g.tarih) : null,
        })),
        herTur === true,
      ),
  });
}
