#include "app/ScreenContext.h"
#include "app/ScreenFactory.h"
#include "app/Tour.h"
#include "platform/Shell.h"

// What the tour shows, in order. Each front screen is opened the way the side menu opens it;
// a screen's issue appends the steps that reach its inner screens.
void addTourSteps(Tour& tour)
{
    for (const ScreenFactory::FrontScreen& front : ScreenFactory::frontScreens()) {
        tour.addStep(front.identifier, [id = front.identifier](const ScreenContext& context) {
            context.shell->closeMenu(false);
            context.shell->replaceFront(context.factory->create(id));
        });
    }
    tour.addStep(QStringLiteral("side-menu"), [](const ScreenContext& context) {
        context.shell->replaceFront(context.factory->create(ScreenFactory::homeIdentifier()));
        context.shell->openMenu(true);
    });
}
