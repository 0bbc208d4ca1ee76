// Loading a stored workspace without holding the page: the chosen copy's
// light fields (and the forms' templates) a slice at a time, so the cards
// can be drawn as soon as they are read, then the replies' sources and
// analyses a slice at a time, the page free between slices. Until the
// light fields are read the record before stays in use; until the replies
// are built the core completes the record itself before any change or
// save, so nothing half-built is ever used or stored.
import type { CalismaOturumu } from "../drv";

// One slice's share of the work; bytes of stored text and replies per call
// into the core.
const DILIM_MS = 30;
const BAYT = 64 * 1024;
const ADIM = 4;
// Characters of a stored text encoded to UTF-8 per task.
const KARAKTER = 512 * 1024;
// A hidden page gets no frames: the cards need not wait for one longer.
const KARE_SINIRI = 100;

/** Hands the page back for a moment: a message task, never held back like a nested timer. */
function birak(): Promise<void> {
  return new Promise((resolve) => {
    const kanal = new MessageChannel();
    kanal.port1.onmessage = () => resolve();
    kanal.port2.postMessage(null);
  });
}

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

const kodlayici = new TextEncoder();

/**
 * A stored text as UTF-8 bytes, encoded a piece per task (megabytes at once
 * would hold the page). A piece never ends between the two halves of a
 * character, so the bytes are those of encoding the whole text at once.
 */
async function utf8Dilimli(metin: string): Promise<Uint8Array> {
  const bayt = new Uint8Array(metin.length * 3);
  let okunan = 0;
  let yazilan = 0;
  while (okunan < metin.length) {
    let son = Math.min(metin.length, okunan + KARAKTER);
    const kod = metin.charCodeAt(son - 1);
    if (son < metin.length && son - 1 > okunan && kod >= 0xd800 && kod <= 0xdbff) son--;
    yazilan += kodlayici.encodeInto(metin.slice(okunan, son), bayt.subarray(yazilan)).written;
    okunan = son;
    await birak();
  }
  return bayt.subarray(0, yazilan);
}

/**
 * Reads the newer of the two stored texts as far as its light fields and
 * makes it the record; which store's copy it was, or null when neither was
 * usable (the record stays as it was).
 */
export async function kaydiOku(
  oturum: CalismaOturumu,
  veritabani: string | null,
  yerel: string | null,
): Promise<"veritabani" | "yerel" | null> {
  // Not in the task that got the database's copy, which took its time.
  await birak();
  const vtBayt = veritabani === null ? null : await utf8Dilimli(veritabani);
  // The usual case: both stores hold the same text; it crosses once.
  const yerelBayt = yerel === null || yerel === veritabani ? null : await utf8Dilimli(yerel);
  oturum.yuklemeyeBasla(vtBayt, yerelBayt);
  await birak();
  await dilimle(() => oturum.okumaDilimi(BAYT));
  return oturum.okunanDepo();
}

/** Builds the rest of a started load; settles once the record is complete. */
export async function yuklemeyiTamamla(oturum: CalismaOturumu): Promise<void> {
  await boyanmasiniBekle();
  await dilimle(() => oturum.yuklemeDilimi(ADIM));
}
