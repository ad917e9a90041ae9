/*
 * Checks how command-line arguments and environment variables become ServiceOptions. The helper
 * parse() swaps the real environment for a map, so variables set on the machine cannot change a
 * result. Flags win over the environment, which wins over the built-in development credentials,
 * and a bad command line yields no options but an error text.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "apps/ludex-service/ServiceOptions.h"
#include "engine/json/Json.h"

namespace ludex_service {
namespace {

// The lambda owns the map, and the pointers it returns point into that map, so they are valid only
// while the lambda lives. The error text is dropped here; tests that need it call
// ServiceOptions::parse() themselves.
std::optional<ServiceOptions> parse(const std::vector<std::string>& args,
                                    std::map<std::string, std::string> env = {}) {
  std::string error;
  return ServiceOptions::parse(
      args,
      [env = std::move(env)](const char* name) -> const char* {
        auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
      },
      error);
}

TEST(ServiceOptionsTest, DefaultsAndFlags) {
  const auto defaults = parse({});
  ASSERT_TRUE(defaults);
  EXPECT_EQ(defaults->port, 8642);
  // Without --admin-port the admin port is the client port plus one.
  EXPECT_EQ(defaults->effectiveAdminPort(), 8643);
  EXPECT_EQ(defaults->db, "ludex-service.db");
  EXPECT_EQ(defaults->bind, "127.0.0.1");
  EXPECT_EQ(defaults->appKey, ServiceOptions::kDevelopmentAppKey);
  EXPECT_EQ(defaults->appSecret, ServiceOptions::kDevelopmentAppSecret);

  const auto set = parse({"--port", "9000", "--db", "/tmp/x.db", "--bind", "0.0.0.0", "--app-key",
                          "k", "--app-secret", "s"});
  ASSERT_TRUE(set);
  EXPECT_EQ(set->port, 9000);
  EXPECT_EQ(set->effectiveAdminPort(), 9001);
  EXPECT_EQ(set->db, "/tmp/x.db");
  EXPECT_EQ(set->bind, "0.0.0.0");
  EXPECT_EQ(set->appKey, "k");
  EXPECT_EQ(set->appSecret, "s");
  EXPECT_EQ(parse({"--port", "9000", "--admin-port", "7000"})->effectiveAdminPort(), 7000);
  // Port 0 stays 0 for the admin side rather than becoming 1, so the system picks a free port for
  // both.
  EXPECT_EQ(parse({"--port", "0"})->effectiveAdminPort(), 0);
  EXPECT_TRUE(parse({"--help"})->help);
}

TEST(ServiceOptionsTest, EnvironmentSuppliesCredentialsUnlessFlagsDo) {
  const std::map<std::string, std::string> env = {{"LUDEX_APP_KEY", "env-key"},
                                                  {"LUDEX_APP_SECRET", "env-secret"}};
  const auto fromEnv = parse({}, env);
  EXPECT_EQ(fromEnv->appKey, "env-key");
  EXPECT_EQ(fromEnv->appSecret, "env-secret");
  const auto fromFlag = parse({"--app-secret", "flag-secret"}, env);
  EXPECT_EQ(fromFlag->appKey, "env-key");
  EXPECT_EQ(fromFlag->appSecret, "flag-secret");
  // A variable that is set but empty counts as not set.
  EXPECT_EQ(parse({}, {{"LUDEX_APP_KEY", ""}})->appKey, ServiceOptions::kDevelopmentAppKey);
}

TEST(ServiceOptionsTest, BadCommandLinesAreRefused) {
  // 70000 is above the highest port number, 65535, and 80x must not be read as 80. An empty value
  // is refused just like a missing one.
  const std::vector<std::vector<std::string>> bad = {
      {"--port"},       {"--port", "x"},     {"--port", "70000"},
      {"--port", "-1"}, {"--port", "80x"},   {"--admin-port", ""},
      {"--db", ""},     {"--colour", "red"}, {"stray"},
  };
  for (const auto& args : bad) EXPECT_FALSE(parse(args)) << args[0];
  std::string error;
  EXPECT_FALSE(ServiceOptions::parse({"--colour"}, {}, error));
  EXPECT_EQ(error, "unknown option: --colour");
  EXPECT_FALSE(ServiceOptions::parse({"--db"}, {}, error));
  EXPECT_EQ(error, "missing value for --db");
}

// The app key and secret are part of the text that keys each request signature, so a client using
// the bundled settings can talk to a default service only while both pairs are equal.
TEST(ServiceOptionsTest, DevelopmentCredentialsMatchTheSdkSettings) {
  std::ifstream file(std::string(PONDARO_SOURCE_DIR) + "/assets/Ludex/settings.json");
  ASSERT_TRUE(file);
  std::stringstream text;
  text << file.rdbuf();
  const auto settings = engine::parseJson(text.str());
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->value("appKey", ""), ServiceOptions::kDevelopmentAppKey);
  EXPECT_EQ(settings->value("appSecret", ""), ServiceOptions::kDevelopmentAppSecret);
}

}  // namespace
}  // namespace ludex_service
