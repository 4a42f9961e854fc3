// The handler template: one reference on creation, freed on the last release, Invoke forwarded.
#include "framework/win32/com_callback.h"

#include <gtest/gtest.h>

#include "webview2_sdk.h"

namespace tessary::framework::win32 {
namespace {

TEST(ComCallback, ForwardsInvokeAndLivesUntilTheLastRelease) {
  int calls = 0;
  auto alive = std::make_shared<int>(0);
  std::weak_ptr<int> watch = alive;
  {
    auto handler = callback<ICoreWebView2ProcessFailedEventHandler>(
        [&calls, alive = std::move(alive)](ICoreWebView2*, ICoreWebView2ProcessFailedEventArgs*) {
          ++calls;
          return S_OK;
        });
    EXPECT_EQ(handler->Invoke(nullptr, nullptr), S_OK);
    Microsoft::WRL::ComPtr<IUnknown> unknown;
    ASSERT_EQ(handler.As(&unknown), S_OK);
    Microsoft::WRL::ComPtr<ICoreWebView2WebMessageReceivedEventHandler> other;
    EXPECT_EQ(handler.As(&other), E_NOINTERFACE);
    EXPECT_FALSE(watch.expired());
  }
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace tessary::framework::win32
