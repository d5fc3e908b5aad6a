// tavlora-server: the reference content and community server for the demo and the end-to-end tests.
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
#include "StoredFiles.h"
#include "VideoSourceCommand.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <pthread.h>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Handed to parseServerOptions as a function pointer, so the parser asks for variables through it.
// A variable that is not set gives a null pointer, not an empty string.
const char* readEnvironment(const char* name)
{
    return std::getenv(name);
}

// SIGINT and SIGTERM are blocked in every thread and awaited by one, which stops the server so
// that main returns normally and the database closes cleanly.
sigset_t blockStopSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Threads inherit the mask of the thread that starts them, so this has to run before another
    // thread exists. A thread started earlier would keep the signals unblocked, and one delivered
    // there would end the process at once.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    return signals;
}

// Gives 0 when serving ended normally and 1 when the port cannot be bound or serve reports
// failure; exceptions pass to main. Locals are destroyed in reverse order, so the frontend goes
// before the routers, the resources and the pool declared above it.
int run(const ServerOptions& options)
{
    const fs::path dataDir = options.dataDir;
    fs::create_directories(dataDir);
    const std::string databaseFile = (dataDir / "tavlora.sqlite").string();
    Outbox outbox(dataDir / "outbox");
    {
        // The schema, the defaults and the demo catalogue, before any request is served.
        Database db(databaseFile);
        // Empty settings here: options.settings goes only to the pool's connections below, set up
        // once the schema and the defaults exist.
        settings::prepareConnection(db, {});
        createSchema(db);
        settings::ensureDefaults(db);
        // An empty seedDir skips the seeding call altogether, and the message appears only when
        // that call returns true.
        if (!options.seedDir.empty() && seedDemoCatalogue(db, outbox, options.seedDir))
            std::cout << "tavlora-server: loaded the demo catalogue from " << options.seedDir << std::endl;
    }

    // The callback keeps a reference to options, so options must outlive the pool; main holds it
    // until run has returned.
    ConnectionPool connections(
        databaseFile, [&options](Database& db) { settings::prepareConnection(db, options.settings); });
    ServerResources resources { connections, outbox, options.passphrase, dataDir / "usersBackup",
        dataDir / "uploads" };
    fs::create_directories(resources.backupsDir);
    fs::create_directories(resources.uploadsDir);
    // Done before the port is bound, so no upload or backup of this run can be in progress and
    // lose its file.
    for (const auto& folder : { resources.backupsDir, resources.uploadsDir, outbox.folder() })
        stored_files::removeUnfinished(folder);

    CommandRouter content("content server");
    registerCatalogueCommands(content);
    registerDetailsCommands(content);
    registerVideoSourceCommand(content);
    registerNewsCommands(content);
    registerCounterCommands(content);

    CommandRouter community("community server");
    registerAccountCommands(community);
    registerProfilePictureCommand(community);
    registerCommentCommands(community);
    registerCommentActions(community);
    registerBackupCommand(community);

    const sigset_t stopSignals = blockStopSignals();
    HttpFrontend frontend(resources, content, community, options);
    // The early return below comes before the stopper thread is started, so there is nothing to
    // join on that path.
    const int port = frontend.bind(options.host, options.port);
    if (port < 0) {
        std::cerr << "tavlora-server: cannot listen on " << options.host << ":" << options.port << std::endl;
        return 1;
    }
    // stop() runs on an ordinary thread after sigwait returns, not inside a signal handler, so it
    // is not limited to async-signal-safe calls.
    std::thread stopper([&frontend, stopSignals] {
        int received = 0;
        sigwait(&stopSignals, &received);
        frontend.stop();
    });

    // A host containing a colon is put in brackets; otherwise its last group would run into the
    // port in the printed URL.
    const bool ipv6 = options.host.find(':') != std::string::npos;
    std::cout << "tavlora-server: data folder " << fs::absolute(dataDir).string() << ", outbox "
              << fs::absolute(outbox.folder()).string() << "\n"
              << "tavlora-server: listening on http://" << (ipv6 ? "[" + options.host + "]" : options.host) << ":"
              << port << "/" << std::endl;
    const bool served = frontend.serve();

    // Wake the signal thread if the server ended for another reason.
    pthread_kill(stopper.native_handle(), SIGTERM);
    // Destroying a joinable std::thread calls std::terminate, so the join is required. The SIGTERM
    // above stays blocked and only makes sigwait return; if the stopper has already finished, its
    // handle is still valid until this join.
    stopper.join();
    return served ? 0 : 1;
}

} // namespace

// Exit codes: 2 for options that do not parse, 0 for help, otherwise the result of run, or 1 when
// it throws a std::exception.
int main(int argc, char* argv[])
{
    auto parsed = parseServerOptions(argc, argv, readEnvironment);
    if (const auto* error = std::get_if<OptionsError>(&parsed)) {
        std::cerr << "tavlora-server: " << error->message << "\n\n" << serverUsage();
        return 2;
    }
    const auto& options = std::get<ServerOptions>(parsed);
    if (options.help) {
        std::cout << serverUsage();
        return 0;
    }
    try {
        return run(options);
    } catch (const std::exception& failure) {
        std::cerr << "tavlora-server: " << failure.what() << std::endl;
        return 1;
    }
}
