/*
 * Builds the JSON refusal document and wraps it in an Answer with the given HTTP status, 200 not
 * being assumed.
 */
#include "Answer.h"

Json errorDocument(const std::string& code, const std::string& message)
{
    Json entry = Json::object({ { "status", "Error" }, { "title", "خطأ" }, { "message", message } });
    return Json::object({ { "result", Json::array({ std::move(entry) }) }, { "error", code } });
}

Answer errorAnswer(int status, const std::string& code, const std::string& message)
{
    return Answer::json(errorDocument(code, message), status);
}
