#pragma once
// The compiled-in grant: which plugin commands the page of a window may call, and the URL scopes of
// the commands that carry one. Generated at build time from shell/capabilities/desktop-main.json.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tessary::framework {

struct CapabilityGrant {
  std::string identifier;
  std::set<std::string, std::less<>> windows;
  std::set<std::string, std::less<>> commands;                              // "plugin:<set>|<command>"
  std::map<std::string, std::vector<std::string>, std::less<>> url_scopes;  // command -> allowed URL patterns

  bool allows(std::string_view window_label, std::string_view command) const {
    return windows.contains(window_label) && commands.contains(command);
  }

  const std::vector<std::string>* url_scope(std::string_view command) const {
    auto it = url_scopes.find(command);
    return it == url_scopes.end() ? nullptr : &it->second;
  }
};

std::string not_allowed_text(std::string_view command, std::string_view window_label);

}  // namespace tessary::framework
