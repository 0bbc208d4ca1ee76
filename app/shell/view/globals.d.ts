import type { Drv, LorvekCore } from "./drv";

declare global {
  /** Defined by the core's script, inlined in the page before the view. */
  const createLorvekCore: () => Promise<LorvekCore>;
  interface Window {
    DRV?: Drv;
  }
}
