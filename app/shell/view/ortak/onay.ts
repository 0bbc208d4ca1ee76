// Inline confirmation: a button that asks "Emin misin?" in place instead of a
// pop-up dialog.
import { dugme, el } from "./dom";

/** Puts into `yer` a button labelled `etiket` whose action runs only after "Evet". */
export function onayKoy(yer: HTMLElement, etiket: string, eylem: () => void): void {
  const ilk = (): void => {
    yer.replaceChildren(
      dugme(etiket, () => {
        const evet = dugme("Evet", () => {
          ilk();
          eylem();
        }, { class: "tehlike" });
        yer.replaceChildren(el("span", "Emin misin? ", { class: "onay-soru" }), evet, dugme("Vazgeç", ilk));
        evet.focus();
      }),
    );
  };
  ilk();
}
