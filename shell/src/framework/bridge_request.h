#pragma once
// One message of the bridge script, read into a command request or an upload step. The GTK host reads
// the fields from the script message's object; a host whose messages arrive as JSON text reads them
// with parse_bridge_fields. Either way the checks below are the same.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/bytes.h"
#include "base/result.h"
#include "framework/ipc.h"
#include "framework/resource_table.h"

namespace tessary::framework {

// The members the bridge script writes. Text members that are missing or not strings read as empty,
// numbers that are missing or not numbers as the defaults below.
struct BridgeFields {
  std::string token;      // "n": the bridge token, known only to the script
  std::string command;    // "c"
  std::string arguments;  // "a": the arguments as JSON text
  bool has_body = false;  // "b" present: a byte body (or an upload piece) as base64 text
  std::string body;
  std::string body_headers;  // "h": the body's headers as JSON text
  bool has_step = false;     // "s" present: an upload step, not a command
  std::string step;          // "open", "put" or "fail"
  double length = -1;        // "l": the length "open" announces
  double upload = 0;         // "u": the rid of the upload a "put" or "fail" names
  std::string shared_piece;  // "t": the token of a piece that came by shared memory
  // "i": the message's id as JSON text ("" when absent), echoed in its reply where messages have no
  // reply of their own.
  std::string id;
};

// The answer to a message without the token, or while the page shown is not the app's own.
inline constexpr std::string_view kNotFromAppPageText = "command refused: it did not come from the app's own page";

// Far beyond the largest message the bridge script sends (a Word document's arguments as base64).
inline constexpr std::size_t kMaxBridgeMessage = std::size_t{512} << 20;

// The fields of a message that arrived as JSON text; anything but a JSON object is refused.
Result<BridgeFields> parse_bridge_fields(std::string_view text);

// The command a message carries: JSON arguments, a byte body with its headers, or, for the commands in
// `text_argument_commands`, the argument text as sent. Anything malformed is refused with a text the
// page can show, before a command sees it.
Result<InvokeRequest> read_request(const BridgeFields& fields, const std::vector<std::string>& text_argument_commands);

// The bridge script sends the piece again as text on this answer.
inline constexpr std::string_view kSharedPieceMissingText = "the shared upload piece did not arrive";

// Takes a piece that crossed by shared memory, by its token; nullopt when it never arrived.
using SharedPieceTake = std::function<std::optional<Bytes>(std::string_view token)>;

// Request bodies sent in pieces: "open" answers a rid for a body of the given length, "put" hands over
// the next piece (answered once it fits), "fail" says the page could not read its source, "close" gives
// up a body the page will not send (its rid and its place among the open bodies). Exactly one reply
// reaches `responder`.
void answer_upload_step(const BridgeFields& fields, ResourceTable& resources, Responder responder,
                        const SharedPieceTake& take_shared_piece);

}  // namespace tessary::framework
