#include "shell/window/ipc_bridge.h"

#include <gio/gio.h>
#include <sys/random.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "shell/bridge/app_scheme.h"
#include "shell/bridge/invoke_request.h"
#include "shell/bridge/request_body.h"
#include "shell/scopes/path_scope.h"
#include "shell/window/main_thread.h"

namespace shell {
namespace {

// 128 random bits as hex digits.
std::string newPageKey() {
  unsigned char bytes[16];
  for (std::size_t filled = 0; filled < sizeof bytes;) {
    const ssize_t got = getrandom(bytes + filled, sizeof bytes - filled, 0);
    if (got > 0) filled += static_cast<std::size_t>(got);
    else if (errno != EINTR) g_error("no random bytes for the page key");
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string key;
  for (unsigned char byte : bytes) key += {kDigits[byte >> 4], kDigits[byte & 15]};
  return key;
}

template <typename T>
using GObjectRef = std::unique_ptr<T, decltype(&g_object_unref)>;

template <typename T>
GObjectRef<T> adopt(T* object) {
  return GObjectRef<T>(object, g_object_unref);
}

std::optional<std::string> stringProperty(JSCValue* object, const char* name) {
  auto value = adopt(jsc_value_object_get_property(object, name));
  if (!value || !jsc_value_is_string(value.get())) return std::nullopt;
  char* text = jsc_value_to_string(value.get());
  std::string copy(text);
  g_free(text);
  return copy;
}

// A string property with every character it holds: read through its JSON form, since the plain
// conversion ends the text at a NUL or a lone surrogate. nullopt when missing, not a string, or
// not expressible in UTF-8 (a lone surrogate).
std::optional<std::string> exactStringProperty(JSCValue* object, const char* name) {
  auto value = adopt(jsc_value_object_get_property(object, name));
  if (!value || !jsc_value_is_string(value.get())) return std::nullopt;
  char* json = jsc_value_to_json(value.get(), 0);
  if (!json) return std::nullopt;
  auto parsed = nlohmann::json::parse(json, nullptr, false);
  g_free(json);
  if (!parsed.is_string()) return std::nullopt;
  return parsed.get<std::string>();
}

// What WebKit holds at once while it takes `envelope` for the page: the script's string, its
// serialised form and the message. A text with a byte past ASCII becomes UTF-16 there, at most two
// bytes for each of its own.
std::size_t bytesCopiedByWebKit(const std::string& envelope) {
  const bool ascii = std::all_of(envelope.begin(), envelope.end(), [](unsigned char c) { return c < 0x80; });
  return 3 * envelope.size() * (ascii ? 1 : 2);
}

// The page's reply slot, released on the main thread whatever thread answered. `memory` hears of
// the call once its answer has been handed over.
Responder::Sink replySink(WebKitScriptMessageReply* reply, JSCContext* context, MemoryReturn& memory,
                          std::size_t requestBytes) {
  struct Slot {
    WebKitScriptMessageReply* reply;
    JSCContext* context;
    Slot(WebKitScriptMessageReply* r, JSCContext* c)
        : reply(webkit_script_message_reply_ref(r)), context(JSC_CONTEXT(g_object_ref(c))) {}
    Slot(const Slot&) = delete;
    ~Slot() {
      webkit_script_message_reply_unref(reply);
      g_object_unref(context);
    }
  };
  auto slot = std::make_shared<Slot>(reply, context);
  return [slot, &memory, requestBytes](CommandResult result) mutable {
    result.countCopies(bytesCopiedByWebKit(result.envelope()));
    // The answer goes, with its share of the budget, once WebKit has taken it: when this task ends.
    postToMainThread([slot = std::move(slot), result = std::move(result), &memory, requestBytes] {
      auto value = adopt(jsc_value_new_string(slot->context, result.envelope().c_str()));
      webkit_script_message_reply_return_value(slot->reply, value.get());
      memory.crossed(requestBytes + result.envelope().size());
    });
  };
}

// The response streams the answer's own buffer, which goes with its share once the page has read it.
void finishPost(WebKitURISchemeRequest* request, CommandResult result) {
  auto* kept = new CommandResult(std::move(result));
  const std::string& envelope = kept->envelope();
  auto bytes = g_bytes_new_with_free_func(
      envelope.data(), envelope.size(), [](gpointer answer) { delete static_cast<CommandResult*>(answer); }, kept);
  auto stream = adopt(g_memory_input_stream_new_from_bytes(bytes));
  const auto size = static_cast<gint64>(g_bytes_get_size(bytes));
  g_bytes_unref(bytes);
  auto response = adopt(webkit_uri_scheme_response_new(stream.get(), size));
  webkit_uri_scheme_response_set_status(response.get(), 200, nullptr);
  webkit_uri_scheme_response_set_content_type(response.get(), "application/json");
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

Responder::Sink postSink(WebKitURISchemeRequest* request, MemoryReturn& memory, std::size_t requestBytes) {
  auto held = std::shared_ptr<WebKitURISchemeRequest>(WEBKIT_URI_SCHEME_REQUEST(g_object_ref(request)), g_object_unref);
  return [held, &memory, requestBytes](CommandResult result) mutable {
    postToMainThread([held = std::move(held), result = std::move(result), &memory, requestBytes]() mutable {
      const std::size_t answerBytes = result.envelope().size();
      finishPost(held.get(), std::move(result));
      memory.crossed(requestBytes + answerBytes);
    });
  };
}

std::map<std::string, std::string> requestHeaders(WebKitURISchemeRequest* request) {
  std::map<std::string, std::string> headers;
  SoupMessageHeaders* soup = webkit_uri_scheme_request_get_http_headers(request);
  if (!soup) return headers;
  soup_message_headers_foreach(
      soup,
      [](const char* name, const char* value, gpointer out) {
        (*static_cast<std::map<std::string, std::string>*>(out))[name] = value;
      },
      &headers);
  return headers;
}

}  // namespace

IpcBridge::IpcBridge(const CommandDispatcher& dispatcher, MemoryReturn& memory)
    : dispatcher_(dispatcher), memory_(memory), pageKey_(newPageKey()) {}

const std::string& IpcBridge::renewPageKey() {
  pageKey_ = newPageKey();
  return pageKey_;
}

void IpcBridge::attach(WebKitUserContentManager* manager) {
  std::string name(kMessageHandlerName);
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, name.c_str(), nullptr);
  g_signal_connect(manager, ("script-message-with-reply-received::" + name).c_str(), G_CALLBACK(onMessage), this);
}

Caller IpcBridge::caller() const {
  if (!window_) return {"", "", context::CallOrigin::remote(""), nullptr};
  return {window_->settings.label, window_->settings.label, window_->origin(), window_};
}

gboolean IpcBridge::onMessage(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                              gpointer self) {
  auto& bridge = *static_cast<IpcBridge*>(self);
  std::optional<std::string> command, payload, key;
  if (jsc_value_is_object(message)) {
    command = exactStringProperty(message, "command");
    payload = stringProperty(message, "payload");
    key = stringProperty(message, "key");
  }
  Responder::Sink sink =
      replySink(reply, jsc_value_get_context(message), bridge.memory_, payload ? payload->size() : 0);
  if (!command || !payload) {
    Responder("(unnamed)", std::move(sink)).answer(CommandResult::error("malformed command message"));
    return TRUE;
  }
  // Every frame can reach the handler; only the bridge in the application's own frames has the key.
  Caller from = bridge.caller();
  if (key != bridge.pageKey_) from.origin = context::CallOrigin::remote("");
  InvokeRequest request{*command, std::move(*payload), std::nullopt, {}};
  bridge.dispatcher_.dispatch(std::move(request), from, Responder(*command, std::move(sink)));
  return TRUE;
}

void IpcBridge::handlePost(WebKitURISchemeRequest* request) {
  GInputStream* body = webkit_uri_scheme_request_get_http_body(request);
  if (!body) return dispatchPost(request, {});
  // The page tells the size, so an oversized body is refused before it is read; the read is
  // bounded all the same.
  std::optional<std::uint64_t> declared;
  SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
  if (const char* value =
          headers ? soup_message_headers_get_one(headers, std::string(kBodySizeHeader).c_str()) : nullptr) {
    const char* const valueEnd = value + std::strlen(value);
    std::uint64_t size = 0;
    auto [end, failure] = std::from_chars(value, valueEnd, size);
    if (failure == std::errc() && end == valueEnd) declared = size;
  }
  std::shared_ptr<WebKitURISchemeRequest> held(WEBKIT_URI_SCHEME_REQUEST(g_object_ref(request)), g_object_unref);
  readRequestBody(body, declared, kMaxRequestBytes, [this, held](context::Result<std::vector<std::uint8_t>> bytes) {
    if (bytes) return dispatchPost(held.get(), std::move(bytes).value());
    Responder("(binary)", postSink(held.get(), memory_, 0)).answer(CommandResult::error(bytes.error()));
  });
  g_object_unref(body);
}

void IpcBridge::dispatchPost(WebKitURISchemeRequest* request, std::vector<std::uint8_t> body) {
  std::string uri = webkit_uri_scheme_request_get_uri(request);
  std::string encoded = uri.substr(std::min(uri.size(), kAppOrigin.size() + kIpcPath.size()));
  encoded.resize(std::min(encoded.size(), encoded.find_first_of("?#")));
  // A name that does not decode is no command: the table refuses it, as it refuses one with a NUL.
  auto decoded = percentDecode(encoded, true);
  std::string identifier = decoded ? decoded.value() : encoded;
  Responder responder(identifier, postSink(request, memory_, body.size()));

  Caller from = caller();
  if (!window_ || webkit_uri_scheme_request_get_web_view(request) != window_->view)
    from.origin = context::CallOrigin::remote("");
  std::map<std::string, std::string> headers = requestHeaders(request);
  const std::string keyHeader(kPageKeyHeader), sizeHeader(kBodySizeHeader);
  bool keyed = false;
  for (auto header = headers.begin(); header != headers.end();) {
    const char* name = header->first.c_str();
    // A request sent by a frame of another origin says so; the page's commit alone would not.
    if (g_ascii_strcasecmp(name, "Origin") == 0 && header->second != kAppOrigin)
      from.origin = context::CallOrigin::remote(header->second);
    const bool isKey = g_ascii_strcasecmp(name, keyHeader.c_str()) == 0;
    if (isKey) keyed = header->second == pageKey_;
    // The bridge's own headers are not the command's.
    const bool own = isKey || g_ascii_strcasecmp(name, sizeHeader.c_str()) == 0;
    header = own ? headers.erase(header) : std::next(header);
  }
  if (!keyed) from.origin = context::CallOrigin::remote("");
  dispatcher_.dispatch({identifier, "", std::move(body), std::move(headers)}, from, std::move(responder));
}

}  // namespace shell
