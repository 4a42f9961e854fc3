// Signs an update package: writes <package>.minisig and prints the manifest's `signature` value
// (base64 of that file).
//   updater_sign <secret key file> <package> [trusted comment]
#include <cstdio>
#include <ctime>
#include <string>

#include "key_files.h"
#include "minisign_writer.h"

int main(int argc, char** argv) {
  // Exit code 2 means wrong usage; 1 means any later failure.
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: %s <secret key file> <package> [trusted comment]\n", argv[0]);
    return 2;
  }
  using namespace tessary::signing;
  const std::string package_path = argv[2];
  auto secret = read_file(argv[1]);
  if (!secret) {
    std::fprintf(stderr, "cannot read the secret key: %s\n", secret.error().c_str());
    return 1;
  }
  // The key file bytes become text so the parser can split the comment line from the base64 line.
  auto key = parse_secret_key_file(std::string(secret->begin(), secret->end()));
  if (!key) {
    std::fprintf(stderr, "cannot use the secret key: %s\n", key.error().c_str());
    return 1;
  }
  // The whole package is held in memory and signed as one buffer.
  auto package = read_file(package_path);
  if (!package) {
    std::fprintf(stderr, "cannot read the package: %s\n", package.error().c_str());
    return 1;
  }
  SignatureOptions options;
  if (argc == 4) {
    options.trusted_comment = argv[3];
  } else {
    // Default comment, e.g. dist/pkg.tar gives "timestamp:<seconds>\tfile:pkg.tar\thashed"; a path
    // without a slash is used whole.
    const auto slash = package_path.rfind('/');
    options.trusted_comment = "timestamp:" + std::to_string(std::time(nullptr)) +
                              "\tfile:" + package_path.substr(slash == std::string::npos ? 0 : slash + 1) + "\thashed";
  }
  const auto signature = signature_file(*key, *package, options);
  // An earlier signature file is replaced; the printed value is base64 of the whole four-line
  // file.
  if (auto written = write_file(package_path + ".minisig", signature, 0644, /*replace=*/true); !written) {
    std::fprintf(stderr, "cannot write the signature: %s\n", written.error().c_str());
    return 1;
  }
  std::printf("%s\n", to_base64(signature).c_str());
  return 0;
}
