/*
 * Serves HTML pages by filling text templates with request parameters and with data from the
 * service. A handler reads its parameters through param, builds nested markup such as offer and
 * gift cards with Fill, and sends the finished page through sendPage. Wallet changes, from the
 * checkout or the admin route, go through LudexService::adjustCoins, so no balance is kept here.
 * The handlers that capture this use the service and the key after route has returned, so this
 * object must outlive the servers it registers on.
 */
#include "apps/ludex-service/MarketplacePages.h"

#include <httplib.h>

#include <cmath>

#include "apps/ludex-service/LudexService.h"
#include "engine/content/AssetLibrary.h"
#include "engine/crypto/Crypto.h"
#include "engine/json/Json.h"
#include "engine/web/HtmlText.h"
#include "engine/web/UriText.h"

namespace ludex_service {
namespace {

// A missing template yields empty text, so that part of a page stays blank and the request still
// gets an answer.
std::string templateText(const std::string& name) {
  const auto text = engine::AssetLibrary::current().text("Ludex/Service/" + name);
  return text ? *text : std::string();
}

// Callers cannot tell an absent parameter from an empty one. For a POST the library also puts
// URL-encoded form fields among the parameters.
std::string param(const httplib::Request& req, const char* name) {
  return req.has_param(name) ? req.get_param_value(name) : std::string();
}

// Rounds down to whole coins, with a small margin for balances that floating-point sums left just
// short: 59.99999 shows as 60, but 59.9 as 59.
std::string whole(double coins) {
  return std::to_string(static_cast<long long>(std::floor(coins + 0.0001)));
}

// With "no-store" the browser fetches the page again, so a balance or gift list from before a
// purchase is not shown from its cache.
void sendPage(httplib::Response& res, const std::string& html, int status = 200) {
  res.status = status;
  res.set_header("Cache-Control", "no-store");
  res.set_content(html, "text/html; charset=utf-8");
}

// The catalogue of the stand-in marketplace: name, price, picture.
engine::Json offers() {
  // Text that does not parse, or has no "offers" member, gives an empty array: the marketplace
  // then shows no cards and the checkout finds no price.
  const auto parsed = engine::parseJson(templateText("offers"));
  if (parsed && parsed->is_object() && parsed->contains("offers")) return (*parsed)["offers"];
  return engine::Json::array();
}

// Builds one card per offer. An offer is disabled only when its price exceeds the balance, so one
// costing exactly the balance can still be bought. This is display only; the checkout looks the
// price up again and adjustCoins decides.
std::string offerCards(const std::string& device, const std::string& language, double balance) {
  std::string out;
  for (const auto& offer : offers()) {
    const std::string id = engine::jsonString(offer, "id");
    const double price = engine::jsonInt(offer, "price");
    out += MarketplacePages::Fill(
        templateText("offer"),
        {{"id", id},
         {"name", engine::jsonString(offer, "name")},
         {"html_picture", templateText(engine::jsonString(offer, "picture"))},
         {"price", whole(price)},
         {"device", device},
         {"language", language},
         {"disabled", price > balance ? "disabled" : ""}});
  }
  return out;
}

}  // namespace

std::string MarketplacePages::EscapeHtml(const std::string& text) {
  return engine::html::escape(text);
}

// Copies the text between tags and replaces each known tag. In "Hi {{name}}!" the tag opens at 3
// and closes at 9, the name is the 4 characters from 5, and copying resumes at 11. Inserted values
// go straight to the output and are not scanned again, so a value that itself contains
// "{{device}}" is not expanded.
std::string MarketplacePages::Fill(const std::string& page,
                                   const std::map<std::string, std::string>& values) {
  std::string out;
  size_t at = 0;
  while (true) {
    const size_t open = page.find("{{", at);
    // No opening and an opening without its "}}" both end up as npos here, which ends the loop and
    // leaves the rest of the page copied as it stands.
    const size_t close = open == std::string::npos ? open : page.find("}}", open + 2);
    if (close == std::string::npos) break;
    out.append(page, at, open - at);
    const auto it = values.find(page.substr(open + 2, close - open - 2));
    // Lists of cards are markup made here from escaped values; every other value is text.
    if (it == values.end()) {
      out.append(page, open, close + 2 - open);
    } else {
      // The name's prefix alone decides: a value whose name begins with "html" is inserted raw, so
      // callers may put there only templates or markup already built by Fill.
      out += it->first.rfind("html", 0) == 0 ? it->second : EscapeHtml(it->second);
    }
    at = close + 2;
  }
  out.append(page, at);
  return out;
}

void MarketplacePages::route(httplib::Server& server) {
  server.Get("/marketplace", [this](const httplib::Request& req, httplib::Response& res) {
    const std::string device = param(req, "device");
    const std::string language = param(req, "language").empty() ? "en" : param(req, "language");
    // A snapshot taken in one call, so the wallet and the gifts belong together. known points into
    // it and is valid only while this handler runs.
    const auto records = service_.records();
    const ServiceStore::Device* known = nullptr;
    for (const auto& d : records.devices) {
      if (d.deviceKey == device) known = &d;
    }
    if (known == nullptr) {
      sendPage(res, Fill(templateText("unknown"), {{"device", device}}), 404);
      return;
    }
    // Collects cards for this device's gifts that are not yet redeemed. Fill has escaped the token
    // and name by then, which is why the result can go in as html_gifts.
    std::string gifts;
    for (const auto& g : records.gifts) {
      if (g.deviceKey != device || g.redeemed) continue;
      gifts +=
          Fill(templateText("gift"),
               {{"token", g.token}, {"name", g.name}, {"html_icon", templateText("icon-gift")}});
    }
    // The country stored with the device wins over the one in the request, and "bought" repeats
    // what the checkout put into its redirect.
    sendPage(res, Fill(templateText("marketplace"),
                       {{"device", device},
                        {"language", language},
                        {"country", known->setupCountry.value_or(param(req, "country"))},
                        {"coins", whole(known->coins)},
                        {"bought", param(req, "bought")},
                        {"html_offers", offerCards(device, language, known->coins)},
                        {"html_gifts", gifts},
                        {"html_style", templateText("style")},
                        {"html_coin", templateText("icon-coin")},
                        {"html_script", templateText("script")}}));
  });
  server.Post("/marketplace/checkout", [this](const httplib::Request& req, httplib::Response& res) {
    const std::string device = param(req, "device");
    const std::string id = param(req, "offer");
    // A price of -1 stands for an offer not found. The price comes from the catalogue and not from
    // the request, so the form needs to send only the offer's id.
    double price = -1;
    std::string name;
    for (const auto& offer : offers()) {
      if (engine::jsonString(offer, "id") == id) {
        price = engine::jsonInt(offer, "price");
        name = engine::jsonString(offer, "name");
      }
    }
    double balance = 0;
    // The price test comes first, so an unknown offer does not touch the wallet. An offer at 250
    // passes -250: a wallet of 300 is left with 50, while one of 200 is refused and stays as it
    // was.
    const bool bought = price >= 0 && service_.adjustCoins(device, -price, balance);
    // Status 303 makes the browser load the marketplace with GET, so reloading that page does not
    // repeat the purchase. A "-" in "bought" marks a failed purchase, as distinct from the empty
    // value of a plain visit.
    res.status = 303;
    res.set_header("Location",
                   "/marketplace?device=" + engine::uri::percentEncode(device) +
                       "&language=" + engine::uri::percentEncode(param(req, "language")) +
                       "&bought=" + engine::uri::percentEncode(bought ? name : "-"));
  });
  server.Get("/login/magic", [this](const httplib::Request& req, httplib::Response& res) {
    const std::string device = param(req, "device");
    const std::string magic = param(req, "magic");
    // The expected signature covers magic, device and application key joined in this order without
    // separators, so whoever makes the link must join them the same way. An empty magic is refused
    // whatever its signature.
    const std::string expected = engine::crypto::md5Hex(magic + device + appKey_);
    const bool valid =
        !magic.empty() && engine::crypto::constantTimeEquals(expected, param(req, "signature"));
    sendPage(res,
             Fill(templateText(valid ? "magic" : "magic-refused"),
                  {{"device", device}, {"language", param(req, "language")}}),
             valid ? 200 : 403);
  });
  // The handlers copy the provider pointer, which stays valid after the loop because it points to
  // a string literal.
  for (const char* provider : {"google", "facebook", "apple"}) {
    const std::string path = std::string("/login/") + provider;
    server.Get(path, [provider](const httplib::Request& req, httplib::Response& res) {
      sendPage(res, Fill(templateText("login"), {{"provider", provider},
                                                 {"device", param(req, "device")},
                                                 {"country", param(req, "country")}}));
    });
    server.Post(path, [provider](const httplib::Request& req, httplib::Response& res) {
      sendPage(res, Fill(templateText("signed-in"),
                         {{"provider", provider}, {"email", param(req, "email")}}));
    });
  }
  server.Get("/legal/raw/privacy", [](const httplib::Request&, httplib::Response& res) {
    sendPage(res, templateText("privacy"));
  });
}

void MarketplacePages::routeAdmin(httplib::Server& server) {
  server.Post("/admin/wallet", [this](const httplib::Request& req, httplib::Response& res) {
    const auto body = engine::parseJson(req.body);
    double balance = 0;
    // The checks run left to right, so a body that did not parse is not dereferenced. Such a body
    // answers 400 with a balance of 0.
    const bool ok = body && body->is_object() &&
                    service_.adjustCoins(engine::jsonString(*body, "device_key"),
                                         engine::jsonFloat(*body, "coins"), balance);
    res.status = ok ? 200 : 400;
    res.set_content(engine::dumpJson(engine::Json{{"coins", balance}}), "application/json");
  });
}

}  // namespace ludex_service
