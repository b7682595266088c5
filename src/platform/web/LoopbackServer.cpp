#include "platform/web/LoopbackServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace esc {

struct LoopbackServer::Impl {
  httplib::Server server;
  std::thread thread;
  std::atomic<bool> listenEnded = false;
  socket_t listening = INVALID_SOCKET;
  int port = 0;
};

Result<std::unique_ptr<LoopbackServer>> LoopbackServer::serve(const std::filesystem::path& folder) {
  const auto fail = [](std::string text) { return Error{std::move(text)}; };
  std::error_code ignored;
  if (!std::filesystem::is_directory(folder, ignored)) return fail("no folder " + folder.string() + " to serve");
  auto impl = std::make_unique<Impl>();
  // The mount point refuses paths that climb out of the folder.
  if (!impl->server.set_mount_point("/", folder.string())) return fail("cannot serve " + folder.string());
  // One request per connection, so that stopping never waits for an idle client.
  impl->server.set_keep_alive_max_count(1);
  // The library listens with a backlog of 5: a burst of downloads would see connections dropped
  // and retried a second later, so the backlog is raised once the socket is bound.
  impl->server.set_socket_options([server = impl.get()](socket_t handle) {
    httplib::default_socket_options(handle);
    server->listening = handle;
  });
  impl->port = impl->server.bind_to_any_port("127.0.0.1");
  if (impl->port < 0) return fail("no free port on 127.0.0.1");
  ::listen(impl->listening, SOMAXCONN);
  impl->thread = std::thread([server = impl.get()] {
    server->server.listen_after_bind();
    server->listenEnded = true;
  });
  // stop() only takes effect once the accept loop runs.
  while (!impl->server.is_running() && !impl->listenEnded) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (impl->listenEnded) {
    impl->thread.join();
    return fail("the server on 127.0.0.1 did not start");
  }
  return std::unique_ptr<LoopbackServer>(new LoopbackServer(std::move(impl)));
}

LoopbackServer::LoopbackServer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

LoopbackServer::~LoopbackServer() { stop(); }

std::string LoopbackServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(impl_->port); }

int LoopbackServer::port() const { return impl_->port; }

void LoopbackServer::stop() {
  if (!impl_->thread.joinable()) return;
  impl_->server.stop();
  impl_->thread.join();
}

}  // namespace esc
