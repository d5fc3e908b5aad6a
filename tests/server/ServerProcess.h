#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <httplib.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

// tavlora-server started on a free loopback port with a fresh data folder, the demo catalogue
// and a small media folder. Its output goes to a file, so a busy server never waits on a full pipe.
class ServerProcess {
public:
    static constexpr const char* kPassphrase = "Test-Pass-0123ab";
    static constexpr const char* kContent = "/animecp/animeapi63/";
    static constexpr const char* kCommunity = "/aanimeApp63/";
    static constexpr const char* kHdSample = "hd sample bytes";

    ServerProcess();
    ~ServerProcess();

    [[nodiscard]] int port() const { return m_port; }
    [[nodiscard]] std::string base() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    [[nodiscard]] QString dataDir() const { return m_work.filePath("data"); }
    [[nodiscard]] bool running() const { return m_process.state() == QProcess::Running; }
    [[nodiscard]] std::unique_ptr<httplib::Client> client() const;

    // Ends the server with SIGKILL, as a crash or a power cut would, and waits until it is gone.
    void kill();
    // Starts it again on the same data folder; the port changes.
    void restart();

    // The newest outbox file sent to `email`, or empty.
    [[nodiscard]] QString lastMailTo(const QString& email) const;

private:
    void start();

    QTemporaryDir m_work;
    QProcess m_process;
    int m_port = 0;
    int m_starts = 0;
};

// One answer as the tests look at it.
struct Reply {
    int status = 0;
    std::string contentType;
    std::string body;
    QJsonObject json; // empty when the body is not a JSON object

    [[nodiscard]] QJsonArray result() const { return json.value("result").toArray(); }
    [[nodiscard]] QJsonObject first() const { return result().at(0).toObject(); }
    [[nodiscard]] QString error() const { return json.value("error").toString(); }
};

using Params = std::vector<std::pair<std::string, std::string>>;

// The server shared by every test of this program.
ServerProcess& server();

Reply post(const char* endpoint, const Params& params);
Reply postContent(const Params& params);
Reply postCommunity(const Params& params);
Reply postMultipart(const httplib::MultipartFormDataItems& items);
Reply get(const std::string& path);

// An activated account made through sign-up, the mailed code and activation.
struct TestAccount {
    QString id;
    QString uniqid;
    QString email;
    QString password;
    QString username;
};
TestAccount makeAccount(const QString& tag, const QString& password = "secret-1");
// `params` with the account's `userID` and `uniqID` added.
Params as(const TestAccount& account, Params params);
// The `status` of a status answer's first record.
QString status(const Reply& reply);
