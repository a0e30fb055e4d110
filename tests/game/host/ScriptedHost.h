#pragma once

// A host activity for tests: it records every call and answers rewarded requests as told,
// through the same engine message the real host sends.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Message.h"
#include "host/AndroidTool.h"
#include "host/HostActivity.h"

namespace host_test {

class ScriptedHost : public zarnoth::HostActivity {
  public:
    enum class Answer {
        success,      // the video was watched: the kind asked for comes back at once
        none,         // the video was not watched to the end: no answer
        unknownKind,  // an answer for a kind the game never asked for
        later,        // the answer waits until AnswerHeld()
    };
    struct Request {
        std::string method;
        std::optional<std::string> argument;
        bool operator==(const Request&) const = default;
    };

    Answer answer = Answer::success;
    std::string unknownKind = "99";
    std::string channel = "Other";
    // A phone's store page to rate the game on; a computer has none.
    bool storePage = false;
    std::vector<Request> calls;

    bool HasStorePage() const override { return storePage; }

    void Call(const std::string& method, const std::optional<std::string>& argument) override {
        calls.push_back({method, argument});
        if (method == "Version") Send("SetVersion", channel);
        if (method != "GameVideo1") return;
        switch (answer) {
            case Answer::success:
                Send("AdSuccessCallBack", argument.value_or(""));
                break;
            case Answer::none:
                break;
            case Answer::unknownKind:
                Send("AdSuccessCallBack", unknownKind);
                break;
            case Answer::later:
                held_.push_back(argument.value_or(""));
                break;
        }
    }

    // Delivers the answers held back so far.
    void AnswerHeld() {
        std::vector<std::string> held;
        held.swap(held_);
        for (const std::string& kind : held) Send("AdSuccessCallBack", kind);
    }
    std::size_t Held() const { return held_.size(); }

    // The rewarded requests made so far.
    int VideoRequests() const {
        int n = 0;
        for (const auto& call : calls) n += call.method == "GameVideo1" ? 1 : 0;
        return n;
    }

  private:
    static void Send(const char* method, const std::string& value) {
        engine::SendMessage(zarnoth::AndroidTool::objName, method, value);
    }
    std::vector<std::string> held_;
};

}  // namespace host_test
