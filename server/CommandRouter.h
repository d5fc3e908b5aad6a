#pragma once

#include "Answer.h"

#include <functional>
#include <map>
#include <string>

class CommandRequest;
struct ServerContext;

using CommandHandler = std::function<Answer(const CommandRequest&, ServerContext&)>;

// Maps the `command` parameter of one endpoint to its handler and turns every refusal or
// failure inside a handler into a JSON answer.
class CommandRouter {
public:
    explicit CommandRouter(std::string endpointName);

    void add(const std::string& command, CommandHandler handler);
    [[nodiscard]] Answer dispatch(const CommandRequest& request, ServerContext& context) const;
    [[nodiscard]] bool knows(const std::string& command) const { return m_handlers.count(command) > 0; }

private:
    std::string m_endpointName;
    std::map<std::string, CommandHandler> m_handlers;
};
