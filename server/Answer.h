#pragma once

#include "Json.h"

#include <stdexcept>
#include <string>

// What a command handler sends back: a status, a content type and the body.
struct Answer {
    int status = 200;
    std::string contentType = "application/json; charset=utf-8";
    std::string body;

    [[nodiscard]] static Answer json(const Json& document, int status = 200)
    {
        return Answer { status, "application/json; charset=utf-8", json::dump(document) };
    }
    [[nodiscard]] static Answer plainText(std::string text)
    {
        return Answer { 200, "text/plain; charset=us-ascii", std::move(text) };
    }
};

// Input the server refuses: becomes a JSON error answer with a 4xx status, never a crash.
class BadInput : public std::runtime_error {
public:
    BadInput(std::string code, const std::string& message, int status = 400)
        : std::runtime_error(message)
        , m_code(std::move(code))
        , m_status(status)
    {
    }
    [[nodiscard]] const std::string& code() const { return m_code; }
    [[nodiscard]] int status() const { return m_status; }

private:
    std::string m_code;
    int m_status;
};

// The one shape of every refusal: a machine-readable `error` code beside a `result` whose first
// element carries `status` "Error" with a readable title and message, so that any screen that
// reads element 0 finds a status it does not take for success.
[[nodiscard]] Json errorDocument(const std::string& code, const std::string& message);
[[nodiscard]] Answer errorAnswer(int status, const std::string& code, const std::string& message);
