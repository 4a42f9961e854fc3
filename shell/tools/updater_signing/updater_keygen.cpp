// Makes the package-signing key pair: a minisign public key file and an unencrypted secret key file
// (mode 0600, never overwritten). Prints the value to compile in as the updater's public key.
#include <cstdio>
#include <string>

#include "key_files.h"
#include "minisign_writer.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <public key file> <secret key file>\n", argv[0]);
    return 2;
  }
  using namespace tessary::signing;
  const auto key = generate_signing_key();
  if (auto written = write_file(argv[2], secret_key_file(key), 0600, /*replace=*/false); !written) {
    std::fprintf(stderr, "cannot write the secret key: %s\n", written.error().c_str());
    return 1;
  }
  const auto public_file = public_key_file(key);
  if (auto written = write_file(argv[1], public_file, 0644, /*replace=*/false); !written) {
    std::fprintf(stderr, "cannot write the public key: %s\n", written.error().c_str());
    return 1;
  }
  std::printf("%s\n", to_base64(public_file).c_str());
  return 0;
}
