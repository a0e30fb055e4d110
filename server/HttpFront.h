#pragma once

// The service on HTTP (or HTTPS with a certificate and its key): the endpoint
// "/ZRN/fnc_100.php" (GET for questions, POST for uploads) and "/health".

#include <memory>
#include <mutex>
#include <string>

namespace httplib {
class Server;
}

namespace zarnoth_server {

class Service;

inline constexpr const char* kEndpointPath = "/ZRN/fnc_100.php";

class HttpFront {
  public:
    // TLS when `certificate` and `key` (PEM files) are given. `valid()` is false (with
    // `error()`) when they cannot be loaded.
    HttpFront(Service& service, const std::string& certificate, const std::string& key);
    ~HttpFront();
    HttpFront(const HttpFront&) = delete;
    HttpFront& operator=(const HttpFront&) = delete;

    bool valid() const;
    const std::string& error() const { return error_; }
    // Port 0: a free one. False when the address cannot be taken.
    bool Bind(const std::string& host, int port);
    int port() const { return port_; }
    // Serves until Stop() (from another thread, before or after Run has begun).
    void Run();
    void Stop();

  private:
    void StopServing();

    Service& service_;
    std::unique_ptr<httplib::Server> server_;
    std::string error_;
    int port_ = 0;
    // Run and Stop may come in either order, from two threads.
    std::mutex mutex_;
    bool running_ = false;
    bool stopAsked_ = false;
};

}  // namespace zarnoth_server
