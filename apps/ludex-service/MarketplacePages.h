#pragma once

#include <map>
#include <string>

namespace httplib {
class Server;
}

namespace ludex_service {

class LudexService;

// The pages the SDK's web views open: the marketplace with its offers, gifts and checkout, the
// magic and external sign-ins, and the privacy policy. Page templates come from "Ludex/Service".
class MarketplacePages {
 public:
  MarketplacePages(LudexService& service, std::string appKey)
      : service_(service), appKey_(std::move(appKey)) {}

  void route(httplib::Server& server);
  // POST /admin/wallet {"device_key", "coins"}: adds coins to a wallet (tests of the pages).
  void routeAdmin(httplib::Server& server);

  // Fills {{name}} tags in one pass with the values HTML-escaped; unknown tags stay.
  static std::string Fill(const std::string& page,
                          const std::map<std::string, std::string>& values);
  static std::string EscapeHtml(const std::string& text);

 private:
  LudexService& service_;
  std::string appKey_;
};

}  // namespace ludex_service
