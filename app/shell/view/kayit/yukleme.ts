// Loading a stored workspace without holding the page: its light fields
// (and the forms' templates) in one step, so the cards can be drawn at once,
// then the replies' sources and analyses a slice at a time, the page free
// between slices. Until the record is complete the core completes it itself
// before any change or save, so nothing half-built is ever used or stored.
import type { CalismaOturumu } from "../drv";

// One slice's share of the work; replies per call into the core.
const DILIM_MS = 30;
const ADIM = 4;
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

/** Builds the rest of a started load; settles once the record is complete. */
export async function yuklemeyiTamamla(oturum: CalismaOturumu): Promise<void> {
  await boyanmasiniBekle();
  for (;;) {
    const bas = performance.now();
    let bitti = oturum.yuklemeDilimi(ADIM);
    while (!bitti && performance.now() - bas < DILIM_MS) bitti = oturum.yuklemeDilimi(ADIM);
    if (bitti) return;
    await birak();
  }
}
