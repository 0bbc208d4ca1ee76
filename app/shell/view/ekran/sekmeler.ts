// The five top tabs. The current tab lives in the page's `data-sekme`
// attribute; only its panel is shown.
import { bul, el, kutu } from "../ortak/dom";
import type { SekmeAdi } from "../uygulama";

export const SEKMELER: { ad: SekmeAdi; ikon: string; baslik: string }[] = [
  { ad: "formlar", ikon: "📋", baslik: "Formlar" },
  { ad: "tekrar", ikon: "↻", baslik: "Tekrarlı Yazılar" },
  { ad: "takvim", ikon: "📅", baslik: "Takvim" },
  { ad: "pdf", ikon: "📑", baslik: "PDF Birleştirme" },
  { ad: "gorunum", ikon: "🎨", baslik: "Görünüm" },
];

/** Any name outside the five means "formlar". */
export function sekmeAdi(ad: string): SekmeAdi {
  return SEKMELER.find((s) => s.ad === ad)?.ad ?? "formlar";
}

export function suankiSekme(): SekmeAdi {
  return sekmeAdi(document.documentElement.dataset.sekme ?? "");
}

/** Draws the tab strip; `sec` is called with the chosen tab. */
export function sekmeleriKur(sec: (ad: string) => void): void {
  bul("sekmeler").replaceChildren(...SEKMELER.map((s) => {
    const b = kutu("button", { type: "button", role: "tab", id: `sekme-${s.ad}`, "data-ad": s.ad, "aria-controls": `panel-${s.ad}` },
      el("span", s.ikon, { class: "ikon", "aria-hidden": "true" }), " ", s.baslik);
    if (s.ad === "tekrar") b.append(el("span", "", { id: "tekrarSayi", class: "rozet" }));
    b.addEventListener("click", () => sec(s.ad));
    return b;
  }));
}

/** Marks the tab and shows its panel only. */
export function sekmeGoster(ad: SekmeAdi): void {
  document.documentElement.dataset.sekme = ad;
  for (const s of SEKMELER) {
    document.getElementById(`sekme-${s.ad}`)?.setAttribute("aria-selected", String(s.ad === ad));
    const panel = document.getElementById(`panel-${s.ad}`);
    if (panel) panel.hidden = s.ad !== ad;
  }
}

/** Makes the page title and the logo before it a link home (the cards of "formlar"). */
export function anaSayfaBagi(git: () => void): void {
  for (const node of document.querySelectorAll<HTMLElement>("#ust .logo, #ust h1")) {
    node.setAttribute("role", "link");
    node.tabIndex = 0;
    node.title = "Ana sayfaya dön";
    node.classList.add("ana-bag");
    node.addEventListener("click", git);
    node.addEventListener("keydown", (e) => {
      if (e.key === "Enter" || e.key === " ") {
        e.preventDefault();
        git();
      }
    });
  }
}
