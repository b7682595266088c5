#pragma once

#include "platform/core/Result.h"

#include <filesystem>
#include <memory>
#include <string>

namespace esc {

// A small HTTP server on 127.0.0.1 and a free port, serving the files of one folder (GET and
// HEAD; a missing file answers 404) from its own thread until stopped. Used by the scenarios,
// the demo and the tests, never by the game itself.
class LoopbackServer {
public:
  // Fails when the folder is missing or no port could be bound; never null otherwise.
  static Result<std::unique_ptr<LoopbackServer>> serve(const std::filesystem::path& folder);
  ~LoopbackServer();  // stops
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // "http://127.0.0.1:PORT", without a trailing slash.
  std::string baseUrl() const;
  int port() const;
  // Stops accepting and closes; later requests to the address fail with a connection error.
  void stop();

private:
  struct Impl;
  explicit LoopbackServer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace esc
