// The side tool menu: the tool list by group with search, the guides, and
// its open state kept on the device ("lv_arc").
import { ARACLAR, GRUPLAR, type Arac } from "./araclar";
import { bul, dugme, el, kutu } from "../ortak/dom";
import { msg } from "../ortak/mesaj";

const ANAHTAR = "lv_arc";
const GENIS = 900;
const HAZIR_DEGIL = "Bu araç henüz hazır değil.";

/** How each tool opens; features register theirs here. */
export const aracAcicilari = new Map<string, () => void>();

type Sekme = "islemler" | "nasil";
let sekme: Sekme = "islemler";
let arama = "";
let secili: Arac | undefined;
const kapaliGruplar = new Set<string>();

function acikMi(): boolean {
  return document.body.classList.contains("arc-acik");
}

function durumUygula(acik: boolean): void {
  document.body.classList.toggle("arc-acik", acik);
  const tutamac = document.getElementById("arcTutamac");
  if (tutamac) {
    tutamac.textContent = acik ? "‹" : "›";
    tutamac.title = acik ? "Araçlar menüsünü gizle (Ctrl+B)" : "Araçlar menüsünü aç (Ctrl+B)";
    tutamac.setAttribute("aria-expanded", String(acik));
  }
  document.getElementById("arcPen")?.setAttribute("aria-hidden", String(!acik));
}

/** Toggles the menu (or sets it) and remembers the choice on the device. */
export function arcMenuAc(acik = !acikMi()): void {
  durumUygula(acik);
  try {
    localStorage.setItem(ANAHTAR, acik ? "1" : "0");
  } catch {
    /* the state simply is not remembered */
  }
}

/** Opens a tool by its id, as choosing it in the menu would. */
export function aracAc(id: string): void {
  const ac = aracAcicilari.get(id);
  if (!ac) {
    msg(HAZIR_DEGIL);
    return;
  }
  try {
    ac();
  } catch (err) {
    msg("Bu araç şu an açılamadı: " + (err instanceof Error ? err.message : String(err)), "hata");
  }
}

function sec(arac: Arac): void {
  secili = arac;
  arama = "";
  const girdi = document.getElementById("arcAra") as HTMLInputElement | null;
  if (girdi) girdi.value = "";
  if (window.innerWidth < GENIS) arcMenuAc(false);
  ciz();
  aracAc(arac.id);
}

function aracSatiri(arac: Arac): HTMLElement {
  const b = kutu("button", { type: "button", class: arac === secili ? "arac secili" : "arac", "data-arac": arac.id },
    el("span", arac.ikon, { class: "ikon", "aria-hidden": "true" }),
    kutu("span", { class: "arac-metin" },
      kutu("strong", null, arac.baslik, arac.yeni ? el("span", "YENİ", { class: "rozet" }) : null),
      el("small", arac.aciklama)));
  b.addEventListener("click", () => sec(arac));
  return b;
}

function islemler(): Node[] {
  const aranan = arama.trim() ? window.DRV?.norm(arama) ?? arama.toLowerCase() : "";
  if (aranan) {
    const bulunan = ARACLAR.filter((a) => (window.DRV?.norm(`${a.baslik} ${a.aciklama}`) ?? "").includes(aranan));
    return bulunan.length ? bulunan.map(aracSatiri) : [el("p", `“${arama}” için araç bulunamadı.`, { class: "not" })];
  }
  return GRUPLAR.map((g) => {
    const kapali = kapaliGruplar.has(g.ad);
    const baslik = kutu("button", { type: "button", class: "grup-baslik", "aria-expanded": String(!kapali) },
      el("span", g.ad), el("span", kapali ? "＋" : "−", { "aria-hidden": "true" }));
    baslik.addEventListener("click", () => {
      if (kapali) kapaliGruplar.delete(g.ad);
      else kapaliGruplar.add(g.ad);
      ciz();
    });
    const araclar = kapali ? [] : g.araclar.map((id) => ARACLAR.find((a) => a.id === id)).filter((a): a is Arac => !!a);
    return kutu("div", { class: "grup" }, baslik, ...araclar.map(aracSatiri));
  });
}

function numarali(adimlar: readonly string[]): HTMLElement {
  return kutu("ol", null, ...adimlar.map((a) => el("li", a)));
}

function rehber(): (Node | string)[] {
  if (!secili) {
    return [
      el("h3", "Üç adımda toplama"),
      numarali(["Boş formu (şablonu) hazırlayın.", "Gelen dosyaları ekleyin.", "Sonucu alın: birleşik tabloyu indirin."]),
      el("p", "💡 Araç seçince burada o aracın kısa rehberi görünür."),
      el("p", "Menüyü ‹ düğmesiyle ya da Ctrl+B ile gizleyebilirsiniz.", { class: "not" }),
      dugme("Örnek veriyle dene", () => {
        const ornek = document.getElementById("ornekVeri");
        if (ornek && ornek.getClientRects().length) ornek.click();
        else msg("Örnek veri düğmesi başlangıç ekranındadır (Formlar sekmesi).");
      }),
      dugme("Örnek dosyaları indir", () => {
        const indir = aracAcicilari.get("ornekDosyalar");
        if (indir) indir();
        else msg(HAZIR_DEGIL);
      }),
    ];
  }
  const a = secili;
  return [
    el("h3", `${a.ikon} ${a.baslik}`),
    el("p", a.ne),
    el("h4", "Ne gerekir?"),
    el("p", a.gerekir),
    el("h4", "Nasıl başlarım?"),
    numarali(a.adimlar),
    el("p", `💡 ${a.ipucu}`),
    dugme(`▶ ${a.baslik} aracını aç`, () => aracAc(a.id), { class: "ana" }),
    a.id === "etiket" ? dugme("⚙ Unvanları düzenle", () => {
      const ac = aracAcicilari.get("unvanlar");
      if (ac) ac();
      else msg(HAZIR_DEGIL);
    }) : "",
    dugme("← Tüm araçlar", () => {
      secili = undefined;
      ciz();
    }),
  ];
}

function ciz(): void {
  for (const s of ["islemler", "nasil"] as const) {
    document.getElementById(`arcSekme-${s}`)?.setAttribute("aria-selected", String(s === sekme));
  }
  bul("arcListe").replaceChildren(...(sekme === "islemler" ? islemler() : rehber()));
}

function yaziAlaniMi(node: Element | null): boolean {
  if (!(node instanceof HTMLElement)) return false;
  return node.isContentEditable || node instanceof HTMLTextAreaElement || node instanceof HTMLSelectElement ||
    (node instanceof HTMLInputElement && !["button", "checkbox", "radio", "submit", "reset", "file", "range", "color"].includes(node.type));
}

/** Builds the menu, its handle and the header button; applies the stored state. */
export function aracMenusuKur(): void {
  const ara = el("input", undefined, { id: "arcAra", type: "search", placeholder: "Araç ara…", "aria-label": "Araç ara", autocomplete: "off" });
  ara.addEventListener("input", () => {
    arama = ara.value;
    sekme = "islemler";
    ciz();
  });
  const sekmeDugmesi = (s: Sekme, ad: string): HTMLElement =>
    dugme(ad, () => {
      sekme = s;
      ciz();
    }, { id: `arcSekme-${s}`, role: "tab" });
  const panel = kutu("nav", { id: "arcPen", "aria-label": "Araçlar" },
    kutu("div", { class: "arc-ust" }, el("h2", "Araçlar"), dugme("✕", () => arcMenuAc(false), { class: "kare", title: "Kapat", "aria-label": "Kapat" })),
    ara,
    kutu("div", { class: "arc-sekmeler", role: "tablist" }, sekmeDugmesi("islemler", "İŞLEMLER"), sekmeDugmesi("nasil", "NASIL BAŞLARIM?")),
    el("div", undefined, { id: "arcListe" }));
  const tutamac = dugme("›", () => arcMenuAc(), { id: "arcTutamac", class: "kare" });
  document.body.append(panel, tutamac);
  bul("ustSag").prepend(dugme("☰ Araçlar", () => arcMenuAc(), { id: "arcAc" }));

  document.addEventListener("keydown", (e) => {
    if ((e.ctrlKey || e.metaKey) && !e.altKey && e.key.toLowerCase() === "b" && !yaziAlaniMi(document.activeElement)) {
      e.preventDefault();
      arcMenuAc();
    }
  });

  let kayitli: string | null = null;
  try {
    kayitli = localStorage.getItem(ANAHTAR);
  } catch {
    /* closed by default */
  }
  durumUygula(kayitli === "1");
  ciz();
}
