/*
 * Finds the handler for a request's command, runs it on a borrowed connection and turns exceptions
 * into error answers. The command is looked up first, so a missing or unknown one takes no
 * connection. The handler map has no lock, so commands have to be added before requests are
 * dispatched from several threads.
 */
#include "CommandRouter.h"

#include "CommandRequest.h"
#include "ConnectionPool.h"
#include "Database.h"
#include "ServerContext.h"

#include <iostream>

CommandRouter::CommandRouter(std::string endpointName)
    : m_endpointName(std::move(endpointName))
{
}

void CommandRouter::add(const std::string& command, CommandHandler handler)
{
    // Adding a command a second time replaces its earlier handler.
    m_handlers[command] = std::move(handler);
}

Answer CommandRouter::dispatch(const CommandRequest& request, ServerResources& resources) const
{
    const auto command = request.optionalText("command");
    if (!command)
        return errorAnswer(400, "missing_command", "missing parameter command");
    const auto it = m_handlers.find(*command);
    if (it == m_handlers.end())
        return errorAnswer(400, "unknown_command", "the " + m_endpointName + " has no command \"" + *command + "\"");
    try {
        // Held in a local, so the database the handler works on stays borrowed until the handler
        // has returned.
        const auto connection = resources.connections.borrow();
        ServerContext context = ServerContext::of(resources, connection.db());
        return it->second(request, context);
    } catch (const BadInput& refusal) {
        return errorAnswer(refusal.status(), refusal.code(), refusal.what());
    } catch (const DatabaseError& failure) {
        // The detail goes to the log alone; the client gets a fixed text.
        std::cerr << "tavlora-server: " << *command << ": " << failure.what() << std::endl;
        return errorAnswer(500, "storage_error", "the server could not complete the request");
    } catch (const std::exception& failure) {
        std::cerr << "tavlora-server: " << *command << ": " << failure.what() << std::endl;
        return errorAnswer(500, "internal_error", "the server could not complete the request");
    }
}
