#pragma once

#include "TestHttpServer.h"

#include <QHostAddress>
#include <QString>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <vector>

// A server that answers badly on purpose, for what the user sees over a bad network. It is the
// scriptable test server (TestHttpServer) with the ways a peer misbehaves, and two more servers a
// redirect can point at: the same answers on another host (127.0.0.2, which Linux serves on
// loopback) and on another port. Pictures and video files are answered by path like any answer.
//
//     HostilePeer peer(f.server);
//     for (const hostile::Case& c : peer.cases("/aanimeApp63/"))
//         f.server.answerCommand("getNews", c.make(good));
namespace hostile {

// What the user should end up with: the screen's failure, or its ordinary success (a slow but
// correct answer, a redirect that is followed).
enum class Expect { Failure, Success };

// Which kind of exchange meets the misbehaviour: they are held to different limits.
enum class Exchange {
    Command, // a whole-exchange deadline; no redirect followed to another host or port
    Download, // a stored file: the transfer time-out and the size cap only, no redirect
    Picture, // the image loader: the transfer time-out and its size cap, redirects followed
             // (never https to http)
    Stream, // the player's engine: its network time-out; it plays what it has as far as it goes
};

struct Case {
    QString name;
    // The misbehaving form of the good answer.
    std::function<ScriptedAnswer(const ScriptedAnswer& good)> make;
    Expect command = Expect::Failure;
    Expect download = Expect::Failure;
    Expect picture = Expect::Failure;
    Expect stream = Expect::Failure;

    [[nodiscard]] Expect expect(Exchange exchange) const
    {
        switch (exchange) {
        case Exchange::Command:
            return command;
        case Exchange::Download:
            return download;
        case Exchange::Picture:
            return picture;
        case Exchange::Stream:
            return stream;
        }
        return command;
    }
};

inline ScriptedAnswer redirect(int status, const QUrl& to)
{
    ScriptedAnswer answer = ScriptedAnswer::withType("text/html", "<html>moved</html>", status);
    answer.extraHeaders.append({ "Location", to.toEncoded() });
    return answer;
}

} // namespace hostile

class HostilePeer final {
    Q_DISABLE_COPY_MOVE(HostilePeer)

public:
    // `main` is the server the client is configured with; the other two are made here.
    explicit HostilePeer(TestHttpServer& main)
        : main(main)
    {
        // The other port is the one the server took when it was made.
        otherHost.listen(QHostAddress(QStringLiteral("127.0.0.2")));
    }

    // The same good answer on the redirect targets, so that a redirect followed shows as a
    // success.
    void answerElsewhere(const ScriptedAnswer& good)
    {
        otherHost.setDefaultAnswer(good);
        otherPort.setDefaultAnswer(good);
    }

    // Every misbehaviour, for one request at `path` of the main server.
    [[nodiscard]] std::vector<hostile::Case> cases(const QString& path) const
    {
        using M = ScriptedAnswer::Misbehaviour;
        constexpr auto failure = hostile::Expect::Failure;
        constexpr auto success = hostile::Expect::Success;
        std::vector<hostile::Case> all {
            { QStringLiteral("stall before the status line"), [](auto g) { return with(g, M::StallBeforeStatus); } },
            { QStringLiteral("stall after the headers"), [](auto g) { return with(g, M::StallAfterHeaders); } },
            // Never silent, but over 2 s in all (60 steps at least, headers included): past the
            // 1 s deadline of the tests.
            { QStringLiteral("dripped every 40 ms"),
                [](auto g) {
                    g = with(g, M::Drip);
                    g.dripMs = 40;
                    g.dripBytes = std::max<qint64>(1, (g.body.size() + 100) / 60);
                    return g;
                },
                failure, success, success, success },
            { QStringLiteral("closed after 20 bytes"),
                [](auto g) {
                    g = with(g, M::CloseAfter);
                    g.closeAfterBytes = 20;
                    return g;
                } },
            { QStringLiteral("closed in the body"),
                [](auto g) { return with(g, [](ScriptedAnswer& a) { a.dropAfterHeaders = true; }); } },
            { QStringLiteral("connection reset"), [](auto g) { return with(g, M::Reset); } },
            // The whole film arrives before the server goes wrong: the engine plays it.
            { QStringLiteral("Content-Length longer than the body"), [](auto g) { return with(g, M::ShortBody); },
                failure, failure, failure, success },
            // As fast as the client reads: the size cap or the deadline ends it.
            { QStringLiteral("endless chunked body"),
                [](auto g) {
                    g = with(g, M::EndlessChunked);
                    g.dripMs = 1;
                    return g;
                },
                failure, failure, failure, success },
            { QStringLiteral("200 with an HTML error page"),
                [](auto) {
                    return ScriptedAnswer::withType("text/html; charset=utf-8",
                        "<!DOCTYPE html><html><body><h1>502 Bad Gateway</h1></body></html>");
                } },
            { QStringLiteral("slow but correct"),
                [](auto g) {
                    g.delayMs = 300;
                    return g;
                },
                success, success, success, success },
        };
        for (const int status : { 301, 302, 307, 308 }) {
            for (const TestHttpServer* target : { &otherHost, &otherPort }) {
                const QUrl to = target->url(path);
                all.push_back({ QStringLiteral("%1 to %2").arg(status).arg(to.authority()),
                    [status, to](auto) { return hostile::redirect(status, to); }, failure, failure, success,
                    success });
            }
        }
        return all;
    }

    TestHttpServer& main;
    TestHttpServer otherHost;
    TestHttpServer otherPort;
};
