/*
 * Shows each web view as a WebKitGTK widget in a top-level GTK window when PONDARO_WEBKIT is set;
 * otherwise the stubs at the end create nothing. Signal handlers never call the callbacks
 * themselves: they queue reports, and pump() delivers these after it has run GTK's pending events.
 * Without pump() no callback arrives. The report queue and the set of open windows are shared by
 * all views and have no lock, so everything here must stay on one thread.
 */
#include "engine/web/WebKitWebViewBackend.h"

#if PONDARO_WEBKIT

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <deque>
#include <functional>
#include <set>

#include "engine/util/Log.h"

namespace engine {
namespace {

// What a view reported during a pump; handed on after GTK's iteration so that a listener may
// destroy the view it came from.
struct Report {
  // Weak, so that a queued report does not prolong the flag's life; pump() drops the report once
  // the view is gone.
  std::weak_ptr<bool> alive;
  std::function<void()> deliver;
};

std::deque<Report>& reports() {
  static std::deque<Report> queue;
  return queue;
}

// Windows of all living views: the constructor adds one, the destructor removes it, and hasFocus()
// reads them.
std::set<GtkWindow*>& windows() {
  static std::set<GtkWindow*> all;
  return all;
}

// WebKit takes only a user agent made of header tokens; a ":" inside a product (as in
// "Notch:30") is written "/", which keeps every part readable.
std::string headerSafe(std::string agent) {
  for (char& c : agent) {
    if (c == ':') c = '/';
  }
  return agent;
}

class WebKitView : public WebView {
 public:
  WebKitView(const WebViewOptions& options, WebViewCallbacks callbacks)
      : callbacks_(std::move(callbacks)), alive_(std::make_shared<bool>(true)) {
    window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    gtk_window_set_title(window_, options.name.c_str());
    gtk_window_set_default_size(window_, options.windowWidth, options.windowHeight);
    windows().insert(window_);
    WebKitSettings* settings = webkit_settings_new();
    webkit_settings_set_user_agent(settings, headerSafe(options.userAgent).c_str());
    // Makes the zoom level scale text alone, which setTextZoom() relies on; images and layout
    // boxes keep their size.
    webkit_settings_set_zoom_text_only(settings, TRUE);
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    view_ = WEBKIT_WEB_VIEW(webkit_web_view_new_with_settings(settings));
    // The view holds its own reference to the settings, so the one from webkit_settings_new() is
    // given back here.
    g_object_unref(settings);
    if (!options.transparent) {
      const GdkRGBA white{1, 1, 1, 1};
      webkit_web_view_set_background_color(view_, &white);
    }
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
    // The handlers get a bare pointer to this object, so the destructor has to disconnect them
    // before the object goes away.
    g_signal_connect(view_, "decide-policy", G_CALLBACK(&WebKitView::onDecidePolicy), this);
    g_signal_connect(view_, "load-changed", G_CALLBACK(&WebKitView::onLoadChanged), this);
    g_signal_connect(view_, "load-failed", G_CALLBACK(&WebKitView::onLoadFailed), this);
    // The page closes itself through its messages; the window manager's close only hides it.
    g_signal_connect(window_, "delete-event", G_CALLBACK(gtk_widget_hide_on_delete), nullptr);
  }

  // Order matters. The flag goes false first, so that queued reports are dropped; then the
  // handlers are disconnected, so that tearing down the widget cannot call into a half-destroyed
  // object. The window leaves the set before it is destroyed, or hasFocus() would ask a dead
  // window. Destroying the window also destroys the view inside it.
  ~WebKitView() override {
    *alive_ = false;
    g_signal_handlers_disconnect_by_data(view_, this);
    windows().erase(window_);
    gtk_widget_destroy(GTK_WIDGET(window_));
  }

  void setMargins(const WebViewMargins& m) override {
    GtkWidget* w = GTK_WIDGET(view_);
    gtk_widget_set_margin_start(w, m.left);
    gtk_widget_set_margin_top(w, m.top);
    gtk_widget_set_margin_end(w, m.right);
    gtk_widget_set_margin_bottom(w, m.bottom);
    // GTK accepts only positive sizes, so zero or negative ones become 1.
    gtk_window_resize(window_, std::max(1, m.windowWidth), std::max(1, m.windowHeight));
  }

  // WebKit takes a factor where 1.0 is normal size: 150 percent becomes 1.5. Dividing by 100.0
  // keeps the fraction.
  void setTextZoom(int percent) override { webkit_web_view_set_zoom_level(view_, percent / 100.0); }

  void setVisible(bool visible) override {
    if (visible) {
      // Shows the view along with its window; showing the window alone would leave a child that
      // was never shown invisible.
      gtk_widget_show_all(GTK_WIDGET(window_));
      gtk_window_present(window_);
    } else {
      gtk_widget_hide(GTK_WIDGET(window_));
    }
  }

  void setAlpha(float alpha) override { gtk_widget_set_opacity(GTK_WIDGET(window_), alpha); }

  void load(const std::string& address) override {
    webkit_web_view_load_uri(view_, address.c_str());
  }

  void evaluate(const std::string& script) override {
    // A length of -1 means the script ends at its null byte. With no completion callback, the
    // script's result is dropped.
    webkit_web_view_evaluate_javascript(view_, script.c_str(), -1, nullptr, nullptr, nullptr,
                                        nullptr, nullptr);
  }

 private:
  // Queues a call together with this view's life flag. The closures capture the view as a plain
  // pointer, so they may run only after pump() has checked that flag.
  void report(std::function<void()> deliver) { reports().push_back({alive_, std::move(deliver)}); }

  static gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                 WebKitPolicyDecisionType type, gpointer self) {
    // FALSE leaves the decision to WebKit's default handling; other decision types, such as new
    // windows and responses, go that way.
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
    auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(navigation);
    const gchar* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (uri == nullptr || std::string_view(uri).find('#') == std::string_view::npos) return FALSE;
    // A message of the page: handed on, and the page stays where it is.
    auto* view = static_cast<WebKitView*>(self);
    // Copied because the string belongs to WebKit's request, which may be gone when the report is
    // delivered.
    std::string address = uri;
    view->report([view, address] {
      if (view->callbacks_.message) view->callbacks_.message(address);
    });
    // Cancels the navigation, and TRUE tells WebKit that the decision has been made.
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }

  static void onLoadChanged(WebKitWebView* webView, WebKitLoadEvent event, gpointer self) {
    if (event != WEBKIT_LOAD_FINISHED) return;
    auto* view = static_cast<WebKitView*>(self);
    const gchar* uri = webkit_web_view_get_uri(webView);
    std::string address = uri != nullptr ? uri : "";
    // Stays 0 when there is no resource or response, which counts as no HTTP error. A 404 page
    // queues httpError first and loaded after it, since the error page itself did finish loading.
    guint status = 0;
    if (WebKitWebResource* resource = webkit_web_view_get_main_resource(webView)) {
      if (WebKitURIResponse* response = webkit_web_resource_get_response(resource)) {
        status = webkit_uri_response_get_status_code(response);
      }
    }
    if (status >= 400) {
      view->report([view, address, status] {
        if (view->callbacks_.httpError) {
          view->callbacks_.httpError("HTTP " + std::to_string(status) + " " + address);
        }
      });
    }
    view->report([view, address] {
      if (view->callbacks_.loaded) view->callbacks_.loaded(address);
    });
  }

  static gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error,
                               gpointer self) {
    // Messages the view kept from navigating, and stops asked for, are no failures.
    if (error->domain == WEBKIT_POLICY_ERROR ||
        g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED)) {
      return FALSE;
    }
    auto* view = static_cast<WebKitView*>(self);
    std::string text = std::string(error->message) + " " + (uri != nullptr ? uri : "");
    view->report([view, text] {
      if (view->callbacks_.error) view->callbacks_.error(text);
    });
    // FALSE lets WebKit go on with its own handling of the failed load.
    return FALSE;
  }

  WebViewCallbacks callbacks_;
  std::shared_ptr<bool> alive_;
  GtkWindow* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
};

}  // namespace

std::shared_ptr<WebKitWebViewBackend> WebKitWebViewBackend::open() {
  // GTK is initialised once per process and the result is kept, so after a failure each later call
  // returns null too.
  static const bool ready = gtk_init_check(nullptr, nullptr);
  if (!ready) return nullptr;
  // The constructor is private, which std::make_shared could not reach.
  return std::shared_ptr<WebKitWebViewBackend>(new WebKitWebViewBackend());
}

std::unique_ptr<WebView> WebKitWebViewBackend::create(const WebViewOptions& options,
                                                      WebViewCallbacks callbacks) {
  return std::make_unique<WebKitView>(options, std::move(callbacks));
}

void WebKitWebViewBackend::pump() {
  // Bounded, so that a busy page cannot hold the frame.
  for (int i = 0; i < 200 && g_main_context_iteration(nullptr, FALSE); ++i) {
  }
  // Each report leaves the queue before it runs, so a callback may queue more or call pump() again
  // without meeting it twice. Reports queued by a callback are delivered in this same loop.
  while (!reports().empty()) {
    Report r = std::move(reports().front());
    reports().pop_front();
    if (auto alive = r.alive.lock(); alive && *alive) r.deliver();
  }
}

bool WebKitWebViewBackend::hasFocus() const {
  for (GtkWindow* w : windows()) {
    if (gtk_window_is_active(w)) return true;
  }
  return false;
}

}  // namespace engine

#else

namespace engine {

// The null result makes WebViewBackend::choose() fall back to the headless backend.
std::shared_ptr<WebKitWebViewBackend> WebKitWebViewBackend::open() { return nullptr; }
std::unique_ptr<WebView> WebKitWebViewBackend::create(const WebViewOptions&, WebViewCallbacks) {
  return nullptr;
}
void WebKitWebViewBackend::pump() {}
bool WebKitWebViewBackend::hasFocus() const { return false; }

}  // namespace engine

#endif
