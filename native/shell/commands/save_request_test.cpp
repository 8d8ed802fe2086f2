/*
 * Table-driven test of parseSaveRequest. It covers well-formed export options, missing or null
 * options and fields, and each malformed shape with its exact error text.
 */
#include <gtest/gtest.h>

#include "shell/commands/dialog_commands.h"

namespace shell {
namespace {

struct SaveCase {
  const char* args;
  const char* defaultPath;  // nullptr: none expected
  size_t filters;
  const char* error;  // non-empty: parsing must fail with this text
};

TEST(ParseSaveRequest, ReadsWhatTheExportsSendAndRefusesMalformedOptions) {
  const SaveCase cases[] = {
      {R"({"options":{"defaultPath":"INV-0007.pdf","filters":[{"name":"PDF","extensions":["pdf"]}]}})", "INV-0007.pdf",
       1, ""},
      {R"({"options":{"defaultPath":"invoices-all-2026-03-05.csv","filters":[{"name":"CSV","extensions":["csv"]}]}})",
       "invoices-all-2026-03-05.csv", 1, ""},
      {R"({})", nullptr, 0, ""},
      {R"({"options":null})", nullptr, 0, ""},
      {R"({"options":{"defaultPath":null,"filters":null}})", nullptr, 0, ""},
      {R"({"options":"x"})", nullptr, 0, "invalid save panel options: `options` must be an object"},
      {R"({"options":{"defaultPath":7}})", nullptr, 0, "invalid save panel options: `defaultPath` must be text"},
      {R"({"options":{"filters":{}}})", nullptr, 0, "invalid save panel options: `filters` must be a list"},
      {R"({"options":{"filters":[{"name":"PDF"}]}})", nullptr, 0,
       "invalid save panel options: a filter's `extensions` must be a list"},
      {R"({"options":{"filters":[{"name":"PDF","extensions":[1]}]}})", nullptr, 0,
       "invalid save panel options: an extension must be text"},
  };
  for (const auto& c : cases) {
    auto request = parseSaveRequest(nlohmann::json::parse(c.args));
    // Error cases compare only the message and skip the field checks below.
    if (*c.error) {
      ASSERT_FALSE(request) << c.args;
      EXPECT_EQ(request.error(), c.error);
      continue;
    }
    ASSERT_TRUE(request) << c.args << ": " << request.error();
    // A null expected defaultPath means nullopt, covering both a missing key and an explicit null.
    EXPECT_EQ(request.value().defaultPath, c.defaultPath ? std::optional<std::string>(c.defaultPath) : std::nullopt);
    // Filters are checked by count only, not by name or extensions.
    EXPECT_EQ(request.value().filters.size(), c.filters) << c.args;
  }
}

}  // namespace
}  // namespace shell
