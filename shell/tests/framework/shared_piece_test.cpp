/*
 * Tests sealed shared-memory pieces that carry bytes by file descriptor. seal_piece copies bytes
 * into a descriptor and seals it. check_piece accepts only a sealed, non-empty descriptor of
 * exactly the announced size within a bound, and read_piece copies the bytes back out. Once
 * sealed, the file can no longer be written, resized or mapped writable.
 */
#include "framework/gtk/shared_piece.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <numeric>
#include <vector>

namespace tessary::framework {
namespace {

// The bound the tests use: 16 << 20 bytes, 16 MiB.
constexpr std::size_t kMax = std::size_t{16} << 20;

std::vector<std::uint8_t> pattern(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  // Adding i / 251 to i * 7 keeps the pattern from repeating every 256 bytes, so bytes read from a
  // wrong offset show up as a mismatch.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
  return bytes;
}

TEST(SharedPiece, CarriesEveryByteOfPiecesOfAnySize) {
  // One byte (an end flag alone), around a memory page, a body piece and its flag, the bound.
  for (const std::size_t size :
       {std::size_t{1}, std::size_t{4095}, std::size_t{4096}, std::size_t{4097}, (std::size_t{4} << 20) + 1, kMax}) {
    const auto bytes = pattern(size);
    auto piece = seal_piece(bytes);
    ASSERT_TRUE(piece) << size << ": " << piece.error();
    ASSERT_TRUE(check_piece(piece->get(), size, kMax)) << size;
    std::vector<std::uint8_t> read(size);
    ASSERT_TRUE(read_piece(piece->get(), read)) << size;
    EXPECT_EQ(read, bytes) << size;
  }
}

TEST(SharedPiece, TheSenderCanNoLongerChangeASealedPiece) {
  const auto bytes = pattern(8192);
  auto piece = seal_piece(bytes);
  ASSERT_TRUE(piece);
  const std::uint8_t other = 0xEE;
  EXPECT_EQ(pwrite(piece->get(), &other, 1, 0), -1);
  EXPECT_NE(ftruncate(piece->get(), 10), 0);
  EXPECT_NE(ftruncate(piece->get(), 1 << 20), 0);
  EXPECT_EQ(mmap(nullptr, bytes.size(), PROT_READ | PROT_WRITE, MAP_SHARED, piece->get(), 0), MAP_FAILED);
}

TEST(SharedPiece, RefusesWhatIsNotASealedPieceOfTheAnnouncedSize) {
  const auto bytes = pattern(4096);
  auto sealed = seal_piece(bytes);
  ASSERT_TRUE(sealed);
  // A memfd with the same bytes and size as the sealed piece and sealing allowed, but with no
  // seals applied, so only the missing seals can make check_piece refuse it.
  OwnedFd unsealed(memfd_create("unsealed", MFD_CLOEXEC | MFD_ALLOW_SEALING));
  ASSERT_EQ(write(unsealed.get(), bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  struct Case {
    const char* what;
    int fd;
    std::size_t size;
    std::size_t max;
  };
  const Case cases[] = {
      {"unsealed: the sender could still change it", unsealed.get(), 4096, kMax},
      {"announced larger than the file", sealed->get(), 4097, kMax},
      {"announced smaller than the file", sealed->get(), 4095, kMax},
      {"empty", sealed->get(), 0, kMax},
      {"above the bound", sealed->get(), 4096, 4095},
      {"not a file", -1, 4096, kMax},
  };
  for (const auto& c : cases) EXPECT_FALSE(check_piece(c.fd, c.size, c.max)) << c.what;
}

TEST(SharedPiece, AShortFileIsAFailureNotAShortRead) {
  const auto bytes = pattern(100);
  auto piece = seal_piece(bytes);
  ASSERT_TRUE(piece);
  std::vector<std::uint8_t> read(200);
  EXPECT_FALSE(read_piece(piece->get(), read));
}

}  // namespace
}  // namespace tessary::framework
