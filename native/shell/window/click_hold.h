#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <optional>

#include "shell/window/input_order.h"

namespace shell {

// Holds a person's click on the web view back until its page has taken every key the view was
// given before it, then lets it go on in order (see InputOrder). It sees the display's events
// before GTK does: it becomes GDK's event handler, hands every event on to gtk_main_do_event and
// holds only pointer events for the view and, behind a held click, key events for its window. It
// counts the key presses the view is given from the display, not the ones WebKit hands back to
// GTK once the page has left them unhandled, and hears the page's own count from the key count
// script (keyCountScript). Input that does not come from the display (WebDriver's) and input for
// other windows (menus, dialogs, panels) go on untouched. Main thread only; lives until the event
// loop has ended.
class ClickHold {
 public:
  ClickHold();
  // GDK's events go to GTK alone again; events still held are dropped.
  ~ClickHold();
  ClickHold(const ClickHold&) = delete;
  ClickHold& operator=(const ClickHold&) = delete;

  // Registers the handler of the page's count on `manager`, before any page loads.
  void attach(WebKitUserContentManager* manager);
  // Starts keeping the order of the input of `view`, which sits in `window`. Once.
  void watch(GtkWindow* window, WebKitWebView* view);

 private:
  using EventCopy = std::unique_ptr<GdkEvent, decltype(&gdk_event_free)>;

  static void onDisplayEvent(GdkEvent* event, gpointer self);
  static gboolean onViewKeyPress(GtkWidget* view, GdkEventKey* event, gpointer self);
  static void onPageCount(WebKitUserContentManager* manager, WebKitJavascriptResult* result, gpointer self);
  static void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
  static gboolean onPatienceRanOut(gpointer self);

  void route(GdkEvent* event);
  void dispatchFromDisplay(GdkEvent* event);
  std::optional<InputKind> kindOf(const GdkEvent* event) const;
  bool isViews(GdkWindow* target) const;
  void scheduleRelease();

  InputOrder<EventCopy> order_;
  WebKitUserContentManager* manager_ = nullptr;
  GtkWidget* window_ = nullptr;  // weak: cleared when it goes
  GtkWidget* view_ = nullptr;    // weak: cleared when it goes
  bool freshKeyPress_ = false;   // a key press from the display is being dispatched
  guint timer_ = 0;
  std::optional<InputOrder<EventCopy>::Clock::time_point> timerDue_;
};

}  // namespace shell
