/*
 * Holds the one installed LudexScreens; installed() returns a borrowed pointer, null until
 * install() is given one.
 */
#include "ludex/LudexScreens.h"

namespace ludex {
namespace {

std::shared_ptr<LudexScreens>& slot() {
  static std::shared_ptr<LudexScreens> screens;
  return screens;
}

}  // namespace

void LudexScreens::install(std::shared_ptr<LudexScreens> screens) { slot() = std::move(screens); }

LudexScreens* LudexScreens::installed() { return slot().get(); }

}  // namespace ludex
