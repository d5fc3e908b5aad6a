/*
 * Runs tavlora-server as a child process and turns its HTTP answers into Reply values. A start
 * launches the binary, then reads its log until the bound port appears, and clients connect to
 * that port. A global test environment creates one instance before the tests; server() hands it
 * out and the post and get helpers send through it. makeAccount builds on these: sign-up, the
 * mailed code from the outbox, activation, then login. TAVLORA_BIN_DIR and TAVLORA_SOURCE_DIR must
 * lead to the binary and the demo data.
 */
#include "ServerProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A request without a response leaves the default Reply with status 0, so a test expecting 200
// fails on the comparison.
Reply replyFrom(const httplib::Result& result)
{
    Reply reply;
    if (!result)
        return reply;
    reply.status = result->status;
    reply.contentType = result->get_header_value("Content-Type");
    reply.body = result->body;
    const auto document = QJsonDocument::fromJson(QByteArray::fromStdString(result->body));
    reply.json = document.object();
    return reply;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    // Opening a file for writing does not create its folders, so they are made first.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

} // namespace

ServerProcess::ServerProcess()
{
    writeFile(m_work.filePath("media/video/hd.mp4"), kHdSample);
    writeFile(m_work.filePath("media/video/sd.mp4"), "sd sample bytes");
    start();
}

ServerProcess::~ServerProcess()
{
    // Asks for an orderly end first and kills only if the server is still there after ten seconds.
    m_process.terminate();
    if (!m_process.waitForFinished(10000))
        m_process.kill();
}

void ServerProcess::start()
{
    const QString binary = qEnvironmentVariable("TAVLORA_BIN_DIR") + "/tavlora-server";
    const QString seed = qEnvironmentVariable("TAVLORA_SOURCE_DIR") + "/data/demo";
    // Each start gets its own log, "server-1.log" and then "server-2.log", so the output of an
    // earlier run is kept.
    const QString log = m_work.filePath("server-" + QString::number(++m_starts) + ".log");
    // Must be cleared before the loop below, which would otherwise end at once with the port of
    // the previous run.
    m_port = 0;
    m_process.setProgram(binary);
    m_process.setArguments({ "--data", dataDir(), "--seed", seed, "--media", m_work.filePath("media"),
        "--port", "0", "--passphrase", kPassphrase, "--set", "HidePlayButton=1" });
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setStandardOutputFile(log);
    m_process.start();
    if (!m_process.waitForStarted(10000))
        throw std::runtime_error("cannot start " + binary.toStdString());

    // The server prints the address it listens on once the port is bound.
    static const QRegularExpression listening("listening on http://127\\.0\\.0\\.1:(\\d+)/");
    QFile output(log);
    QElapsedTimer clock;
    clock.start();
    // Ends when the port is known, when the process has exited or after 20 seconds.
    while (m_port == 0 && running() && clock.elapsed() < 20000) {
        if (output.isOpen() || output.open(QIODevice::ReadOnly)) {
            // Reads the whole log again each time, since an earlier read may have caught half a
            // line. The slash after the digits in the pattern makes sure the port number is
            // complete.
            output.seek(0);
            if (const auto match = listening.match(QString::fromUtf8(output.readAll())); match.hasMatch()) {
                m_port = match.captured(1).toInt();
                break;
            }
        }
        // A pause of at most 5 ms that also lets QProcess notice an exit, so that running() turns
        // false.
        m_process.waitForFinished(5);
    }
    if (m_port == 0) {
        output.seek(0);
        throw std::runtime_error("the server did not start: " + output.readAll().toStdString());
    }
}

void ServerProcess::kill()
{
    m_process.kill();
    // QProcess cannot start a program while its last one is running, so restart() depends on this
    // wait.
    m_process.waitForFinished(10000);
}

void ServerProcess::restart()
{
    // The server may already be gone through an earlier kill(); then only the start is left to do.
    if (running())
        kill();
    start();
}

std::unique_ptr<httplib::Client> ServerProcess::client() const
{
    auto client = std::make_unique<httplib::Client>("127.0.0.1", m_port);
    client->set_read_timeout(30, 0);
    client->set_write_timeout(30, 0);
    return client;
}

QString ServerProcess::lastMailTo(const QString& email) const
{
    QDir outbox(dataDir() + "/outbox");
    const auto files = outbox.entryList({ "*.txt" }, QDir::Files, QDir::Name);
    // The names are sorted ascending and walked from the back, so the newest mail is the one whose
    // file name sorts last.
    for (auto it = files.rbegin(); it != files.rend(); ++it) {
        QFile file(outbox.filePath(*it));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        if (text.startsWith("To: " + email + "\n"))
            return text;
    }
    return {};
}

namespace {

// Starts the server when the tests start (inside the running Qt application) and stops it when
// they end.
class ServerEnvironment : public ::testing::Environment {
public:
    void SetUp() override { s_instance = std::make_unique<ServerProcess>(); }
    void TearDown() override { s_instance.reset(); }

    static inline std::unique_ptr<ServerProcess> s_instance;
};

// The initializer registers the environment before main runs. Googletest takes ownership of the
// object, so nothing deletes it here.
[[maybe_unused]] ::testing::Environment* const registered
    = ::testing::AddGlobalTestEnvironment(new ServerEnvironment);

} // namespace

ServerProcess& server()
{
    // Empty before SetUp, after TearDown, and when the constructor threw during SetUp.
    if (!ServerEnvironment::s_instance)
        throw std::runtime_error("the server did not start");
    return *ServerEnvironment::s_instance;
}

Reply post(const char* endpoint, const Params& params)
{
    httplib::Params form;
    for (const auto& [name, value] : params)
        form.emplace(name, value);
    return replyFrom(server().client()->Post(endpoint, form));
}

Reply postContent(const Params& params)
{
    return post(ServerProcess::kContent, params);
}

Reply postCommunity(const Params& params)
{
    return post(ServerProcess::kCommunity, params);
}

Reply postMultipart(const httplib::MultipartFormDataItems& items)
{
    return replyFrom(server().client()->Post(ServerProcess::kCommunity, items));
}

Reply get(const std::string& path)
{
    return replyFrom(server().client()->Get(path.c_str()));
}

TestAccount makeAccount(const QString& tag, const QString& password)
{
    TestAccount account;
    account.username = "user-" + tag;
    account.email = tag + "@mail.test";
    account.password = password;
    const auto signup = postCommunity({ { "command", "userSignup" },
        { "username", account.username.toStdString() }, { "email", account.email.toStdString() },
        { "password", password.toStdString() }, { "token", "" } });
    // EXPECT and not ASSERT here and below, because ASSERT cannot be used in a function that
    // returns a value.
    EXPECT_EQ(signup.first().value("status").toString(), "Done") << signup.body;

    static const QRegularExpression code("^(\\d{6})$", QRegularExpression::MultilineOption);
    const QString mail = server().lastMailTo(account.email);
    const QString activation = code.match(mail).captured(1);
    EXPECT_FALSE(activation.isEmpty()) << mail.toStdString();
    const auto activated
        = postCommunity({ { "command", "activateUserAccount" }, { "code", activation.toStdString() },
            { "email", account.email.toStdString() }, { "password", password.toStdString() } });
    // Activation is read as an object under `result`; first() expects an array and would yield an
    // empty status.
    EXPECT_EQ(activated.json.value("result").toObject().value("status").toString(), "Done") << activated.body;

    const auto login = postCommunity({ { "command", "userLogin" }, { "email", account.email.toStdString() },
        { "password", password.toStdString() } });
    account.id = login.first().value("id").toString();
    account.uniqid = login.first().value("uniqid").toString();
    EXPECT_FALSE(account.uniqid.isEmpty()) << login.body;
    return account;
}

Params as(const TestAccount& account, Params params)
{
    params.emplace_back("userID", account.id.toStdString());
    params.emplace_back("uniqID", account.uniqid.toStdString());
    return params;
}

QString status(const Reply& reply)
{
    return reply.first().value("status").toString();
}
