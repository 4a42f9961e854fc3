/*
 * Reads one bridge message. parse_bridge_fields checks the text's size, parses it strictly and
 * copies the known members into BridgeFields. read_request picks one of three payload kinds for an
 * InvokeRequest. answer_upload_step drives a BodyStream kept in the ResourceTable through "open",
 * "put", "close" and "fail", and each branch ends by answering through `responder`.
 */
#include "framework/bridge_request.h"

#include <algorithm>
#include <cstdint>

#include "framework/body_stream.h"
#include "framework/bridge_message.h"

namespace tessary::framework {
namespace {

std::string text_member(const Json& object, const char* name) {
  const auto it = object.find(name);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

double number_member(const Json& object, const char* name, double otherwise) {
  const auto it = object.find(name);
  return it != object.end() && it->is_number() ? it->get<double>() : otherwise;
}

}  // namespace

Result<BridgeFields> parse_bridge_fields(std::string_view text) {
  // The size is checked before parsing, so an oversized text is never parsed.
  if (text.size() > kMaxBridgeMessage) return fail("command refused: the message is too large");
  // The same strict, depth-limited reading as a command's arguments.
  auto parsed = parse_arguments(text);
  if (!parsed || !parsed->is_object()) return fail("command refused: the message is not a JSON object");
  const Json& object = *parsed;
  BridgeFields fields;
  fields.token = text_member(object, "n");
  fields.command = text_member(object, "c");
  fields.arguments = text_member(object, "a");
  // Presence alone sets has_body, so "b": "" is a body of zero bytes and "b": 5 is a body with
  // empty text.
  fields.has_body = object.contains("b");
  fields.body = text_member(object, "b");
  fields.body_headers = text_member(object, "h");
  fields.has_step = object.contains("s");
  fields.step = text_member(object, "s");
  // A missing length reads as -1, which the "open" check refuses.
  fields.length = number_member(object, "l", -1);
  fields.upload = number_member(object, "u", 0);
  fields.shared_piece = text_member(object, "t");
  // The id keeps its JSON form: 7 becomes "7" and a string keeps its quotes.
  if (const auto id = object.find("i"); id != object.end()) fields.id = id->dump();
  return fields;
}

Result<InvokeRequest> read_request(const BridgeFields& fields, const std::vector<std::string>& text_argument_commands) {
  InvokeRequest request;
  request.command = fields.command;
  // A body wins over both kinds of arguments, and its headers text must parse too: empty headers
  // text is refused.
  if (fields.has_body) {
    auto bytes = decode_base64_body(fields.body);
    if (!bytes) return fail(std::move(bytes).error());
    auto headers = parse_body_headers(fields.body_headers);
    if (!headers) return fail(std::move(headers).error());
    request.payload = RawBody{std::move(bytes).value(), std::move(headers).value()};
  } else if (std::find(text_argument_commands.begin(), text_argument_commands.end(), request.command) !=
             text_argument_commands.end()) {
    // No parsing happens here, so these commands must check their own text.
    request.payload = ArgumentText{fields.arguments};  // the command reads its own text
  } else {
    auto args = parse_arguments(fields.arguments);
    if (!args) return fail(std::move(args).error());
    request.payload = std::move(args).value();
  }
  return request;
}

void answer_upload_step(const BridgeFields& fields, ResourceTable& resources, Responder responder,
                        const SharedPieceTake& take_shared_piece) {
  if (fields.step == "open") {
    const double value = fields.length;
    // 9007199254740991 is the largest integer a double holds exactly. NaN fails the range test,
    // and 2.5 casts to 2, which differs from 2.5, so it is refused.
    if (!(value >= 0 && value <= 9007199254740991.0) ||
        value != static_cast<double>(static_cast<std::uint64_t>(value))) {
      return responder.reject_text("invalid upload body: the length is not a whole number of bytes");
    }
    auto stream = BodyStream::open(static_cast<std::uint64_t>(value));
    if (!stream) return responder.reject_text("too many upload bodies are open");
    return responder.resolve(OrderedJson(resources.add(std::move(stream))));
  }
  const double rid = fields.upload;
  // A missing "u" reads as 0, which fails the range check and gets the same "stopped" answer as an
  // unknown rid.
  auto stream = rid >= 1 && rid <= 4294967295.0 ? resources.get<BodyStream>(static_cast<Rid>(rid)) : nullptr;
  if (!stream) return responder.reject_text("the upload was stopped");
  if (fields.step == "put") {
    // A piece that crossed by shared memory: named by its token, its bytes already here.
    if (!fields.shared_piece.empty()) {
      // An empty take function counts as a missing piece, which makes the page send the piece
      // again as text.
      auto bytes = take_shared_piece ? take_shared_piece(fields.shared_piece) : std::nullopt;
      if (!bytes) return responder.reject_text(std::string(kSharedPieceMissingText));
      return stream->put(std::move(bytes).value(), std::move(responder));
    }
    // 1048576 / 3 * 4 + 4 = 1398104 characters. This bounds the base64 work before decoding, and
    // put still enforces kMaxPiece on the decoded bytes.
    if (fields.body.size() > BodyStream::kMaxPiece / 3 * 4 + 4) {
      return responder.reject_text("an upload body piece is larger than " + std::to_string(BodyStream::kMaxPiece) +
                                   " bytes");
    }
    auto bytes = decode_base64_body(fields.body);
    if (!bytes) return responder.reject_text(bytes.error());
    return stream->put(std::move(bytes).value(), std::move(responder));
  }
  if (fields.step == "close") {
    // Answered null once the table has closed the rid.
    resources.close(static_cast<Rid>(rid));
    return responder.resolve_null();
  }
  if (fields.step == "fail") {
    // The page's reason is not used; the reader sees this fixed text.
    stream->fail("the file to upload could not be read");
    return responder.resolve_null();
  }
  // Any other step, including an empty one, is refused.
  responder.reject_text("invalid upload body step");
}

}  // namespace tessary::framework
