/*
 * Checks that the version and URL parsers accept well-formed text and refuse malformed text. Also
 * checks that the built context carries the built-in names, identifier, development port, icons,
 * permission counts and single-window defaults.
 */
#include "context/app_configuration.h"

#include <gtest/gtest.h>

#include "context/app_identity.h"

namespace context {
namespace {

TEST(SemanticVersionTest, ParsesTheApplicationVersion) {
  auto version = SemanticVersion::parse("1.0.0");
  ASSERT_TRUE(version.ok()) << version.error();
  // The parentheses stop EXPECT_EQ from splitting the braced initializer at its commas.
  EXPECT_EQ(version.value(), (SemanticVersion{1, 0, 0, "", ""}));
  EXPECT_EQ(version.value().toString(), "1.0.0");
}

TEST(SemanticVersionTest, ParsesPreReleaseAndBuild) {
  auto version = SemanticVersion::parse("2.10.3-rc.1+build.7");
  ASSERT_TRUE(version.ok());
  EXPECT_EQ(version.value(), (SemanticVersion{2, 10, 3, "rc.1", "build.7"}));
  EXPECT_EQ(version.value().toString(), "2.10.3-rc.1+build.7");
}

TEST(SemanticVersionTest, RefusesMalformedText) {
  // Each entry breaks the grammar in one way. "01.0.0" has a leading zero, "1.0.0-" has an empty
  // pre-release, and " 1.0.0" has a leading space. The 20-digit major exceeds the uint64 maximum
  // of about 1.8 × 10^19.
  for (const char* bad : {"", "1", "1.0", "1.0.0.0", "01.0.0", "1.0.0-", "1.0.0+", "1.0.0-01", "a.b.c", "1..0",
                          "-1.0.0", "1.0.0-a..b", "99999999999999999999.0.0", " 1.0.0"})
    EXPECT_FALSE(SemanticVersion::parse(bad).ok()) << '"' << bad << '"';
}

TEST(UrlTest, ParsesTheDevelopmentAddress) {
  auto url = Url::parse("http://localhost:1420");
  ASSERT_TRUE(url.ok()) << url.error();
  EXPECT_EQ(url.value().scheme, "http");
  EXPECT_EQ(url.value().host, "localhost");
  EXPECT_EQ(url.value().port, 1420);
  EXPECT_EQ(url.value().path, "/");
  // The input has no path, so path becomes "/" and toString adds a trailing slash.
  EXPECT_EQ(url.value().toString(), "http://localhost:1420/");
}

TEST(UrlTest, RefusesMalformedText) {
  // "localhost:99999" is above 65535, "localhost:" has an empty port, and "http//" lacks the colon
  // before "//".
  for (const char* bad : {"", "localhost:1420", "http//localhost", "http://", "http://:1420", "http://localhost:99999",
                          "http://localhost:", "http://local host", "1http://x"})
    EXPECT_FALSE(Url::parse(bad).ok()) << '"' << bad << '"';
}

TEST(ApplicationContextTest, HoldsTheBuiltInSettings) {
  EmbeddedAssetTable assets;
  assets.globalHashes.push_back({CspHashKind::Script, "'sha256-x'"});
  auto built = buildApplicationContext(assets);
  ASSERT_TRUE(built.ok()) << built.error();
  const ApplicationContext& context = built.value();

  EXPECT_EQ(context.config.productName, "Quorvex");
  EXPECT_EQ(context.config.identifier, quorvex::kApplicationIdentifier);
  EXPECT_FALSE(context.config.contentSecurityPolicy.has_value());
  EXPECT_EQ(context.config.devUrl.port, 1420);
  EXPECT_EQ(context.config.bundleIcons.size(), 5u);
  EXPECT_EQ(context.packageInfo.name, "Quorvex");
  EXPECT_EQ(context.packageInfo.version.toString(), "1.0.0");
  EXPECT_EQ(context.assets.globalHashes.size(), 1u);  // the table passes through unchanged
  // 108 equals the sum of the command names in grantedCommands' 13 groups; update these numbers
  // whenever the grants change.
  EXPECT_EQ(context.authority.allowedCommandCount(), 108u);
  EXPECT_EQ(context.authority.manifests().size(), 14u);

  // ASSERT stops the test before front() can touch an empty vector.
  ASSERT_EQ(context.config.windows.size(), 1u);
  const WindowSettings& window = context.config.windows.front();
  EXPECT_EQ(window.label, "main");
  EXPECT_EQ(window.title, "Quorvex");
  EXPECT_EQ(window.contentPath, "index.html");
  EXPECT_EQ(window.innerSize.width, 1280);
  EXPECT_EQ(window.innerSize.height, 800);
  EXPECT_TRUE(window.resizable && window.maximizable && window.minimizable && window.closable);
  EXPECT_TRUE(window.decorations && window.visible && window.focused);
  EXPECT_FALSE(window.fullscreen || window.maximized || window.center || window.devtools || window.zoomHotkeysEnabled);
  EXPECT_FALSE(window.position || window.minimumSize || window.maximumSize);
}

}  // namespace
}  // namespace context
