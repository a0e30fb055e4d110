#include "HttpFront.h"

#include <httplib.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <thread>

#include "Service.h"

namespace zarnoth_server {

namespace {

// Larger bodies are cut off by the HTTP layer; those up to it get the service's own reason.
constexpr std::size_t kMaxBodyBytes = 32u << 20;
// Threads answering requests. An upload waits on its thread for the replay's verdict (a
// wait, not work), so there are far more of them than cores: the other requests must not
// queue behind the waiting uploads.
constexpr std::size_t kRequestThreads = 256;

std::string BearerSecret(const httplib::Request& req) {
    const std::string header = req.get_header_value("Authorization");
    const std::string prefix = "Bearer ";
    return header.starts_with(prefix) ? header.substr(prefix.size()) : std::string();
}

}  // namespace

HttpFront::HttpFront(Service& service, const std::string& certificate, const std::string& key)
    : service_(service) {
    if (!certificate.empty() || !key.empty()) {
        auto tls = std::make_unique<httplib::SSLServer>(certificate.c_str(), key.c_str());
        if (!tls->is_valid()) {
            error_ = "cannot use the certificate '" + certificate + "' with the key '" + key + "'";
            return;
        }
        server_ = std::move(tls);
    } else {
        server_ = std::make_unique<httplib::Server>();
    }
    server_->new_task_queue = [] { return new httplib::ThreadPool(kRequestThreads); };
    server_->set_payload_max_length(kMaxBodyBytes);
    server_->set_read_timeout(30, 0);
    server_->set_write_timeout(30, 0);
    const auto serve = [this](const httplib::Request& req, httplib::Response& res) {
        const auto start = std::chrono::steady_clock::now();
        Request request;
        request.function = req.get_param_value("fnc");
        for (const auto& [key, value] : req.params)
            if (key != "fnc") request.params.emplace(key, value);
        request.body = req.body;
        request.secret = BearerSecret(req);
        request.peer = req.remote_addr;
        const Answer answer = service_.Handle(request);
        res.status = answer.httpStatus;
        res.set_content(answer.body, "application/json");
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        spdlog::debug("{} {} sid={} -> {} ({:.1f} ms)", req.method, request.function.substr(0, 40),
                      req.get_param_value("sid").substr(0, 20), answer.httpStatus, ms);
    };
    server_->Get(kEndpointPath, serve);
    server_->Post(kEndpointPath, serve);
    server_->Get("/health", [this](const httplib::Request&, httplib::Response& res) {
        const Answer answer = service_.Health();
        res.status = answer.httpStatus;
        res.set_content(answer.body, "application/json");
    });
}

HttpFront::~HttpFront() = default;

bool HttpFront::valid() const {
    return server_ != nullptr;
}

bool HttpFront::Bind(const std::string& host, int port) {
    if (!server_) return false;
    if (port == 0) {
        port_ = server_->bind_to_any_port(host.c_str());
        return port_ > 0;
    }
    if (!server_->bind_to_port(host.c_str(), port)) return false;
    port_ = port;
    return true;
}

void HttpFront::Run() {
    if (!server_) return;
    bool stopAsked = false;
    {
        std::lock_guard lock(mutex_);
        running_ = true;
        stopAsked = stopAsked_;
    }
    // A stop asked before the serving began still has to close the bound socket, which only
    // the serving loop's stop does.
    std::thread stopper;
    if (stopAsked) stopper = std::thread([this] { StopServing(); });
    server_->listen_after_bind();
    if (stopper.joinable()) stopper.join();
}

void HttpFront::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopAsked_ = true;
        if (!server_ || !running_) return;
    }
    StopServing();
}

void HttpFront::StopServing() {
    // A stop before the serving loop has begun would be lost: wait for the loop.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server_->is_running() && std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
    server_->stop();
}

}  // namespace zarnoth_server
