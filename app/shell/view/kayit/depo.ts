// The workspace store: IndexedDB "drv" / "st" / "durum" with a local-storage
// copy "drv_durum". The page only moves JSON text; the core decides which of
// the two copies is newer.

const VT_ADI = "drv";
export const DEPO = "st";
export const ANAHTAR = "durum";
export const YEREL_ANAHTAR = "drv_durum";
const ACMA_SINIRI = 2000;

export interface Depo {
  /** The open database, or null when local storage works alone. */
  vt: IDBDatabase | null;
  /** Settles when a database that missed the 2 s limit finally opens (null when it never does). */
  gecAcilan: Promise<IDBDatabase | null> | null;
}

function vtAc(): Promise<IDBDatabase> {
  return new Promise((resolve, reject) => {
    const istek = indexedDB.open(VT_ADI, 1);
    istek.onupgradeneeded = () => {
      if (!istek.result.objectStoreNames.contains(DEPO)) istek.result.createObjectStore(DEPO);
    };
    istek.onsuccess = () => {
      // Never hold up another page's upgrade or deletion: let go, and the
      // writes fall back to local storage.
      istek.result.onversionchange = () => istek.result.close();
      resolve(istek.result);
    };
    istek.onerror = () => reject(istek.error);
    istek.onblocked = () => reject(new Error("blocked"));
  });
}

/** Opens the store, waiting at most 2 s for the database. */
export async function depoAc(sinir = ACMA_SINIRI): Promise<Depo> {
  if (typeof indexedDB === "undefined") return { vt: null, gecAcilan: null };
  const acilis = vtAc().catch(() => null);
  let zamanAsimi = false;
  const vt = await Promise.race([
    acilis,
    new Promise<null>((resolve) => window.setTimeout(() => {
      zamanAsimi = true;
      resolve(null);
    }, sinir)),
  ]);
  return { vt, gecAcilan: vt === null && zamanAsimi ? acilis : null };
}

export function yerelOku(): string | null {
  try {
    return localStorage.getItem(YEREL_ANAHTAR);
  } catch {
    return null;
  }
}

function yerelYaz(metin: string): boolean {
  try {
    localStorage.setItem(YEREL_ANAHTAR, metin);
    return true;
  } catch {
    // Full or denied: a stale copy must not outlive a newer database copy.
    try {
      localStorage.removeItem(YEREL_ANAHTAR);
    } catch {
      /* nothing more to do */
    }
    return false;
  }
}

/** The database copy; null on any error. */
export function vtOku(vt: IDBDatabase | null): Promise<string | null> {
  if (!vt) return Promise.resolve(null);
  return new Promise((resolve) => {
    try {
      const istek = vt.transaction(DEPO, "readonly").objectStore(DEPO).get(ANAHTAR);
      istek.onsuccess = () => resolve(typeof istek.result === "string" ? istek.result : null);
      istek.onerror = () => resolve(null);
    } catch {
      resolve(null);
    }
  });
}

function vtYaz(vt: IDBDatabase, metin: string): Promise<boolean> {
  return new Promise((resolve) => {
    try {
      const islem = vt.transaction(DEPO, "readwrite");
      islem.objectStore(DEPO).put(metin, ANAHTAR);
      islem.oncomplete = () => resolve(true);
      islem.onerror = () => resolve(false);
      islem.onabort = () => resolve(false);
    } catch {
      resolve(false);
    }
  });
}

let sonYazim = 0;

function sonrakiGorev(): Promise<void> {
  return new Promise((resolve) => window.setTimeout(resolve, 0));
}

/**
 * Writes both copies; true when the write counts as successful: the
 * database's write, or else the local copy's. The local copy is a slow
 * synchronous write of the whole text, so it gets a task of its own once
 * the database write is under way, except when the page is going away
 * (`hemen`) and a later task might never run.
 */
export async function depoYaz(vt: IDBDatabase | null, metin: string, hemen = false): Promise<boolean> {
  const sira = ++sonYazim;
  const vtSonuc = vt ? vtYaz(vt, metin) : null;
  if (!hemen) await sonrakiGorev();
  // A newer text was written meanwhile: an older one must not replace it.
  const yerel = sira === sonYazim ? yerelYaz(metin) : true;
  if (!vtSonuc) return yerel;
  return (await vtSonuc) || yerel;
}
