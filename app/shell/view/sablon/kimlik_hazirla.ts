// An identity book of thousands of rows takes a long moment to write: it is
// written ahead in the core's worker and handed to the session, so the fill
// or download that follows finds it ready and the page stays responsive.
// Without a worker (or when it fails) the core writes it as before.
import { cekirdekteCalistir } from "../ortak/cekirdek_isci";
import { msg } from "../ortak/mesaj";
import type { Uygulama } from "../uygulama";
import type { KimlikYeri, YazilmisKitap } from "./drv_sablon";

export async function kimlikKitabiHazirla(app: Uygulama, yer: KimlikYeri): Promise<void> {
  const is = app.oturum.sablon.kimlikIsi(yer);
  if (!is) return;
  msg("Kitap hazırlanıyor…");
  const aktar = [is.sablon.buffer, ...is.baytlar.map((b) => b.buffer)];
  const kitap = await cekirdekteCalistir<YazilmisKitap>("kimlikKitabiUret", [is.sablon, is.dosyalar, is.baytlar], aktar);
  if (kitap && typeof kitap.sonuc === "string" && kitap.bytes instanceof Uint8Array) {
    app.oturum.sablon.hazirKitapKoy(is.anahtar, kitap);
  }
}
