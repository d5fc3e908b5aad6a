// Fuzzes the reference server's request handling: each input is the raw bytes of one HTTP
// request (method, path, headers, body), handed to the server's installed routes in-process,
// without a socket, over a database seeded with the demo catalogue. Nothing may crash, and no
// request, however malformed, may end in a 5xx answer: hostile input is refused, not failed on.
#include "AccountCommands.h"
#include "BackupStore.h"
#include "CatalogueCommands.h"
#include "CommandRouter.h"
#include "CommentActions.h"
#include "CommentCommands.h"
#include "ConnectionPool.h"
#include "CounterCommands.h"
#include "Database.h"
#include "DemoSeeder.h"
#include "DetailsCommands.h"
#include "HttpFrontend.h"
#include "NewsCommands.h"
#include "Outbox.h"
#include "ProfilePictureCommand.h"
#include "Schema.h"
#include "ServerContext.h"
#include "ServerOptions.h"
#include "ServerSettings.h"
#include "VideoSourceCommand.h"

#include <httplib.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

namespace {

namespace fs = std::filesystem;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// One request's bytes in, the answer's bytes out.
class RequestStream final : public httplib::Stream {
public:
    RequestStream(const char* data, std::size_t size)
        : m_data(data)
        , m_size(size)
    {
    }

    bool is_readable() const override { return m_position < m_size; }
    bool is_writable() const override { return true; }
    ssize_t read(char* ptr, std::size_t size) override
    {
        const std::size_t count = std::min(size, m_size - m_position);
        std::copy_n(m_data + m_position, count, ptr);
        m_position += count;
        return static_cast<ssize_t>(count);
    }
    ssize_t write(const char* ptr, std::size_t size) override
    {
        m_written.append(ptr, size);
        return static_cast<ssize_t>(size);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override
    {
        ip = "127.0.0.1";
        port = 40000;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override
    {
        ip = "127.0.0.1";
        port = 8080;
    }
    socket_t socket() const override { return INVALID_SOCKET; }

    [[nodiscard]] const std::string& written() const { return m_written; }

private:
    const char* m_data;
    std::size_t m_size;
    std::size_t m_position = 0;
    std::string m_written;
};

// Reaches the server's one-request entry point, which a listening server calls per connection.
struct InProcess : httplib::Server {
    using httplib::Server::process_request;
};

// The server as main() assembles it, over a fresh data folder.
struct Fixture {
    fs::path dataDir = fs::temp_directory_path() / ("tavlora-server-fuzz-" + std::to_string(::getpid()));
    ServerOptions options;
    std::unique_ptr<Outbox> outbox;
    std::unique_ptr<ConnectionPool> connections;
    std::unique_ptr<ServerResources> resources;
    CommandRouter content { "content server" };
    CommandRouter community { "community server" };
    std::unique_ptr<HttpFrontend> frontend;

    Fixture()
    {
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        options.dataDir = dataDir.string();
        options.passphrase = "Tavlora-Pass-16c";
        const std::string databaseFile = (dataDir / "tavlora.sqlite").string();
        outbox = std::make_unique<Outbox>(dataDir / "outbox");
        {
            Database db(databaseFile);
            settings::prepareConnection(db, {});
            createSchema(db);
            settings::ensureDefaults(db);
            seedDemoCatalogue(db, *outbox, fs::path(TAVLORA_SOURCE_DIR) / "data/demo");
        }
        connections = std::make_unique<ConnectionPool>(
            databaseFile, [](Database& db) { settings::prepareConnection(db, {}); });
        resources.reset(new ServerResources {
            *connections, *outbox, options.passphrase, dataDir / "usersBackup", dataDir / "uploads" });
        fs::create_directories(resources->backupsDir);
        fs::create_directories(resources->uploadsDir);

        registerCatalogueCommands(content);
        registerDetailsCommands(content);
        registerVideoSourceCommand(content);
        registerNewsCommands(content);
        registerCounterCommands(content);
        registerAccountCommands(community);
        registerProfilePictureCommand(community);
        registerCommentCommands(community);
        registerCommentActions(community);
        registerBackupCommand(community);
        frontend = std::make_unique<HttpFrontend>(*resources, content, community, options);
    }
    ~Fixture()
    {
        frontend.reset();
        resources.reset();
        connections.reset();
        fs::remove_all(dataDir);
    }
};

Fixture* fixture = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static Fixture instance;
    fixture = &instance;
    std::cout.rdbuf(nullptr); // the request log: one line per input otherwise
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    RequestStream stream(reinterpret_cast<const char*>(data), size);
    bool closed = false;
    const auto process = &InProcess::process_request;
    (fixture->frontend->http().*process)(stream, true, closed, [](httplib::Request&) {});

    // "HTTP/1.1 NNN ...": whatever was asked, the answer is not a server failure.
    const std::string& answer = stream.written();
    if (answer.size() >= 12 && answer.compare(0, 5, "HTTP/") == 0)
        check(answer[9] != '5');
    return 0;
}
