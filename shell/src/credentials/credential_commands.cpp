/*
 * Turns the page's three credential commands into calls on the process's credential store, away
 * from the main thread. Each command function spawns a task on the runtime. credential_write also
 * reads and copies its argument in that task. run_body then hands the store body to
 * complete_on_main and answers on the main thread: it rejects with the error's JSON record, or
 * passes the value to a per-command answer function. All three commands can share the single
 * installation that process_credential_store creates once per process.
 */
#include "credential_commands.h"

#include <string>
#include <utility>

#include "access_token.h"
#include "framework/args.h"
#include "framework/runtime.h"

namespace tessary::credentials {
namespace {

// Runs `body` on a blocking thread and answers on the main thread with `answer(value)`, or with the
// CredentialError of the body or of the failed task.
template <class Body, class Answer>
void run_body(const char* operation, framework::Responder responder, Body body, Answer answer) {
  // complete_on_main takes three callables: the body, the main-thread answer, and a converter. The
  // converter turns the text of a failed task into a CredentialError tagged with `operation`, so
  // task failures and body failures reach the page in the same record shape.
  framework::Runtime::instance().complete_on_main(
      std::move(body),
      [responder = std::move(responder), answer = std::move(answer)](auto result) mutable {
        // A failed Result, whether from the body or from the converted task failure, is rejected
        // here, so `answer` only ever sees success.
        if (!result) {
          responder.reject_record(result.error().to_json());
          return;
        }
        answer(responder, result);
      },
      [operation](std::string text) {
        return CredentialError{operation, std::move(text)};
      });
}

// The write and clear bodies return Result<void>, so success carries nothing and the page receives
// null.
void answer_null(framework::Responder& responder, const Result<void, CredentialError>&) { responder.resolve_null(); }

}  // namespace

std::shared_ptr<CredentialStoreInstallation> process_credential_store() {
  // A function-local static is initialised once even when first callers race. Building the
  // installation does not yet run make_platform_credential_store; that waits for the first entry
  // request.
  static const auto installation =
      std::make_shared<CredentialStoreInstallation>(&platform::make_platform_credential_store);
  return installation;
}

void credential_read(framework::Responder responder, std::shared_ptr<CredentialStoreInstallation> store) {
  framework::Runtime::instance().spawn([responder = std::move(responder), store = std::move(store)]() mutable {
    run_body(
        "read", std::move(responder), [store] { return read_access_token(*store); },
        [](framework::Responder& responder, auto& result) {
          // An empty optional means no token is stored; that is answered with null, not with an
          // error.
          if (!result->has_value()) {
            responder.resolve_null();
            return;
          }
          const auto& secret = **result;
          // The string is filled in place inside the JSON value, so the wipe after resolve reaches
          // that same buffer.
          OrderedJson answer = std::string();
          answer.get_ref<std::string&>().assign(secret.begin(), secret.end());
          responder.resolve(answer);
          platform::wipe(answer.get_ref<std::string&>());
        });
  });
}

void credential_write(framework::InvokeRequest request, framework::Responder responder,
                      std::shared_ptr<CredentialStoreInstallation> store) {
  framework::Runtime::instance().spawn(
      [request = std::move(request), responder = std::move(responder), store = std::move(store)]() mutable {
        // A missing, mistyped or bytes-payload argument is rejected as plain framework text, not
        // as a credential record, because no store operation has started.
        auto token = framework::read_string(request, "accessToken");
        if (!token) {
          responder.reject_text(token.error());
          return;
        }
        // The token is moved into SecretBytes and the std::string is wiped before the body is
        // scheduled.
        platform::SecretBytes secret(token->begin(), token->end());
        platform::wipe(*token);
        run_body(
            "write", std::move(responder),
            [store, secret = std::move(secret)] {
              // The view points into the captured secret, so it is valid only while this body
              // runs.
              return write_access_token(*store,
                                        std::string_view(reinterpret_cast<const char*>(secret.data()), secret.size()));
            },
            answer_null);
      });
}

void credential_clear(framework::Responder responder, std::shared_ptr<CredentialStoreInstallation> store) {
  framework::Runtime::instance().spawn([responder = std::move(responder), store = std::move(store)]() mutable {
    run_body(
        "clear", std::move(responder), [store] { return clear_access_token(*store); }, answer_null);
  });
}

}  // namespace tessary::credentials
