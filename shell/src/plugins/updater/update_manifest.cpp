/*
 * Turns a manifest body into an UpdateManifest. It requires a version text that parses as a
 * semantic version and accepts optional text notes and pub_date. It then reads url and signature
 * either from an entry of a platforms object, chosen by the rules, or from the top level. The url
 * must pass check_update_url. Each failure returns a message that starts with "the update
 * manifest".
 */
#include "update_manifest.h"

#include "update_url.h"

namespace tessary::updater {
namespace {

constexpr std::string_view kPrefix = "the update manifest";

// A missing or null key gives an empty optional, while any other value that is not a string fails.
Result<std::optional<std::string>> optional_text(const OrderedJson& manifest, const char* key) {
  const auto it = manifest.find(key);
  if (it == manifest.end() || it->is_null()) return std::optional<std::string>();
  if (!it->is_string()) return fail(std::string(kPrefix) + "'s " + key + " must be text");
  return std::optional<std::string>(it->get<std::string>());
}

struct Package {
  std::string url, signature;
};

// Both keys must be non-empty strings. url is checked first, and the first one missing is named in
// the message.
Result<Package> read_package(const OrderedJson& entry, const std::string& where) {
  Package package;
  for (auto [key, target] : {std::pair{"url", &package.url}, {"signature", &package.signature}}) {
    const auto it = entry.find(key);
    if (it == entry.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) {
      return fail(where + " has no " + key);
    }
    *target = it->get<std::string>();
  }
  return package;
}

}  // namespace

// For example, a Linux build on x86_64 gives "linux-x86_64", and an unrecognised architecture
// gives "-unknown".
std::string current_platform_key() {
#if defined(_WIN32)
  std::string key = "windows";
#elif defined(__APPLE__)
  std::string key = "darwin";
#else
  std::string key = "linux";
#endif
#if defined(__x86_64__) || defined(_M_X64)
  return key + "-x86_64";
#elif defined(__aarch64__) || defined(_M_ARM64)
  return key + "-aarch64";
#else
  return key + "-unknown";
#endif
}

std::string current_installer_kind() {
#if defined(_WIN32)
  return "msi";
#else
  return {};
#endif
}

Result<UpdateManifest> parse_update_manifest(std::string_view body, const ManifestRules& rules) {
  const std::string prefix(kPrefix);
  // Parsing without exceptions marks bad JSON as discarded instead of throwing.
  auto manifest = OrderedJson::parse(body.begin(), body.end(), nullptr, /*allow_exceptions=*/false);
  if (manifest.is_discarded()) return fail(prefix + " is not JSON");
  if (!manifest.is_object()) return fail(prefix + " is not a JSON object");

  UpdateManifest result;
  const auto version = manifest.find("version");
  if (version == manifest.end() || !version->is_string()) return fail(prefix + " has no version");
  auto parsed = SemanticVersion::parse(version->get<std::string>());
  if (!parsed) return fail(prefix + "'s version " + parsed.error());
  result.version = std::move(*parsed);
  result.version_text = version->get<std::string>();

  auto notes = optional_text(manifest, "notes");
  if (!notes) return fail(std::move(notes).error());
  result.notes = std::move(*notes);
  auto pub_date = optional_text(manifest, "pub_date");
  if (!pub_date) return fail(std::move(pub_date).error());
  result.pub_date = std::move(*pub_date);

  // This placeholder failure is overwritten on each path that reaches the check below.
  Result<Package> package = fail("");
  // When platforms is absent or null, the package is read from the top level of the manifest.
  if (const auto platforms = manifest.find("platforms"); platforms != manifest.end() && !platforms->is_null()) {
    if (!platforms->is_object()) return fail(prefix + "'s platforms are not an object");
    // The entry named with this build's installer kind comes first; the plain platform entry serves
    // every kind.
    std::string key = rules.platform_key;
    auto entry = platforms->end();
    // For platform "windows-x86_64" and kind "msi", "windows-x86_64-msi" is tried before
    // "windows-x86_64".
    if (!rules.installer_kind.empty()) {
      key = rules.platform_key + "-" + rules.installer_kind;
      entry = platforms->find(key);
    }
    if (entry == platforms->end()) {
      key = rules.platform_key;
      entry = platforms->find(key);
    }
    // An installer-specific entry that exists but is not an object is not passed over for the
    // plain entry; it fails here. The message names the platform key without the kind.
    if (entry == platforms->end() || !entry->is_object()) {
      return fail(prefix + " has no package for " + rules.platform_key);
    }
    package = read_package(*entry, prefix + "'s package for " + key);
  } else {
    package = read_package(manifest, prefix);
  }
  if (!package) return fail(std::move(package).error());
  // The address is checked only after the entry is chosen; plain http to loopback passes only when
  // the rules allow it.
  if (auto allowed = check_update_url(package->url, rules.allow_loopback_http, "the update package address");
      !allowed) {
    return fail(std::move(allowed).error());
  }
  result.url = std::move(package->url);
  result.signature = std::move(package->signature);
  // The manifest is moved in last, since url and signature were moved out of their own copies
  // first.
  result.raw = std::move(manifest);
  return result;
}

bool is_newer_version(const SemanticVersion& candidate, const SemanticVersion& running) {
  // Build metadata takes no part, so "1.2.3+b2" is not newer than "1.2.3+b1".
  return compare_precedence(candidate, running) > 0;
}

}  // namespace tessary::updater
