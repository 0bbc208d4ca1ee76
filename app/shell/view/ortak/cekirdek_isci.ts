// A second instance of the core in a worker, for heavy jobs that need no
// workspace (bytes in, bytes out), so the page's thread stays free while
// they run. The instance is made on the first job from the page's own core
// script and let go after a minute without work. Where no worker can be
// made, the caller does the job on the page as before.

const BOSTA_SINIRI = 60_000;

// Runs in the worker after the core's script: one message per job
// ({no, ad, args}), one answer ({no, sonuc} or {no, hata}), with the
// answer's byte arrays handed over without a copy.
const ISCI = `
let cekirdek;
const aktarilan = (x) => x && typeof x === "object" ? Object.values(x).filter((v) => v instanceof Uint8Array).map((v) => v.buffer) : [];
onmessage = async (e) => {
  const { no, ad, args } = e.data;
  try {
    cekirdek ??= createLorvekCore();
    const core = await cekirdek;
    const sonuc = core[ad](...args);
    postMessage({ no, sonuc }, aktarilan(sonuc));
  } catch (err) {
    postMessage({ no, hata: String((err && err.message) || err) });
  }
};`;

interface Bekleyen {
  resolve(sonuc: unknown): void;
}

let isci: Worker | null = null;
let adres = "";
let sayac = 0;
let bostaZamanlayici = 0;
const bekleyenler = new Map<number, Bekleyen>();

function birak(): void {
  isci?.terminate();
  isci = null;
  if (adres) URL.revokeObjectURL(adres);
  adres = "";
  for (const b of bekleyenler.values()) b.resolve(null);
  bekleyenler.clear();
}

function isciAc(): Worker | null {
  if (isci) return isci;
  const kod = document.getElementById("lorvek-core")?.textContent;
  if (!kod || typeof Worker === "undefined") return null;
  try {
    adres = URL.createObjectURL(new Blob([kod, "\n", ISCI], { type: "text/javascript" }));
    isci = new Worker(adres);
  } catch {
    birak();
    return null;
  }
  isci.onmessage = (e: MessageEvent) => {
    const { no, sonuc, hata } = e.data as { no: number; sonuc?: unknown; hata?: string };
    const b = bekleyenler.get(no);
    bekleyenler.delete(no);
    b?.resolve(hata === undefined ? sonuc : null);
  };
  // A worker that cannot start or breaks gives its jobs back to the page.
  isci.onerror = () => birak();
  isci.onmessageerror = () => birak();
  return isci;
}

/**
 * Runs the core function `ad` with `args` in the worker; its result, or null
 * when the job could not run there (the caller then runs it itself). The
 * arrays of `aktar` are handed over and unusable afterwards.
 */
export function cekirdekteCalistir<T>(ad: string, args: unknown[], aktar: Transferable[] = []): Promise<T | null> {
  const w = isciAc();
  if (!w) return Promise.resolve(null);
  window.clearTimeout(bostaZamanlayici);
  const no = ++sayac;
  return new Promise<T | null>((resolve) => {
    bekleyenler.set(no, {
      resolve: (sonuc) => {
        if (bekleyenler.size === 0) bostaZamanlayici = window.setTimeout(birak, BOSTA_SINIRI);
        const s = sonuc as { hata?: unknown } | null;
        resolve(s && typeof s === "object" && typeof s.hata === "string" ? null : (sonuc as T | null));
      },
    });
    w.postMessage({ no, ad, args }, aktar);
  });
}
