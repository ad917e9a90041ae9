#include "game/services/MarketButton.h"

#include "engine/scene/GameObject.h"
#include "engine/util/Log.h"

namespace pondaro {

void MarketButton::Update(engine::GameObject* from) {
  engine::log::info(std::string("MarketButton.Update ") + (from ? from->name() : "none"));
}

}  // namespace pondaro
