#include "ludex/LudexGiftRedeemer.h"

#include <exception>

#include "engine/crypto/Crypto.h"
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
  attemptKeys_.erase(giftToken);  // a new handover is a new redemption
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
  // A gift is tied to the device: without a key the service could only refuse it.
  if (owner_.device().deviceKey.empty()) return false;
  // An empty token can never be redeemed; one under way waits for its answer. Neither holds
  // back the tokens behind it.
  if (giftTokens->erase("")) LudexCache::SetGiftTokens(giftTokens, true);
  std::string token;
  for (auto& [candidate, waiting] : *giftTokens) {
    if (!waiting) continue;
    waiting = false;
    token = candidate;
    break;
  }
  if (token.empty()) return false;
  giftListener = std::move(listener);
  redeemingToken_ = token;
  if (!attemptKeys_.contains(token)) {
    attemptKeys_.set(token, engine::crypto::toHex(engine::crypto::randomBytes(16)));
  }
  GiftUnlockPayload payload;
  payload.device_key = owner_.device().deviceKey;
  payload.gift_token = token;
  engine::Ref<Ludex> self(&owner_);
  giftHandle = owner_.startRoutine(LudexNetwork::RequestPost(
      Ludex::Endpoint(Ludex::URL_GIFT), wire::compact(payload),
      [self](const RequestEvent& e) {
        if (Ludex* ludex = self.get()) ludex->gifts().GiftNetworkListener(e);
      },
      false, *attemptKeys_.find(token)));
  return true;
}

void LudexGiftRedeemer::GiftNetworkListener(const RequestEvent& requestEvent) {
  std::optional<GiftContents> contents;
  const bool again = LudexNetwork::Retryable(requestEvent);
  if (requestEvent.isError) {
    logger().Warn("Error redeeming gift");
  } else if (contents = wire::readContents<GiftContents>(requestEvent); !contents) {
    logger().Warn("Missing response contents on redeem network listener");
  } else if (contents->error && (contents->code == Ludex::CODE_ERROR_NO_DEVICE ||
                                 contents->code == Ludex::CODE_ERROR_DEVICE_APP_MISMATCH)) {
    // The device key is at fault, not the gift: keep it for the renewed key.
    logger().Warn("Gift refused for the device key, kept for later");
    if (bool* waiting = giftTokens->find(redeemingToken_)) *waiting = true;
  } else {
    // An answer that names no token ends the redemption that was sent.
    const std::string token = contents->gift_token.value_or(redeemingToken_);
    giftTokens->erase(token);
    attemptKeys_.erase(token);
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
  // A failed exchange leaves the token waiting; the same idempotency key makes the next try
  // safe even when the service redeemed it already.
  if (again) {
    if (bool* waiting = giftTokens->find(redeemingToken_)) *waiting = true;
  }
  redeemingToken_.clear();
  giftHandle = {};
}

}  // namespace ludex
