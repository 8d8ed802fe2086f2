#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "context/permission_table.h"

namespace shell {

// The interface is served under quorvex://localhost/. Only pages from there count as the
// application's own: they alone may reach the commands.
inline constexpr std::string_view kAppScheme = "quorvex";
inline constexpr std::string_view kAppOrigin = "quorvex://localhost";
inline constexpr std::string_view kEntryUri = "quorvex://localhost/";
// Binary command bodies are POSTed to this path, followed by the percent-encoded command.
inline constexpr std::string_view kIpcPath = "/__quorvex_ipc__/";
// The name of the page's message handler: window.webkit.messageHandlers.<name>.
inline constexpr std::string_view kMessageHandlerName = "quorvexIpc";
// The name of the handler to which the top frame reports the keys it has taken (see keyCountScript).
inline constexpr std::string_view kKeyCountHandlerName = "quorvexKeyCount";
// Headers of binary calls: the page's key (see bridgeScript), and the body's size in bytes.
inline constexpr std::string_view kPageKeyHeader = "Quorvex-Page-Key";
inline constexpr std::string_view kBodySizeHeader = "Quorvex-Body-Size";

// True for quorvex://localhost and every address below it.
bool isAppUri(std::string_view uri);

// Whether any frame may navigate to `uri`: the application's own pages, the blank and srcdoc
// documents that inherit the page's origin, and blob: addresses the page made itself. Every
// other address (the web, file:, data:) is refused, so no foreign page ever shares the bridge.
bool isNavigationAllowed(std::string_view uri);

// The origin the permission table matches for a page: local content for the application's own
// pages, otherwise the page's address. Nothing committed (a load between start and commit)
// counts as a remote page without an address.
context::CallOrigin originOfPage(const std::optional<std::string>& committedUri);

}  // namespace shell
