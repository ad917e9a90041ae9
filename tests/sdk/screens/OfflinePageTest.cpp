/*
 * Checks how the offline set-up page is made: tags in template text are filled from variables,
 * component files and images, and LudexWeb renders the page for a language, country, list of
 * markets and company and writes it to disk. The renderer tests use templates held in a map, while
 * the page tests go through LudexWeb with a temporary data folder. LudexWeb keeps its settings
 * statically, so a page test calls Initialize, then any setters, then renders, and a reset
 * separates one set of settings from the next.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "engine/storage/DataFolder.h"
#include "engine/storage/FileStore.h"
#include "engine/util/LogCapture.h"
#include "ludex/Ludex.h"
#include "ludex/LudexLog.h"
#include "sdk/screens/LudexWeb.h"
#include "sdk/screens/TemplateRenderer.h"
#include "sdk/screens/TemplateStrings.h"
#include "support/TempFolder.h"

namespace ludex {
namespace {

using testing_support::TempFolder;

class OfflinePageTest : public ::testing::Test {
 protected:
  // The data folder and the file store point at the same temporary folder, where the writing test
  // later looks for offline.html.
  void SetUp() override {
    LudexWeb::Reset();
    engine::setDataFolder(folder.path());
    engine::setFiles(std::make_unique<engine::FileStore>(folder.path()));
  }
  // The file store is removed before the temporary folder, a member of the fixture, is destroyed.
  void TearDown() override {
    LudexWeb::Reset();
    engine::setFiles(nullptr);
  }

  // A failed render is reported with its error text and gives an empty page. The check matters
  // most to tests that look for absent text, as an empty page would pass them.
  std::string render() {
    std::string error;
    auto page = LudexWeb::RenderHtml(&error);
    EXPECT_TRUE(page) << error;
    return page.value_or("");
  }

  TempFolder folder;
};

// A renderer over templates given in a map, with a few variables.
struct MapTemplates {
  // Keyed by the full path, such as Ludex/Web/Components/done; a tag holds only the last part and
  // the renderer supplies the folder.
  std::map<std::string, std::string> files;
  // The transparent comparison std::less<> lets find() take a string_view without building a
  // string.
  std::map<std::string, TemplateValue, std::less<>> vars;
  // Makes a new renderer for each call, with one lookup for variables and one for files; both
  // report an unknown name as nothing. A failed render gives an empty optional and explains itself
  // in error.
  std::optional<std::string> render(const std::string& text, std::string& error) {
    TemplateRenderer r(
        [this](std::string_view n) -> std::optional<TemplateValue> {
          auto it = vars.find(n);
          if (it == vars.end()) return std::nullopt;
          return it->second;
        },
        [this](const std::string& p) -> std::shared_ptr<const std::string> {
          auto it = files.find(p);
          return it == files.end() ? nullptr : std::make_shared<const std::string>(it->second);
        });
    return r.RenderText(text, error);
  }
};

// The texts are compared as they stand in the JSON, markup and accents included, so a change to
// one has to be made here as well.
TEST(TemplateStringsTest, EveryLanguageByteForByte) {
  const std::string json = TemplateStringsContainer("").ToJson();
  for (
      const char* exact : {
          R"("description":"The rewards marketplace<br>for gamers!")",
          R"("description":"El mercardo de recompensas<br>para gamers!")",
          R"("description":"O mercado de recompensas<br>para jogadores!")",
          R"("ageNotListed":"I'm NOT older than 18")",
          R"("ageNotListed":"Não tenho mais de 18 anos")",
          R"("privacyCompany":"App privacy policy")",
          R"("privacyCompany":"Politicas de privacidad de App")",
          R"("privacyCompany":"Política de Privacidade do App")",
          R"("restrictedAge":"Lo sentimos, pero el mercado de Ludex no está diseñado para tu grupo de edad")",
          R"("noInternet":"O mercado Ludex precisa de uma conexão ativa com a internet")",
          R"("comingSoon":"¡Próximamente en tu país!")",
      }) {
    EXPECT_NE(json.find(exact), std::string::npos) << exact;
  }
  // These checks also fix the order: English opens the JSON with "welcome" first, Spanish follows
  // another block, and the closing braces put the Portuguese "comingSoon" last.
  EXPECT_EQ(json.rfind(R"({"en":{"welcome":"Welcome to Ludex","description")", 0), 0u);
  EXPECT_NE(json.find(R"(},"es":{"welcome":"Bienvenido a Ludex")"), std::string::npos);
  EXPECT_NE(json.find(R"("comingSoon":"Em breve no seu país!"}})"), std::string::npos);
  EXPECT_EQ(TemplateCountryLanguages::ToJson(), R"({"US":"en","MX":"es","CA":"en","BR":"pt"})");
}

// In a tag "@" names a component, "%" an image, and "a?b:c" chooses by a variable. A component is
// rendered in its turn, so its {{coins}} becomes 250, while an image goes in as it is and keeps
// its {{coins}}.
TEST(TemplateRendererTest, TagsRenderValuesComponentsAndImages) {
  MapTemplates t;
  t.files["Ludex/Web/Components/done"] = "<b>done {{coins}}</b>";
  t.files["Ludex/Web/Components/setup"] = "<i>setup</i>";
  t.files["Ludex/Web/Images/coin"] = "<svg>{{coins}}</svg>";
  t.vars = {
      {"coins", 250}, {"setupComplete", false}, {"comingSoon", true}, {"name", std::string("")}};
  std::string error;
  EXPECT_EQ(*t.render("{{setupComplete?@done:@setup}}|{{coins}}|{{comingSoon}}|{{%coin}}", error),
            "<i>setup</i>|250|true|<svg>{{coins}}</svg>");
  t.vars["setupComplete"] = true;
  EXPECT_EQ(*t.render("{{setupComplete?@done:@setup}}", error), "<b>done 250</b>");
  // Of three opening braces the first stays as text and the other two open the tag, which gives
  // "{250".
  EXPECT_EQ(*t.render("{{name?coins:comingSoon}} {{coins?x:y}} {{{coins}}", error),
            "true {{coins?x:y}} {250");
  // An unknown name in a plain tag fails the whole render instead of leaving a gap in the page.
  EXPECT_FALSE(t.render("{{nothing}}", error));
  EXPECT_EQ(error, "unknown template variable nothing");
}

// Component a includes b and b includes a, so the render has to stop when a comes up inside
// itself. Using a twice side by side is allowed and gives "abab": what counts is the chain of open
// components, not earlier use.
TEST(TemplateRendererTest, ComponentThatIncludesItselfStops) {
  MapTemplates t;
  t.files["Ludex/Web/Components/a"] = "a{{@b}}";
  t.files["Ludex/Web/Components/b"] = "b{{@a}}";
  std::string error;
  EXPECT_FALSE(t.render("{{@a}}", error));
  EXPECT_EQ(error, "template component a includes itself");
  t.files["Ludex/Web/Components/b"] = "b";
  EXPECT_EQ(*t.render("{{@a}}{{@a}}", error), "abab");
}

// A country among the markets is preselected and all the markets are offered. Otherwise the page
// says coming soon and offers none: MX with the markets CA and BR has no choice at all.
TEST_F(OfflinePageTest, MarketCases) {
  struct Case {
    std::string country;
    std::vector<std::string> markets;  // empty: the defaults
    std::string checked;               // the field that reads "checked", or none
    bool comingSoon;
    std::vector<std::string> offered;
  };
  const Case cases[] = {
      {"MX", {"US", "MX"}, "MX", false, {"US", "MX"}},
      {"US", {}, "US", false, {"US", "MX"}},
      {"FR", {}, "", true, {}},
      {"BR", {"CA", "BR"}, "BR", false, {"CA", "BR"}},
      {"MX", {"CA", "BR"}, "", true, {}},
  };
  for (const Case& c : cases) {
    // Without the reset the markets of one row would stay for the next, and the rows with an empty
    // list rely on the defaults US and MX.
    LudexWeb::Reset();
    LudexWeb::Initialize("en", c.country);
    if (!c.markets.empty()) LudexWeb::SetAvailableCountries(c.markets);
    const std::string page = render();
    const TemplateData& d = LudexWeb::templateData();
    EXPECT_EQ(d.comingSoon, c.comingSoon) << c.country;
    const std::map<std::string, std::string> checked = {
        {"US", d.usChecked}, {"MX", d.mxChecked}, {"CA", d.caChecked}, {"BR", d.brChecked}};
    for (const auto& [code, value] : checked) {
      EXPECT_EQ(value, code == c.checked ? "checked" : "") << c.country << " " << code;
      // The search includes the attribute and its quotes, so a country code elsewhere in the page
      // does not count as an offer.
      const bool offered = page.find("value=\"" + code + "\"") != std::string::npos;
      const bool expected = std::find(c.offered.begin(), c.offered.end(), code) != c.offered.end();
      EXPECT_EQ(offered, expected) << c.country << " offers " << code;
    }
    EXPECT_EQ(page.find("id=\"soon\"") != std::string::npos, c.comingSoon) << c.country;
  }
}

// SetOptions(42, true) stands for 42 coins and a finished set-up, so the offline block replaces
// the set-up block.
TEST_F(OfflinePageTest, SetUpDonePageSaysThereIsNoConnection) {
  LudexWeb::Initialize("es", "MX");
  LudexWeb::SetOptions(42, true);
  const std::string page = render();
  EXPECT_NE(page.find("id=\"offline\""), std::string::npos);
  EXPECT_EQ(page.find("id=\"setup\""), std::string::npos);
  EXPECT_NE(page.find("<span id=\"coins\">42</span>"), std::string::npos);
  EXPECT_NE(page.find("El mercado de Ludex necesita una conexión a internet activa"),
            std::string::npos);
}

TEST_F(OfflinePageTest, HostileCompanyValuesStayText) {
  LudexWeb::Initialize("en", "US");
  LudexWeb::SetCompany("</script><script>alert(1)</script>{{coins}}\"'&", "javascript:alert(1)");
  std::string page = render();
  EXPECT_EQ(page.find("<script>alert(1)"), std::string::npos);
  EXPECT_NE(
      page.find(R"(\u003c/script>\u003cscript>alert(1)\u003c/script>{{coins}}\"'& privacy policy)"),
      std::string::npos);
  // An address that is not a web address is dropped together with its link, and the name is still
  // shown as text.
  EXPECT_EQ(page.find("javascript:"), std::string::npos);
  EXPECT_EQ(page.find("data-company=\"privacyCompany\""), std::string::npos);  // no link
  // The Part's own texts keep their markup byte for byte.
  EXPECT_NE(page.find("The rewards marketplace<br>for gamers!"), std::string::npos);

  LudexWeb::SetCompany("Duck & <Co>", "https://example.test/privacy?a=1&b=\"2\"");
  page = render();
  EXPECT_NE(page.find(R"(href="https://example.test/privacy?a=1&amp;b=&quot;2&quot;")"),
            std::string::npos);
  EXPECT_NE(page.find(R"("privacyCompany":"Duck & \u003cCo> privacy policy")"), std::string::npos);
}

// The file has to equal a fresh render, so rendering twice with the same settings must give the
// same bytes.
TEST_F(OfflinePageTest, WrittenBesideTheSdkFiles) {
  LudexWeb::Initialize("pt", "BR");
  LudexWeb::SetAvailableCountries({"BR"});
  ASSERT_TRUE(LudexWeb::WriteOfflineHtml());
  std::ifstream in(folder.path() / "offline.html");
  // The empty braces make the end-of-stream iterator, so the whole file is read.
  const std::string written((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(written, render());
  EXPECT_EQ(LudexWeb::webPath(), "file://" + (folder.path() / "offline.html").string());
}

// Writes the offline pages that the browser tests open, when they ask for them.
TEST_F(OfflinePageTest, ExportForBrowserTests) {
  const char* dir = std::getenv("LUDEX_PAGE_EXPORT");
  if (dir == nullptr) GTEST_SKIP() << "LUDEX_PAGE_EXPORT not set";
  // Opening an output stream does not create missing folders, so they are made first.
  std::filesystem::create_directories(dir);
  // MX is among its markets and FR is not, so one page offers countries and the other says coming
  // soon.
  const std::pair<const char*, std::vector<std::string>> pages[] = {{"MX", {"US", "MX", "BR"}},
                                                                    {"FR", {"US", "MX"}}};
  for (const auto& [country, markets] : pages) {
    LudexWeb::Reset();
    LudexWeb::Initialize("en", country);
    LudexWeb::SetAvailableCountries(markets);
    LudexWeb::SetCompany("Pondaro Farms", "https://example.test/privacy");
    std::ofstream out(std::filesystem::path(dir) / (std::string("offline-") + country + ".html"));
    out << render();
    ASSERT_TRUE(out.good());
  }
}

}  // namespace
}  // namespace ludex
