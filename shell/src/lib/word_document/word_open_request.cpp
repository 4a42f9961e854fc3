/*
 * Turns the command's argument text into a PaperWordOpenRequest by feeding it to nlohmann's SAX
 * parser with RequestReader as the handler. The reader tracks nesting depth and notes when the
 * value of the `request` key opens. It routes each value at depth 2 to a field by key (object
 * form) or by position (array form), and collects the byte array at depth 3 straight into the
 * vector. At the first problem a callback answers false, which ends the parse with the text in
 * `error`. read_word_open_request then checks the outer shape and, for the object form, that all
 * five fields came.
 */
#include "word_open_request.h"

#include <array>
#include <optional>

#include "base/json.h"
#include "framework/args.h"

namespace tessary {
namespace {

constexpr std::string_view kCommand = "open_paper_word_document";
constexpr std::array<std::string_view, 5> kFields = {"projectId", "documentVersionId", "fileSha256", "fileName",
                                                     "bytes"};
constexpr int kBytesField = 4;

std::string request_error(std::string_view text) {
  return "invalid args `request` for command `" + std::string(kCommand) + "`: " + std::string(text);
}

// Walks the argument text as events. Depth 1 is the argument object; depth 2 the inside of `request`;
// depth 3 the inside of `bytes`. Anything the request does not know is skipped whole.
class RequestReader final : public nlohmann::json_sax<Json> {
 public:
  std::optional<std::string> error;
  PaperWordOpenRequest request;
  bool outer_is_object = false;
  // Set when a `request` value opens as an object or array at depth 2; a scalar `request` is an
  // error instead.
  bool found = false;
  bool array_form = false;
  // Object form only: which fields have had a value, indexed as kFields.
  std::array<bool, 5> seen{};
  std::size_t array_count = 0;

  bool null() override { return scalar("null"); }
  bool boolean(bool) override { return scalar("boolean"); }
  bool number_integer(number_integer_t value) override {
    // Inside bytes, negatives arrive here because nlohmann reports non-negative integers as
    // unsigned, so -1 is refused as not a u8.
    if (in_bytes()) return stop("invalid value: integer `" + std::to_string(value) + "`, expected u8");
    return scalar("integer");
  }
  bool number_unsigned(number_unsigned_t value) override {
    if (in_bytes()) {
      // 256 gives "invalid value: integer `256`, expected u8", while 0 to 255 are appended.
      if (value > 255) return stop("invalid value: integer `" + std::to_string(value) + "`, expected u8");
      request.bytes.push_back(static_cast<std::uint8_t>(value));
      return true;
    }
    return scalar("integer");
  }
  bool number_float(number_float_t, const string_t& text) override {
    if (in_bytes()) return stop("invalid type: floating point `" + text + "`, expected u8");
    return scalar("floating point");
  }
  bool string(string_t& value) override {
    if (skipping()) return true;
    if (at_request_value()) return stop(mismatch("string", "struct PaperWordOpenRequest"));
    if (depth_ == 2) {
      const int field = field_of_value();
      // A string for an unknown key, or past the fifth array position, is ignored.
      if (field < 0) return true;
      if (field == kBytesField) return stop(mismatch("string", "a sequence"));
      target(field) = std::move(value);
      seen[field] = true;
      return true;
    }
    if (in_bytes()) return stop(mismatch("string", "u8"));
    return true;
  }
  bool binary(binary_t&) override { return scalar("bytes"); }

  bool start_object(std::size_t) override { return open(false); }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(true); }
  bool end_array() override { return close(); }

  bool key(string_t& name) override {
    if (skipping()) return true;
    if (depth_ == 1) {
      // Reset for every key at depth 1, so only the value right after a `request` key is taken as
      // the request.
      pending_request_ = name == "request";
    } else if (depth_ == 2 && !array_form) {
      current_field_ = -1;
      for (std::size_t i = 0; i < kFields.size(); ++i) {
        if (name == kFields[i]) current_field_ = static_cast<int>(i);
      }
    }
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    // A text the reader has already set is kept over the parser's own.
    if (!error) error = std::string("invalid arguments for command `") + std::string(kCommand) + "`: " + e.what();
    return false;
  }

 private:
  int depth_ = 0;
  int skip_from_ = 0;  // the depth at which a skipped structure started; 0 when not skipping
  bool pending_request_ = false;
  int current_field_ = -1;
  // True while the value of `bytes` is the open array at depth 3.
  bool bytes_open_ = false;

  bool skipping() const { return skip_from_ != 0; }
  bool at_request_value() const { return depth_ == 1 && pending_request_; }
  bool in_bytes() const { return !skipping() && bytes_open_ && depth_ == 3; }

  std::string& target(int field) {
    switch (field) {
      case 0: return request.projectId;
      case 1: return request.documentVersionId;
      case 2: return request.fileSha256;
      default: return request.fileName;
    }
  }

  // The field the next value at depth 2 belongs to: by key in the object form, by position in the
  // array form (positions past the fifth only count).
  int field_of_value() {
    if (!array_form) return current_field_;
    // The count advances for every value at depth 2, used or not, so close() can check the array's
    // length.
    const auto index = array_count++;
    return index < kFields.size() ? static_cast<int>(index) : -1;
  }

  bool stop(const std::string& text) {
    error = request_error(text);
    return false;
  }

  static std::string mismatch(std::string_view actual, std::string_view expected) {
    return "invalid type: " + std::string(actual) + ", expected " + std::string(expected);
  }

  // Shared by null, boolean, integer, floating-point and binary values. They are ignored while
  // skipping or outside the request, and are an error as the request itself, as a field's value or
  // as a byte.
  bool scalar(std::string_view kind) {
    if (skipping()) return true;
    if (at_request_value()) return stop(mismatch(kind, "struct PaperWordOpenRequest"));
    if (depth_ == 2) {
      const int field = field_of_value();
      if (field < 0) return true;
      return stop(mismatch(kind, field == kBytesField ? "a sequence" : "a string"));
    }
    if (in_bytes()) return stop(mismatch(kind, "u8"));
    return true;
  }

  bool open(bool is_array) {
    ++depth_;
    if (skipping()) return true;
    if (depth_ == 1) {
      outer_is_object = !is_array;
      // An outer array is skipped whole and outer_is_object stays false, so the result is the
      // missing-key error.
      if (is_array) skip_from_ = depth_;
      return true;
    }
    if (depth_ == 2 && pending_request_) {
      // A repeated `request` counts once, with its last value.
      found = true;
      array_form = is_array;
      request = {};
      seen = {};
      array_count = 0;
      return true;
    }
    // A container as a field's value: only an array in the `bytes` slot is accepted. One for an
    // unknown key or an extra array position falls through and is skipped.
    if (depth_ == 3 && found && request_open()) {
      const int field = field_of_value();
      if (field == kBytesField && is_array) {
        bytes_open_ = true;
        // A repeated `bytes` key starts the vector afresh, so its last array wins.
        request.bytes.clear();
        seen[kBytesField] = true;
        return true;
      }
      if (field >= 0) {
        return stop(mismatch(is_array ? "sequence" : "map", field == kBytesField ? "a sequence" : "a string"));
      }
    }
    // A nested container inside the byte array, e.g. [[1]], is refused as not a u8.
    if (in_bytes_container()) return stop(mismatch(is_array ? "sequence" : "map", "u8"));
    skip_from_ = depth_;
    return true;
  }

  bool close() {
    // Ends a skip when the skipped structure itself closes.
    if (skip_from_ == depth_) skip_from_ = 0;
    if (depth_ == 3) bytes_open_ = false;
    if (depth_ == 2 && pending_request_ && !skipping()) {
      pending_request_ = false;
      // The array form must have exactly five elements. Four gives "invalid length 4, expected
      // struct PaperWordOpenRequest with 5 elements"; six gives the "fewer elements" text.
      if (array_form && array_count != kFields.size()) {
        --depth_;
        return stop(array_count < kFields.size()
                        ? "invalid length " + std::to_string(array_count) +
                              ", expected struct PaperWordOpenRequest with 5 elements"
                        : "invalid length " + std::to_string(array_count) + ", expected fewer elements in array");
      }
    }
    --depth_;
    return true;
  }

  bool request_open() const { return pending_request_; }
  bool in_bytes_container() const { return bytes_open_ && depth_ == 4; }
};

}  // namespace

Result<PaperWordOpenRequest> read_word_open_request(std::string_view arguments) {
  RequestReader reader;
  Json::sax_parse(arguments.begin(), arguments.end(), &reader);
  if (reader.error) return fail(*reader.error);
  if (!reader.outer_is_object || !reader.found) return fail(framework::missing_key_text(kCommand, "request"));
  // The array form needs no such check, because five positions, each of the right type, have
  // already been enforced.
  if (!reader.array_form) {
    for (std::size_t i = 0; i < kFields.size(); ++i) {
      if (!reader.seen[i]) return fail(request_error("missing field `" + std::string(kFields[i]) + "`"));
    }
  }
  return std::move(reader.request);
}

}  // namespace tessary
