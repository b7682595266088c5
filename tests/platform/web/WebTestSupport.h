#pragma once

#include "platform/core/TempFolder.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace esc::web_test {

// A fresh folder under the system temp folder, removed when the test ends.
class TempDir {
public:
  TempDir() : path_(makeTemporaryFolder("escapade-web-")) {
    if (path_.empty()) std::abort();
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

  void write(const std::string& name, std::string_view bytes) const {
    const std::filesystem::path file = path_ / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

private:
  std::filesystem::path path_;
};

// An httplib server on 127.0.0.1 whose handlers the test registers before start(): plain HTTP,
// or HTTPS with the given certificate and key.
class ScriptedServer {
public:
  ScriptedServer() : server_(std::make_unique<httplib::Server>()) {}
  ScriptedServer(const std::filesystem::path& certificate, const std::filesystem::path& key)
      : server_(std::make_unique<httplib::SSLServer>(certificate.c_str(), key.c_str())), scheme_("https") {
    if (!server_->is_valid()) std::abort();
  }
  ~ScriptedServer() {
    if (!thread_.joinable()) return;
    server_->stop();
    thread_.join();
  }

  void start() {
    // Connections that curl keeps open would each hold one of the server's few threads.
    server_->set_keep_alive_max_count(1);
    // The library's backlog of 5 would drop some of the connections a test opens at once.
    server_->set_socket_options([this](socket_t handle) {
      httplib::default_socket_options(handle);
      listening_ = handle;
    });
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ < 0) std::abort();
    ::listen(listening_, SOMAXCONN);
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  std::string url(std::string_view path) const {
    return scheme_ + "://127.0.0.1:" + std::to_string(port_) + std::string(path);
  }
  int port() const { return port_; }

  httplib::Server& server() { return *server_; }

private:
  std::unique_ptr<httplib::Server> server_;
  std::string scheme_ = "http";
  std::thread thread_;
  socket_t listening_ = INVALID_SOCKET;
  int port_ = -1;
};

// Listens on 127.0.0.1 and never answers: connections complete in the kernel's backlog.
class SilentListener {
public:
  SilentListener() {
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(socket_, 16) != 0 || ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      std::abort();
    }
    port_ = ntohs(address.sin_port);
  }
  ~SilentListener() {
    if (accepted_ >= 0) ::close(accepted_);
    ::close(socket_);
  }
  SilentListener(const SilentListener&) = delete;
  SilentListener& operator=(const SilentListener&) = delete;

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

  // True once a client has connected, within the safety timeout.
  bool acceptOne(std::chrono::milliseconds safety) {
    pollfd waiting{socket_, POLLIN, 0};
    if (::poll(&waiting, 1, static_cast<int>(safety.count())) != 1) return false;
    accepted_ = ::accept(socket_, nullptr, nullptr);
    return accepted_ >= 0;
  }

private:
  int socket_ = -1;
  int accepted_ = -1;
  int port_ = 0;
};

}  // namespace esc::web_test
