// Page start-up: load the core, expose the DRV facade, report failures in the
// message line.
import { drvOlustur } from "./drv";
import { el } from "./dom";

function mesajGoster(text: string, hata: boolean): void {
  const line = document.getElementById("msg");
  if (!line) return;
  line.replaceChildren(el("span", text));
  line.classList.toggle("hata", hata);
}

async function basla(): Promise<void> {
  const core = await createLorvekCore();
  window.DRV = drvOlustur(core);
  document.documentElement.dataset.drv = "hazir";
  mesajGoster("Hazır.", false);
}

basla().catch((err: unknown) => {
  const neden = err instanceof Error ? err.message : String(err);
  mesajGoster("Uygulama çekirdeği yüklenemedi: " + neden, true);
});
