// Byte answers into the page: through the page's web-process extension as sealed shared memory when
// it loaded, else by a one-shot token the bridge script fetches from the app scheme (WebKit reads a
// scheme answer 8 KB per message, about a hundredth of what a body arrives at).
#include <gio/gunixfdlist.h>
#include <glib/gstdio.h>

#include <algorithm>
#include <cstdio>

#include "app_internal.h"
#include "framework/gtk/page_extension_protocol.h"
#include "framework/gtk/shared_piece.h"
#include "framework/random_token.h"

// The extension's image, carried inside the program so that it stays one file for the updater.
extern "C" const unsigned char tessary_page_extension_start[];
extern "C" const unsigned char tessary_page_extension_end[];

namespace tessary::framework {

PageExtensionFolder::~PageExtensionFolder() {
  g_remove(file.c_str());
  g_rmdir(folder.c_str());
}

namespace {

// A private folder (0700) in the user's runtime folder holding only the extension's image. Written in
// place without a sync: nothing reads the folder before the web process starts, and it dies with us.
Result<std::unique_ptr<PageExtensionFolder>> write_page_extension() {
  const std::string pattern = std::string(g_get_user_runtime_dir()) + "/tessary-XXXXXX";
  GCharPtr folder(g_strdup(pattern.c_str()));
  if (!g_mkdtemp_full(folder.get(), 0700)) return fail("could not create a private folder");
  auto written = std::make_unique<PageExtensionFolder>();
  written->folder = folder.get();
  written->file = written->folder + "/tessary-page-extension.so";
  GError* raw_error = nullptr;
  const auto size = static_cast<gssize>(tessary_page_extension_end - tessary_page_extension_start);
  if (!g_file_set_contents_full(written->file.c_str(), reinterpret_cast<const gchar*>(tessary_page_extension_start),
                                size, G_FILE_SET_CONTENTS_NONE, 0600, &raw_error)) {
    const GErrorPtr error(raw_error);
    return fail(std::string(error->message));
  }
  return written;
}

struct PendingPiece {
  GtkApp* app;
  Bytes bytes;
  std::string token;
  ByteAnswerFn done;
};

}  // namespace

void GtkApp::install_page_extension() {
  auto folder = write_page_extension();
  if (!folder) {
    std::fprintf(stderr, "the page's extension is not available (%s): byte answers take the slower path\n",
                 folder.error().c_str());
    return;
  }
  page_extension_ = std::move(folder).value();
  webkit_web_context_set_web_extensions_directory(web_context_.get(), page_extension_->folder.c_str());
  const std::string app_prefix = std::string(kAppOrigin) + "/";
  webkit_web_context_set_web_extensions_initialization_user_data(web_context_.get(),
                                                                 g_variant_new_string(app_prefix.c_str()));
}

void GtkApp::hand_over_bytes(Bytes bytes, ByteAnswerFn done) {
  const auto by_scheme = [this](Bytes bytes, const ByteAnswerFn& done) {
    done(ByteAnswer::Token, byte_replies_.stash(std::move(bytes)));
  };
  if (!page_extension_ || page_extension_state_ == PageExtensionState::Missing || !web_view_) {
    return by_scheme(std::move(bytes), done);
  }
  auto token = random_token();
  WebKitUserMessage* message = nullptr;
  if (bytes.size() <= kMaxInlinePiece) {
    // Small pieces (an event stream's, most service answers) travel inside the message.
    GVariant* data = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, bytes.data(), bytes.size(), 1);
    message = webkit_user_message_new(kInlinePieceMessage, g_variant_new("(s@ay)", token.c_str(), data));
  } else {
    auto piece = seal_piece(bytes);
    if (!piece) return by_scheme(std::move(bytes), done);
    GObjectPtr<GUnixFDList> fds(g_unix_fd_list_new());
    if (g_unix_fd_list_append(fds.get(), piece->get(), nullptr) < 0) return by_scheme(std::move(bytes), done);
    message = webkit_user_message_new_with_fd_list(
        kPieceMessage, g_variant_new("(st)", token.c_str(), static_cast<guint64>(bytes.size())), fds.get());
  }

  if (page_extension_state_ == PageExtensionState::Confirmed) {
    // The message and the script message's answer travel in order on the one connection to the web
    // process, so the extension holds the piece before the page asks for it: no need to wait.
    webkit_web_view_send_message_to_page(
        web_view_, message, nullptr,
        +[](GObject* view, GAsyncResult* result, gpointer) {
          GError* raw_error = nullptr;
          const GObjectPtr<WebKitUserMessage> answer(
              webkit_web_view_send_message_to_page_finish(WEBKIT_WEB_VIEW(view), result, &raw_error));
          const GErrorPtr error(raw_error);
          GVariant* refusal = answer ? webkit_user_message_get_parameters(answer.get()) : nullptr;
          if (refusal && g_variant_is_of_type(refusal, G_VARIANT_TYPE_STRING)) {
            std::fprintf(stderr, "the page's extension refused a piece: %s\n", g_variant_get_string(refusal, nullptr));
          }
        },
        nullptr);
    return done(ByteAnswer::Piece, std::move(token));
  }

  // Until the extension acknowledged a piece in this web process, each piece waits for its
  // acknowledgement, and goes by the scheme when the extension is not there.
  auto pending =
      std::make_unique<PendingPiece>(PendingPiece{this, std::move(bytes), std::move(token), std::move(done)});
  webkit_web_view_send_message_to_page(
      web_view_, message, nullptr,
      +[](GObject* view, GAsyncResult* result, gpointer data) {
        const std::unique_ptr<PendingPiece> pending(static_cast<PendingPiece*>(data));
        GError* raw_error = nullptr;
        const GObjectPtr<WebKitUserMessage> answer(
            webkit_web_view_send_message_to_page_finish(WEBKIT_WEB_VIEW(view), result, &raw_error));
        const GErrorPtr error(raw_error);
        if (answer && !webkit_user_message_get_parameters(answer.get())) {
          pending->app->page_extension_state_ = PageExtensionState::Confirmed;
          return pending->done(ByteAnswer::Piece, std::move(pending->token));
        }
        if (error && g_error_matches(error.get(), WEBKIT_USER_MESSAGE_ERROR, WEBKIT_USER_MESSAGE_UNHANDLED_MESSAGE)) {
          pending->app->page_extension_state_ = PageExtensionState::Missing;  // not loaded in this web process
        }
        pending->done(ByteAnswer::Token, pending->app->byte_replies_.stash(std::move(pending->bytes)));
      },
      pending.release());
}

void GtkApp::receive_upload_pieces() {
  if (upload_pieces_connected_ || !web_view_) return;
  upload_pieces_connected_ = true;
  g_signal_connect(web_view_, "user-message-received", G_CALLBACK(&GtkApp::on_view_message), this);
}

// An upload piece from the page's extension: read out of its sealed file at once and kept under its
// token until the page's "put" names it. A piece that is not a sealed file of its announced size,
// or larger than an upload piece, is dropped, and so its "put" fails.
gboolean GtkApp::on_view_message(WebKitWebView*, WebKitUserMessage* message, gpointer self) {
  if (g_strcmp0(webkit_user_message_get_name(message), kUploadPieceMessage) != 0) return FALSE;
  auto* app = static_cast<GtkApp*>(self);
  GVariant* parameters = webkit_user_message_get_parameters(message);
  GUnixFDList* fds = webkit_user_message_get_fd_list(message);
  if (!parameters || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(st)")) || !fds ||
      g_unix_fd_list_get_length(fds) != 1) {
    return TRUE;
  }
  const gchar* token = nullptr;
  guint64 size = 0;
  g_variant_get(parameters, "(&st)", &token, &size);
  GError* raw_error = nullptr;
  const OwnedFd fd(g_unix_fd_list_get(fds, 0, &raw_error));
  const GErrorPtr error(raw_error);
  if (!fd || !check_piece(fd.get(), static_cast<std::size_t>(size), kMaxUploadPiece)) return TRUE;
  Bytes bytes(static_cast<std::size_t>(size));
  if (!read_piece(fd.get(), bytes)) return TRUE;
  if (app->upload_pieces_.size() >= kMaxHeldUploadPieces) app->upload_pieces_.pop_front();
  app->upload_pieces_.emplace_back(token, std::move(bytes));
  return TRUE;
}

std::optional<Bytes> GtkApp::take_upload_piece(std::string_view token) {
  const auto it = std::find_if(upload_pieces_.begin(), upload_pieces_.end(),
                               [token](const auto& piece) { return piece.first == token; });
  if (it == upload_pieces_.end()) return std::nullopt;
  auto bytes = std::move(it->second);
  upload_pieces_.erase(it);
  return bytes;
}

}  // namespace tessary::framework
