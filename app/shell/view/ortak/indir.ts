// The downloads. The common step (`indirBlob`) takes every file the program
// makes for the user: later features (extra sheets, the preview) join it as
// links of an ordered list; each link either finishes the download itself or
// passes it on. A failing link is skipped, so the file still reaches the user
// through the links after it. Files meant to be sent on (blank forms to fill)
// take the plain step (`dosyaIndir`), which only applies the name rule.

export interface Indirme {
  blob: Blob;
  ad: string;
  /** The file carries its own tracking sheets: links adding sheets leave it. */
  gonderenSayfasiz?: boolean;
}

/** A link: handle the download (return true) or change it and pass it on (return false). */
export type IndirmeHalkasi = (indirme: Indirme) => boolean | Promise<boolean>;

const halkalar: { ad: string; is: IndirmeHalkasi }[] = [];
let adKurali: (ad: string) => string = (ad) => ad;

/** The name rule every download follows, whichever step it takes. */
export function indirmeAdKuraliKoy(kural: (ad: string) => string): void {
  adKurali = kural;
}

/** Adds a link before the plain save; links run in the order added. */
export function indirmeHalkasiEkle(ad: string, is: IndirmeHalkasi): void {
  halkalar.push({ ad, is });
}

function kaydetBaglanti(indirme: Indirme): void {
  const url = URL.createObjectURL(indirme.blob);
  const a = document.createElement("a");
  a.href = url;
  a.download = indirme.ad;
  a.style.display = "none";
  document.body.append(a);
  a.click();
  a.remove();
  // The browser has taken the file once the click is handled.
  window.setTimeout(() => URL.revokeObjectURL(url), 30000);
}

/** Hands a file to the user. */
export async function indirBlob(blob: Blob, ad: string, secenek: { gonderenSayfasiz?: boolean } = {}): Promise<void> {
  const indirme: Indirme = { blob, ad: adKurali(ad), gonderenSayfasiz: secenek.gonderenSayfasiz === true };
  for (const halka of halkalar) {
    try {
      if (await halka.is(indirme)) return;
    } catch (err) {
      console.warn(`indirme halkası ${halka.ad}:`, err);
    }
  }
  kaydetBaglanti(indirme);
}

/** The plain download: the name rule, then the save; no link changes the file. */
export function dosyaIndir(bytes: Uint8Array<ArrayBuffer>, ad: string, tur: string): void {
  kaydetBaglanti({ blob: new Blob([bytes], { type: tur }), ad: adKurali(ad) });
}
