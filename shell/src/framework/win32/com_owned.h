#pragma once
// Owners for what WebView2 hands out besides interfaces: strings from CoTaskMemAlloc, and event
// registrations that must be removed from their source exactly once.
#include <eventtoken.h>
#include <objbase.h>
#include <wrl/client.h>

#include <functional>
#include <string>
#include <utility>

#include "base/owned.h"

namespace tessary::framework::win32 {

// Takes over the one reference `raw` came with. (mingw-w64's ComPtr::Attach adds a reference of its own,
// unlike the SDK's, so it is never used.)
template <class T>
Microsoft::WRL::ComPtr<T> adopt(T* raw) {
  Microsoft::WRL::ComPtr<T> owned;
  *owned.GetAddressOf() = raw;
  return owned;
}

using CoTaskString = Owned<wchar_t, CoTaskMemFree>;

// Calls `get` with the address of a string out-parameter and answers the text (empty on failure).
template <class Get>
std::wstring take_string(Get&& get) {
  LPWSTR raw = nullptr;
  const HRESULT result = get(&raw);
  CoTaskString owned(raw);
  if (FAILED(result) || !owned) return {};
  return std::wstring(owned.get());
}

// An event handler registered on a source: removed when this owner goes (or earlier, by reset()).
class EventRegistration {
 public:
  EventRegistration() = default;
  EventRegistration(std::function<void(EventRegistrationToken)> remove, EventRegistrationToken token)
      : remove_(std::move(remove)), token_(token) {}
  EventRegistration(EventRegistration&& other) noexcept
      : remove_(std::exchange(other.remove_, nullptr)), token_(other.token_) {}
  EventRegistration& operator=(EventRegistration&& other) noexcept {
    if (this != &other) {
      reset();
      remove_ = std::exchange(other.remove_, nullptr);
      token_ = other.token_;
    }
    return *this;
  }
  EventRegistration(const EventRegistration&) = delete;
  EventRegistration& operator=(const EventRegistration&) = delete;
  ~EventRegistration() { reset(); }

  void reset() {
    if (auto remove = std::exchange(remove_, nullptr)) remove(token_);
  }

 private:
  std::function<void(EventRegistrationToken)> remove_;
  EventRegistrationToken token_{};
};

// Registers `handler` with source->*add and answers the owner that removes it with source->*remove.
template <class Source, class Handler, class Add, class Remove>
EventRegistration register_event(const Microsoft::WRL::ComPtr<Source>& source, Add add, Remove remove,
                                 const Microsoft::WRL::ComPtr<Handler>& handler) {
  EventRegistrationToken token{};
  if (!source || FAILED((source.Get()->*add)(handler.Get(), &token))) return {};
  return EventRegistration([source, remove](EventRegistrationToken t) { (source.Get()->*remove)(t); }, token);
}

}  // namespace tessary::framework::win32
