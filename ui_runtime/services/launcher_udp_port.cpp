// UDP port probing and host:port texts for the net-play host and join forms.
#include "recompui_services.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr int kDefaultPort = 7777;
constexpr int kDefaultSpan = 32;
constexpr int kGuestFirstPort = 7778;
constexpr int kGuestPortCount = 32;  // 7778 to 7809
constexpr size_t kGuestBufMin = 16;  // "0.0.0.0:" and five digits, with room
constexpr size_t kHostMax = 63;      // characters kept of a host

int g_net_started = 0;

bool port_valid(int port) { return port >= 1 && port <= 65535; }

/// Starts the socket layer once: 0 when this call started it, 1 when it was
/// already started. POSIX sockets need no start-up, so this only records it.
int lng_net_startup() {
  if (g_net_started) return 1;
  g_net_started = 1;
  return 0;
}

}  // namespace

bool launcher_udp_port_available(int port) {
  if (!port_valid(port)) return false;
  lng_net_startup();
  int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // No SO_REUSEADDR: the probe must fail whenever another socket holds the port.
  sockaddr_in addr;
  std::memset(&addr, 0, sizeof addr);
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_ANY);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  bool ok = ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
  ::close(fd);
  return ok;
}

int launcher_udp_find_free_port(int start, int span) {
  if (!port_valid(start)) start = kDefaultPort;
  if (span <= 0) span = kDefaultSpan;
  // Compare in the wider type: start + span may pass INT_MAX.
  for (long long p = start; p < static_cast<long long>(start) + span && p <= 65535; ++p) {
    if (launcher_udp_port_available(static_cast<int>(p))) return static_cast<int>(p);
  }
  return -1;
}

int launcher_udp_prepare_guest_bind(char* buf, size_t size) {
  for (int p = kGuestFirstPort; p < kGuestFirstPort + kGuestPortCount; ++p) {
    if (!launcher_udp_port_available(p)) continue;
    if (!buf || size < kGuestBufMin) return -1;
    int n = std::snprintf(buf, size, "0.0.0.0:%d", p);
    return (n >= 0 && static_cast<size_t>(n) < size) ? 0 : -1;
  }
  return -1;
}

int launcher_endpoint_port(const char* text) {
  if (!text) return kDefaultPort;
  const char* colon = std::strrchr(text, ':');
  if (!colon || !colon[1]) return kDefaultPort;
  // Digits only, to the end of the text: "host:12ab" is no port.
  long value = 0;
  for (const char* p = colon + 1; *p; ++p) {
    if (*p < '0' || *p > '9') return kDefaultPort;
    value = value * 10 + (*p - '0');
    if (value > 65535) return kDefaultPort;
  }
  return port_valid(static_cast<int>(value)) ? static_cast<int>(value) : kDefaultPort;
}

int launcher_endpoint_set_port(char* buf, size_t size, int port) {
  if (!buf || size <= 3 || !port_valid(port)) return -1;
  // The host is copied out first: the new text is written over the old one.
  char host[kHostMax + 1];
  // Only the first size bytes are read, whether or not a NUL ends them.
  size_t len = strnlen(buf, size);
  const void* colon = memrchr(buf, ':', len);
  if (colon) len = static_cast<size_t>(static_cast<const char*>(colon) - buf);
  if (len > kHostMax) len = kHostMax;
  std::memcpy(host, buf, len);
  host[len] = '\0';
  int n = std::snprintf(buf, size, "%s:%d", len ? host : "0.0.0.0", port);
  return (n >= 0 && static_cast<size_t>(n) < size) ? 0 : -1;
}
