/*
 * Logs who asked for a market button update, then forwards the call unchanged; `from` may be null.
 */
#include "game/services/MarketButton.h"

#include "engine/scene/GameObject.h"
#include "engine/util/Log.h"
#include "ludex/MarketButton.h"

namespace pondaro {

void MarketButton::Update(engine::GameObject* from) {
  engine::log::info(std::string("MarketButton.Update ") + (from ? from->name() : "none"));
  ludex::MarketButton::Update(from);
}

}  // namespace pondaro
