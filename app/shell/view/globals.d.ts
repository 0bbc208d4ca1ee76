import type { Drv, LorvekCore } from "./drv";

declare global {
  /** Defined by the core's script, inlined in the page before the view. */
  const createLorvekCore: () => Promise<LorvekCore>;
  interface Window {
    DRV?: Drv;
    /** Set once the workspace has loaded; later features wait for it. */
    DRV_HAZIR?: boolean;
    DRV_BILGI_TOAST?: (text: string) => void;
  }
}
