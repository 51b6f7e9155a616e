// host:port texts and UDP port probing. Probes use only this machine; a port
// the test itself holds must read as taken.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "recompui_services.h"

namespace {

TEST(Endpoint, PortOfText) {
  struct Case {
    const char* text;
    int port;
  } cases[] = {
      {"host:5000", 5000},  {"host", 7777},          {"host:", 7777},     {"host:70000", 7777},
      {"host:0", 7777},     {"host:65535", 65535},   {"host:12ab", 7777}, {"host:+500", 7777},
      {"host: 500", 7777},  {"[::1]:6000", 6000},    {"a:b:4000", 4000},  {"", 7777},
      {"host:99999999999999999999", 7777},           {":1", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(launcher_endpoint_port(c.text), c.port);
  }
  EXPECT_EQ(launcher_endpoint_port(nullptr), 7777);
}

TEST(Endpoint, SetPort) {
  const std::string long_host(70, 'h');
  struct Case {
    std::string before;
    size_t size;
    int port;
    int result;
    std::string after;
  } cases[] = {
      {"host:1234", 64, 4000, 0, "host:4000"},
      {"", 64, 4000, 0, "0.0.0.0:4000"},
      {":1234", 64, 4000, 0, "0.0.0.0:4000"},
      {"myhost", 64, 9, 0, "myhost:9"},
      {"a:b:1", 64, 2, 0, "a:b:2"},
      // The host is copied out before the buffer is rewritten.
      {"example.org:1", 64, 65535, 0, "example.org:65535"},
      {long_host + ":5", 100, 6, 0, std::string(63, 'h') + ":6"},
      {"host:1", 8, 4000, -1, "host:40"},  // cut short
      {"host:1234", 64, 0, -1, "host:1234"},
      {"host:1234", 64, 65536, -1, "host:1234"},
      {"ab", 3, 5, -1, "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    char buf[128];
    std::memset(buf, 0, sizeof buf);
    std::memcpy(buf, c.before.c_str(), c.before.size() + 1);
    EXPECT_EQ(launcher_endpoint_set_port(buf, c.size, c.port), c.result);
    EXPECT_EQ(std::string(buf), c.after);
  }
  EXPECT_EQ(launcher_endpoint_set_port(nullptr, 64, 4000), -1);
}

// A UDP socket of the test's own, bound to 0.0.0.0 on a port the system picks.
struct HeldPort {
  int fd = -1;
  int port = 0;
  explicit HeldPort(int want = 0) {
    fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    a.sin_port = htons(static_cast<uint16_t>(want));
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return;
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
  }
  ~HeldPort() {
    if (fd >= 0) close(fd);
  }
};

TEST(UdpPort, HeldPortReadsAsTaken) {
  int port;
  {
    HeldPort held;
    ASSERT_GT(held.port, 0);
    port = held.port;
    EXPECT_FALSE(launcher_udp_port_available(port));
    EXPECT_EQ(launcher_udp_find_free_port(port, 1), -1);
  }
  EXPECT_TRUE(launcher_udp_port_available(port));  // released again
}

TEST(UdpPort, OutOfRangePorts) {
  for (int port : {0, -1, 65536, 100000}) {
    SCOPED_TRACE(port);
    EXPECT_FALSE(launcher_udp_port_available(port));
  }
}

TEST(UdpPort, SearchStopsAtTheLastPort) {
  // 65535 is held (by this test, or by someone else): nothing past it may be
  // tried, since port 65536 would wrap to "any port" and always bind.
  HeldPort held(65535);
  if (held.port == 0) {
    ASSERT_FALSE(launcher_udp_port_available(65535));
  }
  EXPECT_EQ(launcher_udp_find_free_port(65535, 32), -1);
  int p = launcher_udp_find_free_port(65530, 32);
  EXPECT_TRUE(p == -1 || (p >= 65530 && p <= 65534)) << p;
  // Out-of-range start falls back to 7777.
  int q = launcher_udp_find_free_port(0, 1);
  EXPECT_TRUE(q == -1 || q == 7777) << q;
}

TEST(UdpPort, GuestBind) {
  char small[15];
  std::memset(small, 'X', sizeof small);
  EXPECT_EQ(launcher_udp_prepare_guest_bind(small, sizeof small), -1);
  EXPECT_EQ(small[0], 'X');  // nothing written
  char buf[32];
  int r = launcher_udp_prepare_guest_bind(buf, sizeof buf);
  if (r == 0) {
    int port = 0;
    ASSERT_EQ(std::sscanf(buf, "0.0.0.0:%d", &port), 1) << buf;
    EXPECT_GE(port, 7778);
    EXPECT_LE(port, 7809);
    EXPECT_EQ(std::string(buf), "0.0.0.0:" + std::to_string(port));
  }
}

}  // namespace
