#pragma once

class Tour;

// The settings screen signed out and signed in, each in the dark and the light palette, then the
// children-code prompt over it. The signed-in shots use a session written locally (a name, an
// address, the picture of the first title the server sends, a last backup), no account on the
// server; the account and the palette switch are left as the tour found them.
void addSettingsTourSteps(Tour& tour);
