#pragma once
// The asynchronous runtime: a worker pool for asynchronous work, a pool for blocking work, and the
// way back to the UI thread, where every reply is delivered (the web view is single-threaded).
// Every entry point takes move-only callables, so responders and owned handles can travel along.
#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "base/result.h"
#include "framework/main_thread.h"

namespace tessary::framework {

// A work's answer as one Result: a Result stays as it is, a plain value becomes Result<T, std::string>.
template <class T>
struct FlatResult {
  using Type = Result<T, std::string>;
  static Type from(T&& value) { return Type(std::move(value)); }
};
template <class T, class E>
struct FlatResult<Result<T, E>> {
  using Type = Result<T, E>;
  static Type from(Result<T, E>&& result) { return std::move(result); }
};

class Runtime {
 public:
  // Created on first use and kept for the life of the process.
  static Runtime& instance();

  template <class F>
  void spawn(F&& work) {  // asynchronous work
    boost::asio::post(async_pool(), std::forward<F>(work));
  }

  template <class F>
  void spawn_blocking(F&& work) {  // blocking work (store calls, launches, file I/O)
    boost::asio::post(blocking_pool(), std::forward<F>(work));
  }

  // Runs `fn` later on the UI thread; always deferred, FIFO among posts.
  template <class F>
  static void post_main(F&& fn) {
    struct Task final : MainThreadTask {
      explicit Task(std::decay_t<F>&& f) : fn(std::move(f)) {}
      void run() override { fn(); }
      std::decay_t<F> fn;
    };
    post_to_main_thread(std::make_unique<Task>(std::decay_t<F>(std::forward<F>(fn))));
  }

  // Runs `work` on a blocking thread and hands `done` its value, or the failed task's text:
  // "task {id} panicked", "task {id} panicked with message \"...\"".
  template <class Work, class Done>
  void run_blocking(Work&& work, Done&& done) {
    using T = std::invoke_result_t<Work&>;
    const std::uint64_t id = next_task_id();
    spawn_blocking([id, work = std::forward<Work>(work), done = std::forward<Done>(done)]() mutable {
      std::string failure;
      try {
        done(Result<T, std::string>(work()));
        return;
      } catch (const std::exception& e) {
        failure = panic_text(id, e.what());
      } catch (...) {
        failure = panic_text(id, nullptr);
      }
      done(Result<T, std::string>(fail(failure)));
    });
  }

  // Runs `work` on a blocking thread, then `done` on the main thread with one flat result: the work's
  // own Result (or its plain value as one), or the failed task's text as its failure. A work whose
  // failure is not text says how that text becomes one with `on_panic`.
  template <class Work, class Done>
  void complete_on_main(Work&& work, Done&& done) {
    complete_on_main(std::forward<Work>(work), std::forward<Done>(done), [](std::string text) { return text; });
  }

  template <class Work, class Done, class OnPanic>
  void complete_on_main(Work&& work, Done&& done, OnPanic&& on_panic) {
    using Flat = FlatResult<std::invoke_result_t<Work&>>;
    run_blocking(std::forward<Work>(work),
                 [done = std::forward<Done>(done), on_panic = std::forward<OnPanic>(on_panic)](auto outcome) mutable {
                   typename Flat::Type flat = outcome ? Flat::from(std::move(outcome).value())
                                                      : typename Flat::Type(fail(on_panic(outcome.error())));
                   post_main([done = std::move(done), flat = std::move(flat)]() mutable { done(std::move(flat)); });
                 });
  }

  static std::string panic_text(std::uint64_t id, const char* message);
  static std::string cancelled_text(std::uint64_t id);

  std::uint64_t next_task_id();

 private:
  Runtime();
  boost::asio::thread_pool& async_pool();
  boost::asio::thread_pool& blocking_pool();
  struct Pools;
  Pools* pools_;
};

}  // namespace tessary::framework
