// What the screens share: the workspace session, the save request and the
// screen switches. Built once at start-up and handed to every screen module.
import type { CalismaOturumu } from "./drv";

export type SekmeAdi = "formlar" | "tekrar" | "takvim" | "pdf" | "gorunum";

export interface Uygulama {
  oturum: CalismaOturumu;
  /** Requests a save (300 ms later). */
  kaydet(): void;
  /** Saves at once and gives the stored text (for the backup). */
  simdiKaydet(): string;
  /** Redraws what is shown. */
  render(): void;
  /** True while the form screen (not the cards) is shown. */
  formEkraniAcik(): boolean;
  formAc(indeks: number): void;
  formlaraDon(): void;
  sekme(ad: string): void;
}

/** Redraw additions of later features; each is guarded so a failing one leaves the screen drawn. */
export const renderSonrasi: (() => void)[] = [];

export function guvenli(is: () => void): void {
  try {
    is();
  } catch (err) {
    console.warn(err);
  }
}
