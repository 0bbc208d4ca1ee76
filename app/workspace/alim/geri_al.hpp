#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "app/workspace/kayit/calisma.hpp"

namespace drv {

// The undo stack of the page's session (never stored): at most 60 steps,
// the oldest dropped. A step is a snapshot of what one operation changes:
// one form's replies and fingerprints, one reply's status and approval, or
// the sender list with every reply's sender. Snapshots share the replies'
// sources and analyses, so a step costs only the light fields.
class GeriAlma {
 public:
  static constexpr std::size_t EN_FAZLA = 60;

  // Before removing replies of form `yazi`.
  void cevaplarAdimi(const Yazi& yazi, std::string ad);
  // Before changing one reply's status or approval.
  void durumAdimi(const Yazi& yazi, std::size_t cevap, std::string ad);
  // Before changing the sender list.
  void gonderenlerAdimi(const Calisma& calisma, std::string ad);

  // Takes the last step back: "Geri alındı: …", "Geri alınamadı: … (form
  // silinmiş).", or "Geri alınacak işlem yok.".
  std::string geriAl(Calisma& calisma);

  bool bos() const noexcept { return adimlar_.empty(); }
  void temizle() noexcept { adimlar_.clear(); }

 private:
  enum class Tur { cevaplar, durum, gonderenler };
  struct Adim {
    Tur tur = Tur::cevaplar;
    std::string ad;
    std::string yaziId;
    std::vector<Cevap> cevaplar;
    lib::json::Tree hashes;
    std::size_t cevap = 0;
    std::string dosya;  // the reply's file name, to find it again
    lib::json::Tree durum, onay;
    lib::json::Tree okullar;
    std::vector<std::vector<lib::json::Tree>> gonderenler;  // per form, per reply: its `okul`
  };
  static Adim yeniAdim(Tur tur, std::string ad, std::string yaziId);
  void koy(Adim adim);
  static Yazi* yaziBul(Calisma& calisma, const std::string& id);

  std::deque<Adim> adimlar_;
};

}  // namespace drv
