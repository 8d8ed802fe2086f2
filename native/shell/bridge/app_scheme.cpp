/*
 * Classifies addresses against the application's origin. Navigation checks and call-origin
 * decisions both rest on isAppUri's prefix-and-next-character test.
 */
#include "shell/bridge/app_scheme.h"

namespace shell {

bool isAppUri(std::string_view uri) {
  if (!uri.starts_with(kAppOrigin)) return false;
  std::string_view rest = uri.substr(kAppOrigin.size());
  // "quorvex://localhost.evil/" and "quorvex://localhost@evil/" name other hosts.
  return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

bool isNavigationAllowed(std::string_view uri) {
  if (isAppUri(uri)) return true;
  if (uri == "about:blank" || uri == "about:srcdoc") return true;
  constexpr std::string_view kBlob = "blob:";
  return uri.starts_with(kBlob) && isAppUri(uri.substr(kBlob.size()));
}

context::CallOrigin originOfPage(const std::optional<std::string>& committedUri) {
  if (committedUri && isAppUri(*committedUri)) return context::CallOrigin::local();
  return context::CallOrigin::remote(committedUri.value_or(""));
}

}  // namespace shell
