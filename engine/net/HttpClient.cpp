/*
 * Runs one blocking HTTP or HTTPS request through libcurl and percent-encodes text for URLs.
 * HttpFetch sets up a fresh handle for each call, lets curl push the body through Write into the
 * answer, and returns either a finished answer or an error with an empty body. The ok flag means
 * that the transfer completed, not that the server agreed: a 404 is ok with status 404.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace engine {

namespace {

struct Sink {
    std::string* body;
    std::size_t limit;
    bool overflowed = false;
};

// Called by curl for each piece of the body. Returning fewer bytes than offered makes curl abort
// the transfer. With a limit of 10 and 8 bytes held, a piece of 3 is refused whole, as 11 exceeds
// 10.
std::size_t Write(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const std::size_t bytes = size * count;
    if (sink->body->size() + bytes > sink->limit) {
        sink->overflowed = true;
        return 0;
    }
    sink->body->append(data, bytes);
    return bytes;
}

// curl's global setup must come before the first handle, and call_once keeps simultaneous first
// requests from running it twice.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Fractions of a millisecond are cut off: 2.5 gives 2500 and 0.0004 gives 0. curl reads 0 as its
// default, which for the total time means no limit.
long Milliseconds(double seconds) {
    return static_cast<long>(seconds * 1000);
}

}  // namespace

HttpAnswer HttpFetch(const HttpRequest& request) {
    GlobalInit();
    HttpAnswer answer;
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        answer.error = "the HTTP client could not start";
        return answer;
    }
    CURL* c = curl.get();
    Sink sink{&answer.body, request.maxAnswerBytes};
    // Zeroed, so an empty text after the transfer means that curl left no details.
    char message[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is not followed; it comes back as an answer with its 3xx status.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps curl from using signals for timeouts, which do not mix with threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(request.connectSeconds));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, Milliseconds(request.totalSeconds));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!request.caFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, request.caFile.c_str());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Write);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, message);
    curl_easy_setopt(c, CURLOPT_USERAGENT, "zarnoth");
    curl_slist* headers = nullptr;
    for (const auto& [name, value] : request.headers)
        headers = curl_slist_append(headers, (name + ": " + value).c_str());
    if (request.post) {
        headers = curl_slist_append(headers, ("Content-Type: " + request.contentType).c_str());
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        // curl keeps just the pointer, so request.body must stay unchanged until the transfer
        // ends. The explicit size lets the body contain zero bytes.
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
    }
    // curl does not take over the list, so it is held here until after the transfer and freed on
    // each return path.
    std::unique_ptr<curl_slist, void (*)(curl_slist*)> ownedHeaders(headers, curl_slist_free_all);
    if (headers) curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    const CURLcode code = curl_easy_perform(c);
    // Tested before the curl code, because a refused piece also fails the transfer and would
    // otherwise show up as a generic write error.
    if (sink.overflowed) {
        answer.body.clear();
        answer.error =
            "the answer is larger than " + std::to_string(request.maxAnswerBytes) + " bytes";
        return answer;
    }
    if (code != CURLE_OK) {
        answer.body.clear();
        answer.error = message[0] ? message : curl_easy_strerror(code);
        return answer;
    }
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &answer.status);
    answer.ok = true;
    return answer;
}

// Works byte by byte, so a UTF-8 character becomes several escapes: a space gives %20 and "é"
// gives %C3%A9. The loop variable is unsigned so that ch >> 4 stays within the 16 digits.
std::string UrlEncode(const std::string& text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char ch : text) {
        if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
            ch == '-' || ch == '.' || ch == '_' || ch == '~') {
            out.push_back(static_cast<char>(ch));
        } else {
            out.push_back('%');
            out.push_back(kDigits[ch >> 4]);
            out.push_back(kDigits[ch & 15]);
        }
    }
    return out;
}

}  // namespace engine
