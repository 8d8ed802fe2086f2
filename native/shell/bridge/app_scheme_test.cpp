/*
 * Table tests for the scheme rules. They check which addresses count as the application's own and
 * which may be navigated to, and how a committed page address maps to a local or remote call
 * origin.
 */
#include "shell/bridge/app_scheme.h"

#include <gtest/gtest.h>

namespace shell {
namespace {

struct UriCase {
  const char* uri;
  bool appOwn;
  bool navigable;
};

TEST(AppScheme, OnlyTheApplicationsOwnPagesCount) {
  // Each row gives an address with its expected isAppUri and isNavigationAllowed results.
  // about:blank and about:srcdoc are navigable without being the app's own, and the empty string
  // fails both.
  const UriCase cases[] = {
      {"quorvex://localhost/", true, true},
      {"quorvex://localhost", true, true},
      {"quorvex://localhost/invoices/abc?tab=1#x", true, true},
      {"quorvex://localhost.evil.com/", false, false},
      {"quorvex://localhost@evil.com/", false, false},
      {"quorvex://other/", false, false},
      {"about:blank", false, true},
      {"about:srcdoc", false, true},
      {"blob:quorvex://localhost/7f1c", false, true},
      {"blob:https://example.com/7f1c", false, false},
      {"https://example.com/", false, false},
      {"file:///etc/passwd", false, false},
      {"data:text/html,<script>1</script>", false, false},
      {"", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isAppUri(c.uri), c.appOwn) << c.uri;
    EXPECT_EQ(isNavigationAllowed(c.uri), c.navigable) << c.uri;
  }
}

TEST(AppScheme, OnlyACommittedApplicationPageCallsAsLocalContent) {
  struct OriginCase {
    std::optional<std::string> committed;
    bool local;
    const char* url;
  };
  // Local origins carry an empty url, while remote ones keep the committed address. With nothing
  // committed, the result is a remote origin whose url is empty.
  const OriginCase cases[] = {
      {"quorvex://localhost/", true, ""},
      {"quorvex://localhost/invoices/abc", true, ""},
      {"https://example.com/", false, "https://example.com/"},
      {"about:blank", false, "about:blank"},
      {std::nullopt, false, ""},
  };
  for (const auto& c : cases) {
    context::CallOrigin origin = originOfPage(c.committed);
    EXPECT_EQ(origin.isLocal, c.local) << c.committed.value_or("(none)");
    EXPECT_EQ(origin.url, c.url) << c.committed.value_or("(none)");
  }
}

}  // namespace
}  // namespace shell
