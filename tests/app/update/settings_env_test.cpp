// In a test build the service, the own host and the CA file come from the environment where
// set; unset variables keep the build's values.
#include "app/update/update.h"

#include <stdlib.h>

#include <gtest/gtest.h>

TEST(UpdateSettingsFromEnv, SetVariablesOverrideTheBuild) {
  unsetenv("VYK_API_BASE");
  unsetenv("VYK_OWN_HOST");
  unsetenv("VYK_CA_FILE");
  const update::UpdateSettings built = update::build_settings(std::filesystem::path("/res/cacert.pem"));

  setenv("VYK_API_BASE", "https://127.0.0.1:4443", 1);
  setenv("VYK_CA_FILE", "/tmp/test-ca.pem", 1);
  const update::UpdateSettings s = update::build_settings(std::filesystem::path("/res/cacert.pem"));
  unsetenv("VYK_API_BASE");
  unsetenv("VYK_CA_FILE");

  EXPECT_EQ(s.api_base, "https://127.0.0.1:4443");
  EXPECT_EQ(s.own_host, built.own_host);
  EXPECT_EQ(s.ca_file, std::filesystem::path("/tmp/test-ca.pem"));
  EXPECT_EQ(built.ca_file, std::filesystem::path("/res/cacert.pem"));
}
