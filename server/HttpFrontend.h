#pragma once

#include <memory>
#include <string>

class CommandRouter;
struct ServerResources;
struct ServerOptions;

namespace httplib {
class Server;
}

// The HTTP side: the two command endpoints, message.json, backup downloads, the static media
// and uploads, body caps, JSON answers for every error, and one log line per request. Requests
// are served by a pool of worker threads, each connection by one worker at a time.
class HttpFrontend {
public:
    HttpFrontend(ServerResources& resources, const CommandRouter& content, const CommandRouter& community,
        const ServerOptions& options);
    ~HttpFrontend();
    HttpFrontend(const HttpFrontend&) = delete;
    HttpFrontend& operator=(const HttpFrontend&) = delete;

    // Binds the listening socket; returns the port, or -1 when the address cannot be used.
    int bind(const std::string& host, int port);
    // Serves until stop() is called.
    bool serve();
    void stop();
    // The HTTP server with every route installed, for handing it requests in-process, without a
    // socket (the request fuzz target).
    [[nodiscard]] httplib::Server& http() { return *m_server; }

private:
    void installRoutes();
    [[nodiscard]] std::string publicBase(const std::string& hostHeader) const;

    ServerResources& m_resources;
    const CommandRouter& m_content;
    const CommandRouter& m_community;
    const ServerOptions& m_options;
    std::unique_ptr<httplib::Server> m_server;
    std::string m_boundAddress; // http://host:port once bound
};
