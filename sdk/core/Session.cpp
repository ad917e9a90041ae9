/*
 * Forwards session calls to the main component, which returns none when no instance exists. Stop
 * passes false for preserve, so callers here cannot ask for it.
 */
#include "ludex/Session.h"

#include "ludex/Ludex.h"

namespace ludex {

std::optional<int32_t> Session::Start(std::optional<std::string> sessionName,
                                      int32_t expectedDurationSeconds) {
  return Ludex::StartSession(std::move(sessionName), expectedDurationSeconds);
}

std::optional<int32_t> Session::Stop(std::optional<std::string> sessionName) {
  return Ludex::StopSession(std::move(sessionName), false);
}

std::optional<int32_t> Session::Checkpoint() { return Ludex::CheckpointSession(); }

}  // namespace ludex
