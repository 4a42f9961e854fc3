#pragma once
// Compiled-in configuration: identity, window "main", content security policy, updater settings and
// the build target with its API origin. The program reads no configuration file of its own.
#include <string_view>

#include "app_version.h"   // kVersion, from the project's version
#include "build_target.h"  // the target and the update tests' overrides

namespace tessary::config {

inline constexpr std::string_view kProductName = "Tessary Desktop";
inline constexpr std::string_view kIdentifier = "com.tessary.desktop";
inline constexpr std::string_view kDescription = "Tessary desktop scientific agent workspace";
inline constexpr std::string_view kAuthors = "Tessary";
inline constexpr std::string_view kPackageName = "tessary-desktop";

inline constexpr std::string_view kMainWindowLabel = "main";
inline constexpr std::string_view kMainWindowPage = "index.html";
inline constexpr std::string_view kMainWindowTitle = "Tessary Desktop";
inline constexpr int kMainWindowWidth = 1280;
inline constexpr int kMainWindowHeight = 800;
inline constexpr int kMainWindowMinWidth = 880;
inline constexpr int kMainWindowMinHeight = 620;

inline constexpr std::string_view kContentSecurityPolicy =
    "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; worker-src 'self'; connect-src 'self' ipc: "
    "http://ipc.localhost; img-src 'self' asset: http://asset.localhost data: blob:; style-src 'self' "
    "'unsafe-inline'";

// The service's address for the build's target (shell/CMakeLists.txt writes it for both targets).
inline constexpr std::string_view kApiOrigin = TESSARY_API_ORIGIN;

#if defined(TESSARY_TARGET_PRODUCTION)
inline constexpr std::string_view kTarget = "production";
inline constexpr std::string_view kCredentialAccount = "tessary-access-token:production";
#else
inline constexpr std::string_view kTarget = "local";
inline constexpr std::string_view kCredentialAccount = "tessary-access-token:local";
#endif

inline constexpr std::string_view kCredentialService = "Tessary Desktop";

// The updater's manifest address and the public half of the package-signing key (base64 of the
// two-line minisign public key file). A build may override both (the update tests do).
#if defined(TESSARY_UPDATER_ENDPOINT)
inline constexpr std::string_view kUpdaterEndpoint = TESSARY_UPDATER_ENDPOINT;
// Only such a build may fetch updates over plain http, and only from this machine.
inline constexpr bool kUpdaterAllowsLoopbackHttp = true;
#else
inline constexpr std::string_view kUpdaterEndpoint = "https://tessary.tech/desktop/updates/v2/latest.json";
inline constexpr bool kUpdaterAllowsLoopbackHttp = false;
#endif
#if defined(TESSARY_UPDATER_PUBLIC_KEY)
inline constexpr std::string_view kUpdaterPublicKey = TESSARY_UPDATER_PUBLIC_KEY;
#else
// Key id 759A4A8D67EA8F91; the secret half is kept outside the repository.
inline constexpr std::string_view kUpdaterPublicKey =
    "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgNzU5QTRBOEQ2N0VBOEY5MQpSV1NSaitwbmpVcWFkZE41eDdWSUtXS0JablM0aGVoYUJwNmtNRG4rMTYxZUNBYW9OZUF3eEhLWgo=";
static_assert(kUpdaterPublicKey.size() == 152);
#endif
inline constexpr std::string_view kUpdaterWindowsInstallMode = "passive";

static_assert(kContentSecurityPolicy.size() == 213);

}  // namespace tessary::config
