/*
 * Implements by hand the COM objects the WebView2 environment is created with: a reference-counted
 * base, ComObject, that answers QueryInterface for each interface it lists, a custom scheme
 * registration, and the environment options themselves. make_environment_options builds the
 * options and, when they answer ICoreWebView2EnvironmentOptions4, attaches the app scheme's
 * registration from make_app_scheme_registration. Every string getter hands out a CoTaskMemAlloc
 * copy that the caller frees, and every setter stores its own copy. Each object starts with one
 * reference, the one returned by new.
 */
#include "environment_options.h"

#include <atomic>
#include <string>
#include <vector>

#include "com_owned.h"
#include "framework/app.h"
#include "platform/windows/wide_text.h"

namespace tessary::framework::win32 {
namespace {

using Microsoft::WRL::ComPtr;

// A copy the caller frees with CoTaskMemFree, as the interfaces' getters promise.
HRESULT copy_out(const std::wstring& text, LPWSTR* value) {
  // A null out-pointer is refused before anything is allocated, so nothing leaks.
  if (!value) return E_POINTER;
  // One extra wchar_t is counted for the terminator: "abc" takes (3 + 1) * 2 = 8 bytes.
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  *value = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
  if (!*value) return E_OUTOFMEMORY;
  // The copy includes the terminating null that c_str() guarantees.
  std::copy(text.c_str(), text.c_str() + text.size() + 1, *value);
  return S_OK;
}

// Each listed interface becomes a base. Each one derives from IUnknown on its own, so a direct
// cast to IUnknown would be ambiguous; the cast goes through the first interface instead.
template <class... Interfaces>
class ComObject : public Interfaces... {
 public:
  virtual ~ComObject() = default;
  // The count is atomic, so AddRef and Release may come from any thread the runtime uses.
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    // The decremented value is kept in a local, because references_ must not be read after delete
    // this.
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    // IUnknown is answered through First, so it always yields the same pointer, as COM identity
    // needs.
    if (riid == IID_IUnknown) *object = static_cast<IUnknown*>(static_cast<First*>(this));
    ((riid == __uuidof(Interfaces) ? (*object = static_cast<Interfaces*>(this), 0) : 0), ...);
    if (!*object) return E_NOINTERFACE;
    // The reference handed to the caller, which the caller later releases.
    AddRef();
    return S_OK;
  }

 private:
  using First = std::tuple_element_t<0, std::tuple<Interfaces...>>;
  // Starts at 1: the reference held by whoever called new.
  std::atomic<ULONG> references_{1};
};

// The name is fixed at construction. Both flags stay FALSE until put_TreatAsSecure or
// put_HasAuthorityComponent is called.
class SchemeRegistration final : public ComObject<ICoreWebView2CustomSchemeRegistration> {
 public:
  SchemeRegistration(std::wstring name, std::vector<std::wstring> allowed_origins)
      : name_(std::move(name)), allowed_origins_(std::move(allowed_origins)) {}

  HRESULT STDMETHODCALLTYPE get_SchemeName(LPWSTR* value) override { return copy_out(name_, value); }
  HRESULT STDMETHODCALLTYPE get_TreatAsSecure(BOOL* value) override { return read(secure_, value); }
  HRESULT STDMETHODCALLTYPE put_TreatAsSecure(BOOL value) override { return write(secure_, value); }
  HRESULT STDMETHODCALLTYPE get_HasAuthorityComponent(BOOL* value) override { return read(authority_, value); }
  HRESULT STDMETHODCALLTYPE put_HasAuthorityComponent(BOOL value) override { return write(authority_, value); }
  // The array gets one spare slot, so an empty list still asks for a nonzero size. If a copy
  // fails, the strings made so far are freed: with three origins and the second failing, count is
  // 1, so element 0 and then the array are freed, and the caller gets null and 0.
  HRESULT STDMETHODCALLTYPE GetAllowedOrigins(UINT32* count, LPWSTR** origins) override {
    if (!count || !origins) return E_POINTER;
    *count = 0;
    *origins = static_cast<LPWSTR*>(CoTaskMemAlloc(sizeof(LPWSTR) * (allowed_origins_.size() + 1)));
    if (!*origins) return E_OUTOFMEMORY;
    for (const auto& origin : allowed_origins_) {
      if (FAILED(copy_out(origin, &(*origins)[*count]))) {
        for (UINT32 i = 0; i < *count; ++i) CoTaskMemFree((*origins)[i]);
        CoTaskMemFree(*origins);
        *origins = nullptr;
        *count = 0;
        return E_OUTOFMEMORY;
      }
      ++*count;
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetAllowedOrigins(UINT32 count, LPCWSTR* origins) override {
    if (count && !origins) return E_POINTER;
    // Each LPCWSTR is copied into a std::wstring. A count of 0 with null origins is an empty range
    // and clears the list.
    allowed_origins_.assign(origins, origins + count);
    return S_OK;
  }

 private:
  static HRESULT read(BOOL field, BOOL* value) { return value ? (*value = field, S_OK) : E_POINTER; }
  static HRESULT write(BOOL& field, BOOL value) { return field = value, S_OK; }
  std::wstring name_;
  std::vector<std::wstring> allowed_origins_;
  BOOL secure_ = FALSE;
  BOOL authority_ = FALSE;
};

class EnvironmentOptions final : public ComObject<ICoreWebView2EnvironmentOptions, ICoreWebView2EnvironmentOptions4> {
 public:
  // The runtime version defaults to the build-time macro until put_TargetCompatibleBrowserVersion
  // replaces it.
  EnvironmentOptions() : target_version_(TESSARY_WEBVIEW2_TARGET_VERSION) {}

  HRESULT STDMETHODCALLTYPE get_AdditionalBrowserArguments(LPWSTR* value) override {
    return copy_out(arguments_, value);
  }
  HRESULT STDMETHODCALLTYPE put_AdditionalBrowserArguments(LPCWSTR value) override {
    // A null argument stores an empty string instead of failing.
    return arguments_ = value ? value : L"", S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Language(LPWSTR* value) override { return copy_out(language_, value); }
  HRESULT STDMETHODCALLTYPE put_Language(LPCWSTR value) override { return language_ = value ? value : L"", S_OK; }
  HRESULT STDMETHODCALLTYPE get_TargetCompatibleBrowserVersion(LPWSTR* value) override {
    return copy_out(target_version_, value);
  }
  HRESULT STDMETHODCALLTYPE put_TargetCompatibleBrowserVersion(LPCWSTR value) override {
    return target_version_ = value ? value : L"", S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL* value) override {
    return value ? (*value = single_sign_on_, S_OK) : E_POINTER;
  }
  HRESULT STDMETHODCALLTYPE put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL value) override {
    return single_sign_on_ = value, S_OK;
  }

  HRESULT STDMETHODCALLTYPE
  GetCustomSchemeRegistrations(UINT32* count, ICoreWebView2CustomSchemeRegistration*** registrations) override {
    if (!count || !registrations) return E_POINTER;
    *count = 0;
    *registrations = static_cast<ICoreWebView2CustomSchemeRegistration**>(
        CoTaskMemAlloc(sizeof(ICoreWebView2CustomSchemeRegistration*) * (schemes_.size() + 1)));
    if (!*registrations) return E_OUTOFMEMORY;
    for (const auto& scheme : schemes_) {
      // The array is one slot longer than the list, as in GetAllowedOrigins.
      scheme->AddRef();  // the caller releases each
      (*registrations)[(*count)++] = scheme.Get();
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE
  SetCustomSchemeRegistrations(UINT32 count, ICoreWebView2CustomSchemeRegistration** registrations) override {
    if (count && !registrations) return E_POINTER;
    // Each ComPtr built here takes its own reference, and any earlier list is replaced, not
    // appended to.
    schemes_.assign(registrations, registrations + count);
    return S_OK;
  }

 private:
  std::wstring arguments_;
  std::wstring language_;
  std::wstring target_version_;
  BOOL single_sign_on_ = FALSE;
  std::vector<ComPtr<ICoreWebView2CustomSchemeRegistration>> schemes_;
};

}  // namespace

// The registration allows requests from the single origin kAppOrigin.
ComPtr<ICoreWebView2CustomSchemeRegistration> make_app_scheme_registration() {
  auto scheme = adopt<ICoreWebView2CustomSchemeRegistration>(
      new SchemeRegistration(platform::windows::to_wide(kAppScheme), {platform::windows::to_wide(kAppOrigin)}));
  scheme->put_TreatAsSecure(TRUE);
  scheme->put_HasAuthorityComponent(TRUE);
  return scheme;
}

ComPtr<ICoreWebView2EnvironmentOptions> make_environment_options() {
  auto options = adopt<ICoreWebView2EnvironmentOptions>(new EnvironmentOptions());
  ComPtr<ICoreWebView2EnvironmentOptions4> schemes;
  // If the options do not answer ICoreWebView2EnvironmentOptions4, they are returned without the
  // scheme registration.
  if (SUCCEEDED(options.As(&schemes))) {
    auto app_scheme = make_app_scheme_registration();
    // The array only borrows the pointer. SetCustomSchemeRegistrations stores ComPtrs, so the
    // registration outlives app_scheme when it goes at the end of the block.
    ICoreWebView2CustomSchemeRegistration* list[] = {app_scheme.Get()};
    schemes->SetCustomSchemeRegistrations(1, list);
  }
  return options;
}

}  // namespace tessary::framework::win32
