/*
 * Supplies the page's wording in English, Spanish and Portuguese and writes it as JSON. The
 * container builds one set of texts per language from the company name, and its ToJson joins the
 * three objects that languageJson produces. The table from market to language is a separate
 * constant that needs no container.
 */
#include "sdk/screens/TemplateStrings.h"

#include "engine/json/Json.h"
#include "engine/util/Text.h"

namespace ludex {
namespace {

std::string companyOrApp(const std::string& company) { return company.empty() ? "App" : company; }

// The result carries its own surrounding quotes, so callers can join it directly to the JSON
// around it.
std::string quoted(const std::string& text) { return engine::dumpJson(engine::Json(text)); }

std::string languageJson(const TemplateStrings& s) {
  // The array fixes the order of the members in the output. It holds pointers, so no text is
  // copied, and they stay valid because s outlives the loop.
  const std::pair<const char*, const std::string*> members[] = {
      {"welcome", &s.welcome},
      {"description", &s.description},
      {"selectCountry", &s.selectCountry},
      {"confirmAge", &s.confirmAge},
      {"ageNotListed", &s.ageNotListed},
      {"legalAge", &s.legalAge},
      {"privacy", &s.privacy},
      {"privacyCompany", &s.privacyCompany},
      {"restrictedAge", &s.restrictedAge},
      {"noInternet", &s.noInternet},
      {"comingSoon", &s.comingSoon}};
  std::string out = "{";
  for (const auto& [name, value] : members) {
    // The opening brace makes the length 1, so the first member gets no comma and the later ones
    // do.
    if (out.size() > 1) out += ",";
    std::string text = quoted(*value);
    // Only this member holds outside text (the company name); the Part's texts stay as they are.
    if (std::string_view(name) == "privacyCompany")
      text = engine::text::replaceAll(text, "<", "\\u003c");
    out += quoted(name) + ":" + text;
  }
  return out + "}";
}

}  // namespace

// The texts are matched to the members by position, and all are strings, so a swapped pair would
// still compile. Keep the order of the declaration in all three languages.
TemplateStrings TemplateStrings::English(const std::string& company) {
  return {"Welcome to Ludex",
          "The rewards marketplace<br>for gamers!",
          "Select your market",
          "Confirm your age",
          "I'm NOT older than 18",
          "I'm older than 18",
          "Ludex privacy policy",
          companyOrApp(company) + " privacy policy",
          "We are sorry, but Ludex marketplace is not designed for your age group",
          "Ludex marketplace needs an active internet connection",
          "Coming soon to your country!"};
}

// The company name ends the phrase here instead of opening it; an empty name gives "Politicas de
// privacidad de App".
TemplateStrings TemplateStrings::Spanish(const std::string& company) {
  return {"Bienvenido a Ludex",
          "El mercardo de recompensas<br>para gamers!",
          "Selecciona tu mercado",
          "Confirma tu edad",
          "No soy mayor de 18",
          "Soy mayor de 18",
          "Politicas de privacidad de Ludex",
          "Politicas de privacidad de " + companyOrApp(company),
          "Lo sentimos, pero el mercado de Ludex no está diseñado para tu grupo de edad",
          "El mercado de Ludex necesita una conexión a internet activa",
          "¡Próximamente en tu país!"};
}

TemplateStrings TemplateStrings::Portuguese(const std::string& company) {
  return {"Bem-vindo ao Ludex",
          "O mercado de recompensas<br>para jogadores!",
          "Escolha o seu mercado",
          "Confirme sua idade",
          "Não tenho mais de 18 anos",
          "Eu tenho mais de 18 anos",
          "Política de Privacidade do Ludex",
          "Política de Privacidade do " + companyOrApp(company),
          "Lamentamos, mas o mercado Ludex não foi projetado para sua faixa etária",
          "O mercado Ludex precisa de uma conexão ativa com a internet",
          "Em breve no seu país!"};
}

// The company name is worked into the texts at this point, so a changed name needs a new
// container.
TemplateStringsContainer::TemplateStringsContainer(const std::string& company)
    : en(TemplateStrings::English(company)),
      es(TemplateStrings::Spanish(company)),
      pt(TemplateStrings::Portuguese(company)) {}

std::string TemplateStringsContainer::ToJson() const {
  return "{\"en\":" + languageJson(en) + ",\"es\":" + languageJson(es) +
         ",\"pt\":" + languageJson(pt) + "}";
}

// The values are the same language codes that TemplateStringsContainer::ToJson uses as keys.
std::string TemplateCountryLanguages::ToJson() {
  return R"({"US":"en","MX":"es","CA":"en","BR":"pt"})";
}

}  // namespace ludex
