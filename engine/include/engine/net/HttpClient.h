#pragma once

// One HTTP(S) request and its answer (libcurl): timeouts on the connection and the whole
// exchange, a cap on the answer's size, no redirects, and the system's certificate store
// for HTTPS (or the given one). Safe to call from any thread.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct HttpRequest {
    std::string url;
    // GET without a body, POST with one.
    std::string body;
    bool post = false;
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;
    double connectSeconds = 5;
    double totalSeconds = 30;
    std::size_t maxAnswerBytes = 8u << 20;
    // A PEM file of the certificate authorities to trust in place of the system's.
    std::string caFile;
};

struct HttpAnswer {
    // The exchange happened (whatever the status); false with `error` set when not.
    bool ok = false;
    long status = 0;
    std::string body;
    std::string error;
};

HttpAnswer HttpFetch(const HttpRequest& request);

// `text` with every byte but letters, digits and -._~ written as %XX.
std::string UrlEncode(const std::string& text);

}  // namespace engine
