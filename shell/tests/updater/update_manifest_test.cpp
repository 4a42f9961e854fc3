/*
 * Tests parse_update_manifest and is_newer_version. parse_update_manifest turns a manifest body
 * plus ManifestRules (platform key, loopback http permission, optional installer kind) into the
 * chosen package's url and signature, along with version text, parsed version, notes, publication
 * date and the raw JSON. is_newer_version decides whether a parsed version is offered against the
 * running one. A package comes from the platforms object by key, and a key with the installer kind
 * suffix is preferred over the plain one; without platforms, url and signature are read from the
 * top level. Every refusal is checked against its exact error text.
 */
#include "update_manifest.h"

#include <gtest/gtest.h>

namespace tessary::updater {
namespace {

// Production rules refuse every plain-http package address. The loopback rules accept http only
// for loopback hosts, as LoopbackHttpPackagesOnlyInTestBuilds shows.
const ManifestRules kProduction{"linux-x86_64", false};
const ManifestRules kLoopbackTests{"linux-x86_64", true};

// Builds a manifest with a Windows entry before a Linux entry, where only the Linux url can be
// replaced. The fixed member order lets raw.dump() be compared with the body character for
// character.
std::string platform_manifest(const std::string& version, const std::string& url = "https://dl.tessary.tech/p") {
  return R"({"version":")" + version +
         R"(","notes":"fixes","pub_date":"2025-01-02T03:04:05Z","platforms":{)"
         R"("windows-x86_64":{"url":"https://dl.tessary.tech/w.exe","signature":"d2lu"},)"
         R"("linux-x86_64":{"url":")" +
         url + R"(","signature":"bGludXg="}}})";
}

// Whether the running 0.1.48 is offered the manifest's version.
struct OfferCase {
  const char* version;
  // Expected answer of is_newer_version against the running 0.1.48.
  bool offered;
};

class VersionOffer : public ::testing::TestWithParam<OfferCase> {};

TEST_P(VersionOffer, OnlyStrictlyNewerVersionsAreOffered) {
  // Parsing with production rules must succeed for every case, pre-release and build suffixes
  // included, so only is_newer_version decides the outcome.
  auto manifest = parse_update_manifest(platform_manifest(GetParam().version), kProduction);
  ASSERT_TRUE(manifest.ok()) << manifest.error();
  auto running = SemanticVersion::parse("0.1.48");
  // Offered only when ranking strictly above. 0.1.100 beats 0.1.48 because 100 > 48 as numbers,
  // while 0.1.48+build.7 ties and is not offered.
  EXPECT_EQ(is_newer_version(manifest->version, *running), GetParam().offered) << GetParam().version;
}

INSTANTIATE_TEST_SUITE_P(AgainstRunning0148, VersionOffer,
                         ::testing::Values(OfferCase{"0.1.48", false}, OfferCase{"0.1.100", true},
                                           OfferCase{"0.1.49", true}, OfferCase{"0.1.47", false},
                                           OfferCase{"0.0.99", false}, OfferCase{"1.0.0", true},
                                           // a pre-release of the running core ranks below it
                                           OfferCase{"0.1.48-rc.1", false},
                                           // a pre-release of a later core ranks above it
                                           OfferCase{"0.1.49-rc.1", true},
                                           // build metadata does not make a version newer
                                           OfferCase{"0.1.48+build.7", false}));

TEST(UpdateManifest, ReadsThisPlatformsPackageAndKeepsTheManifest) {
  const auto body = platform_manifest("0.1.49");
  auto manifest = parse_update_manifest(body, kProduction);
  ASSERT_TRUE(manifest.ok()) << manifest.error();
  EXPECT_EQ(manifest->version_text, "0.1.49");
  EXPECT_EQ(manifest->url, "https://dl.tessary.tech/p");
  EXPECT_EQ(manifest->signature, "bGludXg=");
  EXPECT_EQ(manifest->notes, "fixes");
  EXPECT_EQ(manifest->pub_date, "2025-01-02T03:04:05Z");
  EXPECT_EQ(manifest->raw.dump(), body);  // member order as received

  // The same body under Windows rules yields the other entry, so the entry is picked by the rules'
  // platform key, not by its position.
  auto windows = parse_update_manifest(body, ManifestRules{"windows-x86_64", false});
  ASSERT_TRUE(windows.ok());
  EXPECT_EQ(windows->url, "https://dl.tessary.tech/w.exe");
}

// A Windows setup-program build: its own installer kind's entry first, the plain platform entry otherwise.
struct KindCase {
  const char* name;
  // Members placed inside the platforms object, in this order.
  std::string platforms;
  // Url the selected entry must carry.
  std::string url;
};

class InstallerKindEntry : public ::testing::TestWithParam<KindCase> {};

TEST_P(InstallerKindEntry, IsPreferredOverThePlainPlatform) {
  const auto body = R"({"version":"0.2.0","platforms":{)" + GetParam().platforms + "}}";
  // Windows rules with installer kind nsis, so windows-x86_64-nsis is looked for before
  // windows-x86_64.
  auto manifest = parse_update_manifest(body, ManifestRules{"windows-x86_64", false, "nsis"});
  ASSERT_TRUE(manifest.ok()) << manifest.error();
  EXPECT_EQ(manifest->url, GetParam().url);
}

// KindBeforePlain lists the plain entry first, so the preference comes from the key and not from
// position. OtherKindIgnored shows that an msi entry is skipped for an nsis build. The last
// argument names each instance after its name field.
INSTANTIATE_TEST_SUITE_P(
    Cases, InstallerKindEntry,
    ::testing::Values(KindCase{"OnlyTheKind", R"("windows-x86_64-nsis":{"url":"https://a/setup.exe","signature":"s"})",
                               "https://a/setup.exe"},
                      KindCase{"KindBeforePlain",
                               R"("windows-x86_64":{"url":"https://a/plain.exe","signature":"s"},)"
                               R"("windows-x86_64-nsis":{"url":"https://a/setup.exe","signature":"s"})",
                               "https://a/setup.exe"},
                      KindCase{"OtherKindIgnored",
                               R"("windows-x86_64-msi":{"url":"https://a/p.msi","signature":"s"},)"
                               R"("windows-x86_64":{"url":"https://a/plain.exe","signature":"s"})",
                               "https://a/plain.exe"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UpdateManifest, AKindEntryOfAnotherKindIsNoPackage) {
  // An entry only for another installer kind is not this platform's package, so the error names
  // the plain platform key.
  auto manifest = parse_update_manifest(
      R"({"version":"0.2.0","platforms":{"windows-x86_64-msi":{"url":"https://a/p.msi","signature":"s"}}})",
      ManifestRules{"windows-x86_64", false, "nsis"});
  ASSERT_FALSE(manifest.ok());
  EXPECT_EQ(manifest.error(), "the update manifest has no package for windows-x86_64");
  // Once the kind entry is found, it is checked on its own, and its missing signature is reported
  // under the suffixed key.
  auto broken =
      parse_update_manifest(R"({"version":"0.2.0","platforms":{"windows-x86_64-nsis":{"url":"https://a/setup.exe"}}})",
                            ManifestRules{"windows-x86_64", false, "nsis"});
  ASSERT_FALSE(broken.ok());
  EXPECT_EQ(broken.error(), "the update manifest's package for windows-x86_64-nsis has no signature");
}

TEST(UpdateManifest, TopLevelPackageWithoutNotesOrDate) {
  // No platforms object, so url and signature come from the top level. A null notes counts as
  // absent, just like a missing pub_date.
  auto manifest = parse_update_manifest(
      R"({"version":"0.2.0","url":"https://dl.tessary.tech/p","signature":"c2ln","notes":null})", kProduction);
  ASSERT_TRUE(manifest.ok()) << manifest.error();
  EXPECT_EQ(manifest->url, "https://dl.tessary.tech/p");
  EXPECT_FALSE(manifest->notes.has_value());
  EXPECT_FALSE(manifest->pub_date.has_value());
}

// One refusal case: the body, the rules to parse it with, and the exact expected error.
struct BadManifest {
  const char* name;
  std::string body;
  ManifestRules rules;
  std::string error;
};

class InvalidManifest : public ::testing::TestWithParam<BadManifest> {};

TEST_P(InvalidManifest, IsRefusedWithAClearText) {
  auto manifest = parse_update_manifest(GetParam().body, GetParam().rules);
  ASSERT_FALSE(manifest.ok());
  EXPECT_EQ(manifest.error(), GetParam().error);
}

// Covered stages: syntax, object type, version presence (a number counts as missing), semantic
// form, text type of notes and pub_date, package lookup, then the address. An empty signature is
// refused like a missing one. With neither platforms nor a top-level url, the error names the url.
// Loopback http is refused under production rules, while a remote http address and file: are
// refused even under the loopback rules. An address with a space fails as not an address.
INSTANTIATE_TEST_SUITE_P(
    Cases, InvalidManifest,
    ::testing::Values(
        BadManifest{"NotJson", "<html>oops</html>", kProduction, "the update manifest is not JSON"},
        BadManifest{"Empty", "", kProduction, "the update manifest is not JSON"},
        BadManifest{"Array", "[1,2]", kProduction, "the update manifest is not a JSON object"},
        BadManifest{"NoVersion", R"({"url":"https://a/p","signature":"s"})", kProduction,
                    "the update manifest has no version"},
        BadManifest{"NumericVersion", R"({"version":1,"url":"https://a/p","signature":"s"})", kProduction,
                    "the update manifest has no version"},
        BadManifest{"LooseVersion", R"({"version":"v0.1.49","url":"https://a/p","signature":"s"})", kProduction,
                    "the update manifest's version \"v0.1.49\" is not a semantic version"},
        BadManifest{"TwoPartVersion", R"({"version":"0.2","url":"https://a/p","signature":"s"})", kProduction,
                    "the update manifest's version \"0.2\" is not a semantic version"},
        BadManifest{"NotesNotText", R"({"version":"0.2.0","notes":["a"],"url":"https://a/p","signature":"s"})",
                    kProduction, "the update manifest's notes must be text"},
        BadManifest{"DateNotText", R"({"version":"0.2.0","pub_date":5,"url":"https://a/p","signature":"s"})",
                    kProduction, "the update manifest's pub_date must be text"},
        BadManifest{"MissingPlatform",
                    R"({"version":"0.2.0","platforms":{"windows-x86_64":{"url":"https://a/w","signature":"s"}}})",
                    kProduction, "the update manifest has no package for linux-x86_64"},
        BadManifest{"PlatformsNotAnObject", R"({"version":"0.2.0","platforms":[]})", kProduction,
                    "the update manifest's platforms are not an object"},
        BadManifest{"PlatformWithoutSignature",
                    R"({"version":"0.2.0","platforms":{"linux-x86_64":{"url":"https://a/p"}}})", kProduction,
                    "the update manifest's package for linux-x86_64 has no signature"},
        BadManifest{"NoPackageAtAll", R"({"version":"0.2.0"})", kProduction, "the update manifest has no url"},
        BadManifest{"EmptySignature", R"({"version":"0.2.0","url":"https://a/p","signature":""})", kProduction,
                    "the update manifest has no signature"},
        BadManifest{"HttpPackageInProduction", platform_manifest("0.2.0", "http://dl.tessary.tech/p"), kProduction,
                    "the update package address must use https: http://dl.tessary.tech/p"},
        BadManifest{"HttpLoopbackPackageInProduction", platform_manifest("0.2.0", "http://127.0.0.1:9/p"), kProduction,
                    "the update package address must use https: http://127.0.0.1:9/p"},
        BadManifest{"HttpRemotePackageInTestBuild", platform_manifest("0.2.0", "http://dl.tessary.tech/p"),
                    kLoopbackTests, "the update package address must use https: http://dl.tessary.tech/p"},
        BadManifest{"FilePackage", platform_manifest("0.2.0", "file:///etc/passwd"), kLoopbackTests,
                    "the update package address must use https: file:///etc/passwd"},
        BadManifest{"NotAnAddress", platform_manifest("0.2.0", "dl tessary"), kProduction,
                    "the update package address is not a valid address: dl tessary"}),
    [](const auto& info) { return std::string(info.param.name); });

// Loopback hosts in IPv4, name and bracketed IPv6 form pass over http only under the loopback
// rules. The same urls fail under production rules.
TEST(UpdateManifest, LoopbackHttpPackagesOnlyInTestBuilds) {
  for (const char* url : {"http://127.0.0.1:8123/p", "http://localhost/p", "http://[::1]:80/p"}) {
    EXPECT_TRUE(parse_update_manifest(platform_manifest("0.2.0", url), kLoopbackTests).ok()) << url;
    EXPECT_FALSE(parse_update_manifest(platform_manifest("0.2.0", url), kProduction).ok()) << url;
  }
}

// Asserts only on Linux or Windows x86-64 builds: Linux reports no installer kind and Windows
// reports msi. On any other build nothing is checked.
TEST(UpdateManifest, PlatformKeyOfThisBuild) {
#if defined(__linux__) && defined(__x86_64__)
  EXPECT_EQ(current_platform_key(), "linux-x86_64");
  EXPECT_EQ(current_installer_kind(), "");
#endif
#if defined(_WIN32) && defined(__x86_64__)
  EXPECT_EQ(current_platform_key(), "windows-x86_64");
  EXPECT_EQ(current_installer_kind(), "msi");
#endif
}

}  // namespace
}  // namespace tessary::updater
