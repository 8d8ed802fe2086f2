/*
 * Checks UrlScope with an allow list of mailto, tel, http and https globs. Each parameter case
 * states the address expected back, or that it is refused with the exact message. A separate case
 * covers deny entries and a malformed scope.
 */
#include "shell/scopes/url_scope.h"

#include <gtest/gtest.h>

namespace shell {
namespace {

context::CommandSetScope openerScope() {
  context::CommandSetScope scope;
  for (const char* url : {"mailto:*", "tel:*", "http://*", "https://*"})
    scope.allow.push_back(context::ScopeValue::object({{"url", url}}));
  return scope;
}

struct UrlCase {
  const char* url;
  const char* opened;  // nullptr: refused
};

class UrlScopeTest : public testing::TestWithParam<UrlCase> {};

TEST_P(UrlScopeTest, OpensOnlyWebMailAndPhoneAddresses) {
  auto scope = UrlScope::create(openerScope());
  ASSERT_TRUE(scope.ok()) << scope.error();
  auto admitted = scope.value().admit(GetParam().url);
  if (GetParam().opened) {
    ASSERT_TRUE(admitted.ok()) << admitted.error();
    EXPECT_EQ(admitted.value(), GetParam().opened);
  } else {
    ASSERT_FALSE(admitted.ok()) << GetParam().url;
    EXPECT_EQ(admitted.error(), std::string("Not allowed to open url ") + GetParam().url);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, UrlScopeTest,
    testing::Values(UrlCase{"https://example.com/a?b=1#c", "https://example.com/a?b=1#c"},
                    UrlCase{"http://example.com", "http://example.com"},
                    UrlCase{"mailto:accounts@example.co.za", "mailto:accounts@example.co.za"},
                    UrlCase{"tel:+27215550123", "tel:+27215550123"},
                    UrlCase{"HTTPS://Example.com/Path", "https://Example.com/Path"},
                    UrlCase{"https://例え.jp/ü", "https://例え.jp/ü"}, UrlCase{"file:///etc/passwd", nullptr},
                    UrlCase{"FILE:///etc/passwd", nullptr}, UrlCase{"javascript:alert(1)", nullptr},
                    UrlCase{"quorvex://localhost/", nullptr}, UrlCase{"ftp://example.com", nullptr},
                    UrlCase{"https:example.com", nullptr}, UrlCase{" https://example.com", nullptr},
                    UrlCase{"https://example.com/\n", nullptr}, UrlCase{"https://exa mple.com", nullptr},
                    UrlCase{"://x", nullptr}, UrlCase{"1https://x", nullptr}, UrlCase{"", nullptr}));

TEST(UrlScopeTest, DenyEntriesWinAndMalformedScopesAreRefused) {
  context::CommandSetScope scope = openerScope();
  scope.deny.push_back(context::ScopeValue::object({{"url", "https://blocked.example/*"}}));
  auto denying = UrlScope::create(scope);
  ASSERT_TRUE(denying.ok());
  EXPECT_FALSE(denying.value().admit("https://blocked.example/x").ok());
  EXPECT_TRUE(denying.value().admit("https://open.example/x").ok());

  context::CommandSetScope bad;
  // An entry keyed "path" instead of "url" makes create fail rather than being skipped.
  bad.allow.push_back(context::ScopeValue::object({{"path", "https://*"}}));
  EXPECT_FALSE(UrlScope::create(bad).ok());
}

}  // namespace
}  // namespace shell
