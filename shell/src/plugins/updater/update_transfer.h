#pragma once
// The updater's two transfers over libcurl: the manifest (small, with the check's time-out) and the
// package (streamed with progress, bounded by its announced length). Both block; run them on the
// blocking pool.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "base/bytes.h"
#include "base/result.h"
#include "package_file.h"

namespace tessary::updater {

struct TransferRules {
  bool allow_loopback_http = false;  // see update_url.h
  std::string user_agent;
};

struct ManifestResponse {
  long status = 0;
  std::string body;
};

inline constexpr std::size_t kMaxManifestBytes = 1 << 20;

// A non-success status is an error; 204 comes back as a response with an empty body.
Result<ManifestResponse> fetch_manifest(const std::string& url, std::optional<std::chrono::milliseconds> timeout,
                                        const TransferRules& rules);

struct DownloadObserver {
  std::function<void(std::optional<std::uint64_t> content_length)> started;  // once, before any chunk
  std::function<void(std::size_t chunk_length)> progress;                    // per chunk received
  std::function<bool()> cancelled;                                           // polled during the transfer
};

inline constexpr std::uint64_t kMaxPackageBytes = std::uint64_t{512} << 20;

// The package goes into a temporary file in `directory` as it arrives.
Result<PackageFile> download_package(const std::string& url, const TransferRules& rules,
                                     const DownloadObserver& observer, const std::string& directory,
                                     std::uint64_t max_bytes = kMaxPackageBytes);

}  // namespace tessary::updater
