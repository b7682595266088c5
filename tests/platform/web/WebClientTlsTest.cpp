/*
 * Checks that `WebClient` downloads over HTTPS just from servers whose certificate it can verify,
 * and that a redirect cannot lead from HTTPS to plain HTTP. Two authorities are created for each
 * test, and the client is given the certificate file of one. Each secure server presents a
 * certificate with a different standing, while the handlers are the same, so the outcome depends
 * on the certificate. The cases share one client and are handed over in one frame, as in the plain
 * HTTP tests.
 */
#include "platform/core/Log.h"
#include "platform/web/WebClient.h"
#include "TestCertificates.h"
#include "WebTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace esc {
namespace {

using web_test::ScriptedServer;
using web_test::TempDir;
using web_test::TestAuthority;

// HTTPS servers on 127.0.0.1 with certificates of a test authority the client is told to trust,
// and of one it is not; a plain server beside them.
class WebClientTlsTest : public ::testing::Test {
protected:
  // Starts the servers one after another. The redirect handlers look up `trusted` when a request
  // arrives, so they may be registered before it exists, as long as no download starts until the
  // setup is over.
  void SetUp() override {
    plain.server().Get("/hello", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("plain", "text/plain");
    });
    plain.server().Get("/to-https", [this](const httplib::Request&, httplib::Response& response) {
      response.set_redirect(trusted->url("/hello"));
    });
    plain.start();
    trusted = secureServer(ours.serverCertificate("trusted", -1, 24));
    // The time windows are hours from now: this one closed a day ago, and the next opens in a day.
    // Both lie inside the authority's own -48 to 48, so just the server's certificate is out of
    // date.
    expired = secureServer(ours.serverCertificate("expired", -48, -24));
    notYetValid = secureServer(ours.serverCertificate("not-yet-valid", 24, 48));
    // Properly signed and in date, but made out to a name while the client connects to 127.0.0.1.
    otherName = secureServer(ours.serverCertificate("other-name", -1, 24, "elsewhere.example"));
    untrusted = secureServer(theirs.serverCertificate("untrusted", -1, 24));
  }

  // Handlers go in before the start, and the server is returned already running. The lambdas
  // capture the fixture, which therefore has to outlive the servers; as its members, they do not
  // outlast it.
  std::unique_ptr<ScriptedServer> secureServer(const web_test::CertificateFiles& files) {
    auto server = std::make_unique<ScriptedServer>(files.certificate, files.key);
    server->server().Get("/hello", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("secure", "text/plain");
    });
    server->server().Get("/to-http", [this](const httplib::Request&, httplib::Response& response) {
      response.set_redirect(plain.url("/hello"));
    });
    server->server().Get("/to-https", [this](const httplib::Request&, httplib::Response& response) {
      response.set_redirect(trusted->url("/hello"));
    });
    server->start();
    return server;
  }

  WebLimits trusting() const {
    WebLimits limits;
    limits.connectTimeoutMs = 10'000;
    limits.totalTimeoutMs = 10'000;
    // The path of a PEM file that holds the authority's certificate, not the certificate itself.
    limits.trustedAuthorities = ours.authority();
    return limits;
  }

  // Has to stand before the authorities: they write their files into the folder while being
  // constructed.
  TempDir folder;
  // The two names must differ, because each also names the authority's file in the shared folder;
  // with equal names the second would overwrite the first.
  TestAuthority ours{folder.path(), "our-authority"};
  TestAuthority theirs{folder.path(), "their-authority"};
  ScriptedServer plain;
  std::unique_ptr<ScriptedServer> trusted, expired, notYetValid, otherName, untrusted;
  Log log;
};

// Unlike the plain HTTP table, `error` is compared in full, so an empty one means that no error
// may be set.
struct TlsCase {
  std::string name;
  std::string url;
  WebResult result;
  long responseCode;
  std::string body;   // on success
  std::string error;  // otherwise: curl's text for the failure
};

TEST_F(WebClientTlsTest, OnlyAVerifiedPeerIsDownloadedFromAndASecureDownloadNeverTurnsPlain) {
  // The same text stands for all four bad certificates, so it does not tell which check failed;
  // each case has to differ from the accepted one in a single respect.
  const std::string refusedPeer = "SSL peer certificate or SSH remote key was not OK";
  // A code of 0 shows that the handshake failed before any HTTP answer came. In the
  // secure-to-plain case the 302 did arrive and its target was turned down. The opposite
  // direction, plain to secure, is allowed.
  const TlsCase cases[] = {
      {"a certificate of a trusted authority", trusted->url("/hello"), WebResult::Success, 200, "secure", ""},
      {"an expired certificate", expired->url("/hello"), WebResult::ConnectionError, 0, "", refusedPeer},
      {"a certificate not valid yet", notYetValid->url("/hello"), WebResult::ConnectionError, 0, "", refusedPeer},
      {"a certificate for another name", otherName->url("/hello"), WebResult::ConnectionError, 0, "", refusedPeer},
      {"a certificate of an authority not trusted", untrusted->url("/hello"), WebResult::ConnectionError, 0, "",
       refusedPeer},
      {"secure to secure", trusted->url("/to-https"), WebResult::Success, 200, "secure", ""},
      {"secure to plain", trusted->url("/to-http"), WebResult::ConnectionError, 302, "", "Unsupported protocol"},
      {"plain to secure", plain.url("/to-https"), WebResult::Success, 200, "secure", ""},
  };

  // One client serves the good and the bad peers together, so a verified connection must not make
  // it accept another server's certificate.
  WebClient web(log, trusting());
  std::vector<std::shared_ptr<const WebRequest>> requests;
  for (const TlsCase& c : cases) requests.push_back(web.get(c.url));
  web.beginFrame(true);

  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const TlsCase& c = cases[i];
    const WebRequest& request = *requests[i];
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(request.done());
    EXPECT_EQ(request.result(), c.result);
    EXPECT_EQ(request.responseCode(), c.responseCode);
    EXPECT_EQ(request.error(), c.error);
    if (c.result == WebResult::Success) {
      EXPECT_EQ(request.text(), c.body);
    }
  }
  EXPECT_TRUE(log.lines().empty());
}

// Without being told of the test's authority, the client trusts only the system's.
TEST_F(WebClientTlsTest, TheSystemsAuthoritiesAloneDoNotTrustTheTestsOwn) {
  // Differs from the limits of the test above in the authority alone; the same server and address
  // succeed there, so the refusal here comes from the missing trust.
  WebLimits limits = trusting();
  limits.trustedAuthorities.clear();
  WebClient web(log, limits);
  auto request = web.get(trusted->url("/hello"));
  web.beginFrame(true);
  EXPECT_EQ(request->result(), WebResult::ConnectionError);
  EXPECT_EQ(request->error(), "SSL peer certificate or SSH remote key was not OK");
}

}  // namespace
}  // namespace esc
