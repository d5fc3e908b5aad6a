#include "HttpFrontend.h"

#include "Answer.h"
#include "BackupStore.h"
#include "CommandRequest.h"
#include "CommandRouter.h"
#include "ConnectionPool.h"
#include "Database.h"
#include "ServerContext.h"
#include "ServerOptions.h"
#include "ServerSettings.h"
#include "Utf8.h"

#include <httplib.h>

#include <chrono>
#include <ctime>
#include <iostream>
#include <regex>
#include <variant>

namespace {

// Large enough for a library backup; each command checks its own, smaller limit.
constexpr std::size_t kMaxPayload = 20 * 1024 * 1024;
// Plain form requests carry a few short texts; a comment is the longest of them. The HTTP
// library refuses urlencoded bodies above the same size before they reach us.
constexpr std::size_t kMaxFormBody = 8 * 1024;

constexpr const char* kContentPath = R"(/animecp/animeapi63/?)";
constexpr const char* kCommunityPath = R"(/aanimeApp63/?)";
// The client forms the backup address from a root that ends with a slash, so the path it asks
// for starts with two slashes.
constexpr const char* kBackupPath = R"(/+usersBackup/([^/]+))";

void send(httplib::Response& res, const Answer& answer)
{
    res.status = answer.status;
    res.set_content(answer.body, answer.contentType.c_str());
}

bool startsWith(const std::string& text, std::string_view prefix)
{
    return text.rfind(prefix, 0) == 0;
}

// Request text in a log line, without anything that could forge another line.
std::string printable(const std::string& text, std::size_t limit)
{
    std::string out;
    for (const char c : text.substr(0, limit)) {
        const auto byte = static_cast<unsigned char>(c);
        out += byte < 0x20 || byte == 0x7F ? '?' : c;
    }
    return out;
}

std::string commandOf(const httplib::Request& req)
{
    if (req.has_param("command"))
        return req.get_param_value("command");
    if (req.has_file("command"))
        return req.get_file_value("command").content;
    return {};
}

std::string errorCodeFor(int status)
{
    switch (status) {
    case 400: return "bad_request";
    case 404: return "not_found";
    case 405: return "method_not_allowed";
    case 413: return "too_large";
    case 414: return "uri_too_long";
    case 415: return "unsupported_media_type";
    default: return status >= 500 ? "internal_error" : "request_refused";
    }
}

std::string messageFor(int status)
{
    switch (status) {
    case 404: return "nothing is served at this address";
    case 405: return "commands are sent with POST";
    case 413: return "the request body is larger than this server accepts";
    default: return "the request could not be handled";
    }
}

// Turns the HTTP request into command parameters: form fields of either encoding, file parts
// apart. Refuses what no client sends: other body types, oversized forms, text that is not UTF-8.
std::variant<CommandRequest, Answer> commandRequestFrom(const httplib::Request& req, const std::string& base)
{
    const std::string type = req.get_header_value("Content-Type");
    const bool multipart = req.is_multipart_form_data();
    const bool form = startsWith(type, "application/x-www-form-urlencoded");
    if (!req.body.empty() && !multipart && !form)
        return errorAnswer(415, "unsupported_media_type",
            "send the parameters as application/x-www-form-urlencoded or multipart/form-data");
    if (form && req.body.size() > kMaxFormBody)
        return errorAnswer(413, "too_large", "a form request holds at most 8 KB");

    std::multimap<std::string, std::string> params;
    std::map<std::string, UploadedFile> files;
    for (const auto& [name, value] : req.params)
        params.emplace(name, value);
    for (const auto& [name, part] : req.files) {
        if (part.filename.empty()) {
            if (part.content.size() > kMaxFormBody)
                return errorAnswer(413, "too_large", "the field " + name + " is too long");
            params.emplace(name, part.content);
        } else {
            files.emplace(name, UploadedFile { part.filename, part.content_type, part.content });
        }
    }
    for (const auto& [name, value] : params) {
        if (!utf8::isValid(name) || !utf8::isValid(value))
            return errorAnswer(400, "invalid_text", "parameters must be UTF-8 text");
    }
    return CommandRequest(std::move(params), std::move(files), base);
}

} // namespace

HttpFrontend::HttpFrontend(ServerResources& resources, const CommandRouter& content,
    const CommandRouter& community, const ServerOptions& options)
    : m_resources(resources)
    , m_content(content)
    , m_community(community)
    , m_options(options)
    , m_server(std::make_unique<httplib::Server>())
{
    installRoutes();
}

HttpFrontend::~HttpFrontend() = default;

std::string HttpFrontend::publicBase(const std::string& hostHeader) const
{
    if (!m_options.publicUrl.empty())
        return m_options.publicUrl;
    static const std::regex plainHost(R"([A-Za-z0-9.\-]+(:[0-9]{1,5})?|\[[0-9A-Fa-f:.]+\](:[0-9]{1,5})?)");
    if (!hostHeader.empty() && hostHeader.size() <= 255 && std::regex_match(hostHeader, plainHost))
        return "http://" + hostHeader;
    return m_boundAddress;
}

void HttpFrontend::installRoutes()
{
    auto& server = *m_server;
    server.set_payload_max_length(kMaxPayload);
    // A worker stays with its connection while the client keeps it open between requests, as
    // clients do, so the pool must be larger than the connections expected to sit idle at once;
    // the library's default is 8. A connection that is busy is served on for up to 100 requests.
    server.new_task_queue = [threads = m_options.threads] { return new httplib::ThreadPool(threads); };
    server.set_keep_alive_max_count(100);

    const auto commandEndpoint = [this](const CommandRouter& router) {
        return [this, &router](const httplib::Request& req, httplib::Response& res) {
            auto request = commandRequestFrom(req, publicBase(req.get_header_value("Host")));
            if (auto* refusal = std::get_if<Answer>(&request))
                return send(res, *refusal);
            send(res, router.dispatch(std::get<CommandRequest>(request), m_resources));
        };
    };
    server.Post(kContentPath, commandEndpoint(m_content));
    server.Post(kCommunityPath, commandEndpoint(m_community));
    const auto postOnly = [](const httplib::Request&, httplib::Response& res) {
        send(res, errorAnswer(405, "method_not_allowed", "commands are sent with POST"));
    };
    server.Get(kContentPath, postOnly);
    server.Get(kCommunityPath, postOnly);

    server.Get("/message.json", [this](const httplib::Request&, httplib::Response& res) {
        const auto connection = m_resources.connections.borrow();
        const std::string message = settings::read(connection.db(), "broadcast.message");
        Json entry = Json::object({ { "message", message } });
        send(res, Answer::json(Json::object({ { "result", Json::array({ std::move(entry) }) } })));
    });

    server.Get(kBackupPath, [this](const httplib::Request& req, httplib::Response& res) {
        const auto connection = m_resources.connections.borrow();
        const auto bytes
            = storedBackup(ServerContext::of(m_resources, connection.db()), req.matches[1].str());
        if (!bytes)
            return send(res, errorAnswer(404, "not_found", "no backup is stored under this name"));
        res.set_content(*bytes, "application/vnd.sqlite3");
    });

    if (!m_options.mediaDir.empty() && !server.set_mount_point("/media", m_options.mediaDir))
        std::cerr << "tavlora-server: the media folder " << m_options.mediaDir << " is missing; /media/ serves nothing"
                  << std::endl;
    server.set_mount_point("/uploads", m_resources.uploadsDir.string());

    server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty())
            return;
        const Answer answer = errorAnswer(res.status, errorCodeFor(res.status), messageFor(res.status));
        res.set_content(answer.body, answer.contentType.c_str());
    });
    server.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        send(res, errorAnswer(500, "internal_error", "the server could not complete the request"));
    });

    server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        const std::time_t now = std::time(nullptr);
        std::tm local {};
        localtime_r(&now, &local);
        char stamp[16];
        std::strftime(stamp, sizeof stamp, "%H:%M:%S", &local);
        std::string line = std::string(stamp) + " " + printable(req.method, 16) + " " + printable(req.path, 200);
        if (const std::string command = commandOf(req); !command.empty())
            line += " " + printable(command, 64);
        line += " -> " + std::to_string(res.status) + " (" + std::to_string(res.body.size()) + " bytes)\n";
        // One write per line, so lines of concurrent requests never interleave.
        std::cout << line << std::flush;
    });
}

int HttpFrontend::bind(const std::string& host, int port)
{
    int bound = port;
    if (port == 0)
        bound = m_server->bind_to_any_port(host);
    else if (!m_server->bind_to_port(host, port))
        bound = -1;
    if (bound > 0) {
        const bool ipv6 = host.find(':') != std::string::npos;
        m_boundAddress = "http://" + (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(bound);
    }
    return bound > 0 ? bound : -1;
}

bool HttpFrontend::serve()
{
    return m_server->listen_after_bind();
}

void HttpFrontend::stop()
{
    m_server->stop();
}
