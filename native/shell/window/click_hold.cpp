#include "shell/window/click_hold.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "shell/bridge/app_scheme.h"

namespace shell {
namespace {

using Clock = std::chrono::steady_clock;

// Long enough for a page that takes 15 ms a key to show the next one; short enough that a click
// after a key the page never sees (one WebKit keeps, one a frame takes) is not noticed waiting.
constexpr auto kPatience = std::chrono::milliseconds(500);

// Beyond this a count is no count a page could have reached; such a message is ignored.
constexpr double kLargestCount = 9007199254740991.0;  // 2^53 - 1

std::optional<std::uint64_t> countIn(JSCValue* value) {
  if (!jsc_value_is_number(value)) return std::nullopt;
  const double count = jsc_value_to_double(value);
  if (!std::isfinite(count) || count < 0 || count > kLargestCount || std::floor(count) != count) return std::nullopt;
  return static_cast<std::uint64_t>(count);
}

void toGtk(GdkEvent* event, gpointer) { gtk_main_do_event(event); }

}  // namespace

ClickHold::ClickHold() : order_(kPatience, [this](EventCopy&& event) { dispatchFromDisplay(event.get()); }) {}

ClickHold::~ClickHold() {
  if (timer_) g_source_remove(timer_);
  gdk_event_handler_set(toGtk, nullptr, nullptr);
  if (view_) {
    g_signal_handlers_disconnect_by_data(view_, this);
    g_object_remove_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
  }
  if (window_) g_object_remove_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
  if (manager_) g_signal_handlers_disconnect_by_data(manager_, this);
}

void ClickHold::attach(WebKitUserContentManager* manager) {
  manager_ = manager;
  const std::string name(kKeyCountHandlerName);
  g_signal_connect(manager, ("script-message-received::" + name).c_str(), G_CALLBACK(onPageCount), this);
  webkit_user_content_manager_register_script_message_handler(manager, name.c_str());
}

void ClickHold::watch(GtkWindow* window, WebKitWebView* view) {
  window_ = GTK_WIDGET(window);
  view_ = GTK_WIDGET(view);
  g_object_add_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
  g_object_add_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
  // Connected before WebKit's own handler, which the signal runs last.
  g_signal_connect(view, "key-press-event", G_CALLBACK(onViewKeyPress), this);
  g_signal_connect(view, "load-changed", G_CALLBACK(onLoadChanged), this);
  gdk_event_handler_set(onDisplayEvent, this, nullptr);
}

void ClickHold::onDisplayEvent(GdkEvent* event, gpointer self) { static_cast<ClickHold*>(self)->route(event); }

void ClickHold::route(GdkEvent* event) {
  const std::optional<InputKind> kind = kindOf(event);
  if (!kind || !order_.mustWait(*kind)) return dispatchFromDisplay(event);
  order_.hold(*kind, EventCopy(gdk_event_copy(event), gdk_event_free), Clock::now());
  scheduleRelease();
}

// WebKit hands a key press the page left unhandled back to GTK (for the window's shortcuts),
// through the view's handler again: only the dispatch from the display counts it.
void ClickHold::dispatchFromDisplay(GdkEvent* event) {
  freshKeyPress_ = event->type == GDK_KEY_PRESS;
  gtk_main_do_event(event);
  freshKeyPress_ = false;
}

gboolean ClickHold::onViewKeyPress(GtkWidget*, GdkEventKey*, gpointer self) {
  auto& hold = *static_cast<ClickHold*>(self);
  if (hold.freshKeyPress_) {
    hold.freshKeyPress_ = false;
    hold.order_.keyDelivered();
  }
  return FALSE;  // WebKit still takes it
}

std::optional<InputKind> ClickHold::kindOf(const GdkEvent* event) const {
  GdkWindow* target = event->any.window;
  if (!target || !window_ || !view_) return std::nullopt;
  switch (event->type) {
    case GDK_KEY_PRESS:
    case GDK_KEY_RELEASE:
      if (gdk_window_get_toplevel(target) != gtk_widget_get_window(window_)) return std::nullopt;
      return event->type == GDK_KEY_PRESS ? InputKind::kKeyPress : InputKind::kKeyRelease;
    case GDK_BUTTON_PRESS:
      return isViews(target) ? std::optional(InputKind::kButtonPress) : std::nullopt;
    case GDK_2BUTTON_PRESS:
    case GDK_3BUTTON_PRESS:
      return isViews(target) ? std::optional(InputKind::kRepeatPress) : std::nullopt;
    case GDK_BUTTON_RELEASE:
    case GDK_MOTION_NOTIFY:
      return isViews(target) ? std::optional(InputKind::kPointer) : std::nullopt;
    default:
      return std::nullopt;
  }
}

bool ClickHold::isViews(GdkWindow* target) const {
  for (GdkWindow* window = target; window; window = gdk_window_get_parent(window)) {
    gpointer widget = nullptr;
    gdk_window_get_user_data(window, &widget);
    if (widget == view_) return true;
  }
  return false;
}

void ClickHold::onPageCount(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self) {
  auto& hold = *static_cast<ClickHold*>(self);
  const std::optional<std::uint64_t> count = countIn(webkit_javascript_result_get_js_value(result));
  if (!count) return;
  hold.order_.pageCounted(*count, Clock::now());
  hold.scheduleRelease();
}

// A new document counts from nothing; the old one's count means nothing to it.
void ClickHold::onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  if (event != WEBKIT_LOAD_COMMITTED) return;
  auto& hold = *static_cast<ClickHold*>(self);
  hold.order_.pageChanged(Clock::now());
  hold.scheduleRelease();
}

void ClickHold::scheduleRelease() {
  const auto due = order_.deadline();
  if (due == timerDue_) return;
  if (timer_) g_source_remove(timer_);
  timer_ = 0;
  timerDue_ = due;
  if (!due) return;
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*due - Clock::now());
  timer_ = g_timeout_add(static_cast<guint>(std::max<std::int64_t>(wait.count(), 0)), onPatienceRanOut, this);
}

gboolean ClickHold::onPatienceRanOut(gpointer self) {
  auto& hold = *static_cast<ClickHold*>(self);
  hold.timer_ = 0;
  hold.timerDue_.reset();
  hold.order_.patienceRanOut(Clock::now());
  hold.scheduleRelease();
  return G_SOURCE_REMOVE;
}

}  // namespace shell
