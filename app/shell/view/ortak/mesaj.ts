// The message line and its two toasts. Every user-facing outcome goes through
// `msg`, which decides error or success styling from the words themselves.
import { el } from "./dom";

const HATA_SOZLERI = ["hata:", "yazılamadı", "desteklenmiyor", "açılamadı", "iptal edildi", "gerekli", "ekleyin.", "bulunamadı"];
const HATA_SURESI = 8000;
const BILGI_SURESI = 4500;
const SONME_SURESI = 300;

/** Whether a message reads as an error (letter case does not matter). */
export function hataMi(text: string, tur?: string): boolean {
  if (tur === "hata") return true;
  // Both lower-casings: Turkish maps "I" to "ı", the default maps it to "i".
  const kucukler = [text.toLocaleLowerCase("tr-TR"), text.toLowerCase()];
  return HATA_SOZLERI.some((soz) => kucukler.some((k) => k.includes(soz)));
}

let hataZamani: number | undefined;
let bilgiZamani: number | undefined;
let sonmeZamani: number | undefined;

function toast(id: string, rol: string): HTMLElement {
  let node = document.getElementById(id);
  if (!node) {
    node = el("div", undefined, { id, role: rol, class: "toast" });
    document.body.append(node);
  }
  return node;
}

function hataToastGizle(): void {
  window.clearTimeout(hataZamani);
  document.getElementById("drvHataToast")?.classList.remove("acik");
}

function hataToast(text: string): void {
  const node = toast("drvHataToast", "alert");
  node.textContent = text;
  node.onclick = hataToastGizle;
  node.classList.add("acik");
  window.clearTimeout(hataZamani);
  hataZamani = window.setTimeout(hataToastGizle, HATA_SURESI);
}

/** A short information toast near the bottom of the window. */
export function DRV_BILGI_TOAST(text: string): void {
  const node = toast("drvBilgiToast", "status");
  node.textContent = text;
  node.classList.remove("son");
  node.classList.add("acik");
  window.clearTimeout(bilgiZamani);
  window.clearTimeout(sonmeZamani);
  bilgiZamani = window.setTimeout(() => {
    node.classList.add("son");
    sonmeZamani = window.setTimeout(() => node.classList.remove("acik", "son"), SONME_SURESI);
  }, BILGI_SURESI);
}

function gorunurMu(node: HTMLElement): boolean {
  const r = node.getBoundingClientRect();
  return r.height > 0 && r.bottom > 0 && r.top < window.innerHeight;
}

/** Shows a message; kind "hata" forces the error style. */
export function msg(text: string, tur?: string): void {
  const hata = text !== "" && hataMi(text, tur);
  const line = document.getElementById("msg");
  if (!line) {
    if (hata) window.alert(text);
    return;
  }
  line.textContent = text;
  line.classList.toggle("hata", hata);
  line.classList.toggle("basari", text !== "" && !hata);
  if (hata) {
    hataToast(text);
  } else if (text !== "") {
    hataToastGizle();
    if (!gorunurMu(line)) DRV_BILGI_TOAST(text);
  }
}
