// The window manager: every pop-up placed in the page body gets a visible ✕
// when it lacks one, and Esc closes the top-most shown pop-up.
import { dugme, el, kutu } from "./dom";

// Fixed elements of the body that are not windows: the tool menu and its
// handle, toasts, and anything that declares itself so (the designer).
const PENCERE_DEGIL = "#arcPen, #arcTutamac, .toast, [data-pencere-degil]";
const CARPI = new Set(["✕", "×", "x", "X"]);

function yazi(b: Element): string {
  return (b.textContent ?? "").trim();
}

function pencereMi(node: Element): node is HTMLElement {
  return node instanceof HTMLElement && node.parentElement === document.body &&
    !node.matches(PENCERE_DEGIL) && getComputedStyle(node).position === "fixed";
}

function dugmeler(p: HTMLElement): HTMLElement[] {
  return Array.from(p.querySelectorAll<HTMLElement>("button, [role=button]"));
}

function kapatDugmesi(p: HTMLElement): HTMLElement | undefined {
  return dugmeler(p).find((b) => ["Kapat", "Close"].includes(yazi(b)) || /Kapat$/.test(b.id));
}

function kapat(p: HTMLElement): void {
  const hepsi = dugmeler(p);
  const hedef = hepsi.find((b) => yazi(b) === "✕") ?? hepsi.find((b) => CARPI.has(yazi(b))) ?? kapatDugmesi(p);
  hedef?.click();
}

function carpiEkle(p: HTMLElement): void {
  if (dugmeler(p).some((b) => CARPI.has(yazi(b)))) return;
  const kapatici = kapatDugmesi(p);
  if (!kapatici) return;
  const carpi = dugme("✕", () => {
    kapatici.click();
    if (p.isConnected) p.remove();
  }, { title: "Kapat (Esc)", "aria-label": "Kapat", class: "kare pencere-carpi" });
  p.prepend(carpi);
}

function gosteriliyor(p: HTMLElement): boolean {
  return p.getClientRects().length > 0 && getComputedStyle(p).visibility !== "hidden";
}

// Esc inside a field that holds text belongs to the field (clearing, undo).
function yaziAlaniDolu(node: Element | null): boolean {
  if (node instanceof HTMLTextAreaElement) return node.value !== "";
  if (node instanceof HTMLSelectElement) return node.value !== "";
  if (node instanceof HTMLInputElement) {
    const metinTurleri = ["text", "search", "email", "url", "tel", "number", "password", ""];
    return metinTurleri.includes(node.type) && node.value !== "";
  }
  return false;
}

/** Starts watching the body; call once. */
export function pencereYoneticisi(): void {
  for (const node of Array.from(document.body.children)) if (pencereMi(node)) carpiEkle(node);
  new MutationObserver((kayitlar) => {
    for (const k of kayitlar) for (const node of Array.from(k.addedNodes)) {
      if (node instanceof Element && pencereMi(node)) carpiEkle(node);
    }
  }).observe(document.body, { childList: true });

  document.addEventListener("keydown", (e) => {
    if (e.key !== "Escape" || e.defaultPrevented) return;
    if (yaziAlaniDolu(document.activeElement)) return;
    const acik = Array.from(document.body.children).filter(pencereMi).filter(gosteriliyor);
    const ust = acik[acik.length - 1];
    if (!ust) return;
    e.preventDefault();
    kapat(ust);
  });
}

/** Opens a plain window with a title, content and a "Kapat" button; returns its element. */
export function pencereAc(baslik: string, ...icerik: (Node | string)[]): HTMLElement {
  const p = kutu("div", { class: "pencere", role: "dialog", "aria-label": baslik });
  p.append(el("h3", baslik), ...icerik, dugme("Kapat", () => p.remove()));
  document.body.append(p);
  return p;
}

/**
 * Closes `p` through `kapat` when the user presses outside it (toasts
 * aside). Armed after the press that opened it; gone with the window.
 */
export function disariBasinca(p: HTMLElement, kapat: () => void): void {
  const dinle = (e: PointerEvent): void => {
    if (!p.isConnected) {
      document.removeEventListener("pointerdown", dinle, true);
      return;
    }
    const hedef = e.target;
    if (!(hedef instanceof Node) || p.contains(hedef)) return;
    if (hedef instanceof Element && hedef.closest(".toast")) return;
    document.removeEventListener("pointerdown", dinle, true);
    kapat();
  };
  window.setTimeout(() => {
    if (p.isConnected) document.addEventListener("pointerdown", dinle, true);
  }, 0);
}
