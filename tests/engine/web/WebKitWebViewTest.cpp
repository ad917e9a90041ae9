/*
 * Drives a real web view through its whole life: a backend opens, a view is created with
 * callbacks, a page loads from disk, a script runs in it and the view is closed. The callbacks
 * append to local vectors while pumpUntil pumps the backend, so a wait polls one of those vectors
 * before its contents are checked.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/web/WebKitWebViewBackend.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

// Pumps the backend as the frame loop does until the condition holds or the time is up.
bool pumpUntil(WebViewBackend& backend, const std::function<bool()>& done, double seconds = 20) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    backend.pump();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // A last look catches a condition that came true during the final sleep, and a limit of zero,
  // where the loop body may not run.
  return done();
}

// A real WebKitGTK window (under Xvfb in CTest): a local page loads, a script runs in it, and
// its navigations to anchored addresses arrive as messages while the page stays.
TEST(WebKitWebViewTest, LoadsScriptsAndReportsAnchoredNavigations) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
  auto backend = WebKitWebViewBackend::open();
  ASSERT_NE(backend, nullptr);
  testing_support::TempFolder folder;
  const auto page = folder.path() / "page with space.html";
  // The page clicks its link only if the user agent contains LudexView, so the first message also
  // proves that the userAgent option reached the page. The temporary stream closes the file at the
  // end of this statement, before the load.
  std::ofstream(page) << "<!DOCTYPE html><html><body><a id=b href='#backclose-coins12'>b</a>"
                         "<script>window.lx={marketplace:{setCoins:function(n){"
                         "location.href='#sync-coins'+n;}}};"
                         "navigator.userAgent.indexOf('LudexView')>=0 && "
                         "setTimeout(function(){document.getElementById('b').click();},50);"
                         "</script></body></html>";
  std::vector<std::string> messages, loaded, errors;
  WebViewCallbacks callbacks;
  callbacks.message = [&](const std::string& a) { messages.push_back(a); };
  callbacks.loaded = [&](const std::string& a) { loaded.push_back(a); };
  callbacks.error = [&](const std::string& e) { errors.push_back(e); };
  WebViewOptions options;
  options.name = "Test WebView";
  options.userAgent = "Mozilla/5.0 LudexView Test Notch:0 portrait";
  auto view = backend->create(options, callbacks);
  WebViewMargins margins;
  margins.top = 76;
  view->setMargins(margins);
  view->setVisible(true);
  // The space is encoded by hand, and the loaded address is expected back in the same encoded
  // form.
  const std::string url = "file://" + folder.path().string() + "/page%20with%20space.html";
  view->load(url);
  ASSERT_TRUE(pumpUntil(*backend, [&] { return !loaded.empty(); })) << "page never loaded";
  EXPECT_EQ(loaded.front(), url);
  ASSERT_TRUE(pumpUntil(*backend, [&] { return !messages.empty(); })) << "no message";
  EXPECT_EQ(messages.front(), url + "#backclose-coins12");
  view->evaluate("lx.marketplace.setCoins(5);");
  ASSERT_TRUE(pumpUntil(*backend, [&] { return messages.size() >= 2; }));
  EXPECT_EQ(messages[1], url + "#sync-coins5");
  EXPECT_TRUE(errors.empty());
  // The view is released before the backend, which is pumped once more without it.
  view.reset();
  backend->pump();
}

}  // namespace
}  // namespace engine
