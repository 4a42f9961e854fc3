#pragma once
// What travels over the command bridge: one request from the page, exactly one reply back.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "base/bytes.h"
#include "base/json.h"

namespace tessary::framework {

// A raw byte body with its headers (used by commands that take a file's bytes, such as fs write_file).
struct RawBody {
  Bytes bytes;
  std::map<std::string, std::string> headers;
};

// The argument text as sent, unparsed (see AppOptions::text_argument_commands).
struct ArgumentText {
  std::string text;
};

struct InvokeRequest {
  std::string command;                                // as sent, e.g. "desktop_environment" or "plugin:http|fetch"
  std::variant<Json, RawBody, ArgumentText> payload;  // JSON arguments, a raw byte body, or argument text

  const Json* json_args() const { return std::get_if<Json>(&payload); }
  const RawBody* raw_body() const { return std::get_if<RawBody>(&payload); }
  const ArgumentText* argument_text() const { return std::get_if<ArgumentText>(&payload); }
};

// The reply as the bridge hands it to the page: a success (JSON text or bytes) or a rejection
// (JSON text: a string for framework refusals, an object for error records).
struct Reply {
  enum class Kind { Json, Bytes };
  bool ok = true;
  Kind kind = Kind::Json;
  std::string json;  // for Kind::Json
  Bytes bytes;       // for Kind::Bytes
};

// Where a reply goes; implemented by the bridge (and by tests). Always called on the main thread.
class ReplySink {
 public:
  virtual ~ReplySink() = default;
  virtual void deliver(Reply reply) = 0;
};

// One-shot answer for one command. May be moved to and used from any thread: delivery is posted to
// the main thread. A responder destroyed without an answer rejects, so the page never waits forever.
class Responder {
 public:
  explicit Responder(std::shared_ptr<ReplySink> sink);
  Responder(Responder&&) noexcept;
  Responder& operator=(Responder&&) noexcept;
  Responder(const Responder&) = delete;
  Responder& operator=(const Responder&) = delete;
  ~Responder();

  void resolve(const OrderedJson& value);  // members stay in the order they were added
  void resolve_null();
  void resolve_bytes(Bytes bytes);
  void reject_text(const std::string& text);  // the framework's refusal texts and plugin errors
  void reject_record(const Json& record);     // error records: members sorted by name

  bool answered() const;

 private:
  void send(Reply reply);
  std::shared_ptr<ReplySink> sink_;
  std::shared_ptr<std::atomic<bool>> answered_;
};

// A sink that hands replies to a function; convenient for tests and for composing commands.
class FunctionSink : public ReplySink {
 public:
  explicit FunctionSink(std::function<void(Reply)> fn) : fn_(std::move(fn)) {}
  void deliver(Reply reply) override { fn_(std::move(reply)); }

 private:
  std::function<void(Reply)> fn_;
};

}  // namespace tessary::framework
