// What the screens share: the workspace session, the save request and the
// screen switches. Built once at start-up and handed to every screen module.
import type { CalismaOturumu, Drv, Hata } from "./drv";
import { msg } from "./ortak/mesaj";

export type SekmeAdi = "formlar" | "tekrar" | "takvim" | "pdf" | "gorunum";

export interface Uygulama {
  drv: Drv;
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

/**
 * The outcome of a workspace operation: its error in the error style and
 * nothing else, or, once the change is saved and `sonra` has redrawn, its
 * message.
 */
export function sonucuGoster(app: Uygulama, sonuc: string | Hata, sonra: () => void): void {
  if (typeof sonuc !== "string") {
    msg(sonuc.hata, "hata");
    return;
  }
  app.kaydet();
  sonra();
  msg(sonuc);
}
