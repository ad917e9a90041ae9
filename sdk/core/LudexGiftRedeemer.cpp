#include "ludex/LudexGiftRedeemer.h"

#include <exception>

#include "ludex/Ludex.h"
#include "sdk/core/GiftContents.h"
#include "sdk/core/GiftUnlockPayload.h"
#include "sdk/core/LudexCache.h"
#include "sdk/core/LudexNetwork.h"
#include "sdk/core/LudexWire.h"

namespace ludex {
namespace {
LudexLog& logger() { return Ludex::logger(); }
}  // namespace

void LudexGiftRedeemer::Restore() { giftTokens = LudexCache::GetGiftTokens(true); }

void LudexGiftRedeemer::GiftEventListener(const std::string& giftToken) {
  giftTokens->set(giftToken, true);
  LudexCache::SetGiftTokens(giftTokens, true);
  if (owner_.giftAutoListener.empty()) return;
  engine::Ref<Ludex> self(&owner_);
  NextGift([self](const GiftListenerEvent& e) {
    Ludex* ludex = self.get();
    if (ludex == nullptr) return;
    try {
      ludex->giftAutoListener.raise(e);
    } catch (const std::exception&) {
      logger().Error("Error invoking global Gift Listener");
    }
  });
}

bool LudexGiftRedeemer::NextGift(GiftListener listener) {
  if (giftHandle.running()) return false;
  if (giftTokens->empty()) return false;
  auto& [token, waiting] = *giftTokens->begin();
  if (token.empty() || !waiting) return false;
  waiting = false;
  giftListener = std::move(listener);
  redeemingToken_ = token;
  GiftUnlockPayload payload;
  payload.device_key = owner_.device().deviceKey;
  payload.gift_token = token;
  engine::Ref<Ludex> self(&owner_);
  giftHandle = owner_.startRoutine(LudexNetwork::RequestPost(
      Ludex::Endpoint(Ludex::URL_GIFT), wire::compact(payload), [self](const RequestEvent& e) {
        if (Ludex* ludex = self.get()) ludex->gifts().GiftNetworkListener(e);
      }));
  return true;
}

void LudexGiftRedeemer::GiftNetworkListener(const RequestEvent& requestEvent) {
  std::optional<GiftContents> contents;
  if (requestEvent.isError) {
    logger().Warn("Error redeeming gift");
  } else if (contents = wire::readContents<GiftContents>(requestEvent); !contents) {
    logger().Warn("Missing response contents on redeem network listener");
  } else {
    // An answer that names no token ends the redemption that was sent.
    const std::string token = contents->gift_token.value_or(redeemingToken_);
    giftTokens->erase(token);
    LudexCache::SetGiftTokens(giftTokens, true);
    if (contents->error) {
      logger().Warn("Error redeeming gift on server, token deleted");
    } else {
      logger().Info("Next gift token redeemed succesfuly");
      if (giftListener) {
        try {
          giftListener(GiftListenerEvent{contents->gift_name.value_or(""), contents->redeem_index});
        } catch (const std::exception& e) {
          logger().Error(std::string("Gift listener failed: ") + e.what());
        }
      }
    }
  }
  redeemingToken_.clear();
  giftHandle = {};
}

}  // namespace ludex
