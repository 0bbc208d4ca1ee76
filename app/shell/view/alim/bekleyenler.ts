// The section "Bekleyenler / Onay bekliyor": a card per waiting or unread
// file with its issues, the sheet and map panel and "Onayla ve ekle", and
// the approval of every safe mapping at once.
import { dugme, el, kutu } from "../ortak/dom";
import type { DosyaTablosu } from "./drv_dosya";
import { eslemePaneliCiz } from "./esleme_paneli";
import { sonucuGoster, type Uygulama } from "../uygulama";

export function bekleyenBolumu(app: Uygulama, tablo: DosyaTablosu): HTMLElement[] {
  const bekleyen = tablo.satirlar.filter((s) => s.durum === "BOZUK" || s.durum === "OKUNAMADI");
  if (bekleyen.length === 0) return [el("p", "Onay bekleyen dosya yok.", { class: "not" })];
  const parcalar: HTMLElement[] = [];
  const guvenli = bekleyen.filter((s) => s.durum === "BOZUK" && s.guvenli).length;
  if (guvenli >= 2) {
    parcalar.push(
      dugme(`✓ Güvenli eşlemelerin hepsini onayla (${guvenli})`, () =>
        sonucuGoster(app, app.oturum.dosya.guvenliOnayla(), () => app.render()), { id: "guvenliOnayla", class: "ana" }),
    );
  }
  for (const s of bekleyen) {
    const kart = kutu("div", { class: "kutu bekleyen", "data-indeks": String(s.indeks) }, el("h4", s.dosya));
    if (s.durum === "OKUNAMADI" && s.neden) kart.append(el("p", s.neden, { class: "neden" }));
    if (s.sorunlar.length > 0) kart.append(kutu("ul", { class: "sorunlar" }, ...s.sorunlar.map((n) => el("li", n))));
    if (s.durum === "BOZUK") {
      kart.append(el("p", "Eşleme önerisi (şablon ← dosya). Yanlışsa listeden düzeltin:", { class: "not" }));
      kart.append(eslemePaneliCiz(app, s.indeks, true));
      kart.append(dugme("Onayla ve ekle", () => sonucuGoster(app, app.oturum.dosya.onayla(s.indeks), () => app.render()), { class: "ana onayla" }));
    } else if (s.sayfaSecilebilir) {
      kart.append(eslemePaneliCiz(app, s.indeks, false));
    }
    parcalar.push(kart);
  }
  return parcalar;
}
