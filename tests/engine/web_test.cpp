// HTTP GET against a real server on the loopback: results arrive only through Poll, and every
// failure (status, time-out, refused connection, oversized body) leaves no body behind.
#include <gtest/gtest.h>
#include <httplib.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/web.h"

using namespace engine;

namespace {

// A port that was free a moment ago: nothing listens there, so connecting is refused.
int FreePort() {
  // The zero-initialised address leaves sin_port at 0, which asks the kernel to pick an unused
  // port. getsockname then reads the choice back in network byte order, hence the ntohs on return.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), len), 0);
  EXPECT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);
  ::close(fd);
  return ntohs(addr.sin_port);
}

// Each test gets its own server on its own thread and its own client. Handlers run on server
// threads, so what they share with the test body is either guarded by mutex_ or atomic.
class WebTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_.Get("/config", [](const httplib::Request& req, httplib::Response& res) {
      // Echoing X-Probe into the body lets a test prove that its request headers reached the
      // server.
      res.set_content("{\"verdata\":7} " + req.get_header_value("X-Probe"), "application/json");
    });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("not here", "text/plain");
    });
    // Holds the reply until Release() or for 10 seconds at most. served_ is set after the wait, so
    // while it is still false no /slow handler has got past that point.
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      released_.wait_for(lock, std::chrono::seconds(10), [this] { return release_; });
      res.set_content("late", "text/plain");
      served_ = true;
    });
    server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      // The whole body is known up front, so the reply announces its length of 5000 bytes.
      res.set_content(std::string(5000, 'x'), "application/zip");
    });
    server_.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
      // Chunked replies carry no total length, so the client can find the excess only by counting
      // what arrives. The offset is the number of bytes already written: ten pieces of 500 go out
      // at offsets 0 to 4500, and the call at 5000 ends the body.
      res.set_chunked_content_provider("application/zip", [](size_t offset, httplib::DataSink& sink) {
        if (offset >= 5000) {
          sink.done();
          return true;
        }
        std::string piece(500, 'y');
        return sink.write(piece.data(), piece.size());
      });
    });
    // Binding before the thread starts makes port_ known to the test thread without any locking.
    // The loop below then waits until the server is listening, so neither a request nor stop() can
    // come too early.
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  void TearDown() override {
    // The order matters. Shutdown ends the client's transfers first, then Release wakes a handler
    // still blocked in /slow. Without that, join() would wait for the handler to sit out its 10
    // seconds.
    web_.Shutdown();
    Release();
    server_.stop();
    thread_.join();
  }

  void Release() {
    // The flag changes under the mutex so that a handler which has just tested it, but is not yet
    // asleep, cannot miss the notification.
    std::lock_guard lock(mutex_);
    release_ = true;
    released_.notify_all();
  }

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  // Fetches and delivers the result the way the frame loop does.
  WebResult Fetch(const std::string& path, double timeout = 5) {
    WebResult out;
    bool called = false;
    // The callback writes to locals of this call, so the wait and the Poll both come before the
    // return. The wait of 10 is longer than the time-outs the tests pass here, which lets a
    // timed-out request finish as an ordinary result.
    web_.Get(Url(path), {}, timeout, [&](WebResult r) {
      out = std::move(r);
      called = true;
    });
    EXPECT_TRUE(web_.WaitForCompletions(10));
    web_.Poll();
    EXPECT_TRUE(called);
    return out;
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::condition_variable released_;
  bool release_ = false;
  // Atomic because a server thread writes it while the test thread reads it without taking mutex_.
  std::atomic<bool> served_{false};
  Web web_;
};

}  // namespace

TEST_F(WebTest, OkBodyArrivesOnlyThroughPollOnThePollingThread) {
  std::atomic<int> calls{0};
  std::thread::id calledOn;
  WebResult result;
  web_.Get(Url("/config"), {{"Content-Type", "application/json"}, {"X-Probe", "probe"}}, 15, [&](WebResult r) {
    calledOn = std::this_thread::get_id();
    result = std::move(r);
    ++calls;
  });
  ASSERT_TRUE(web_.WaitForCompletions(10));
  EXPECT_EQ(calls, 0) << "finished, but not delivered before Poll";
  // A finished request still counts as pending until Poll has run its callback.
  EXPECT_EQ(web_.Pending(), 1);

  EXPECT_EQ(web_.Poll(), 1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(calledOn, std::this_thread::get_id());
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.status, 200);
  EXPECT_EQ(result.body, "{\"verdata\":7} probe");
  EXPECT_EQ(result.error, "");
  EXPECT_EQ(web_.Pending(), 0);
  // A second Poll finds nothing, so one request gives exactly one callback.
  EXPECT_EQ(web_.Poll(), 0);
  EXPECT_EQ(calls, 1);
}

TEST_F(WebTest, FailuresKeepNoBody) {
  web_.SetMaxBodyBytes(1000);
  struct Case {
    const char* path;
    double timeout;
    long status;
    const char* error;
  };
  // The error column is a substring of the message. Status 0 means no response came, as in the
  // time-out, while both oversized bodies report 200 because the status line arrived before the
  // limit was hit. The /slow handler stays blocked during the later cases, which other server
  // threads answer.
  const Case cases[] = {
      {"/missing", 5, 404, "HTTP 404"},
      {"/slow", 0.3, 0, "timed out"},
      {"/big", 5, 200, "limit of 1000"},
      {"/big-chunked", 5, 200, "limit of 1000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    WebResult r = Fetch(c.path, c.timeout);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.body, "");
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
  }
  web_.SetMaxBodyBytes(5000);
  EXPECT_EQ(Fetch("/big").body.size(), 5000u) << "a body of exactly the limit is accepted";
}

TEST_F(WebTest, RefusedConnectionAndForeignSchemesFail) {
  int port = FreePort();
  WebResult out;
  bool called = false;
  for (std::string url : {"http://127.0.0.1:" + std::to_string(port) + "/config", std::string("file:///etc/passwd")}) {
    SCOPED_TRACE(url);
    // Reset on each pass, or the second URL could pass on the first one's callback.
    called = false;
    web_.Get(url, {}, 5, [&](WebResult r) {
      out = std::move(r);
      called = true;
    });
    ASSERT_TRUE(web_.WaitForCompletions(10));
    web_.Poll();
    ASSERT_TRUE(called);
    EXPECT_FALSE(out.ok);
    // Neither URL gets as far as an HTTP response, so the status is 0 and the error text alone
    // tells what happened.
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(out.body, "");
    EXPECT_FALSE(out.error.empty());
  }
}

TEST_F(WebTest, ShutdownAbortsRunningTransfersAndDropsTheirCallbacks) {
  bool called = false;
  web_.Get(Url("/slow"), {}, 0, [&](WebResult) { called = true; });
  // This quick request has most likely finished by the time of the Shutdown but was never polled,
  // so the test covers undelivered results as well as running transfers.
  web_.Get(Url("/config"), {}, 5, [&](WebResult) { called = true; });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // let the slow one reach the server
  web_.Shutdown();
  EXPECT_FALSE(served_) << "Shutdown waited for the server instead of aborting";
  EXPECT_EQ(web_.Pending(), 0);
  EXPECT_EQ(web_.Poll(), 0);
  EXPECT_FALSE(called);

  // The instance works again afterwards.
  EXPECT_TRUE(Fetch("/config").ok);
}

TEST(WebReachability, OverrideWinsAndOnlyRealInterfacesCount) {
  Web::SetReachabilityOverride(NetworkReachability::NotReachable);
  EXPECT_EQ(Web::Reachability(), NetworkReachability::NotReachable);
  Web::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
  EXPECT_EQ(Web::Reachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
  // The override is static and would outlive this test, so it is cleared here.
  Web::SetReachabilityOverride(std::nullopt);

  // Both flags are required: the interface must be switched on and have a working link. The cases
  // below each change one thing from this accepted base.
  const unsigned up = IFF_UP | IFF_RUNNING;
  EXPECT_TRUE(IsUsableInterface(up, AF_INET));
  EXPECT_TRUE(IsUsableInterface(up | IFF_BROADCAST, AF_INET6));
  EXPECT_FALSE(IsUsableInterface(up | IFF_LOOPBACK, AF_INET)) << "loopback";
  EXPECT_FALSE(IsUsableInterface(IFF_UP, AF_INET)) << "no carrier";
  EXPECT_FALSE(IsUsableInterface(up, AF_PACKET)) << "no address";
}
