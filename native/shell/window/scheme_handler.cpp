/*
 * Answers the application's URI scheme inside WebKit. onRequest refuses URIs outside the app
 * origin and hands POSTs on the IPC path to the bridge. It rejects methods other than GET and HEAD
 * and sends everything else to serveAsset. serveAsset holds a reference to the request, looks the
 * path up on a worker thread and posts the result back to the main thread, where finishWithAsset
 * or finishWithError completes it. The SchemeServer that refers to the assets, workers and bridge
 * belongs to the scheme registration and is deleted through its destroy notify.
 */
#include "shell/window/scheme_handler.h"

#include <gio/gio.h>

#include <memory>
#include <optional>
#include <string>

#include "shell/assets/asset_server.h"
#include "shell/bridge/app_scheme.h"
#include "shell/window/main_thread.h"

namespace shell {
namespace {

struct SchemeServer {
  const context::EmbeddedAssetTable& assets;
  WorkerPool& workers;
  IpcBridge& bridge;
};

void finishWithAsset(WebKitURISchemeRequest* request, ServedAsset asset) {
  // The bytes move to the heap, and GBytes frees them through its free function. The buffer
  // therefore lives as long as the stream WebKit reads from, without a copy.
  auto* owned = new std::vector<std::uint8_t>(std::move(asset.bytes));
  GBytes* bytes = g_bytes_new_with_free_func(
      owned->data(), owned->size(), [](gpointer data) { delete static_cast<std::vector<std::uint8_t>*>(data); }, owned);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
  webkit_uri_scheme_response_set_status(response, 200, nullptr);
  webkit_uri_scheme_response_set_content_type(response, asset.mimeType.c_str());
  // The page sees response headers only when they are set as headers too.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_replace(headers, "Content-Type", asset.mimeType.c_str());
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

void finishWithError(WebKitURISchemeRequest* request, GIOErrorEnum code, const char* message) {
  GError* error = g_error_new_literal(G_IO_ERROR, code, message);
  webkit_uri_scheme_request_finish_error(request, error);
  g_error_free(error);
}

void serveAsset(SchemeServer& server, WebKitURISchemeRequest* request, std::string path) {
  // The extra reference keeps the request alive while the lookup runs elsewhere. The shared_ptr
  // drops it with g_object_unref when its last copy goes.
  auto held = std::shared_ptr<WebKitURISchemeRequest>(WEBKIT_URI_SCHEME_REQUEST(g_object_ref(request)), g_object_unref);
  // Only the asset table is captured by reference. The request and path move into the task.
  server.workers.post([&assets = server.assets, held = std::move(held), path = std::move(path)]() mutable {
    std::optional<ServedAsset> asset = lookupAsset(assets, path);
    // The request is finished, and its last reference dropped, on the main thread.
    postToMainThread([held = std::move(held), asset = std::move(asset)]() mutable {
      if (asset) return finishWithAsset(held.get(), std::move(*asset));
      finishWithError(held.get(), G_IO_ERROR_NOT_FOUND, "asset not found");
    });
  });
}

void onRequest(WebKitURISchemeRequest* request, gpointer data) {
  auto& server = *static_cast<SchemeServer*>(data);
  std::string uri = webkit_uri_scheme_request_get_uri(request);
  // URIs outside the app origin are refused with a permission error before any path is taken from
  // them.
  if (!isAppUri(uri)) return finishWithError(request, G_IO_ERROR_PERMISSION_DENIED, "unknown host");
  // Everything after kAppOrigin becomes the path, query included. A URI no longer than the origin
  // maps to "/".
  std::string path = uri.size() > kAppOrigin.size() ? uri.substr(kAppOrigin.size()) : std::string(1, '/');
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  // The method comparison ignores case. A request without a method is never treated as a POST.
  bool post = method && g_ascii_strcasecmp(method, "POST") == 0;
  // Only POSTs whose path begins with kIpcPath reach the bridge, which is handed the request still
  // unanswered.
  if (post && path.starts_with(kIpcPath)) return server.bridge.handlePost(request);
  // Any other method, including a POST off the IPC path, is rejected as not supported.
  if (method && g_ascii_strcasecmp(method, "GET") != 0 && g_ascii_strcasecmp(method, "HEAD") != 0)
    return finishWithError(request, G_IO_ERROR_NOT_SUPPORTED, "method not allowed");
  serveAsset(server, request, std::move(path));
}

}  // namespace

void registerAppScheme(WebKitWebContext* context, const context::EmbeddedAssetTable& assets, WorkerPool& workers,
                       IpcBridge& bridge) {
  std::string scheme(kAppScheme);
  // The context holds the SchemeServer and deletes it through the destroy notify. The server only
  // refers to the assets, workers and bridge, and owns none of them.
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), onRequest, new SchemeServer{assets, workers, bridge},
                                         [](gpointer data) { delete static_cast<SchemeServer*>(data); });
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace shell
