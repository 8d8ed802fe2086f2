#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "context/embedded_asset_table.h"
#include "context/permission_table.h"
#include "context/result.h"

namespace context {

// A semantic version (semver.org 2.0).
struct SemanticVersion {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::string preRelease;  // empty: none
  std::string build;       // empty: none

  // Fails on anything that is not a semantic version ("1.0", "01.0.0", "1.0.0-", ...).
  static Result<SemanticVersion> parse(std::string_view text);
  std::string toString() const;
  bool operator==(const SemanticVersion&) const = default;
};

// An absolute URL with an authority, e.g. "http://localhost:1420/".
struct Url {
  std::string scheme;  // lower case
  std::string host;
  std::optional<std::uint16_t> port;
  std::string path;  // "/" when the text has none

  // Fails without a scheme, without "//" and a host, or with a port outside 0-65535.
  static Result<Url> parse(std::string_view text);
  std::string toString() const;
};

struct LogicalSize {
  double width = 0;
  double height = 0;
};

// The one window. Sizes are logical units; the shell scales them.
struct WindowSettings {
  std::string label = "main";
  std::string contentPath = "index.html";  // loaded as the root "/" of the shell's scheme
  std::string title = "Quorvex";
  LogicalSize innerSize{1280, 800};
  std::optional<LogicalSize> position;  // none: the system places the window
  std::optional<LogicalSize> minimumSize;
  std::optional<LogicalSize> maximumSize;
  bool center = false;
  bool createdAtStartup = true;
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  bool decorations = true;
  bool visible = true;
  bool focused = true;
  bool focusable = true;
  bool fullscreen = false;
  bool maximized = false;
  bool transparent = false;
  bool shadow = true;
  bool alwaysOnTop = false;
  bool alwaysOnBottom = false;
  bool visibleOnAllWorkspaces = false;
  bool contentProtected = false;
  bool dragDropEnabled = true;
  bool zoomHotkeysEnabled = false;
  bool linkPreviews = true;
  bool devtools = false;
  bool incognito = false;
  bool acceptFirstMouse = false;
};

struct AppConfiguration {
  std::string productName = "Quorvex";
  std::string version = "1.0.0";
  std::string identifier;  // quorvex::kApplicationIdentifier; names the configuration folder
  std::vector<WindowSettings> windows;
  Url devUrl;                                        // a development build loads the interface from here
  std::string frontendDist = "../dist";              // relative to native/: what the asset table is built from
  std::optional<std::string> contentSecurityPolicy;  // none: no policy header is sent
  bool assetProtocolEnabled = false;                 // pages may not read disk files by path
  std::vector<std::string> assetProtocolScope;
  bool freezePrototype = false;
  bool globalScriptingObject = false;    // the page reaches commands only through the bridge
  std::vector<std::string> bundleIcons;  // packaging inputs; never opened at run time
};

struct PackageInformation {
  std::string name = "Quorvex";
  SemanticVersion version;
  std::string crateName = "quorvex";
  std::string authors;
  std::string description;
};

// 32 x 32 opaque RGBA pixels, rows top to bottom: a document sheet on a blue square.
struct DefaultWindowIcon {
  static constexpr int kWidth = 32;
  static constexpr int kHeight = 32;
  std::array<std::uint8_t, kWidth * kHeight * 4> rgba{};
};

DefaultWindowIcon defaultWindowIcon();

struct ApplicationContext {
  AppConfiguration config;
  EmbeddedAssetTable assets;
  DefaultWindowIcon defaultWindowIcon;
  PackageInformation packageInfo;
  PermissionAuthority authority;
};

// Assembles the context from built-in literals and the given table. No input besides the table,
// no side effect; fails only if a literal (version, development address, window pattern) is
// malformed. Any thread; start-up runs it on its own large-stack thread.
Result<ApplicationContext> buildApplicationContext(EmbeddedAssetTable assets);

}  // namespace context
