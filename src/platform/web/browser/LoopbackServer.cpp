// A page can listen on no port: serving fails with its reason, which the scenarios and the
// demo that need a server report as they report any other failure to serve.
#include "platform/web/LoopbackServer.h"

namespace esc {

struct LoopbackServer::Impl {};

Result<std::unique_ptr<LoopbackServer>> LoopbackServer::serve(const std::filesystem::path& folder) {
  return Error{"cannot serve " + folder.string() + ": a browser's page listens on no port"};
}

LoopbackServer::LoopbackServer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
LoopbackServer::~LoopbackServer() = default;
std::string LoopbackServer::baseUrl() const { return {}; }
int LoopbackServer::port() const { return 0; }
void LoopbackServer::stop() {}

}  // namespace esc
