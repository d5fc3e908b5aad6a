#pragma once

#include "core/TavloraLink.h"

#include <QString>

#include <functional>

class Screen;
struct ScreenContext;

// Opens a `tavlora://` link over the screen on display. A title link asks for that one title
// (`getFavorite`, with `cmode` and `hiddenMode`) and opens the returned record by the
// title-opening rule; an episode link then asks for the title's episodes (`getAnimeDetails`) and
// opens the one whose `id` is the link's. An id the server does not return opens nothing and
// says "لا يمكن فتح هذا الرابط". Both requests are waited for, as every screen's are.
class LinkOpener final {
public:
    using ScreenOnDisplay = std::function<Screen*()>;
    LinkOpener(const ScreenContext& context, ScreenOnDisplay screenOnDisplay);

    void open(const TavloraLink& link) const;

    static const QString kCannotOpen; // "لا يمكن فتح هذا الرابط"

private:
    const ScreenContext& m_context;
    ScreenOnDisplay m_screenOnDisplay;
};
