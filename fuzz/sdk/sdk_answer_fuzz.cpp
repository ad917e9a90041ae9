// Service answers: every listener of the SDK reads the same body, as any of its requests could
// receive it. None may crash, and the in-flight and direct-request guards must come back.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/net/HttpRequest.h"
#include "fuzz/sdk/SdkFuzzWorld.h"
#include "sdk/core/LudexNetwork.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ludex::Ludex& ludex = ludex::fuzz::sdk();
  auto request = std::make_shared<engine::HttpRequest>("http://127.0.0.1:9/");
  request->finish(200, std::string(reinterpret_cast<const char*>(data), size));
  ludex::SignedJson sent;
  sent.state = 7;
  sent.secret = "appdk1sec1";
  const ludex::RequestEvent event = ludex::LudexNetwork::GenerateRequestEvent(request, sent);

  auto session = std::make_shared<ludex::SessionObject>();
  session->key = "fuzz";
  session->stopRowId = 1;
  ludex.sessionTracker().sessions->set("fuzz", session);
  auto queued = std::make_shared<ludex::LudexNetworkData>();
  queued->deviceKey = ludex.device().deviceKey;
  queued->sessionObject = session;
  queued->checkpoint = std::make_shared<ludex::Checkpoint>();

  ludex.sessionTracker().SessionStartListener(event, queued);
  ludex.sessionTracker().SessionCheckpointListener(event, queued);
  ludex.sessionTracker().SessionStopListener(event, queued);
  ludex.eventLog().EventsListener(event, queued);
  ludex.device().SyncNetworkListener(event);
  ludex.gifts().GiftNetworkListener(event);
  ludex.device().InitializeNetworkListener(event);
  if (ludex.gifts().giftHandle.running() || ludex.device().syncHandle.running()) std::abort();
  ludex.sessionTracker().sessions->clear();
  ludex.device().resetDeviceKey.clear();
  // What the listeners queued is handled in a frame, as in the game.
  ludex::fuzz::sdkWorld().frame(1.0f / 60);
  ludex::fuzz::dropQueued();
  return 0;
}
