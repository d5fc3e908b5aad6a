#pragma once

#include <QJsonObject>

#include <functional>

class Screen;
namespace requests {
struct Request;
}

// A request of the account screens and changes, which test connectivity themselves (each with
// its own text, or not at all) and say their own words on a failed exchange: the progress overlay
// over `screen` and the activity indicator while it runs, both hidden before `apply` or `failed`.
namespace accountRequest {

void send(Screen& screen, const requests::Request& request, std::function<void(const QJsonObject&)> apply,
    std::function<void()> failed);

} // namespace accountRequest
