// Section 3: the combined downloads.
import { dugme, el } from "../ortak/dom";
import type { FormOzeti } from "../drv";
import { birlesikExcelIndir, birlesikWordIndir } from "./indirmeler";
import type { Uygulama } from "../uygulama";

export function indirmeBolumu(app: Uygulama, oz: FormOzeti): HTMLElement[] {
  if (!oz.sablonHazir) return [el("p", "Önce boş formu (şablonu) yükleyin.", { class: "not" })];
  if (oz.wordSablon) return [dugme("Word olarak indir", () => void birlesikWordIndir(app), { class: "ana", id: "wordIndir" })];
  return [
    dugme("Birleşik Excel'i indir", () => void birlesikExcelIndir(app), { class: "ana", id: "excelIndir" }),
    dugme("Word", () => void birlesikWordIndir(app), { id: "wordIndir" }),
  ];
}
