// Load on the reference server: many clients on loopback send the client's requests at once for a
// bounded time, and the benchmark prints the requests per second, the median and 99th percentile
// latency, the errors (any answer other than 2xx, or no answer) and the server's peak memory.
//
//     bench_server_load [--seconds S] [--clients N] [--threads N] [--seed DIR]
//
// The server is started here with the demo catalogue, a fresh data folder and a free loopback
// port, and stopped at the end; nothing is sent to any other address. --threads is passed on to
// the server (its default otherwise). The exit status is 1 when any request failed.

#include <httplib.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Starts a server process, gathers ids from it, then drives it with concurrent clients and prints
// the merged figures. main makes a work folder, and Server spawns the child there and learns its
// port from the log. loadCatalogue then asks the running server for ids, makes the accounts and
// builds a backup, and from then on the client threads share that catalogue read-only. Each thread
// runs runClient and fills a ClientResult of its own, so nothing is locked; main merges the
// results once the threads are joined. The server has to outlive the memory reading and be gone
// before the work folder is deleted.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kHost = "127.0.0.1";
constexpr const char* kContent = "/animecp/animeapi63/";
constexpr const char* kCommunity = "/aanimeApp63/";
// Fewer accounts than clients is fine: runClient hands them out in turn, so 64 clients put 8 on
// each account.
constexpr int kAccounts = 8;
// A second bound on the request loop besides the deadline; it also limits how many latencies one
// client can store.
constexpr long kMaxRequestsPerClient = 1'000'000;

struct Options {
    int seconds = 20;
    int clients = 64;
    int serverThreads = 0; // 0: the server's default
    std::string seedDir = TAVLORA_SOURCE_DIR "/data/demo";
};

// Options come as name and value pairs. An unknown name or a missing value gives nullopt, which
// main answers with the usage line. Numbers below 1 are raised to 1, so "--threads 0" asks for one
// thread, not for the server's default.
std::optional<Options> parse(int argc, char* argv[])
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Tested before the name is looked at, so a lone last argument such as "--help" also leads
        // to the usage line.
        if (i + 1 >= argc)
            return std::nullopt;
        const std::string value = argv[++i];
        if (arg == "--seconds")
            options.seconds = std::max(1, std::stoi(value));
        else if (arg == "--clients")
            options.clients = std::max(1, std::stoi(value));
        else if (arg == "--threads")
            options.serverThreads = std::max(1, std::stoi(value));
        else if (arg == "--seed")
            options.seedDir = value;
        else
            return std::nullopt;
    }
    return options;
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The reference server as a child process whose output goes to a file in the work folder.
class Server {
public:
    // Returns once the server has logged its port, or after a failure has been printed; in that
    // case port() stays 0 and main sends nothing.
    Server(const fs::path& work, const Options& options)
    {
        // Resolved from the running executable, so the server is found beside the benchmark
        // whatever the current directory is.
        const fs::path binary = fs::read_symlink("/proc/self/exe").parent_path() / "tavlora-server";
        // Lies in the work folder, so it goes away with it; on a failed start its text is printed
        // before that.
        const fs::path log = work / "server.log";
        std::vector<std::string> args { binary.string(), "--data", (work / "data").string(), "--seed",
            options.seedDir, "--host", kHost, "--port", "0" };
        if (options.serverThreads > 0)
            args.insert(args.end(), { "--threads", std::to_string(options.serverThreads) });
        // posix_spawn wants a null-terminated array of char*. The pointers lead into the strings
        // of args, so args must be complete before this loop and stay unchanged until the spawn.
        std::vector<char*> argv;
        for (auto& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);

        // The child gets a copy of this process's environment plus the passphrase; the benchmark's
        // own environment is not altered. As with argv, the pointers are taken only after the last
        // string is added, since growth of the vector could move the strings.
        std::vector<std::string> environment;
        for (char** entry = environ; *entry; ++entry)
            environment.emplace_back(*entry);
        environment.push_back("TAVLORA_PASSPHRASE=" + randomPassphrase());
        std::vector<char*> envp;
        for (auto& entry : environment)
            envp.push_back(entry.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        // The actions run in the child in the order they were added: standard output is opened on
        // the log first, and only then can standard error be made a duplicate of it.
        posix_spawn_file_actions_addopen(
            &files, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
        const int failed = posix_spawn(&m_pid, binary.c_str(), &files, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&files);
        // posix_spawn returns the error number instead of setting errno. The pid is reset to 0
        // because its value is unspecified after a failure, and alive() and the destructor take 0
        // as no child.
        if (failed) {
            m_pid = 0;
            std::fprintf(stderr, "bench_server_load: cannot start %s\n", binary.c_str());
            return;
        }
        // The slash after the digits matters: the log may be read while the line is half written.
        // With port 48213, a read ending at "482" does not match, and the next pass tries again.
        const std::regex listening(R"(listening on http://127\.0\.0\.1:(\d+)/)");
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        // Ends when the port is known, after 60 seconds, or as soon as the child has exited, so a
        // server that fails at once does not cost the full wait.
        while (m_port == 0 && Clock::now() < deadline && alive()) {
            std::smatch match;
            const std::string output = readFile(log);
            if (std::regex_search(output, match, listening))
                m_port = std::stoi(match[1].str());
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (m_port == 0)
            std::fprintf(stderr, "bench_server_load: the server did not start:\n%s\n", readFile(log).c_str());
    }

    // Waits without a time limit for the child to end after SIGTERM, so that it no longer writes
    // to the work folder when main removes it.
    ~Server()
    {
        if (m_pid > 0 && alive()) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }

    [[nodiscard]] int port() const { return m_port; }

    // VmHWM of /proc/PID/status in KiB, or -1.
    [[nodiscard]] long peakKib() const
    {
        // The entry exists only while the child does, so the peak has to be read before the
        // destructor runs.
        std::ifstream status("/proc/" + std::to_string(m_pid) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("VmHWM:", 0) == 0)
                return std::stol(line.substr(6));
        }
        return -1;
    }

private:
    // With WNOHANG, waitpid gives 0 while the child runs. Once it has exited, the first call reaps
    // it and returns its pid, and later calls return -1; both read as not alive. The destructor
    // asks here first, so it does not signal a pid that has been reaped and may belong to another
    // process.
    bool alive() const { return m_pid > 0 && waitpid(m_pid, nullptr, WNOHANG) == 0; }

    static std::string randomPassphrase()
    {
        static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        std::random_device device;
        std::string phrase;
        // 62 is the 26 + 26 + 10 characters of the alphabet without its terminating zero.
        for (int i = 0; i < 16; ++i)
            phrase += alphabet[device() % 62];
        return phrase;
    }

    pid_t m_pid = 0;
    int m_port = 0;
};

// Values of "key":"value" pairs in a JSON answer; enough for the ids this benchmark needs.
std::vector<std::string> valuesOf(const std::string& json, const std::string& key)
{
    // The quote before the key keeps "id" from matching inside "uniqid". Only string values
    // written with no space around the colon are found, and a value ends at its first quote. The
    // key goes into the pattern as it is, so it must hold no regex characters.
    const std::regex pair("\"" + key + "\":\"([^\"]*)\"");
    std::vector<std::string> values;
    for (std::sregex_iterator it(json.begin(), json.end(), pair), end; it != end; ++it)
        values.push_back((*it)[1].str());
    return values;
}

// Both fields stay empty when the sign-in gave no ids; main looks for an empty uniqid before it
// starts the load.
struct Account {
    std::string id;
    std::string uniqid;
};

// Accounts made the way a user makes one: sign-up, the mailed code, activation, sign-in.
std::vector<Account> makeAccounts(int port, const fs::path& outbox)
{
    // Sized before the threads start and not resized afterwards, so each thread can write its own
    // element without a lock.
    std::vector<Account> accounts(kAccounts);
    std::vector<std::thread> threads;
    for (int i = 0; i < kAccounts; ++i) {
        // i is captured by value, because the loop changes it while the threads run.
        threads.emplace_back([&, i] {
            httplib::Client client(kHost, port);
            const std::string email = "load" + std::to_string(i) + "@mail.test";
            client.Post(kCommunity,
                httplib::Params { { "command", "userSignup" }, { "username", "load" + std::to_string(i) },
                    { "email", email }, { "password", "secret-1" }, { "token", "" } });
            std::string code;
            // The outbox is read once, right after the sign-up answer, so the mail has to be there
            // by then. The threads share the folder, and each picks out the mail for its own
            // address.
            for (const auto& entry : fs::directory_iterator(outbox)) {
                const std::string mail = readFile(entry.path());
                std::smatch match;
                // The newline after the address makes the whole first line match, not just its
                // beginning. The code is six digits alone on a line.
                if (mail.rfind("To: " + email + "\n", 0) == 0
                    && std::regex_search(mail, match, std::regex(R"(\n(\d{6})\n)")))
                    code = match[1].str();
            }
            client.Post(kCommunity,
                httplib::Params { { "command", "activateUserAccount" }, { "email", email }, { "code", code },
                    { "password", "secret-1" } });
            const auto login = client.Post(kCommunity,
                httplib::Params {
                    { "command", "userLogin" }, { "email", email }, { "password", "secret-1" } });
            if (login) {
                const auto ids = valuesOf(login->body, "id");
                const auto uniqids = valuesOf(login->body, "uniqid");
                if (!ids.empty() && !uniqids.empty())
                    accounts[i] = { ids.front(), uniqids.front() };
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    return accounts;
}

// A library file of a typical size: a few hundred rows of favourites and history.
std::string libraryFile(const fs::path& work)
{
    const fs::path path = work / "animeDB.sqlite";
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // The inserts share one transaction, which spares a commit for each of the 600 rows.
    std::string sql = "CREATE TABLE favorite (animeID TEXT, favType TEXT);"
                      "CREATE TABLE history (epID TEXT, seconds INTEGER, watchedAt INTEGER);BEGIN;";
    for (int i = 0; i < 300; ++i) {
        sql += "INSERT INTO favorite VALUES ('" + std::to_string(i) + "', '0');";
        // For example, i = 2 gives the row ('14', 26, 1700000000).
        sql += "INSERT INTO history VALUES ('" + std::to_string(i * 7) + "', " + std::to_string(i * 13)
            + ", 1700000000);";
    }
    sql += "COMMIT;";
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    // Closed before the file is read back, so that the bytes returned are those of a finished
    // database.
    sqlite3_close(db);
    return readFile(path);
}

// What the clients draw their requests from.
struct Catalogue {
    // Filled completely before the client threads start and only read by them, hence no lock.
    std::vector<std::string> animeIds;
    std::vector<std::string> episodeIds;
    std::vector<std::string> commentIds;
    std::vector<std::string> genres;
    std::vector<Account> accounts;
    std::string backup;
};

Catalogue loadCatalogue(int port, const fs::path& work)
{
    Catalogue catalogue;
    httplib::Client client(kHost, port);
    const httplib::Params all { { "command", "getAllAnime" }, { "cmode", "0" }, { "hiddenMode", "0" } };
    // A request without an answer leaves its list empty instead of stopping here; main decides
    // whether enough was found.
    if (const auto list = client.Post(kContent, all))
        catalogue.animeIds = valuesOf(list->body, "id");
    for (const auto& id : catalogue.animeIds) {
        if (const auto details = client.Post(
                kContent, httplib::Params { { "command", "getAnimeDetails" }, { "animeID", id } })) {
            // The episodes are the "result" list; the title's own record follows under "mainResult".
            const auto& body = details->body;
            // The search text begins with a quote, so "mainResult" cannot match it. The list is
            // taken to end at the first closing bracket, which keeps the title's own id out of the
            // episode ids.
            const auto from = body.find("\"result\":[");
            const auto episodes = from == std::string::npos
                ? std::vector<std::string>()
                : valuesOf(body.substr(from, body.find(']', from) - from), "id");
            catalogue.episodeIds.insert(catalogue.episodeIds.end(), episodes.begin(), episodes.end());
        }
        const auto comments = client.Post(kCommunity,
            httplib::Params { { "command", "getAnimeComments" }, { "animeID", id }, { "offset", "0" },
                { "orderBy", "3" } });
        if (comments) {
            // These ids are what the "comment vote" requests later vote on.
            const auto ids = valuesOf(comments->body, "id");
            catalogue.commentIds.insert(catalogue.commentIds.end(), ids.begin(), ids.end());
        }
    }
    if (const auto genres = client.Post(kContent, httplib::Params { { "command", "getGenres" } }))
        catalogue.genres = valuesOf(genres->body, "name");
    // The path has to agree with the --data folder that Server passes to the child.
    catalogue.accounts = makeAccounts(port, work / "data" / "outbox");
    catalogue.backup = libraryFile(work);
    return catalogue;
}

// One kind of request in the mix, with its share of the traffic.
struct Kind {
    // Used as the first part of the error keys. An entry's position in kMix is also its case
    // number in runClient, so the table and that switch must be changed together.
    const char* name;
    // A share relative to the sum of all weights. They add up to 100 at present and so read as
    // percentages, but runClient computes the sum itself.
    int weight;
};

// The client's traffic: reading dominates; backups and comment writes are the rarer writes.
constexpr Kind kMix[] = {
    { "home feed", 20 },
    { "anime list", 14 },
    { "details", 15 },
    { "comments page", 14 },
    { "video source", 10 },
    { "backup upload", 3 },
    { "backup download", 5 },
    { "comment write", 6 },
    { "comment vote", 5 },
    { "message.json", 8 },
};

// Owned by one client thread until it is joined. Failed requests have a latency here too, so the
// number of latencies is the number of requests.
struct ClientResult {
    std::vector<double> latenciesMs;
    std::map<std::string, long> errors;
};

// One client: a keep-alive connection, one request after another until the deadline.
ClientResult runClient(int port, const Catalogue& catalogue, int seed, Clock::time_point deadline)
{
    ClientResult result;
    // Seeded with the client's number, so the clients differ from each other but each draws the
    // same sequence on every run.
    std::mt19937 random(seed);
    // The distribution includes both ends, hence size() - 1. The list must not be empty, as the
    // unsigned subtraction would wrap round to a huge index.
    const auto pick = [&random](const std::vector<std::string>& values) -> const std::string& {
        return values[std::uniform_int_distribution<std::size_t>(0, values.size() - 1)(random)];
    };
    int total = 0;
    for (const auto& kind : kMix)
        total += kind.weight;
    httplib::Client client(kHost, port);
    client.set_keep_alive(true);
    // The timeouts turn a server that stops answering into counted errors instead of a thread that
    // never returns.
    client.set_connection_timeout(10, 0);
    client.set_read_timeout(30, 0);
    // Client 9 gets account 1 when there are 8 accounts, so several clients may write to the same
    // account at once.
    const Account& account = catalogue.accounts[seed % catalogue.accounts.size()];
    // Names the account that the upload in case 5 sends, so downloads ask for a backup that this
    // client, or another one on the account, has stored.
    const std::string backupPath = "//usersBackup/" + account.id + "-" + account.uniqid + ".sqlite";

    // One request of kind k; n numbers the request within this client.
    const auto send = [&](std::size_t k, long n) -> httplib::Result {
        // The case numbers are positions in kMix. The last entry, 9, is served by default, and so
        // would be any entry added after it without a case of its own.
        switch (k) {
        case 0:
            return client.Post(kContent,
                httplib::Params {
                    { "command", "getNewEpAndAnime" }, { "cmode", "0" }, { "hiddenMode", "0" } });
        case 1: {
            // Built once and shared by all client threads; the language makes the initialisation
            // of a local static thread-safe. The commands are equally likely, and only getByGenres
            // takes a name as well.
            static const std::vector<std::string> lists { "getAllAnime", "getByRank", "getMost",
                "getByContinue", "getByFinished", "getAllMovies", "getByGenres" };
            const std::string command = pick(lists);
            httplib::Params params { { "command", command }, { "cmode", "0" }, { "hiddenMode", "0" } };
            if (command == "getByGenres")
                params.emplace("name", pick(catalogue.genres));
            return client.Post(kContent, params);
        }
        case 2:
            return client.Post(kContent,
                httplib::Params {
                    { "command", "getAnimeDetails" }, { "animeID", pick(catalogue.animeIds) } });
        case 3:
            return client.Post(kCommunity,
                httplib::Params { { "command", "getComments" }, { "epID", pick(catalogue.episodeIds) },
                    { "offset", "0" }, { "orderBy", std::to_string(1 + random() % 3) } });
        case 4:
            return client.Post(kContent,
                httplib::Params { { "command", "getVideoURL" }, { "epID", pick(catalogue.episodeIds) },
                    { "quality", random() % 2 ? "1" : "2" } });
        case 5:
            // Each item is name, content, file name and content type. The items with an empty file
            // name are sent as plain form fields.
            return client.Post(kCommunity,
                httplib::MultipartFormDataItems {
                    { "fileToUpload", catalogue.backup, "animeDB.sqlite", "application/octet-stream" },
                    { "command", "saveBackup", "", "" }, { "uid", account.id, "", "" },
                    { "uniqID", account.uniqid, "", "" } });
        case 6:
            return client.Get(backupPath);
        case 7:
            // The request number makes each comment text different within one client.
            return client.Post(kCommunity,
                httplib::Params { { "command", "addComment" }, { "epID", pick(catalogue.episodeIds) },
                    { "content", "تعليق تحت الحمل " + std::to_string(n) }, { "epName", "x" },
                    { "animeName", "x" }, { "userID", account.id }, { "uniqID", account.uniqid } });
        case 8:
            return client.Post(kCommunity,
                httplib::Params { { "command", random() % 2 ? "addlike" : "addDisLike" },
                    { "commentID", pick(catalogue.commentIds) }, { "userID", account.id },
                    { "uniqID", account.uniqid } });
        default:
            return client.Get("/message.json");
        }
    };

    // The deadline is checked only between requests, so a request under way at that moment is
    // finished and counted.
    for (long n = 0; n < kMaxRequestsPerClient && Clock::now() < deadline; ++n) {
        // Picks a kind in proportion to its weight by walking down the table. A draw of 36 passes
        // "home feed" (36 - 20 = 16) and "anime list" (16 - 14 = 2) and stops at "details", as 2
        // is below 15. The draw is less than the total, so the walk ends inside the table.
        int draw = std::uniform_int_distribution(0, total - 1)(random);
        std::size_t k = 0;
        while (draw >= kMix[k].weight)
            draw -= kMix[k++].weight;
        const auto started = Clock::now();
        const auto answer = send(k, n);
        result.latenciesMs.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - started).count());
        // A backup not uploaded yet is rightly not found.
        const bool backupNotYetStored = k == 6 && answer && answer->status == 404;
        // A missing answer is handled first, since there is no status to read then. The keys hold
        // the kind and the cause, such as "details: HTTP 500", so equal failures add up in one
        // line of the report.
        if (!answer)
            ++result.errors[std::string(kMix[k].name) + ": " + httplib::to_string(answer.error())];
        else if (answer->status / 100 != 2 && !backupNotYetStored)
            ++result.errors[std::string(kMix[k].name) + ": HTTP " + std::to_string(answer->status)];
    }
    return result;
}

// Takes the nearest rank without interpolation; the values must be in ascending order. For 200
// values and 0.99 the index is 0.99 * 199 + 0.5 = 197.51, cut to 197. An empty list gives 0.
double percentile(const std::vector<double>& sorted, double fraction)
{
    if (sorted.empty())
        return 0;
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(index, sorted.size() - 1)];
}

} // namespace

int main(int argc, char* argv[])
{
    const auto options = parse(argc, argv);
    if (!options) {
        std::fprintf(
            stderr, "usage: bench_server_load [--seconds S] [--clients N] [--threads N] [--seed DIR]\n");
        return 2;
    }
    // Writing to a connection the server has closed would otherwise end the whole benchmark;
    // ignored, it is a failed request that gets counted. The spawned server inherits this setting.
    signal(SIGPIPE, SIG_IGN);
    // A writable array, because mkdtemp replaces the X characters in place and returns a pointer
    // to this same buffer.
    char pattern[] = "/tmp/bench_server_load-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) {
        std::perror("bench_server_load: mkdtemp");
        return 1;
    }
    const fs::path work(made);
    // Stays 1 unless the load has run and had no errors, so a server or catalogue that fails to
    // come up also fails the benchmark.
    int status = 1;
    {
        // The enclosing block ends the server's life before the work folder is removed below.
        Server server(work, *options);
        if (server.port() > 0) {
            const Catalogue catalogue = loadCatalogue(server.port(), work);
            // Guards the draws in runClient, which need lists with at least one id, and the
            // requests that need a signed-in account.
            const bool ready = !catalogue.animeIds.empty() && !catalogue.episodeIds.empty()
                && !catalogue.commentIds.empty()
                && std::all_of(catalogue.accounts.begin(), catalogue.accounts.end(),
                    [](const Account& account) { return !account.uniqid.empty(); });
            if (!ready) {
                std::fprintf(stderr, "bench_server_load: the demo catalogue or the accounts are missing\n");
            } else {
                // Has its full size before the first thread starts; each client stores its result
                // in its own slot.
                std::vector<ClientResult> results(options->clients);
                std::vector<std::thread> clients;
                const auto started = Clock::now();
                // One deadline for all clients, fixed before the threads are created, so a client
                // that starts late simply runs for a shorter time.
                const auto deadline = started + std::chrono::seconds(options->seconds);
                for (int i = 0; i < options->clients; ++i)
                    clients.emplace_back(
                        [&, i] { results[i] = runClient(server.port(), catalogue, i, deadline); });
                for (auto& client : clients)
                    client.join();
                // Measured after the joins, so requests that finished past the deadline are
                // matched by the time they took, and the rate is not overstated.
                const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();

                // The percentiles are taken over the latencies of all clients together, not
                // averaged from figures per client.
                std::vector<double> latencies;
                std::map<std::string, long> errors;
                long errorCount = 0;
                for (const auto& result : results) {
                    latencies.insert(latencies.end(), result.latenciesMs.begin(), result.latenciesMs.end());
                    for (const auto& [what, count] : result.errors) {
                        errors[what] += count;
                        errorCount += count;
                    }
                }
                // percentile() needs this order, and the maximum below is simply the last element.
                std::sort(latencies.begin(), latencies.end());
                std::printf("Reference server under load: %d clients on loopback for %.1f s%s\n",
                    options->clients, elapsed,
                    options->serverThreads > 0
                        ? (", server --threads " + std::to_string(options->serverThreads)).c_str()
                        : "");
                std::printf("  requests          %zu (%.0f per second)\n", latencies.size(),
                    static_cast<double>(latencies.size()) / elapsed);
                std::printf("  latency           p50 %.1f ms, p99 %.1f ms, max %.1f ms\n",
                    percentile(latencies, 0.5), percentile(latencies, 0.99),
                    latencies.empty() ? 0.0 : latencies.back());
                std::printf("  errors            %ld\n", errorCount);
                for (const auto& [what, count] : errors)
                    std::printf("    %-40s %ld\n", what.c_str(), count);
                // Read here because the child is still running; the figure is converted from KiB
                // to MiB.
                std::printf(
                    "  server peak memory (VmHWM) %.1f MiB\n", static_cast<double>(server.peakKib()) / 1024);
                status = errorCount == 0 ? 0 : 1;
            }
        }
    }
    // With an error code, remove_all does not throw, so a folder that cannot be deleted leaves the
    // exit status as it is.
    std::error_code ignored;
    fs::remove_all(work, ignored);
    return status;
}
