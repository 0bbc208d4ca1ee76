// The form screen's four step sections: which are open, kept across
// redraws, and the rule that opens the next step's section for the user.
import type { FormOzeti } from "../drv";

export const BOLUMLER: { id: string; baslik: string }[] = [
  { id: "bol1", baslik: "1. Boş formu (şablon) yükleyin" },
  { id: "bol2", baslik: "2. Gelen dosyaları seçin" },
  { id: "bol2b", baslik: "Bekleyenler / Onay bekliyor" },
  { id: "bol3", baslik: "3. Birleşik tabloyu indirin" },
];
// Screen state kept across redraws: which sections are open, and the
// (form, step) pair whose section was last opened for the user.
export const acikBolumler = new Set<string>(["bol1"]);
let sonAdim: string | undefined;

/** Opens one step section, closes the other three and scrolls to it. */
export function bolumAc(id: string): void {
  acikBolumler.clear();
  acikBolumler.add(id);
  for (const b of BOLUMLER) {
    const d = document.getElementById(b.id) as HTMLDetailsElement | null;
    if (d) d.open = b.id === id;
  }
  document.getElementById(id)?.scrollIntoView({ behavior: "smooth", block: "start" });
}

// Only the next step open: when the form or its step changed, open that
// step's section and close the others (not on the very first pass at step 1).
export function adimaGoreAc(formIndeksi: number, oz: FormOzeti): void {
  const anahtar = `${formIndeksi}:${oz.acikAdim}`;
  if (anahtar === sonAdim) return;
  const ilk = sonAdim === undefined;
  sonAdim = anahtar;
  if (ilk && oz.acikAdim === 1) return;
  acikBolumler.clear();
  acikBolumler.add(BOLUMLER[oz.acikAdim - 1].id);
}

