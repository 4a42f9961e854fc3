#include "save_dialog_options.h"

#include <glib.h>

#include "framework/args.h"

namespace tessary {
namespace {

std::string options_error(const std::string& text) {
  return "invalid args `options` for command `save`: " + text;
}

}  // namespace

Result<SaveDialogOptions> read_save_dialog_options(const framework::InvokeRequest& request) {
  SaveDialogOptions options;
  const auto* args = request.json_args();
  if (!args || !args->is_object() || !args->contains("options") || (*args)["options"].is_null()) return options;
  const auto& given = (*args)["options"];
  if (!given.is_object()) return fail(options_error("invalid type: " + framework::json_type_name(given) + ", expected a map"));

  if (auto title = given.find("title"); title != given.end() && !title->is_null()) {
    if (!title->is_string()) return fail(options_error("`title` must be a string"));
    options.title = title->get<std::string>();
  }
  if (auto path = given.find("defaultPath"); path != given.end() && !path->is_null()) {
    if (!path->is_string()) return fail(options_error("`defaultPath` must be a string"));
    gchar* base = g_path_get_basename(path->get_ref<const std::string&>().c_str());
    const std::string name(base);
    g_free(base);
    if (name != "." && name != "/" && !name.empty()) options.suggested_name = name;
  }
  if (auto filters = given.find("filters"); filters != given.end() && !filters->is_null()) {
    if (!filters->is_array()) return fail(options_error("`filters` must be a list"));
    for (const auto& filter : *filters) {
      const auto name = filter.is_object() ? filter.find("name") : filter.end();
      const auto extensions = filter.is_object() ? filter.find("extensions") : filter.end();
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
    if (g_ascii_isalpha(c)) {
      pattern += '[';
      pattern += g_ascii_tolower(c);
      pattern += g_ascii_toupper(c);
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
