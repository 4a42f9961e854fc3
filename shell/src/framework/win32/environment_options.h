#pragma once
// The options the WebView2 environment is created with, implemented by hand (the SDK's own helper needs
// WRL, which mingw-w64 lacks): the runtime version the SDK targets and the app scheme's registration.
// The registration must stay the same in every version of the program: a second copy started while the
// first runs joins its browser process, which refuses a different set of options.
#include <wrl/client.h>

#include "webview2_sdk.h"

namespace tessary::framework::win32 {

// "tessary": secure, with an authority ("tessary://localhost"), requests allowed from the app origin.
Microsoft::WRL::ComPtr<ICoreWebView2CustomSchemeRegistration> make_app_scheme_registration();

Microsoft::WRL::ComPtr<ICoreWebView2EnvironmentOptions> make_environment_options();

}  // namespace tessary::framework::win32
