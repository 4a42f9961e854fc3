/*
 * Reads the `options` argument of the "save" command into SaveDialogOptions, and turns one filter
 * extension into a glob that matches it in any letter case. The reader returns all-default options
 * when the argument or `options` is absent or null. Otherwise it stops at the first field of the
 * wrong shape with a message built by options_error. Of `defaultPath` only the last path component
 * is kept, as the suggested file name.
 */
#include "save_dialog_options.h"

#include "framework/args.h"

namespace tessary {
namespace {

std::string options_error(const std::string& text) { return "invalid args `options` for command `save`: " + text; }

bool is_separator(char c) {
#ifdef _WIN32
  return c == '/' || c == '\\';
#else
  return c == '/';
#endif
}

// The last part of a path, trailing separators ignored; empty when there is none.
std::string last_name(std::string_view path) {
  while (!path.empty() && is_separator(path.back())) path.remove_suffix(1);
  // Walks back from the end to the character after the last separator: "/home/a/report.pdf" gives
  // "report.pdf", "/tmp/" gives "tmp", and "/" gives an empty string.
  std::size_t start = path.size();
  while (start > 0 && !is_separator(path[start - 1])) --start;
  return std::string(path.substr(start));
}

// Only ASCII letters change, so UTF-8 bytes of other scripts pass through both functions
// unchanged.
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

Result<SaveDialogOptions> read_save_dialog_options(const framework::InvokeRequest& request) {
  SaveDialogOptions options;
  const auto* args = request.json_args();
  // A missing, non-object or null argument is not an error; the dialog then opens with no title,
  // name or filters.
  if (!args || !args->is_object() || !args->contains("options") || (*args)["options"].is_null()) return options;
  const auto& given = (*args)["options"];
  if (!given.is_object())
    return fail(options_error("invalid type: " + framework::json_type_name(given) + ", expected a map"));

  if (auto title = given.find("title"); title != given.end() && !title->is_null()) {
    if (!title->is_string()) return fail(options_error("`title` must be a string"));
    options.title = title->get<std::string>();
  }
  if (auto path = given.find("defaultPath"); path != given.end() && !path->is_null()) {
    if (!path->is_string()) return fail(options_error("`defaultPath` must be a string"));
    const auto name = last_name(path->get_ref<const std::string&>());
    // "." and ".." name no file, and an empty name means the path ended at a root, so none of them
    // is suggested.
    if (name != "." && name != ".." && !name.empty()) options.suggested_name = name;
  }
  if (auto filters = given.find("filters"); filters != given.end() && !filters->is_null()) {
    if (!filters->is_array()) return fail(options_error("`filters` must be a list"));
    for (const auto& filter : *filters) {
      const auto name = filter.is_object() ? filter.find("name") : filter.end();
      const auto extensions = filter.is_object() ? filter.find("extensions") : filter.end();
      // The iterators are only dereferenced after this test has made sure the filter is an object
      // and both fields exist with the right types.
      if (!filter.is_object() || name == filter.end() || !name->is_string() || extensions == filter.end() ||
          !extensions->is_array()) {
        return fail(options_error("each filter needs a `name` and a list of `extensions`"));
      }
      SaveDialogFilter read{name->get<std::string>(), {}};
      for (const auto& extension : *extensions) {
        if (!extension.is_string()) return fail(options_error("extensions must be strings"));
        read.extensions.push_back(extension.get<std::string>());
      }
      options.filters.push_back(std::move(read));
    }
  }
  return options;
}

std::string extension_pattern(const std::string& extension) {
  std::string pattern = "*.";
  for (char c : extension) {
    // Letters are the only characters whose lower and upper forms differ: "tar.gz" becomes
    // "*.[tT][aA][rR].[gG][zZ]".
    if (ascii_lower(c) != ascii_upper(c)) {
      pattern += '[';
      pattern += ascii_lower(c);
      pattern += ascii_upper(c);
      pattern += ']';
    } else if (c == '*' || c == '?' || c == '[' || c == ']') {
      pattern += '[';
      pattern += c;
      pattern += ']';
    } else {
      pattern += c;
    }
  }
  return pattern;
}

}  // namespace tessary
