#pragma once

// A running SDK for the fuzz targets: a world with the main component, a throw-away data folder,
// no reachable service and no log output.

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "engine/storage/FileStore.h"
#include "engine/util/Log.h"
#include "ludex/Ludex.h"
#include "ludex/LudexLog.h"
#include "ludex/LudexScreens.h"
#include "ludex/LudexSettings.h"
#include "sdk/core/ID_STATUS.h"
#include "sdk/core/LudexNetwork.h"

namespace ludex::fuzz {

// Screens that accept everything, so that the deep-link path runs to its end.
class QuietScreens : public LudexScreens {
 public:
  void Initialize(const InitializeUIOptions&) override {}
  void SetDeviceKey(const std::string&, bool, bool) override {}
  void SetCoins(float, bool, bool) override {}
  void SetNotifications(int) override {}
  void SetCompanyData(const std::string&, const std::string&) override {}
  void SetCountries(const std::vector<std::string>&) override {}
  void DestroyActive() override {}
  bool MagicLogin(const std::string&, const std::string&, std::string&) override { return true; }
  void SetButtonsActive(bool) override {}
  void AdvanceTransitions(float) override {}
};

inline engine::World& sdkWorld() {
  static engine::World world;
  return world;
}

inline Ludex& sdk() {
  static Ludex* ludex = [] {
    engine::log::setStderr(false);
    std::string dir = (std::filesystem::temp_directory_path() / "ludex-fuzz-XXXXXX").string();
    engine::setFiles(std::make_unique<engine::FileStore>(mkdtemp(dir.data())));
    LudexOverrides overrides;
    overrides.host = "http://127.0.0.1:9";
    LudexSettings::setOverrides(overrides);
    LudexScreens::install(std::make_shared<QuietScreens>());
    Ludex* main = Ludex::bootstrap(sdkWorld());
    LudexLog::SetLogLevel(LudexLogLevel::Off);
    // The queue's pass, which removes dropped records, runs at its interval, not held off by
    // the unreachable service.
    LudexNetwork::SetBackoff(0, 0);
    return main;
  }();
  return *ludex;
}

// Drops every queued request. With no service to send to, what each input queues (a deep link
// logs an event, an answer may queue a retry) stays pending for good; a long run would measure
// the backlog instead of the code under test. The queue removes what is dropped at its next pass.
inline void dropQueued() {
  std::vector<int32_t> rows;
  for (const auto& record : LudexNetwork::queue())
    if (record->status != ID_STATUS::DELETE) rows.push_back(record->rowId);
  for (int32_t row : rows) LudexNetwork::Delete(row);
}

}  // namespace ludex::fuzz
