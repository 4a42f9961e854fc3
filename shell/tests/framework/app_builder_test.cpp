/*
 * Tests AppBuilder, which collects plugins, an invoke handler and an external-link handler, then
 * passes them together with the context and options to a factory in a single AppParts. The
 * factory's result becomes the result of build, whether that is an App or an error. NamedPlugin
 * and StubApp are the smallest plugin and app that let the test see what reached the factory.
 */
#include <gtest/gtest.h>

#include "framework/app.h"

namespace tessary::framework {
namespace {

class NamedPlugin final : public Plugin {
 public:
  explicit NamedPlugin(std::string name) : name_(std::move(name)) {}
  std::string_view name() const override { return name_; }
  // Never handles a command: only the name matters here.
  bool invoke(std::string_view, InvokeRequest&, Responder&, AppHandle&) override { return false; }

 private:
  std::string name_;
};

class StubApp final : public App {
 public:
  // The distinctive 7 shows that the app build returns is the one the factory made.
  int run() override { return 7; }
};

TEST(AppBuilder, HandsEverythingItCollectedToTheToolkitOnce) {
  std::string linked;
  AppBuilder builder;
  builder.plugin(std::make_unique<NamedPlugin>("fs"))
      .plugin(std::make_unique<NamedPlugin>("http"))
      .invoke_handler([](InvokeRequest&, Responder&, AppHandle&) { return true; })
      .external_link_handler([&](std::string uri) { linked = std::move(uri); });
  // Names come back in registration order.
  EXPECT_EQ(builder.plugin_names(), (std::vector<std::string>{"fs", "http"}));

  ApplicationContext context;
  context.product_name = "Tessary Desktop";
  AppOptions options;
  options.automation = true;
  options.text_argument_commands = {"open_paper_word_document"};

  int factory_calls = 0;
  auto built =
      builder.build(std::move(context), std::move(options), [&](AppParts parts) -> Result<std::unique_ptr<App>> {
        ++factory_calls;
        EXPECT_EQ(parts.context.product_name, "Tessary Desktop");
        EXPECT_TRUE(parts.options.automation);
        EXPECT_EQ(parts.options.text_argument_commands, std::vector<std::string>{"open_paper_word_document"});
        EXPECT_EQ(parts.plugins.size(), 2u);
        EXPECT_EQ(parts.plugins[0]->name(), "fs");
        EXPECT_EQ(parts.plugins[1]->name(), "http");
        EXPECT_TRUE(parts.handler);
        // Calling the link handler from inside the factory proves it is the handler registered
        // above, and it updates linked.
        parts.link_handler("https://example.org/");
        return std::unique_ptr<App>(std::make_unique<StubApp>());
      });
  ASSERT_TRUE(built);
  // The factory runs exactly once per build.
  EXPECT_EQ(factory_calls, 1);
  EXPECT_EQ((*built)->run(), 7);
  EXPECT_EQ(linked, "https://example.org/");
}

TEST(AppBuilder, TheToolkitsRefusalIsTheBuildsResult) {
  AppBuilder builder;
  // An empty builder passes no plugins and empty handlers, which test false.
  auto built = builder.build({}, {}, [](AppParts parts) -> Result<std::unique_ptr<App>> {
    EXPECT_TRUE(parts.plugins.empty());
    EXPECT_FALSE(parts.handler);
    EXPECT_FALSE(parts.link_handler);
    return fail("cannot open a display for window \"main\"");
  });
  ASSERT_FALSE(built);
  // The factory's error text is returned unchanged.
  EXPECT_EQ(built.error(), "cannot open a display for window \"main\"");
}

}  // namespace
}  // namespace tessary::framework
