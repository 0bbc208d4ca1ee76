// The two stored copies as UTF-8 bytes for the core, without holding the
// page: a worker takes the database's copy out of the store and encodes
// both copies there (deserialising and encoding megabytes would otherwise
// take the page's thread for a long moment), handing the bytes over
// without a copy. Where no worker can do it, the page reads the database
// itself and encodes a piece per task.
import { ANAHTAR, DEPO, vtOku } from "./depo";
import { birak } from "./gorev";

// Characters of a stored text encoded to UTF-8 per task on the page.
const KARAKTER = 512 * 1024;
// A worker that has not answered by then is given up for the page's own reading.
const ISCI_SINIRI = 5000;

export interface Kopyalar {
  veritabani: Uint8Array | null;
  /** Null also when it is the same text as the database's. */
  yerel: Uint8Array | null;
}

// Runs in the worker: one message with the store's names and the local
// copy, one answer with both copies' bytes (or {hata} when it could not).
const ISCI = `onmessage = (e) => {
  const [ad, depo, anahtar, yerel] = e.data;
  const kodla = (m) => (typeof m === "string" ? new TextEncoder().encode(m) : null);
  const bitir = (cevap) => {
    postMessage(cevap, [cevap.veritabani, cevap.yerel].filter(Boolean).map((b) => b.buffer));
    close();
  };
  const hata = () => bitir({ hata: true });
  try {
    const acilis = indexedDB.open(ad);
    acilis.onupgradeneeded = () => acilis.transaction.abort();
    acilis.onerror = acilis.onblocked = hata;
    acilis.onsuccess = () => {
      const vt = acilis.result;
      try {
        const istek = vt.transaction(depo, "readonly").objectStore(depo).get(anahtar);
        istek.onsuccess = () => {
          vt.close();
          const metin = typeof istek.result === "string" ? istek.result : null;
          bitir({ veritabani: kodla(metin), yerel: yerel === metin ? null : kodla(yerel) });
        };
        istek.onerror = () => {
          vt.close();
          hata();
        };
      } catch {
        vt.close();
        hata();
      }
    };
  } catch {
    hata();
  }
};`;

function isciyle(vt: IDBDatabase, depo: string, anahtar: string, yerel: string | null): Promise<Kopyalar | null> {
  return new Promise((resolve) => {
    let isci: Worker;
    const adres = URL.createObjectURL(new Blob([ISCI], { type: "text/javascript" }));
    try {
      isci = new Worker(adres);
    } catch {
      URL.revokeObjectURL(adres);
      resolve(null);
      return;
    }
    const sinir = window.setTimeout(() => bitir(null), ISCI_SINIRI);
    const bitir = (sonuc: Kopyalar | null) => {
      window.clearTimeout(sinir);
      URL.revokeObjectURL(adres);
      isci.terminate();
      resolve(sonuc);
    };
    isci.onmessage = (e: MessageEvent) => {
      const c = e.data as { hata?: boolean; veritabani?: unknown; yerel?: unknown };
      const bayt = (x: unknown) => (x instanceof Uint8Array ? x : null);
      bitir(c && !c.hata ? { veritabani: bayt(c.veritabani), yerel: bayt(c.yerel) } : null);
    };
    isci.onerror = () => bitir(null);
    isci.onmessageerror = () => bitir(null);
    isci.postMessage([vt.name, depo, anahtar, yerel]);
  });
}

const kodlayici = new TextEncoder();

/**
 * A text as UTF-8 bytes, encoded a piece per task. A piece never ends
 * between the two halves of a character, so the bytes are those of
 * encoding the whole text at once.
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

/** Both stored copies as bytes: the database's (when it is open) and the local one. */
export async function kopyalariAl(vt: IDBDatabase | null, yerel: string | null): Promise<Kopyalar> {
  if (vt && typeof Worker !== "undefined") {
    const sonuc = await isciyle(vt, DEPO, ANAHTAR, yerel);
    if (sonuc) return sonuc;
  }
  const metin = await vtOku(vt);
  await birak();
  return {
    veritabani: metin === null ? null : await utf8Dilimli(metin),
    yerel: yerel === null || yerel === metin ? null : await utf8Dilimli(yerel),
  };
}
