/*
 * Builds the shell's own command sets from GTK and WebKit state. Each window and web-view handler
 * goes through windowQuery, which checks that the call has a window and that any string label
 * names it, then answers a question about that one window. Sizes and positions are read in GTK's
 * logical pixels and multiplied by a scale factor, so callers receive physical pixels. The app set
 * answers identity questions from the application context, and coreCommandSets gathers these sets
 * together with the path group.
 */
#include "shell/window/core_commands.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

#include "shell/commands/path_commands.h"
#include "shell/window/caller_window.h"

namespace shell {
namespace {

using nlohmann::json;

// The shell is part of this program and carries its version.
constexpr const char* kShellVersion = "1.0.0";

// GTK's scale factor is an integer; it is returned as a double for the physical conversions and
// the point lookup.
double scaleOf(const CallerWindow& window) { return gtk_widget_get_scale_factor(GTK_WIDGET(window.window)); }

// Logical pixels times scale, truncated toward zero by the cast: 800 by 600 at scale 2 gives 1600
// by 1200.
json physicalSize(double width, double height, double scale) {
  return {{"width", static_cast<long long>(width * scale)}, {"height", static_cast<long long>(height * scale)}};
}

json physicalPosition(double x, double y, double scale) {
  return {{"x", static_cast<long long>(x * scale)}, {"y", static_cast<long long>(y * scale)}};
}

// Answers false while the window has no GdkWindow (not yet realized), as well as when the bit is
// clear.
bool hasState(const CallerWindow& window, GdkWindowState state) {
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window.window));
  return gdk && (gdk_window_get_state(gdk) & state);
}

// An unrealized window answers a zero rectangle, so outer size and position then read 0. The frame
// extents include the decorations, unlike gtk_window_get_size.
GdkRectangle frameOf(const CallerWindow& window) {
  GdkRectangle frame{0, 0, 0, 0};
  if (GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window.window))) gdk_window_get_frame_extents(gdk, &frame);
  return frame;
}

// A missing monitor becomes JSON null. A monitor without a model string still answers an object,
// with name set to null. Geometry uses the monitor's own scale, not the window's.
json monitorJson(GdkMonitor* monitor) {
  if (!monitor) return nullptr;
  GdkRectangle area;
  gdk_monitor_get_geometry(monitor, &area);
  double scale = gdk_monitor_get_scale_factor(monitor);
  const char* model = gdk_monitor_get_model(monitor);
  return {{"name", model ? json(model) : json(nullptr)},
          {"size", physicalSize(area.width, area.height, scale)},
          {"position", physicalPosition(area.x, area.y, scale)},
          {"scaleFactor", scale}};
}

GdkDisplay* displayOf(const CallerWindow& window) { return gtk_widget_get_display(GTK_WIDGET(window.window)); }

// Dark when the application setting prefers it or the theme name ends in -dark (for example
// Adwaita-dark); any other theme, or none, answers light. g_object_get hands out a copy of the
// name, which is freed here.
std::string themeOf(const CallerWindow& window) {
  GtkSettings* settings = gtk_widget_get_settings(GTK_WIDGET(window.window));
  gboolean preferDark = FALSE;
  gchar* theme = nullptr;
  g_object_get(settings, "gtk-application-prefer-dark-theme", &preferDark, "gtk-theme-name", &theme, nullptr);
  bool dark = preferDark || (theme && g_str_has_suffix(theme, "-dark"));
  g_free(theme);
  return dark ? "dark" : "light";
}

// As the page sent them; a query taking another JSON type would copy them into it on every call.
using Arguments = decltype(CommandCall::args);
using Query = std::function<json(const CallerWindow&, const Arguments& args)>;

// A main-thread handler answering `query` about the calling window, or about the window that
// `label` names (there is only "main").
CommandHandler windowQuery(Query query) {
  return onMainThread([query = std::move(query)](const CommandCall& call) {
    // A call that carries no window fails here rather than dereferencing it.
    if (!call.window) return CommandResult::error("no window for command " + call.identifier);
    // A label only narrows the target when it is a string. An absent or non-string label is
    // ignored and the caller's own window is asked. A string naming any other window fails,
    // because only the caller's label is compared.
    if (auto label = call.args.find("label");
        label != call.args.end() && label->is_string() && *label != call.window->settings.label)
      return CommandResult::error("window not found: " + label->get<std::string>());
    return CommandResult::ok(query(*call.window, call.args));
  });
}

// Adapts a predicate into a query whose answer is a JSON boolean.
CommandHandler windowFlag(std::function<bool(const CallerWindow&)> flag) {
  return windowQuery([flag = std::move(flag)](const CallerWindow& w, const Arguments&) { return json(flag(w)); });
}

CommandSet windowCommands() {
  CommandSet set{"window", {}, std::nullopt, nullptr, nullptr};
  auto& h = set.handlers;
  // The client-area size without decorations, converted to physical pixels.
  h["inner_size"] = windowQuery([](const CallerWindow& w, const Arguments&) {
    int width = 0, height = 0;
    gtk_window_get_size(w.window, &width, &height);
    return physicalSize(width, height, scaleOf(w));
  });
  h["outer_size"] = windowQuery([](const CallerWindow& w, const Arguments&) {
    GdkRectangle frame = frameOf(w);
    return physicalSize(frame.width, frame.height, scaleOf(w));
  });
  h["inner_position"] = windowQuery([](const CallerWindow& w, const Arguments&) {
    int x = 0, y = 0;
    // The GdkWindow's origin in root coordinates; before realization it stays 0, 0.
    if (GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(w.window))) gdk_window_get_origin(gdk, &x, &y);
    return physicalPosition(x, y, scaleOf(w));
  });
  h["outer_position"] = windowQuery([](const CallerWindow& w, const Arguments&) {
    GdkRectangle frame = frameOf(w);
    return physicalPosition(frame.x, frame.y, scaleOf(w));
  });
  h["title"] = windowQuery([](const CallerWindow& w, const Arguments&) {
    const char* title = gtk_window_get_title(w.window);
    // A window with no title answers an empty string, never null.
    return json(title ? title : "");
  });
  h["scale_factor"] = windowQuery([](const CallerWindow& w, const Arguments&) { return json(scaleOf(w)); });
  h["theme"] = windowQuery([](const CallerWindow& w, const Arguments&) { return json(themeOf(w)); });
  // Each name is bound to one GDK state bit, captured by value so every handler keeps its own bit.
  for (auto [name, state] :
       {std::pair{"is_maximized", GDK_WINDOW_STATE_MAXIMIZED}, std::pair{"is_minimized", GDK_WINDOW_STATE_ICONIFIED},
        std::pair{"is_fullscreen", GDK_WINDOW_STATE_FULLSCREEN}, std::pair{"is_always_on_top", GDK_WINDOW_STATE_ABOVE}})
    h[name] = windowFlag([state](const CallerWindow& w) { return hasState(w, state); });
  h["is_focused"] = windowFlag([](const CallerWindow& w) { return gtk_window_is_active(w.window); });
  h["is_visible"] = windowFlag([](const CallerWindow& w) { return gtk_widget_is_visible(GTK_WIDGET(w.window)); });
  h["is_decorated"] = windowFlag([](const CallerWindow& w) { return gtk_window_get_decorated(w.window); });
  h["is_resizable"] = windowFlag([](const CallerWindow& w) { return gtk_window_get_resizable(w.window); });
  // Maximizable only when the settings allow it and the window is resizable, the same test
  // internal_toggle_maximize applies.
  h["is_maximizable"] =
      windowFlag([](const CallerWindow& w) { return w.settings.maximizable && gtk_window_get_resizable(w.window); });
  // Comes only from the settings; GTK is not asked.
  h["is_minimizable"] = windowFlag([](const CallerWindow& w) { return w.settings.minimizable; });
  h["is_closable"] = windowFlag([](const CallerWindow& w) { return gtk_window_get_deletable(w.window); });
  h["is_enabled"] = windowFlag([](const CallerWindow& w) { return gtk_widget_is_sensitive(GTK_WIDGET(w.window)); });
  // Lists only the calling window's label.
  h["get_all_windows"] =
      windowQuery([](const CallerWindow& w, const Arguments&) { return json::array({w.settings.label}); });
  h["current_monitor"] = windowQuery([](const CallerWindow& w, const Arguments&) {
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(w.window));
    // An unrealized window has no monitor to look up and answers null.
    return gdk ? monitorJson(gdk_display_get_monitor_at_window(displayOf(w), gdk)) : json(nullptr);
  });
  h["primary_monitor"] = windowQuery([](const CallerWindow& w, const Arguments&) {
    return monitorJson(gdk_display_get_primary_monitor(displayOf(w)));
  });
  h["available_monitors"] = windowQuery([](const CallerWindow& w, const Arguments&) {
    json monitors = json::array();
    GdkDisplay* display = displayOf(w);
    for (int i = 0; i < gdk_display_get_n_monitors(display); ++i)
      monitors.push_back(monitorJson(gdk_display_get_monitor(display, i)));
    return monitors;
  });
  // x and y arrive in physical pixels (a missing one counts as 0). They are divided by the calling
  // window's scale and truncated before the lookup: x 3000 at scale 2 looks at logical 1500.
  h["monitor_from_point"] = windowQuery([](const CallerWindow& w, const Arguments& args) {
    double scale = scaleOf(w);
    double x = args.value("x", 0.0), y = args.value("y", 0.0);
    return monitorJson(gdk_display_get_monitor_at_point(displayOf(w), int(x / scale), int(y / scale)));
  });
  h["cursor_position"] = windowQuery([](const CallerWindow& w, const Arguments&) {
    int x = 0, y = 0;
    // With no seat or no pointer device, the answer stays at 0, 0.
    GdkSeat* seat = gdk_display_get_default_seat(displayOf(w));
    if (GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr)
      gdk_device_get_position(pointer, nullptr, &x, &y);
    return physicalPosition(x, y, scaleOf(w));
  });
  // Does nothing unless the window is resizable and its settings allow maximizing; otherwise flips
  // between maximized and not. Answers null either way.
  h["internal_toggle_maximize"] = windowQuery([](const CallerWindow& w, const Arguments&) {
    if (gtk_window_get_resizable(w.window) && w.settings.maximizable)
      hasState(w, GDK_WINDOW_STATE_MAXIMIZED) ? gtk_window_unmaximize(w.window) : gtk_window_maximize(w.window);
    return json(nullptr);
  });
  return set;
}

CommandSet webviewCommands() {
  CommandSet set{"webview", {}, std::nullopt, nullptr, nullptr};
  auto& h = set.handlers;
  // The single web view is reported under its window's label.
  h["get_all_webviews"] = windowQuery([](const CallerWindow& w, const Arguments&) {
    return json::array({{{"label", w.settings.label}, {"windowLabel", w.settings.label}}});
  });
  h["webview_size"] = windowQuery([](const CallerWindow& w, const Arguments&) {
    GtkAllocation area;
    gtk_widget_get_allocation(GTK_WIDGET(w.view), &area);
    return physicalSize(area.width, area.height, scaleOf(w));
  });
  // The view's top-left corner translated into the window's coordinates, then scaled.
  h["webview_position"] = windowQuery([](const CallerWindow& w, const Arguments&) {
    int x = 0, y = 0;
    gtk_widget_translate_coordinates(GTK_WIDGET(w.view), GTK_WIDGET(w.window), 0, 0, &x, &y);
    return physicalPosition(x, y, scaleOf(w));
  });
  // Without developer extras (the product) there is no inspector to show.
  h["internal_toggle_devtools"] = windowQuery([](const CallerWindow& w, const Arguments&) {
    WebKitSettings* settings = webkit_web_view_get_settings(w.view);
    if (!webkit_settings_get_enable_developer_extras(settings)) return json(nullptr);
    WebKitWebInspector* inspector = webkit_web_view_get_inspector(w.view);
    // An inspector that has a web view is treated as open and is closed; otherwise it is shown.
    webkit_web_inspector_get_web_view(inspector) ? webkit_web_inspector_close(inspector)
                                                 : webkit_web_inspector_show(inspector);
    return json(nullptr);
  });
  return set;
}

CommandSet appCommands(const context::ApplicationContext& application) {
  CommandSet set{"app", {}, std::nullopt, nullptr, nullptr};
  auto& h = set.handlers;
  const context::PackageInformation& package = application.packageInfo;
  const std::string identifier = application.config.identifier;
  // The package is captured by reference, so application must outlive these handlers; the
  // identifier is copied.
  h["name"] = onMainThread([&package](const CommandCall&) { return CommandResult::ok(json(package.name)); });
  h["version"] =
      onMainThread([&package](const CommandCall&) { return CommandResult::ok(json(package.version.toString())); });
  h["identifier"] = onMainThread([identifier](const CommandCall&) { return CommandResult::ok(json(identifier)); });
  h["shell_version"] = onMainThread([](const CommandCall&) { return CommandResult::ok(json(kShellVersion)); });
  return set;
}

}  // namespace

// The sets are always returned in this order: window, webview, app, then path.
std::vector<CommandSet> coreCommandSets(const context::ApplicationContext& application) {
  std::vector<CommandSet> sets;
  sets.push_back(windowCommands());
  sets.push_back(webviewCommands());
  sets.push_back(appCommands(application));
  sets.push_back(pathCommandSet(application.config.identifier));
  return sets;
}

}  // namespace shell
