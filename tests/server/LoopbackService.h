#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "Database.h"
#include "HttpFront.h"
#include "Service.h"
#include "core/ContentPaths.h"
#include "engine/net/HttpClient.h"

// A real online service for a game test: a scratch SQLite database, the service and its HTTP
// front on a free loopback port, answering on a thread of its own until the object goes.
class LoopbackService {
  public:
    explicit LoopbackService(const std::filesystem::path& database) {
        using namespace zarnoth_server;
        db_ = OpenDatabase("sqlite:" + database.string(), error_);
        if (!db_) return;
        ServiceOptions options;
        options.verifier.program = ZARNOTH_SERVER_PROGRAM;
        service_ = std::make_unique<Service>(*db_, catalogue_, options);
        front_ = std::make_unique<HttpFront>(*service_, "", "");
        if (!front_->Bind("127.0.0.1", 0)) {
            error_ = "the service could not listen on a loopback port";
            return;
        }
        url_ = "http://127.0.0.1:" + std::to_string(front_->port());
        serving_ = std::thread([this] { front_->Run(); });
    }
    ~LoopbackService() {
        if (serving_.joinable()) {
            front_->Stop();
            serving_.join();
        }
    }
    LoopbackService(const LoopbackService&) = delete;
    LoopbackService& operator=(const LoopbackService&) = delete;

    // Empty when the service answers at url().
    const std::string& error() const { return error_; }
    const std::string& url() const { return url_; }

    // One request to the service's endpoint, as another player's game would send it; its answer,
    // or a discarded value when it is not JSON.
    nlohmann::json Call(const std::string& query, const std::string& secret = "",
                        const std::string* body = nullptr) const {
        engine::HttpRequest r;
        r.url = url_ + zarnoth_server::kEndpointPath + query;
        if (!secret.empty()) r.headers.emplace_back("Authorization", "Bearer " + secret);
        if (body) {
            r.post = true;
            r.body = *body;
        }
        return nlohmann::json::parse(engine::HttpFetch(r).body, nullptr, false);
    }

  private:
    const zarnoth_server::Catalogue catalogue_{zarnoth::ContentDir() / "species.json"};
    std::string error_;
    std::unique_ptr<zarnoth_server::Database> db_;
    std::unique_ptr<zarnoth_server::Service> service_;
    std::unique_ptr<zarnoth_server::HttpFront> front_;
    std::thread serving_;
    std::string url_;
};
