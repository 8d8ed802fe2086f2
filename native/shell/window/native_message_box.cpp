/*
 * Supplies a message box that shows a modal GTK info dialog over the caller's window, or with no
 * parent when none is given. It reports through done whether OK was pressed, offering Cancel only
 * for yes-or-no requests.
 */
#include <gtk/gtk.h>

#include "shell/commands/dialog_commands.h"
#include "shell/window/caller_window.h"

namespace shell {

MessageBox nativeMessageBox() {
  return [](const MessageRequest& request, CallerWindow* parent, std::function<void(bool)> done) {
    GtkWidget* box = gtk_message_dialog_new(parent ? parent->window : nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_INFO,
                                            request.asksYesOrNo ? GTK_BUTTONS_OK_CANCEL : GTK_BUTTONS_OK, "%s",
                                            request.message.c_str());
    if (request.title) gtk_window_set_title(GTK_WINDOW(box), request.title->c_str());
    // done moves to the heap and is deleted by the connection's destroy notify. Any response but
    // OK, including closing the dialog, reports false, and the dialog is destroyed after done
    // runs.
    g_signal_connect_data(
        box, "response", G_CALLBACK(+[](GtkDialog* dialog, gint response, gpointer data) {
          (*static_cast<std::function<void(bool)>*>(data))(response == GTK_RESPONSE_OK);
          gtk_widget_destroy(GTK_WIDGET(dialog));
        }),
        new std::function<void(bool)>(std::move(done)),
        [](gpointer data, GClosure*) { delete static_cast<std::function<void(bool)>*>(data); }, G_CONNECT_DEFAULT);
    gtk_widget_show(box);
  };
}

}  // namespace shell
