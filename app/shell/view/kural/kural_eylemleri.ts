// The rule actions the "Kontrol ve İcmal" box and the advanced section both
// offer: "Kontrol kuralları", "Hepsini denetle", "Düzeltme isteği" and
// "Hata listesini indir".
import { dugme } from "../ortak/dom";
import { indirBlob } from "../ortak/indir";
import { msg } from "../ortak/mesaj";
import type { Uygulama } from "../uygulama";
import { duzeltmeAc } from "./duzeltme_penceresi";
import { kuralListeAc } from "./kural_listesi";

const XLSX = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";

export function hepsiniDenetle(app: Uygulama): void {
  const sonuc = app.oturum.kural.hepsiniDenetle();
  if ("hata" in sonuc) {
    msg(sonuc.hata, "hata");
    return;
  }
  app.kaydet();
  app.render();
  if (sonuc.mesaj) msg(sonuc.mesaj, sonuc.uyari ? "hata" : undefined);
}

/** The error list goes through the common download step, so the sender sheets are appended. */
export async function hataListesiIndir(app: Uygulama): Promise<void> {
  const sonuc = app.oturum.kural.hataListesiIndir();
  if ("hata" in sonuc) {
    msg(sonuc.hata, "hata");
    return;
  }
  app.kaydet();
  if (sonuc.dosya) await indirBlob(new Blob([sonuc.dosya.bytes], { type: XLSX }), sonuc.dosya.ad);
  app.render();
  msg(sonuc.mesaj);
}

export type KuralEylemi = "kurallar" | "denetle" | "duzeltme" | "hataListesi";

const EYLEMLER: Record<KuralEylemi, { etiket: string; id: string; is: (app: Uygulama) => void }> = {
  kurallar: { etiket: "Kontrol kuralları", id: "KuralListesi", is: kuralListeAc },
  denetle: { etiket: "Hepsini denetle", id: "HepsiniDenetle", is: hepsiniDenetle },
  duzeltme: { etiket: "Düzeltme isteği", id: "DuzeltmeIstegi", is: (app) => duzeltmeAc(app) },
  hataListesi: { etiket: "Hata listesini indir", id: "HataListesi", is: (app) => void hataListesiIndir(app) },
};

/** The action's button; `yer` prefixes its id ("kk" in the box, "dk" in the advanced section). */
export function kuralDugmesi(app: Uygulama, eylem: KuralEylemi, yer: string): HTMLButtonElement {
  const e = EYLEMLER[eylem];
  return dugme(e.etiket, () => e.is(app), { id: yer + e.id });
}
