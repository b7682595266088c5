/*
 * Runs `WebClient` against real servers on the loopback address and checks how each download ends.
 * `files` serves a temporary folder, while `hostile` answers from handlers that redirect, stream
 * without end, overrun the body cap or hold back their reply. A test starts requests with `get` or
 * `getTexture`, calls `beginFrame` to have finished ones handed over, and then reads the results
 * from the shared request objects. Passing true waits until nothing is in flight; passing false
 * returns with whatever has ended so far. Further tests cover the default limits and the
 * destruction of a client during a transfer.
 */
#include "platform/core/Log.h"
#include "platform/image/ImageCodec.h"
#include "platform/web/LoopbackServer.h"
#include "platform/web/WebClient.h"
#include "WebTestSupport.h"
#include "../image/PngBuilder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace esc {
namespace {

using web_test::ScriptedServer;
using web_test::SilentListener;
using web_test::TempDir;

// 65536 bytes, the number the expected error text spells out; change both together.
constexpr std::size_t kBodyCap = 64 * 1024;

// Generous timeouts, so a loaded machine never turns a case into a timeout; the timeout has a
// test of its own.
WebLimits smallLimits() {
  // The redirect limit of 2 is what the /chain/2 and /chain/3 cases sit on either side of.
  WebLimits limits;
  limits.connectTimeoutMs = 10'000;
  limits.totalTimeoutMs = 10'000;
  limits.maxRedirects = 2;
  limits.maxBodyBytes = kBodyCap;
  return limits;
}

// Fills every channel, alpha included, with multiples of 37 cut to a byte: 0, 37, 74, up to 222,
// then 259 becomes 3. Since 37 is odd, no value repeats within 256 bytes, so in a small texture a
// swapped channel, row or pixel shows up in a comparison.
Texture checkerboard(int width, int height) {
  Texture texture{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height) * 4)};
  for (std::size_t i = 0; i < texture.rgba.size(); ++i) texture.rgba[i] = static_cast<std::uint8_t>(i * 37);
  return texture;
}

std::string asText(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// A header claiming a huge image over one tiny row of pixels: only the declared size is wrong.
std::string pngDeclaring(std::uint32_t width, std::uint32_t height) {
  using namespace testing_png;
  // The data is a single PNG row: the filter byte 0, then one RGBA pixel.
  return asText(PngBuilder().header(width, height, kRgba).imageData({0, 1, 2, 3, 4}).end());
}

class WebClientTest : public ::testing::Test {
protected:
  // Prepares the files and registers the handlers before `hostile` starts. The ASSERT ends the
  // setup if the file server could not be made, and the test body is then skipped.
  void SetUp() override {
    folder.write("hello.txt", "hello");
    folder.write("icon.png", asText(encodePng(icon).value()));
    // Named like an image but holding text, so a check by file extension would be fooled.
    folder.write("page.png", "<html>");
    // Decoded at four bytes a pixel, this would take 1,024,000,000 bytes, though the file itself
    // is tiny.
    folder.write("huge.png", pngDeclaring(16000, 16000));
    const std::string png = asText(encodePng(icon).value());
    // Keeps the PNG signature but loses the end, so the failure comes from the decoder and not
    // from recognising the format.
    folder.write("cut.png", png.substr(0, png.size() / 2));
    files = LoopbackServer::serve(folder.path()).valueOr(nullptr);
    ASSERT_NE(files, nullptr);

    hostile.server().Get("/broken", [](const httplib::Request&, httplib::Response& response) {
      response.status = 500;
      response.set_content("oops", "text/plain");
    });
    hostile.server().Get("/loop", [](const httplib::Request&, httplib::Response& response) {
      response.set_redirect("/loop");
    });
    // The number in the path is how many redirects are still to come: /chain/2 leads to /chain/1,
    // then /chain/0, which answers.
    hostile.server().Get(R"(/chain/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
      const int left = std::stoi(request.matches[1]);
      if (left == 0) {
        response.set_content("arrived", "text/plain");
      } else {
        response.set_redirect("/chain/" + std::to_string(left - 1));
      }
    });
    hostile.server().Get("/to-file", [](const httplib::Request&, httplib::Response& response) {
      response.set_redirect("file:///etc/passwd");
    });
    // Points at the port of this very server, so something does listen there and a refusal cannot
    // be mistaken for a failed connection.
    hostile.server().Get("/to-ftp", [this](const httplib::Request&, httplib::Response& response) {
      response.set_redirect("ftp://127.0.0.1:" + std::to_string(hostile.port()) + "/");
    });
    hostile.server().Get("/big", [](const httplib::Request&, httplib::Response& response) {
      // One byte over the cap, and sent with a Content-Length, so the excess is declared before
      // the body arrives.
      response.set_content(std::string(kBodyCap + 1, 'x'), "text/plain");
    });
    hostile.server().Get("/exact", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(std::string(kBodyCap, 'x'), "text/plain");
    });
    hostile.server().Get("/exact-chunked", [](const httplib::Request&, httplib::Response& response) {
      // Sent in chunks, without a declared length, so the client has to count the bytes itself.
      // The provider is called again with the offset reached so far: 16 chunks of 4096 bytes make
      // 65536, and the next call ends the body.
      response.set_chunked_content_provider("text/plain", [](std::size_t offset, httplib::DataSink& sink) {
        if (offset == kBodyCap) {
          sink.done();
          return true;
        }
        const std::string chunk(std::min<std::size_t>(4096, kBodyCap - offset), 'x');
        return sink.write(chunk.data(), chunk.size());
      });
    });
    hostile.server().Get("/endless", [this](const httplib::Request&, httplib::Response& response) {
      response.set_chunked_content_provider("text/plain", [this](std::size_t, httplib::DataSink& sink) {
        const std::string chunk(4096, 'x');
        // Returning false ends the stream. That happens when the client has hung up and the write
        // fails, or when the test is being torn down.
        return !stopStreaming && sink.write(chunk.data(), chunk.size());
      });
    });
    hostile.server().Get("/held", [this](const httplib::Request&, httplib::Response& response) {
      // The wait has an end of its own, so a test that fails before the release does not block the
      // server for good.
      release.wait_for(std::chrono::seconds(10));
      response.set_content("late", "text/plain");
    });
    hostile.start();
  }

  // Runs before the members are destroyed, so a handler still streaming stops and does not hold up
  // the end of `hostile`.
  void TearDown() override { stopStreaming = true; }

  std::string file(std::string_view name) const { return files->baseUrl() + "/" + std::string(name); }

  const Texture icon = checkerboard(3, 2);
  TempDir folder;
  std::unique_ptr<LoopbackServer> files;
  // This flag, the promise and the future stand before `hostile` because its handlers use them
  // from server threads: members are destroyed in reverse order, so the server goes first.
  std::atomic<bool> stopStreaming = false;
  std::promise<void> released;
  // Shared, because a plain future can give up its result just once, while a handler may run for
  // more than one request.
  std::shared_future<void> release = released.get_future().share();
  ScriptedServer hostile;
  Log log;
};

// One download and how it must end. The body is not compared for a ConnectionError, so those rows
// leave it empty.
struct DownloadCase {
  std::string name;
  std::string url;
  WebResult result;
  long responseCode;
  std::string body;
  std::string errorContains;  // empty: no error
};

TEST_F(WebClientTest, EveryKindOfDownloadEndsAsExpectedWithinOneFrame) {
  // Serving and stopping at once yields an address on a port that was free a moment ago and has no
  // listener now.
  auto stopped = LoopbackServer::serve(folder.path()).valueOr(nullptr);
  ASSERT_NE(stopped, nullptr);
  const std::string stoppedUrl = stopped->baseUrl() + "/hello.txt";
  stopped->stop();
  const std::string tooBig = "response body is over the 65536-byte limit";
  const std::string refused = "unsupported address scheme";

  // The response code tells how far a failed download came: 0 if no answer was received, 302 if a
  // redirect was not followed, 200 if the headers arrived and the body then passed the cap.
  // /chain/2 needs exactly the two redirects allowed, /chain/3 one more.
  const DownloadCase cases[] = {
      {"file", file("hello.txt"), WebResult::Success, 200, "hello", ""},
      {"scheme in capitals", "HTTP://127.0.0.1:" + std::to_string(files->port()) + "/hello.txt", WebResult::Success,
       200, "hello", ""},
      {"missing file", file("nothing.txt"), WebResult::ProtocolError, 404, "", "HTTP/1.1 404 Not Found"},
      {"server error", hostile.url("/broken"), WebResult::ProtocolError, 500, "oops",
       "HTTP/1.1 500 Internal Server Error"},
      {"stopped server", stoppedUrl, WebResult::ConnectionError, 0, "", "Couldn't connect to server"},
      {"redirects up to the limit", hostile.url("/chain/2"), WebResult::Success, 200, "arrived", ""},
      {"one redirect too many", hostile.url("/chain/3"), WebResult::ConnectionError, 302, "", "redirect"},
      {"endless redirects", hostile.url("/loop"), WebResult::ConnectionError, 302, "", "redirect"},
      {"redirect to a file", hostile.url("/to-file"), WebResult::ConnectionError, 302, "", "Unsupported protocol"},
      {"redirect to ftp", hostile.url("/to-ftp"), WebResult::ConnectionError, 302, "", "Unsupported protocol"},
      {"declared body of exactly the cap", hostile.url("/exact"), WebResult::Success, 200, std::string(kBodyCap, 'x'),
       ""},
      {"chunked body of exactly the cap", hostile.url("/exact-chunked"), WebResult::Success, 200,
       std::string(kBodyCap, 'x'), ""},
      {"declared body over the cap", hostile.url("/big"), WebResult::ConnectionError, 200, "", tooBig},
      {"endless chunked body", hostile.url("/endless"), WebResult::ConnectionError, 200, "", tooBig},
      {"file address", "file:///etc/passwd", WebResult::ConnectionError, 0, "", refused},
      {"ftp address", "ftp://127.0.0.1:" + std::to_string(hostile.port()) + "/", WebResult::ConnectionError, 0, "",
       refused},
      {"gopher address", "gopher://127.0.0.1:" + std::to_string(hostile.port()) + "/", WebResult::ConnectionError, 0,
       "", refused},
      {"empty address", "", WebResult::ConnectionError, 0, "", refused},
  };

  WebClient web(log, smallLimits());
  std::vector<std::shared_ptr<const WebRequest>> requests;
  // All are started before any is waited for, so the cases also run side by side and a bad one
  // must not disturb the others.
  for (const DownloadCase& c : cases) requests.push_back(web.get(c.url));
  // Addresses refused for their scheme count as in flight too, until a frame hands them over.
  EXPECT_EQ(web.inFlight(), std::size(cases));
  web.beginFrame(true);
  EXPECT_EQ(web.inFlight(), 0u);

  // Results are matched to cases by index, as the requests were stored in the order they were
  // started, whatever order they ended in.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const DownloadCase& c = cases[i];
    const WebRequest& request = *requests[i];
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(request.done());
    EXPECT_EQ(request.url(), c.url);
    EXPECT_EQ(request.result(), c.result);
    EXPECT_EQ(request.isNetworkError(), c.result == WebResult::ConnectionError);
    EXPECT_EQ(request.isHttpError(), c.result == WebResult::ProtocolError);
    EXPECT_EQ(request.responseCode(), c.responseCode);
    if (c.result != WebResult::ConnectionError) {
      EXPECT_EQ(request.text(), c.body);
    }
    // Checked for failures too: even the endless body may not leave more than the cap behind.
    EXPECT_LE(request.body().size(), kBodyCap);
    if (c.errorContains.empty()) {
      EXPECT_EQ(request.error(), "");
    } else {
      // A substring is enough, since part of the text comes from the transfer library; the whole
      // error is printed on a mismatch.
      EXPECT_NE(request.error().find(c.errorContains), std::string::npos) << request.error();
    }
    EXPECT_EQ(request.texture(), nullptr);
  }
  // Failed downloads are reported through the request alone and leave no line in the log.
  EXPECT_TRUE(log.lines().empty());
}

// Keeps the two outcomes apart: `result` is about the transfer, `decodeErrorContains` about the
// image that came with it.
struct TextureCase {
  std::string name;
  std::string file;
  WebResult result;
  std::string decodeErrorContains;  // empty: decoded
};

TEST_F(WebClientTest, TexturesAreDecodedAndUnusableImagesAreLoggedFailures) {
  // A file that arrives but cannot be decoded is still a Success. The missing file is the reverse:
  // its transfer failed, so no decoding is tried and no decode error is set.
  const TextureCase cases[] = {
      {"PNG", "icon.png", WebResult::Success, ""},
      {"web page", "page.png", WebResult::Success, "not a PNG or JPEG image"},
      {"PNG declaring 16000x16000", "huge.png", WebResult::Success, "16000x16000"},
      {"truncated PNG", "cut.png", WebResult::Success, "PNG"},
      {"missing file", "nothing.png", WebResult::ProtocolError, ""},
  };

  WebClient web(log, smallLimits());
  std::vector<std::shared_ptr<const WebRequest>> requests;
  for (const TextureCase& c : cases) requests.push_back(web.getTexture(file(c.file)));
  web.beginFrame(true);

  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const TextureCase& c = cases[i];
    const WebRequest& request = *requests[i];
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(request.done());
    EXPECT_EQ(request.result(), c.result);
    // Log lines are found by address, because the order in which the images are dealt with is not
    // part of the test.
    const auto logged = std::find_if(log.lines().begin(), log.lines().end(), [&](const LogLine& line) {
      return line.text.find(request.url()) != std::string::npos;
    });
    if (c.decodeErrorContains.empty()) {
      EXPECT_EQ(request.decodeError(), "");
      EXPECT_EQ(logged, log.lines().end());
      continue;
    }
    EXPECT_EQ(request.texture(), nullptr);
    EXPECT_NE(request.decodeError().find(c.decodeErrorContains), std::string::npos) << request.decodeError();
    ASSERT_NE(logged, log.lines().end());
    EXPECT_EQ(logged->level, LogLevel::Error);
    EXPECT_EQ(logged->text, "WebClient: " + request.url() + " is not a usable image: " + request.decodeError());
  }

  // Relies on the intact PNG being the first row of the table. PNG is lossless, so its pixels must
  // come back byte for byte.
  const WebRequest& png = *requests[0];
  ASSERT_NE(png.texture(), nullptr);
  EXPECT_EQ(png.texture()->width, icon.width);
  EXPECT_EQ(png.texture()->height, icon.height);
  EXPECT_EQ(png.texture()->rgba, icon.rgba);
  // One line each for the web page, the oversized image and the truncated one; the good image and
  // the missing file add none.
  EXPECT_EQ(log.lines().size(), 3u);
}

// Every one of many downloads at once is handed over. Their connections arrive together, and one
// the server's backlog dropped would be retried only after a second, past this connect timeout.
TEST_F(WebClientTest, ABurstOfDownloadsFromTheLoopbackServerAllArrive) {
  WebLimits limits = smallLimits();
  limits.connectTimeoutMs = 500;
  WebClient web(log, limits);
  std::vector<std::shared_ptr<const WebRequest>> requests;
  // A request that failed to connect within the 500 ms would end as a ConnectionError and be named
  // below.
  for (int i = 0; i < 40; ++i) requests.push_back(web.get(file("hello.txt")));
  web.beginFrame(true);
  for (const auto& request : requests) {
    EXPECT_EQ(request->result(), WebResult::Success) << request->error();
    EXPECT_EQ(request->text(), "hello");
  }
}

TEST_F(WebClientTest, AServerThatNeverAnswersEndsInTheTotalTimeout) {
  SilentListener silent;
  WebLimits limits = smallLimits();
  // Far below the 10-second connect timeout, so it is the total timeout that ends the request, and
  // soon.
  limits.totalTimeoutMs = 300;
  WebClient web(log, limits);
  auto request = web.get(silent.url());
  web.beginFrame(true);
  EXPECT_EQ(request->result(), WebResult::ConnectionError);
  EXPECT_EQ(request->error(), "Timeout was reached");
}

TEST_F(WebClientTest, PlainDownloadsOfImagesAreNotDecoded) {
  WebClient web(log, smallLimits());
  // The content is not an image, so an attempt to decode it would show up as a decode error and a
  // log line.
  auto request = web.get(file("page.png"));
  web.beginFrame(true);
  EXPECT_EQ(request->result(), WebResult::Success);
  EXPECT_EQ(request->texture(), nullptr);
  EXPECT_EQ(request->decodeError(), "");
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(WebClientTest, RequestsBecomeDoneOnlyAtTheStartOfAFrame) {
  WebClient web(log, smallLimits());
  auto download = web.get(file("hello.txt"));
  auto refused = web.get("ftp://127.0.0.1/");
  // The refusal has ended already, yet waits for the frame like any other request.
  EXPECT_FALSE(download->done());
  // Checked before any frame has begun: game code can rely on a request not changing to done in
  // the middle of a frame.
  EXPECT_FALSE(refused->done());
  EXPECT_EQ(web.inFlight(), 2u);

  web.beginFrame(true);
  EXPECT_TRUE(download->done());
  EXPECT_TRUE(refused->done());
  EXPECT_EQ(download->text(), "hello");

  web.beginFrame(true);  // nothing in flight: returns at once
  EXPECT_EQ(web.inFlight(), 0u);
}

TEST_F(WebClientTest, RequestsAreHandedOverInTheOrderTheyEnd) {
  WebClient web(log, smallLimits());
  // Started first but held by the server, so being handed over in starting order would leave the
  // fast one waiting behind it.
  auto slow = web.get(hostile.url("/held"));
  auto fast = web.get(file("hello.txt"));
  const auto safety = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Polls without waiting, as a running game would; passing true here would wait for the held
  // request as well. The deadline keeps a failure from looping for ever.
  while (!fast->done() && std::chrono::steady_clock::now() < safety) {
    web.beginFrame(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(fast->done());
  EXPECT_FALSE(slow->done());
  EXPECT_EQ(web.inFlight(), 1u);

  // Comes after the checks that `slow` is still open; released any earlier, it could have ended by
  // then.
  released.set_value();
  web.beginFrame(true);
  ASSERT_TRUE(slow->done());
  // Released at once, the held answer arrives well within the one-second timeout.
  EXPECT_EQ(slow->text(), "late");
}

// What the game downloads with: no limit of its own is given anywhere.
TEST(WebClientDefaultsTest, TheGameDownloadsWithinEightMebibytesAndFifteenSeconds) {
  Log log;
  // No limits are passed, so these are the defaults; code that depends on them breaks if they
  // change without notice.
  const WebClient web(log);
  EXPECT_EQ(web.limits().totalTimeoutMs, 15'000);
  EXPECT_EQ(web.limits().connectTimeoutMs, 5'000);
  EXPECT_EQ(web.limits().maxRedirects, 3);
  EXPECT_EQ(web.limits().maxBodyBytes, 8u * 1024 * 1024);
  EXPECT_TRUE(web.limits().trustedAuthorities.empty());
}

TEST(WebClientDefaultsTest, ABodyOfEightMebibytesArrivesAndOneByteMoreIsRefused) {
  // As a constexpr it can be used in the handlers below without being captured. It comes to
  // 8388608 bytes, the number in the error text.
  constexpr std::size_t cap = 8u * 1024 * 1024;
  ScriptedServer server;
  server.server().Get("/exact", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(std::string(cap, 'x'), "text/plain");
  });
  server.server().Get("/over", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(std::string(cap + 1, 'x'), "text/plain");
  });
  // Started after both handlers are in place and before `url` is asked for an address to download
  // from.
  server.start();
  Log log;
  WebClient web(log);
  auto exact = web.get(server.url("/exact"));
  auto over = web.get(server.url("/over"));
  web.beginFrame(true);
  EXPECT_EQ(exact->result(), WebResult::Success) << exact->error();
  EXPECT_EQ(exact->body().size(), cap);
  EXPECT_EQ(over->result(), WebResult::ConnectionError);
  EXPECT_EQ(over->error(), "response body is over the 8388608-byte limit");
}

TEST(WebClientLifetimeTest, DestroyingTheClientAbortsATransferInFlight) {
  Log log;
  SilentListener silent;
  // Both timeouts are a minute, so neither can be what ends the transfer during this test.
  WebLimits patient;
  patient.connectTimeoutMs = 60'000;
  patient.totalTimeoutMs = 60'000;
  auto web = std::make_unique<WebClient>(log, patient);
  auto request = web->get(silent.url());
  // Waits until the connection has really been made; otherwise the client might be destroyed
  // before there was a transfer to abort.
  ASSERT_TRUE(silent.acceptOne(std::chrono::seconds(10)));

  const auto before = std::chrono::steady_clock::now();
  web.reset();
  // Well under the 60-second timeouts, so returning in time shows that the transfer was aborted
  // and not waited out, with room for a slow machine.
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(20));
  // The caller's shared pointer keeps the request alive after the client. No frame handed it over,
  // so it stays in progress for good, and code that waits for it has to know when the client is
  // gone.
  EXPECT_FALSE(request->done());
  EXPECT_EQ(request->result(), WebResult::InProgress);
}

}  // namespace
}  // namespace esc
