#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Routine.h"
#include "ludex/GiftListenerEvent.h"
#include "ludex/OrderedMap.h"

namespace ludex {

class Ludex;
struct RequestEvent;

// Gift tokens handed over by the marketplace, redeemed one at a time in the order they came.
class LudexGiftRedeemer {
 public:
  using GiftListener = std::function<void(const GiftListenerEvent&)>;

  explicit LudexGiftRedeemer(Ludex& owner) : owner_(owner) {}

  // Token to waiting (true) or under way (false); the same map the cache holds.
  std::shared_ptr<OrderedMap<bool>> giftTokens = std::make_shared<OrderedMap<bool>>();
  engine::RoutineHandle giftHandle;
  GiftListener giftListener;

  // Takes the cached tokens, every one waiting again.
  void Restore();
  void GiftEventListener(const std::string& giftToken);
  // Starts redeeming the first waiting token; false when none can start now.
  bool NextGift(GiftListener listener);
  void GiftNetworkListener(const RequestEvent& requestEvent);

 private:
  Ludex& owner_;
  std::string redeemingToken_;  // the token of the redemption under way
  // One idempotency key per handover of a token, kept while its redemption is tried again.
  OrderedMap<std::string> attemptKeys_;
};

}  // namespace ludex
