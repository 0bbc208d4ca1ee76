// Loading a stored workspace without holding the page: the stored copies
// taken out and encoded off the page's thread where a worker can (see
// kopyalar.ts), then the chosen copy's light fields (and the forms'
// templates) a slice at a time, so the cards
// can be drawn as soon as they are read, then the replies' sources and
// analyses a slice at a time, the page free between slices. Until the
// light fields are read the record before stays in use; until the replies
// are built the core completes the record itself before any change or
// save, so nothing half-built is ever used or stored.
import type { CalismaOturumu } from "../drv";
import { birak } from "./gorev";
import { kopyalariAl } from "./kopyalar";

// One slice's share of the work; bytes of stored text and replies per call
// into the core.
const DILIM_MS = 30;
const BAYT = 64 * 1024;
const ADIM = 4;
// A hidden page gets no frames: the cards need not wait for one longer.
const KARE_SINIRI = 100;

/** Lets the browser paint what was drawn. */
function boyanmasiniBekle(): Promise<void> {
  return new Promise((resolve) => {
    const sinir = window.setTimeout(resolve, KARE_SINIRI);
    requestAnimationFrame(() => {
      window.clearTimeout(sinir);
      window.setTimeout(resolve, 0);
    });
  });
}

/** Calls `adim` until it gives true, in slices of about DILIM_MS with the page free between them. */
async function dilimle(adim: () => boolean): Promise<void> {
  for (;;) {
    const bas = performance.now();
    let bitti = adim();
    while (!bitti && performance.now() - bas < DILIM_MS) bitti = adim();
    if (bitti) return;
    await birak();
  }
}

/**
 * Reads the newer of the two stored copies (the open database's, the local
 * text) as far as its light fields and makes it the record; which store's
 * copy it was, or null when neither was usable (the record stays as it was).
 */
export async function kaydiOku(
  oturum: CalismaOturumu,
  vt: IDBDatabase | null,
  yerel: string | null,
): Promise<"veritabani" | "yerel" | null> {
  const kopyalar = await kopyalariAl(vt, yerel);
  oturum.yuklemeyeBasla(kopyalar.veritabani, kopyalar.yerel);
  await birak();
  await dilimle(() => oturum.okumaDilimi(BAYT));
  return oturum.okunanDepo();
}

/** Builds the rest of a started load; settles once the record is complete. */
export async function yuklemeyiTamamla(oturum: CalismaOturumu): Promise<void> {
  await boyanmasiniBekle();
  await dilimle(() => oturum.yuklemeDilimi(ADIM));
}
