/*
 * Builds the application context from fixed literals. It parses the development address and the
 * configured version and fetches the main window's permission table, returning the first failure
 * as an error. On success it packs the configuration, the given asset table, the default icon,
 * package information and a permission authority into one ApplicationContext.
 */
#include "context/app_configuration.h"

#include "context/app_identity.h"

namespace context {
namespace {

constexpr std::string_view kDevelopmentAddress = "http://localhost:1420";

AppConfiguration appConfiguration(Url devUrl) {
  AppConfiguration config;
  config.identifier = std::string(quorvex::kApplicationIdentifier);
  // One window, with every WindowSettings default.
  config.windows.push_back(WindowSettings{});
  config.devUrl = std::move(devUrl);
  config.bundleIcons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns",
                        "icons/icon.ico"};
  return config;
}

PackageInformation packageInformation(SemanticVersion version) {
  PackageInformation info;
  info.version = std::move(version);
  info.authors = "Quorvex";
  info.description = "Offline invoicing for a small business";
  return info;
}

}  // namespace

Result<ApplicationContext> buildApplicationContext(EmbeddedAssetTable assets) {
  auto devUrl = Url::parse(kDevelopmentAddress);
  if (!devUrl) return Error{devUrl.error()};
  AppConfiguration config = appConfiguration(std::move(devUrl).value());
  // Parsed from config.version, so the package version always matches the configuration's text.
  auto version = SemanticVersion::parse(config.version);
  if (!version) return Error{version.error()};
  auto table = mainWindowPermissionTable();
  if (!table) return Error{table.error()};
  return ApplicationContext{
      std::move(config),
      std::move(assets),
      defaultWindowIcon(),
      packageInformation(std::move(version).value()),
      PermissionAuthority(permissionManifests(), std::move(table).value()),
  };
}

}  // namespace context
