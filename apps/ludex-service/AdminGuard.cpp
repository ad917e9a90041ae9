/*
 * Makes the admin token and decides whether a request may use the admin operations. issueToken has
 * to succeed in making a token first, because an empty one refuses every request. refusal then
 * tests host, origin and token in that order and returns the first reason found.
 */
#include "apps/ludex-service/AdminGuard.h"

#include <fcntl.h>
#include <unistd.h>

#include "engine/crypto/Crypto.h"

namespace ludex_service {
namespace {

// The host part of "host[:port]" or "[v6]:port".
std::string hostPart(const std::string& value) {
  // An IPv6 address has colons of its own, so it is cut after its bracket: "[::1]:8080" gives
  // "[::1]", where a cut at the first colon would leave "[".
  if (!value.empty() && value.front() == '[') {
    const size_t end = value.find(']');
    return end == std::string::npos ? value : value.substr(0, end + 1);
  }
  return value.substr(0, value.find(':'));
}

}  // namespace

bool AdminGuard::issueToken(const std::string& file, std::string& error) {
  token_ = engine::crypto::toHex(engine::crypto::randomBytes(16));
  if (file.empty()) return true;
  ::unlink(file.c_str());  // a file left by another user or mode is not reused
  // O_EXCL makes the open fail if something appears at the path after the unlink, and the
  // owner-only mode takes effect because the file is created by this very call.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
  if (fd < 0) {
    error = "cannot write the admin token to " + file;
    return false;
  }
  const std::string line = token_ + "\n";
  // A short write counts as a failure too, since a cut token would be useless to its reader.
  const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  ::close(fd);
  if (!written) error = "cannot write the admin token to " + file;
  return written;
}

bool AdminGuard::isLoopbackHost(const std::string& hostHeader) {
  const std::string host = hostPart(hostHeader);
  return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

std::string AdminGuard::refusal(const std::string& host, const std::string* origin,
                                const std::string& authorization) const {
  if (!isLoopbackHost(host)) return "admin requests need a loopback Host";
  if (origin != nullptr) {
    const std::string prefix = "http://";
    if (origin->rfind(prefix, 0) != 0 || !isLoopbackHost(origin->substr(prefix.size()))) {
      return "admin requests from web pages of other origins are refused";
    }
  }
  const std::string expected = "Bearer " + token_;
  // Without the empty test, a bare "Bearer " would match before a token has been issued.
  if (token_.empty() || !engine::crypto::constantTimeEquals(authorization, expected)) {
    return "admin requests need the admin token";
  }
  return {};
}

}  // namespace ludex_service
