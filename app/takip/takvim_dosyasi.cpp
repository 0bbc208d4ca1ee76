/*
 * Builds an iCalendar text of all-day deadline events from repeat rules and tracked forms.
 * takvimDosyasi groups the dates of forms that belong to a rule; a running rule with at least one
 * date becomes one event through kuralOlayi, and a dated form without a rule gets its own. Both
 * write through the same Yazici, which collects the folded lines and counts the events. Its calls
 * must keep the order olayBasi, the event's own lines, olaySonu, with bitir last. A result without
 * events is an error, not an empty calendar.
 */
#include "app/takip/takvim_dosyasi.hpp"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "app/takip/ics_satiri.hpp"
#include "lib/error.hpp"

namespace drv {

namespace {

constexpr const char* uidSoneki = "@lorvek.saymira";
constexpr std::int64_t ileriAramaAyi = 60;

std::string zamanDamgasi(const Ortam& ortam) {
  const lib::text::CivilMoment an = lib::text::civil_from_ms(ortam.simdiMs);
  const std::int64_t sn = an.ms_of_day / 1000;
  char buf[16];
  // The Z marks UTC, so `simdiMs` has to be UTC time. For 45296000 ms into the day, `sn` is 45296
  // and the text is T123456Z.
  std::snprintf(buf, sizeof buf, "T%02d%02d%02dZ", static_cast<int>(sn / 3600),
                static_cast<int>(sn / 60 % 60), static_cast<int>(sn % 60));
  return sikiTarih(an.date) + buf;
}

// Whether the monthly repeat written for the rule gives this day: the
// calendar knows only the numbered days and the last day, and skips a
// numbered day a month does not have (the program uses the month's end).
bool tekrarVerir(const TekrarKurali& kural, const Tarih& t) {
  if (!ayEtkin(kural, t.month)) return false;
  const bool sonGun = t.day == aydakiGunSayisi(t.year, t.month);
  return std::any_of(kural.gunler.begin(), kural.gunler.end(),
                     [&](int g) { return g == t.day || (g == ayinSonu && sonGun); });
}

// The first day on or after `bas` that the repeat gives, searching forward.
std::optional<Tarih> ilkTekrarGunu(const TekrarKurali& kural, const Tarih& bas) {
  // Starts from the first of the month, a day each month has. The range is wide enough for a leap
  // day: from 1 March 2024, a rule for 29 February is met at i = 47, in 2028.
  for (std::int64_t i = 0; i <= ileriAramaAyi; ++i) {
    const Tarih ay = ayEkle({bas.year, bas.month, 1}, i);
    for (int gun : ayinGunleri(kural, ay.year, ay.month)) {
      const Tarih t{ay.year, ay.month, gun};
      if (gunSayisi(t) >= gunSayisi(bas) && tekrarVerir(kural, t)) return t;
    }
  }
  return std::nullopt;
}

std::string ayinGunleriKurali(const TekrarKurali& kural) {
  std::string s;
  std::vector<int> yazilan;
  for (int g : kural.gunler) {
    // Repeated days are written once, in the rule's order: 15, 15 and ayinSonu give "15,-1", where
    // -1 is the format's last day of the month.
    if (std::find(yazilan.begin(), yazilan.end(), g) != yazilan.end()) continue;
    yazilan.push_back(g);
    if (!s.empty()) s += ',';
    s += g == ayinSonu ? "-1" : std::to_string(g);
  }
  return s;
}

class Yazici {
 public:
  explicit Yazici(std::string damga) : damga_(std::move(damga)) {}

  void satir(std::string_view s) { icsSatirEkle(metin_, s); }
  void satir(std::string_view ad, std::string_view deger) {
    std::string s(ad);
    s += deger;
    icsSatirEkle(metin_, s);
  }

  void olayBasi(const std::string& uid, const Tarih& gun) {
    satir("BEGIN:VEVENT");
    satir("UID:", icsKacis(uid + uidSoneki));
    satir("DTSTAMP:", damga_);
    satir("DTSTART;VALUE=DATE:", sikiTarih(gun));
    // DTEND is exclusive, so a one-day event ends on the next date; going through the day count
    // carries 31 January over to 1 February.
    satir("DTEND;VALUE=DATE:", sikiTarih(lib::text::civil_from_days(gunSayisi(gun) + 1)));
  }

  void olaySonu(const std::string& ad, int hatirlat) {
    satir("TRANSP:TRANSPARENT");
    if (hatirlat > 0) {
      satir("BEGIN:VALARM");
      satir("ACTION:DISPLAY");
      satir("DESCRIPTION:", icsKacis(std::to_string(hatirlat) + " gün sonra son tarih: " + ad));
      // Offsets count back from midnight at the start of the day, so the alarm falls at 09:00,
      // `hatirlat` days earlier: 1 gives -PT15H, 3 gives -P2DT15H.
      satir("TRIGGER:-P", (hatirlat > 1 ? std::to_string(hatirlat - 1) + "D" : std::string()) + "T15H");
      satir("END:VALARM");
    }
    satir("BEGIN:VALARM");
    satir("ACTION:DISPLAY");
    satir("DESCRIPTION:", icsKacis("Son tarih: " + ad));
    satir("TRIGGER:PT9H");
    satir("END:VALARM");
    satir("END:VEVENT");
    ++kayit_;
  }

  TakvimDosyasi bitir() {
    satir("END:VCALENDAR");
    // Moves the text out, so the writer must not be used afterwards.
    return {std::move(metin_), kayit_};
  }

 private:
  std::string damga_;
  std::string metin_;
  std::size_t kayit_ = 0;
};

void kuralOlayi(Yazici& y, const TekrarKurali& kural, const std::vector<Tarih>& donemler,
                int hatirlat) {
  // DTSTART counts as an occurrence, so it must be a day the repeat gives.
  const Tarih* ilk = nullptr;
  for (const Tarih& t : donemler)
    if (tekrarVerir(kural, t) && (!ilk || gunSayisi(t) < gunSayisi(*ilk))) ilk = &t;
  // Needs a non-empty list, which the caller ensures. This earliest date is the fallback: a date
  // the repeat gives wins, then the search forward from here, and if both fail it stays.
  Tarih bas = *std::min_element(donemler.begin(), donemler.end(),
                                [](const Tarih& a, const Tarih& b) { return gunSayisi(a) < gunSayisi(b); });
  if (ilk) bas = *ilk;
  else if (const auto t = ilkTekrarGunu(kural, bas)) bas = *t;

  y.olayBasi("lv-" + kural.id, bas);
  const bool tekrar = !kural.gunler.empty() && (!kural.aylar || *kural.aylar != 0);
  if (tekrar) {
    std::string rrule = "FREQ=MONTHLY;BYMONTHDAY=" + ayinGunleriKurali(kural);
    // 0x1FFE has bits 1 to 12 set, so all months are on and BYMONTH is left out, as for an unset
    // mask. March and September alone give ";BYMONTH=3,9".
    if (kural.aylar && *kural.aylar != 0x1FFEu) {
      rrule += ";BYMONTH=";
      bool ilkAy = true;
      for (int ay = 1; ay <= 12; ++ay) {
        if (!ayEtkin(kural, ay)) continue;
        if (!ilkAy) rrule += ',';
        rrule += std::to_string(ay);
        ilkAy = false;
      }
    }
    y.satir("RRULE:", rrule);
    std::string haric;
    for (std::int64_t g : kural.atla) {
      const Tarih t = lib::text::civil_from_days(g);
      // Skipped days before the start, or not given by the repeat, match no occurrence and need no
      // exclusion.
      if (g < gunSayisi(bas) || !tekrarVerir(kural, t)) continue;
      if (!haric.empty()) haric += ',';
      haric += sikiTarih(t);
    }
    if (!haric.empty()) y.satir("EXDATE;VALUE=DATE:", haric);
  }
  y.satir("SUMMARY:", icsKacis("Son gün: " + kural.ad));
  std::string aciklama = "Lorvek tekrarlı istek. Gönderen dosyalarını Lorvek ile birleştirin.";
  if (std::any_of(kural.gunler.begin(), kural.gunler.end(), [](int g) { return g > 28; }))
    aciklama += " (29-31 günü olmayan aylarda takvim o ayı atlayabilir; uygulama ay sonunu kullanır.)";
  y.satir("DESCRIPTION:", icsKacis(aciklama));
  y.olaySonu(kural.ad, hatirlat);
}

}  // namespace

TakvimDosyasi takvimDosyasi(const std::vector<TekrarKurali>& kurallar,
                            const std::vector<TakipFormu>& formlar, int genelHatirlat,
                            const Ortam& ortam) {
  genelHatirlat = std::clamp(genelHatirlat, 0, 30);
  Yazici y(zamanDamgasi(ortam));
  for (const char* s : {"BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//Saymira//Lorvek 1.7.7//TR",
                        "CALSCALE:GREGORIAN", "METHOD:PUBLISH", "X-WR-CALNAME:Lorvek"})
    y.satir(s);

  std::unordered_map<std::string, std::vector<Tarih>> donemler;
  for (const TakipFormu& f : formlar)
    if (!f.tekrarId.empty() && f.sonTarih) donemler[f.tekrarId].push_back(*f.sonTarih);
  for (const TekrarKurali& kural : kurallar) {
    const auto it = donemler.find(kural.id);
    if (kural.durdu || it == donemler.end()) continue;
    kuralOlayi(y, kural, it->second, kural.hatirlat.value_or(genelHatirlat));
  }
  for (std::size_t i = 0; i < formlar.size(); ++i) {
    const TakipFormu& f = formlar[i];
    // Forms tied to a repeat are left to the rule's event, or their deadline would appear twice.
    if (!f.tekrarId.empty() || !f.sonTarih) continue;
    const std::string ad = f.konu.empty() ? "Form" : f.konu;
    // A form without an id takes its list position, which keeps UIDs distinct within the file.
    y.olayBasi("lv-" + (f.id.empty() ? "form-" + std::to_string(i) : f.id), *f.sonTarih);
    y.satir("SUMMARY:", icsKacis("Son gün: " + ad));
    y.olaySonu(ad, genelHatirlat);
  }
  TakvimDosyasi dosya = y.bitir();
  if (dosya.kayit == 0)
    throw lib::Error(
        "Takvime aktarılacak son tarih yok. Formlara son tarih verin ya da \"Her ay tekrarla\" kullanın.");
  return dosya;
}

}  // namespace drv
