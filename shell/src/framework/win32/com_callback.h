#pragma once
// WebView2's completion and event handlers as COM objects around a function. mingw-w64 has no WRL
// Callback/RuntimeClass, so this is the one small template every handler goes through: the handler's
// Invoke signature is read from the interface, the object counts its references and frees itself.
#include <unknwn.h>
#include <wrl/client.h>

#include <atomic>
#include <functional>
#include <utility>

#include "com_owned.h"

namespace tessary::framework::win32 {

template <class Interface, class... Args>
class CallbackObject final : public Interface {
 public:
  explicit CallbackObject(std::function<HRESULT(Args...)> function) : function_(std::move(function)) {}

  HRESULT STDMETHODCALLTYPE Invoke(Args... args) override { return function_ ? function_(args...) : S_OK; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    if (riid == IID_IUnknown || riid == __uuidof(Interface)) {
      *object = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 private:
  std::function<HRESULT(Args...)> function_;
  std::atomic<ULONG> references_{1};
};

template <class Interface, class Invoke>
struct CallbackFor;
template <class Interface, class Declaring, class... Args>
struct CallbackFor<Interface, HRESULT (STDMETHODCALLTYPE Declaring::*)(Args...)> {
  using Object = CallbackObject<Interface, Args...>;
};

// A handler of `Interface` that calls `function` with Invoke's arguments; owned by the ComPtr.
template <class Interface, class Function>
Microsoft::WRL::ComPtr<Interface> callback(Function&& function) {
  using Object = typename CallbackFor<Interface, decltype(&Interface::Invoke)>::Object;
  return adopt<Interface>(new Object(std::forward<Function>(function)));
}

}  // namespace tessary::framework::win32
