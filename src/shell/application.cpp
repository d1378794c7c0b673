/*
 * Hosts the program's single window: run_application initialises GTK, builds a Shell and runs the
 * GTK main loop until the window is destroyed. Shell::build gets a command dispatcher from the
 * assembly's setup step and wraps it in a Bridge. It serves the page from the asset table over the
 * pelorin scheme and takes the page's postMessage calls through the ipc handler. Bridge answers go
 * through MainQueue, whose wake adds an idle source, so replies are sent on the main loop;
 * PageEvents is built on the same queue. Signal callbacks on the window and view handle navigation
 * policy, key and button shortcuts, script dialogs and WebDriver sessions.
 */
#include "shell/application.hpp"

#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "core/logging.hpp"
#include "shell/bridge.hpp"
#include "shell/font_service.hpp"
#include "shell/main_queue.hpp"
#include "shell/page_events.hpp"
#include "shell/permissions.hpp"
#include "shell/shortcuts.hpp"

namespace pelorin::shell {
namespace {

constexpr std::string_view kTarget = "pelorin_lib::shell";
constexpr const char* kScheme = "pelorin";
// Must agree with the name the link opener script posts to, messageHandlers.ipc, and with the
// ::ipc detail of the signal connected in build.
constexpr const char* kHandlerName = "ipc";

// The link opener's page script: a primary click without Meta or Alt on a link whose target is
// "_blank" (or with Ctrl or Shift held) to an http(s), mailto or tel address goes to the system's
// handler; the page stays where it is. Registered on window so the page's own handlers run first.
constexpr const char* kLinkOpenerScript = R"js((() => {
  const schemes = new Set(['http:', 'https:', 'mailto:', 'tel:']);
  window.addEventListener('click', (event) => {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    const anchor = event.target instanceof Element ? event.target.closest('a[href]') : null;
    if (!anchor || !(anchor.target === '_blank' || event.ctrlKey || event.shiftKey)) return;
    let url;
    try { url = new URL(anchor.href, document.baseURI); } catch { return; }
    if (!schemes.has(url.protocol)) return;
    event.preventDefault();
    const message = JSON.stringify({ cmd: 'plugin:opener|open_url', args: { url: url.href } });
    Promise.resolve(window.webkit.messageHandlers.ipc.postMessage(message)).catch(() => {});
  });
})();)js";

// Events reach the page as arguments of this function body, never spliced into its text.
constexpr const char* kEmitScript =
    "if (typeof window.__pelorinEmit === 'function') window.__pelorinEmit(name, JSON.parse(payload));";

// One held reply of the page's postMessage. Sent and released on the main thread only.
class HeldReply {
 public:
  // Takes its own references on the reply and the sender's context so both outlive the signal
  // handler that received them; send releases them.
  HeldReply(WebKitScriptMessageReply* reply, JSCContext* context)
      : reply_(webkit_script_message_reply_ref(reply)), context_(JSC_CONTEXT(g_object_ref(context))) {}
  // Not copyable, so the two references are released exactly once; sharing goes through shared_ptr
  // instead.
  HeldReply(const HeldReply&) = delete;
  HeldReply& operator=(const HeldReply&) = delete;

  void send(const std::string& text) {
    // A second send finds the reply already gone and does nothing.
    if (reply_ == nullptr) return;
    // The value is built in the sender's own context, as the reply requires.
    JSCValue* value = jsc_value_new_string(context_, text.c_str());
    webkit_script_message_reply_return_value(reply_, value);
    g_object_unref(value);
    webkit_script_message_reply_unref(reply_);
    g_object_unref(context_);
    // Cleared after release so a later send returns early.
    reply_ = nullptr;
    context_ = nullptr;
  }

 private:
  WebKitScriptMessageReply* reply_;
  JSCContext* context_;
};

// Owns everything one run of the window needs. Callbacks get this Shell as their user data, so it
// must stay at one address and outlive gtk_main, as run_application's local does.
struct Shell {
  const AppContext& context;
  Assembly assembly;
  RunOptions options;
  // Each wake adds a one-shot idle source on the default main context, so queued work runs on the
  // thread running gtk_main.
  MainQueue queue{[this] { g_idle_add_full(G_PRIORITY_DEFAULT, &Shell::drain, this, nullptr); }};
  // Built on queue, which is declared before it and so destroyed after it.
  PageEvents events{queue};
  std::unique_ptr<commands::Dispatcher> dispatcher;
  // Declared after dispatcher so it is destroyed first; it holds a reference to *dispatcher.
  std::unique_ptr<Bridge> bridge;
  // Window and view belong to GTK once created and are not released here; the window's destroy
  // handler clears view.
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
  WebKitWebContext* web_context = nullptr;
  WebKitUserContentManager* content = nullptr;

  Shell(const AppContext& c, Assembly a, RunOptions o) : context(c), assembly(std::move(a)), options(o) {}

  // Releases the two objects build created and still owns; both stay null if build stopped at the
  // dispatcher check.
  ~Shell() {
    if (content != nullptr) g_object_unref(content);
    if (web_context != nullptr) g_object_unref(web_context);
  }

  static gboolean drain(gpointer data) {
    static_cast<Shell*>(data)->queue.drain();
    // One drain per source; the next post adds a new source through the wake function.
    return G_SOURCE_REMOVE;
  }

  // Gives the origin of the page the view shows now, or empty with no view or no address; the
  // bridge gets it with every message and deliver_event compares it with kAppOrigin.
  std::string page_origin() const {
    if (view == nullptr) return {};
    const char* uri = webkit_web_view_get_uri(view);
    return uri == nullptr ? std::string() : origin_of(uri);
  }

  static void open_externally(const std::string& url) {
    // The launch is asynchronous; a failure is only logged and the caller learns nothing of it.
    g_app_info_launch_default_for_uri_async(
        url.c_str(), nullptr, nullptr,
        [](GObject*, GAsyncResult* result, gpointer) {
          GError* error = nullptr;
          if (!g_app_info_launch_default_for_uri_finish(result, &error)) {
            log::warn(kTarget, "failed to open a link with the system's handler", {{"error", error->message}});
            g_error_free(error);
          }
        },
        nullptr);
  }

  // Answers every pelorin request. Only addresses whose origin is kAppOrigin reach the asset
  // table; anything else fails with G_IO_ERROR_NOT_FOUND, as a missing asset does. A null path is
  // looked up as the empty string.
  static void serve(WebKitURISchemeRequest* request, gpointer data) {
    auto* self = static_cast<Shell*>(data);
    const char* path = webkit_uri_scheme_request_get_path(request);
    std::optional<ServedAsset> served;
    if (origin_of(webkit_uri_scheme_request_get_uri(request)) == kAppOrigin) {
      served = serve_asset(*self->context.assets, path == nullptr ? "" : path);
    }
    // The font service is woven only into HTML, and only when the run options carry one.
    if (served && served->mime == "text/html" && self->options.font_service) {
      served->bytes = with_font_service(served->bytes, *self->options.font_service);
    }
    if (!served) {
      log::warn(kTarget, "asset not found", {{"path", path == nullptr ? "" : path}});
      GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "asset not found");
      webkit_uri_scheme_request_finish_error(request, error);
      g_error_free(error);
      return;
    }
    const std::string mime(served->mime);
    const auto size = static_cast<gint64>(served->bytes.size());
    // The bytes move to the heap without a copy; the GBytes free function deletes the string once
    // the last reference to body goes.
    auto* bytes = new std::string(std::move(served->bytes));
    GBytes* body = g_bytes_new_with_free_func(bytes->data(), bytes->size(),
                                              [](gpointer p) { delete static_cast<std::string*>(p); }, bytes);
    GInputStream* stream = g_memory_input_stream_new_from_bytes(body);
    // The memory stream keeps its own reference to body.
    g_bytes_unref(body);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, size);
    g_object_unref(stream);
    webkit_uri_scheme_response_set_status(response, 200, "OK");
    // Both ways: the view reads the type from either depending on the request's kind.
    webkit_uri_scheme_response_set_content_type(response, mime.c_str());
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", mime.c_str());
    webkit_uri_scheme_response_set_http_headers(response, headers);
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
  }

  // Returning TRUE tells WebKit the reply comes later. A message that is not a string reaches the
  // bridge as empty text. The answer callback posts to the queue, so the send happens on the main
  // loop whatever thread answers; the shared_ptr lets that closure carry the one held reply.
  static gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                             gpointer data) {
    auto* self = static_cast<Shell*>(data);
    std::string text;
    if (jsc_value_is_string(value)) {
      char* raw = jsc_value_to_string(value);
      text = raw;
      g_free(raw);
    }
    auto held = std::make_shared<HeldReply>(reply, jsc_value_get_context(value));
    self->bridge->handle(text, self->page_origin(), [self, held](std::string envelope) {
      self->queue.post([held, envelope = std::move(envelope)] { held->send(envelope); });
    });
    return TRUE;
  }

  // Response decisions keep WebKit's default handling. For navigation and new-window decisions
  // judge_navigation rules on the address and whether a user gesture started it; only an allowed
  // plain navigation goes ahead, so even an allowed new window is refused.
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer) {
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
    auto* action = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    const auto verdict = judge_navigation(uri == nullptr ? "" : uri, webkit_navigation_action_is_user_gesture(action));
    if (verdict == Navigation::Allow && type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
      webkit_policy_decision_use(decision);
      return TRUE;
    }
    // The system handler opens the address while the view itself stays where it is.
    if (verdict == Navigation::OpenExternally) open_externally(uri);
    // No new windows, no foreign pages, no navigation to dropped files.
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }

  // Mod1 counts as Alt; Super, Hyper and Meta all fold into other.
  static Modifiers modifiers_of(guint state) {
    return {.shift = (state & GDK_SHIFT_MASK) != 0,
            .control = (state & GDK_CONTROL_MASK) != 0,
            .alt = (state & GDK_MOD1_MASK) != 0,
            .other = (state & (GDK_SUPER_MASK | GDK_HYPER_MASK | GDK_META_MASK)) != 0};
  }

  // The page's own caches live in its script and go with it. What the view kept of the outside
  // services' answers (the static-data versions, runes, images) would still serve the new page for as
  // long as their headers allow, so it goes first: the reloaded page asks everything again.
  void reload() {
    WebKitWebsiteDataManager* data = webkit_web_context_get_website_data_manager(web_context);
    const auto kept =
        static_cast<WebKitWebsiteDataTypes>(WEBKIT_WEBSITE_DATA_MEMORY_CACHE | WEBKIT_WEBSITE_DATA_DISK_CACHE);
    // A timespan of 0 clears the chosen caches whatever their age; the extra reference keeps the
    // view alive until the callback runs.
    webkit_website_data_manager_clear(data, kept, 0, nullptr, &Shell::reload_when_cleared, g_object_ref(view));
  }

  // Runs once clearing ends; a failure is logged and the reload still happens.
  static void reload_when_cleared(GObject* manager, GAsyncResult* result, gpointer data) {
    auto* view = WEBKIT_WEB_VIEW(data);
    GError* error = nullptr;
    if (!webkit_website_data_manager_clear_finish(WEBKIT_WEBSITE_DATA_MANAGER(manager), result, &error)) {
      log::warn(kTarget, "failed to clear the web view's caches before a reload", {{"error", error->message}});
      g_error_free(error);
    }
    // A window closed meanwhile has taken its view out: nothing to reload.
    if (gtk_widget_get_parent(GTK_WIDGET(view)) != nullptr) webkit_web_view_reload(view);
    // Drops the reference reload took.
    g_object_unref(view);
  }

  void act(WindowAction action) {
    switch (action) {
      case WindowAction::Reload:
        reload();
        break;
      case WindowAction::Back:
        // Guarded so a step past either end of the history does nothing.
        if (webkit_web_view_can_go_back(view)) webkit_web_view_go_back(view);
        break;
      case WindowAction::Forward:
        if (webkit_web_view_can_go_forward(view)) webkit_web_view_go_forward(view);
        break;
      case WindowAction::None:
        break;
    }
  }

  // Runs before the focused widget sees the key, so that the shortcuts work from the page's fields too.
  static gboolean on_key_press(GtkWidget*, GdkEventKey* event, gpointer data) {
    auto* self = static_cast<Shell*>(data);
    const auto action = action_for_key(event->keyval, modifiers_of(event->state));
    // With no view yet, as in automation before its session asks for one, or with no shortcut,
    // FALSE lets the key reach the focused widget.
    if (self->view == nullptr || action == WindowAction::None) return FALSE;
    self->act(action);
    return TRUE;
  }

  static gboolean on_button_press(GtkWidget*, GdkEventButton* event, gpointer data) {
    const auto action = action_for_button(event->button);
    // Unmapped buttons pass on to the page; mapped ones are consumed for every event type but act
    // only on the plain press.
    if (action == WindowAction::None) return FALSE;
    // A quick second press also arrives as a double-click event: one step per press.
    if (event->type == GDK_BUTTON_PRESS) static_cast<Shell*>(data)->act(action);
    return TRUE;
  }

  // The page's alert, confirm and prompt, in a dialog of the program's own: the view's dialog is
  // titled "JavaScript - " and the page's address. The page waits for the answer; the dialog does
  // not, so the window stays live and can close meanwhile (the dialog then answers "cancel").
  static gboolean on_script_dialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer data) {
    auto* self = static_cast<Shell*>(data);
    const auto kind = webkit_script_dialog_get_dialog_type(dialog);
    const bool alert = kind == WEBKIT_SCRIPT_DIALOG_ALERT;
    // Modal and destroyed with the window. The message goes in as a %s argument, so percent signs
    // in the page's text are not read as format.
    GtkWidget* box = gtk_message_dialog_new(GTK_WINDOW(self->window),
                                            static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                            alert ? GTK_MESSAGE_INFO : GTK_MESSAGE_QUESTION,
                                            alert ? GTK_BUTTONS_OK : GTK_BUTTONS_OK_CANCEL, "%s",
                                            webkit_script_dialog_get_message(dialog));
    gtk_window_set_title(GTK_WINDOW(box), self->context.main_window.title.c_str());
    // OK is the default, so Enter in the prompt's field accepts it.
    gtk_dialog_set_default_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
    if (kind == WEBKIT_SCRIPT_DIALOG_PROMPT) {
      GtkWidget* entry = gtk_entry_new();
      gtk_entry_set_text(GTK_ENTRY(entry), webkit_script_dialog_prompt_get_default_text(dialog));
      gtk_entry_set_activates_default(GTK_ENTRY(entry), TRUE);
      gtk_container_add(GTK_CONTAINER(gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(box))), entry);
      // Stashed on the box for the response handler and the focus grab below; only prompts have
      // it.
      g_object_set_data(G_OBJECT(box), "entry", entry);
    }
    // The box holds a reference to the script dialog; its destroy notify, run whenever the box is
    // destroyed, is what releases the page.
    g_object_set_data_full(G_OBJECT(box), "script-dialog", webkit_script_dialog_ref(dialog), [](gpointer held) {
      // Answered or not, the page stops waiting when the dialog goes.
      webkit_script_dialog_close(static_cast<WebKitScriptDialog*>(held));
      webkit_script_dialog_unref(static_cast<WebKitScriptDialog*>(held));
    });
    // No user data: the response handler finds the script dialog and the entry on the box itself.
    g_signal_connect(box, "response", G_CALLBACK(&Shell::on_script_dialog_response), nullptr);
    gtk_widget_show_all(box);
    // Focus goes to the entry after the box is shown, so typing fills the prompt at once.
    if (auto* entry = static_cast<GtkWidget*>(g_object_get_data(G_OBJECT(box), "entry"))) gtk_widget_grab_focus(entry);
    return TRUE;
  }

  static void on_script_dialog_response(GtkDialog* box, gint response, gpointer) {
    auto* dialog = static_cast<WebKitScriptDialog*>(g_object_get_data(G_OBJECT(box), "script-dialog"));
    // Any response other than OK, including a close from the window manager, counts as declining.
    const bool accepted = response == GTK_RESPONSE_OK;
    switch (webkit_script_dialog_get_dialog_type(dialog)) {
      case WEBKIT_SCRIPT_DIALOG_CONFIRM:
      case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
        webkit_script_dialog_confirm_set_confirmed(dialog, accepted);
        break;
      case WEBKIT_SCRIPT_DIALOG_PROMPT:
        // Left unset, the prompt answers null, as a cancelled one does.
        if (accepted) {
          auto* entry = GTK_ENTRY(g_object_get_data(G_OBJECT(box), "entry"));
          webkit_script_dialog_prompt_set_text(dialog, gtk_entry_get_text(entry));
        }
        break;
      case WEBKIT_SCRIPT_DIALOG_ALERT:
        break;
    }
    // Destroying the box runs the destroy notify set in on_script_dialog, which closes and
    // releases the script dialog.
    gtk_widget_destroy(GTK_WIDGET(box));
  }

  void deliver_event(const std::string& name, const std::string& payload) {
    // Events reach only a page at the application's origin; with no view or a foreign page they
    // are dropped.
    if (view == nullptr || page_origin() != kAppOrigin) return;
    GVariantBuilder arguments;
    // The a{sv} entries become the variables name and payload of kEmitScript's body; the payload
    // stays text until the page parses it.
    g_variant_builder_init(&arguments, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&arguments, "{sv}", "name", g_variant_new_string(name.c_str()));
    g_variant_builder_add(&arguments, "{sv}", "payload", g_variant_new_string(payload.c_str()));
    // Length -1 marks the body as terminated text, and with no callback the result and any script
    // error go unseen.
    webkit_web_view_call_async_javascript_function(view, kEmitScript, -1, g_variant_builder_end(&arguments), nullptr,
                                                   nullptr, nullptr, nullptr, nullptr);
  }

  // Makes the view with the shared web context, content manager and settings, connects its signals
  // to this Shell, adds it to the window and records it. Called from build, or when the automation
  // session asks for a view.
  WebKitWebView* create_view() {
    WebKitSettings* settings = webkit_settings_new();
#ifndef NDEBUG
    // Developer tools only in builds without NDEBUG.
    webkit_settings_set_enable_developer_extras(settings, TRUE);
#endif
    // Scripts cannot open windows on their own; on_decide_policy refuses new windows as well.
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    auto* created = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context,
                                                 "user-content-manager", content, "settings", settings,
                                                 "is-controlled-by-automation", options.automation ? TRUE : FALSE,
                                                 nullptr));
    g_object_unref(settings);
    g_signal_connect(created, "decide-policy", G_CALLBACK(&Shell::on_decide_policy), this);
    g_signal_connect(created, "button-press-event", G_CALLBACK(&Shell::on_button_press), this);
    g_signal_connect(created, "script-dialog", G_CALLBACK(&Shell::on_script_dialog), this);
    if (options.automation) {
      // The WebDriver session ends by closing its view: that closes the application.
      g_signal_connect_swapped(created, "close", G_CALLBACK(gtk_widget_destroy), window);
    }
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(created));
    gtk_widget_show_all(window);
    // Set after showing; the window's destroy handler resets it.
    view = created;
    return created;
  }

  static WebKitWebView* on_automation_view(WebKitAutomationSession*, gpointer data) {
    auto* self = static_cast<Shell*>(data);
    // A session that asks again gets the existing view, so views do not stack up in the one
    // window.
    return self->view != nullptr ? self->view : self->create_view();
  }

  // Names the application to the WebDriver session and lets it create the view on demand, passing
  // the same Shell along.
  static void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, "Pelorin");
    // Matches the version in build_app_context but is written apart from it, so the two must
    // change together.
    webkit_application_info_set_version(info, 0, 2, 0);
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    g_signal_connect(session, "create-web-view", G_CALLBACK(&Shell::on_automation_view), data);
  }

  // The icon stays the toolkit's default if the loader cannot be made or the PNG fails to decode;
  // close must succeed before the pixbuf is complete.
  void set_icon() {
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
    if (loader == nullptr) return;
    if (gdk_pixbuf_loader_write(loader, context.window_icon_png.data(), context.window_icon_png.size(), nullptr) &&
        gdk_pixbuf_loader_close(loader, nullptr)) {
      gtk_window_set_icon(GTK_WINDOW(window), gdk_pixbuf_loader_get_pixbuf(loader));
    }
    // The window keeps its own reference to the pixbuf, so the loader can go.
    g_object_unref(loader);
  }

  // Sets everything up before gtk_main and returns the reason it could not, or nullopt. The order
  // matters: dispatcher before bridge, scheme and message handler before any view exists, window
  // before the view that goes into it.
  std::optional<std::string> build() {
    const auto& config = context.main_window;
    g_set_prgname("pelorin");
    g_set_application_name(context.product_name.c_str());

    const std::filesystem::path data_dir = std::filesystem::path(g_get_user_data_dir()) / context.identifier;
    Result<std::filesystem::path, std::string> usable_data_dir = data_dir;
    // The directory is made only when a settings store is assembled; otherwise the path is passed
    // on unchecked. With the usual data dir it is ~/.local/share/com.pelorin, mode 0700.
    if (assembly.settings_store && g_mkdir_with_parents(data_dir.c_str(), 0700) != 0) {
      usable_data_dir = fail("cannot create the data directory " + data_dir.string() + ": " + std::strerror(errno));
    }
    // Read before the result moves into setup below.
    const bool keep_web_data = usable_data_dir.ok();

    // Setup receives either the directory or the reason it is unusable.
    SetupContext setup{events, std::move(usable_data_dir)};
    if (assembly.setup) dispatcher = assembly.setup(setup);
    // A missing setup step and one that returns null fail alike.
    if (!dispatcher) return "the setup step gave no command handler";
    // Links the bridge opens go through the same system handler as links on the page.
    bridge = std::make_unique<Bridge>(*dispatcher, &Shell::open_externally, config.label);

    const std::filesystem::path cache_dir = std::filesystem::path(g_get_user_cache_dir()) / context.identifier;
    // Without a usable data folder the view keeps its data in memory only.
    WebKitWebsiteDataManager* data_manager =
        keep_web_data ? webkit_website_data_manager_new("base-data-directory", (data_dir / "webview").c_str(),
                                                        "base-cache-directory", (cache_dir / "webview").c_str(), nullptr)
                      : webkit_website_data_manager_new_ephemeral();
    web_context = webkit_web_context_new_with_website_data_manager(data_manager);
    g_object_unref(data_manager);
    // Registered before any view exists, with this Shell as serve's data.
    webkit_web_context_register_uri_scheme(web_context, kScheme, &Shell::serve, this, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context);
    // Marked secure and CORS-enabled, so the page at this origin counts as a secure context and
    // the scheme takes part in CORS.
    webkit_security_manager_register_uri_scheme_as_secure(security, kScheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kScheme);

    content = webkit_user_content_manager_new();
    // A null world name registers the handler in the page's default script world.
    webkit_user_content_manager_register_script_message_handler_with_reply(content, kHandlerName, nullptr);
    g_signal_connect(content, "script-message-with-reply-received::ipc", G_CALLBACK(&Shell::on_message), this);
    if (assembly.link_opener) {
      // Injected at document start into the top frame only, so subframes get no link opener.
      WebKitUserScript* script = webkit_user_script_new(kLinkOpenerScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
      webkit_user_content_manager_add_script(content, script);
      webkit_user_script_unref(script);
    }

    window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), config.title.c_str());
    // The double sizes truncate to int: 1280 by 800 stays 1280 by 800.
    gtk_window_set_default_size(GTK_WINDOW(window), static_cast<int>(config.width), static_cast<int>(config.height));
    GdkGeometry limits{};
    limits.min_width = static_cast<int>(config.min_width);
    limits.min_height = static_cast<int>(config.min_height);
    // Only a minimum is hinted, 1024 by 720 in the built context; the window can grow freely.
    gtk_window_set_geometry_hints(GTK_WINDOW(window), nullptr, &limits, GDK_HINT_MIN_SIZE);
    set_icon();
    g_signal_connect(window, "key-press-event", G_CALLBACK(&Shell::on_key_press), this);
    // The view goes null first so later callbacks see no view; quitting the main loop hands
    // control back to run_application. The unary plus turns the captureless lambda into the
    // function pointer G_CALLBACK needs.
    g_signal_connect(window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer data) {
                       auto* self = static_cast<Shell*>(data);
                       self->view = nullptr;
                       gtk_main_quit();
                     }),
                     this);
    // From here events go to deliver_event, which drops them until a view shows the app origin.
    events.attach([this](const std::string& name, const std::string& payload) { deliver_event(name, payload); });

    if (options.automation) {
      // The view is made when the WebDriver session asks for one, marked as driven by automation.
      webkit_web_context_set_automation_allowed(web_context, TRUE);
      g_signal_connect(web_context, "automation-started", G_CALLBACK(&Shell::on_automation_started), this);
    } else {
      // Without automation the view is made at once and loads the configured page.
      webkit_web_view_load_uri(create_view(), config.url.c_str());
    }
    return std::nullopt;
  }
};

}  // namespace

// Returns nullopt after a normal close, or the reason the window never opened; the Shell, and with
// it the web context and content manager, goes when this returns.
std::optional<std::string> run_application(const AppContext& context, Assembly assembly, RunOptions options) {
  // Without a display GTK cannot start, and nothing else has been made yet.
  if (!gtk_init_check(nullptr, nullptr)) return "cannot open the display";
  Shell shell(context, std::move(assembly), options);
  if (auto error = shell.build()) return error;
  log::info(std::string(kTarget), "window open", {{"automation", options.automation}});
  gtk_main();
  return std::nullopt;
}

}  // namespace pelorin::shell
