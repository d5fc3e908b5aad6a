#pragma once

#include "ScreenFixture.h"
#include "ServerProcess.h"

#include "protocol/Api.h"

#include <gtest/gtest.h>

// The client's screens against the real server: the fixture's envelope points at it.
class ServerJourney : public ::testing::Test {
protected:
    ServerJourney()
        : api(&h.network, QUrl(QString::fromStdString(server().base() + ServerProcess::kContent)),
            QUrl(QString::fromStdString(server().base() + ServerProcess::kCommunity)),
            QUrl(QString::fromStdString(server().base() + "/")))
    {
        h.context.api = &api;
    }
    // Until every request has had its answer.
    bool settle() const
    {
        return ScreenFixture::waitFor([this] { return api.inFlight() == 0; }, 15000);
    }

    ScreenFixture h;
    Api api;
};
