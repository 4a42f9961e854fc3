/*
 * Holds either a value or an error in one variant, the value at index 0 and the error at index 1.
 * fail() wraps an error in Failure, so the constructor can tell a failure from a value even when T
 * and E are the same type. The void form keeps only a flag and an error, which stays
 * default-constructed on success. Asking the variant form for the side it does not hold throws
 * std::bad_variant_access.
 */
#pragma once
// A small value-or-error type: failures travel as values, never as exceptions across the bridge.
#include <string>
#include <utility>
#include <variant>

namespace tessary {

template <class E>
struct Failure {
  E error;
};

template <class E>
Failure<std::decay_t<E>> fail(E&& error) {
  return {std::forward<E>(error)};
}

// A string literal becomes a Failure<std::string> here rather than going through the template.
inline Failure<std::string> fail(const char* error) { return {std::string(error)}; }

template <class T, class E = std::string>
class Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  // The failure's error is converted into E, so any error type E can be built from fits.
  template <class F>
  Result(Failure<F> failure) : state_(std::in_place_index<1>, E(std::move(failure.error))) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

  E& error() & { return std::get<1>(state_); }
  const E& error() const& { return std::get<1>(state_); }
  E&& error() && { return std::get<1>(std::move(state_)); }

 private:
  std::variant<T, E> state_;
};

template <class E>
class Result<void, E> {
 public:
  Result() = default;
  template <class F>
  Result(Failure<F> failure) : error_(E(std::move(failure.error))), failed_(true) {}

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  E& error() & { return error_; }
  const E& error() const& { return error_; }

 private:
  E error_{};
  bool failed_ = false;
};

using Status = Result<void, std::string>;

}  // namespace tessary
