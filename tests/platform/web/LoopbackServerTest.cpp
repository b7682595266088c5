/*
 * Tests a local HTTP server that serves one folder, speaking to it over raw sockets. rawRequest()
 * opens a connection, sends one request and collects the answer until the server hangs up;
 * statusLineOf() and bodyOf() cut that answer apart. The fixture writes two files into the served
 * folder and one beside it, then starts a server for each test.
 */
#include "platform/web/LoopbackServer.h"
#include "WebTestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace esc {
namespace {

using web_test::TempDir;

struct RawResponse {
  std::string text;
  bool hungUp = false;  // the server closed the connection, rather than the safety timeout ending the wait
};

// Sends the request line exactly as written, so that no client library tidies the path first;
// nullopt when nothing listens.
std::optional<RawResponse> rawRequest(int port, const std::string& requestLine,
                                      const std::string& headers = "Connection: close\r\n") {
  const int connection = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // Socket addresses hold the address and the port in network byte order, hence htonl here and
  // htons below.
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  if (::connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(connection);
    return std::nullopt;
  }
  // The request line brings its own line end. The blank line after the headers ends the request;
  // without it the server would wait for more headers.
  const std::string request = requestLine + "Host: 127.0.0.1\r\n" + headers + "\r\n";
  ::send(connection, request.data(), request.size(), MSG_NOSIGNAL);
  RawResponse response;
  char buffer[4096];
  pollfd reading{connection, POLLIN, 0};
  // poll() returns 0 after ten seconds without data or a hang-up, so a connection that is kept
  // open ends the loop with hungUp still false.
  while (::poll(&reading, 1, 10'000) == 1) {
    const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
    if (got <= 0) {
      response.hungUp = true;
      break;
    }
    // An answer can arrive in several pieces, so they are collected until the loop ends.
    response.text.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(connection);
  return response;
}

// Without a line end, find() gives npos and substr() returns the whole text.
std::string statusLineOf(const std::string& response) { return response.substr(0, response.find("\r\n")); }

std::string bodyOf(const std::string& response) {
  const std::size_t end = response.find("\r\n\r\n");
  // The 4 skips the blank line itself; an answer whose headers never ended has no body.
  return end == std::string::npos ? "" : response.substr(end + 4);
}

class LoopbackServerTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Lies one level above the served folder, where a climbing path would reach it; the tests
    // search the answers for its text.
    root.write("secret.txt", "secret-content");
    root.write("served/a.txt", "alpha");
    root.write("served/sub/b.txt", "beta");
    Result<std::unique_ptr<LoopbackServer>> started = LoopbackServer::serve(root.path() / "served");
    ASSERT_TRUE(started.ok()) << started.error();
    server = std::move(*started);
  }

  // Members are destroyed in reverse order, so the server goes before the folder it serves.
  TempDir root;
  std::unique_ptr<LoopbackServer> server;
};

struct FileCase {
  std::string request;
  std::string statusLine;
  std::string body;
};

TEST_F(LoopbackServerTest, ServesTheFilesOfItsFolder) {
  // A path may step up as long as it stays inside the folder. A folder is not listed and answers
  // 404.
  const FileCase cases[] = {
      {"GET /a.txt", "HTTP/1.1 200 OK", "alpha"},
      {"GET /sub/b.txt", "HTTP/1.1 200 OK", "beta"},
      {"GET /sub/../a.txt", "HTTP/1.1 200 OK", "alpha"},
      {"HEAD /a.txt", "HTTP/1.1 200 OK", ""},
      {"GET /nothing.txt", "HTTP/1.1 404 Not Found", ""},
      {"GET /sub/", "HTTP/1.1 404 Not Found", ""},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.request);
    const std::optional<RawResponse> response = rawRequest(server->port(), c.request + " HTTP/1.1\r\n");
    ASSERT_TRUE(response.has_value());
    EXPECT_EQ(statusLineOf(response->text), c.statusLine);
    // An empty body in the table means that the status line alone is compared.
    if (!c.body.empty()) {
      EXPECT_EQ(bodyOf(response->text), c.body);
    }
  }
}

TEST_F(LoopbackServerTest, NeverServesFilesOutsideItsFolder) {
  // The same climb is written with plain dots, encoded dots, encoded slashes and a doubled slash,
  // because the limit has to hold after decoding too.
  const std::string climbs[] = {
      "/../secret.txt",
      "/sub/../../secret.txt",
      "/%2e%2e/secret.txt",
      "/..%2fsecret.txt",
      "/sub/%2e%2e%2f%2e%2e%2fsecret.txt",
      "//../secret.txt",
  };
  for (const std::string& path : climbs) {
    SCOPED_TRACE(path);
    const std::optional<RawResponse> response = rawRequest(server->port(), "GET " + path + " HTTP/1.1\r\n");
    ASSERT_TRUE(response.has_value());
    // Which refusal comes back is left open; the test rules out success and the file's text.
    EXPECT_NE(statusLineOf(response->text), "HTTP/1.1 200 OK");
    EXPECT_EQ(response->text.find("secret-content"), std::string::npos);
  }
}

TEST_F(LoopbackServerTest, AddressIsTheLoopbackAndAFreePort) {
  EXPECT_GT(server->port(), 0);
  EXPECT_EQ(server->baseUrl(), "http://127.0.0.1:" + std::to_string(server->port()));
  // A second server on the same folder must run beside the first, so the port cannot be a fixed
  // one.
  auto second = LoopbackServer::serve(root.path() / "served");
  ASSERT_TRUE(second.ok()) << second.error();
  EXPECT_NE((*second)->port(), server->port());
  EXPECT_TRUE(rawRequest((*second)->port(), "GET /a.txt HTTP/1.1\r\n").has_value());
}

// A connection kept open for more requests would hold stop() until the server's keep-alive timeout.
TEST_F(LoopbackServerTest, HangsUpAfterEachAnswer) {
  // The empty headers leave out the client's own Connection: close. HTTP/1.1 keeps connections
  // open by default, so hanging up has to come from the server.
  const std::optional<RawResponse> response = rawRequest(server->port(), "GET /a.txt HTTP/1.1\r\n", "");
  ASSERT_TRUE(response.has_value());
  EXPECT_EQ(bodyOf(response->text), "alpha");
  EXPECT_NE(response->text.find("\r\nConnection: close\r\n"), std::string::npos) << response->text;
  EXPECT_TRUE(response->hungUp);
}

TEST_F(LoopbackServerTest, AStoppedServerRefusesConnections) {
  const int port = server->port();
  server->stop();
  EXPECT_FALSE(rawRequest(port, "GET /a.txt HTTP/1.1\r\n").has_value());
  server->stop();  // a second stop, and the destructor's, are harmless
  EXPECT_EQ(server->port(), port);
}

TEST_F(LoopbackServerTest, OnlyAnExistingFolderIsServed) {
  const std::filesystem::path notFolders[] = {root.path() / "missing", root.path() / "secret.txt", ""};
  for (const std::filesystem::path& path : notFolders) {
    SCOPED_TRACE(path.string());
    const auto refused = LoopbackServer::serve(path);
    EXPECT_FALSE(refused.ok());
    // The message has to name the path, so that a caller can see which folder was refused.
    EXPECT_NE(refused.error().find(path.string()), std::string::npos) << refused.error();
  }
}

}  // namespace
}  // namespace esc
