#pragma once

#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/time/DateTime.h"

namespace pondaro {

class PopupClass;

// Asks the player to rate the game in the store, once the tutorial is over and the game has been
// started often enough, at most once every five days, until the player went to the store page.
class RateUs : public engine::Component {
 public:
  std::string sessionCountKey = "SessionCount";
  std::string rateUsKey = "RateUsCheck";
  int RemindEachNsessions = 2;
  engine::Ref<PopupClass> rateUsPopup;
  std::string laterDateKey = "LaterDate";
  // The application's page in the desktop's store (an https page) and its package identifier.
  std::string storePage = "https://play.google.com/store/apps/details";
  std::string packageId = "com.brivanta.pondaro";

  static constexpr int kDaysBetweenPrompts = 5;

  template <class V>
  void fields(V& v) {
    v("sessionCountKey", sessionCountKey);
    v("rateUsKey", rateUsKey);
    v("RemindEachNsessions", RemindEachNsessions);
    v("rateUsPopup", rateUsPopup);
    v("laterDateKey", laterDateKey);
    v("storePage", storePage);
    v("packageId", packageId);
  }

  void ShowMarket();
  void Later();
  void Reschedule();
  std::string StoreLink() const;

  // The device's short date ("M/d/yyyy"), the form "LaterDate" is written in.
  static std::string ShortDate(const engine::DateTime& date);
  // Reads the short date and the ISO date ("yyyy-MM-dd").
  static std::optional<engine::DateTime> ReadDate(const std::string& text);

 protected:
  void start() override;

 private:
  engine::Routine Check();
  bool Due() const;
};

}  // namespace pondaro
