#pragma once

class ScreenFactory;

// Every screen identifier of the client and the class that answers it.
void registerScreens(ScreenFactory& factory);
