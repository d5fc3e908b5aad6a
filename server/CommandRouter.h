#pragma once

#include "Answer.h"

#include <functional>
#include <map>
#include <string>

class CommandRequest;
struct ServerContext;
struct ServerResources;

using CommandHandler = std::function<Answer(const CommandRequest&, ServerContext&)>;

// Maps the `command` parameter of one endpoint to its handler, runs it with a database
// connection borrowed for the request, and turns every refusal or failure inside a handler into
// a JSON answer.
class CommandRouter {
public:
    explicit CommandRouter(std::string endpointName);

    void add(const std::string& command, CommandHandler handler);
    [[nodiscard]] Answer dispatch(const CommandRequest& request, ServerResources& resources) const;
    [[nodiscard]] bool knows(const std::string& command) const { return m_handlers.count(command) > 0; }

private:
    std::string m_endpointName;
    std::map<std::string, CommandHandler> m_handlers;
};
