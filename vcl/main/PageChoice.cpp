// The choice on a web page: the page is the only way to the user.

#include "FrontendChoice.h"
#include "WebFrontend.h"

// A page has no standard streams of its own to fill.
ClosedStreams FillClosedStandardStreams() { return {}; }

std::unique_ptr<Frontend> ChooseFrontend(int&, char**, ClosedStreams) { return CreateWebFrontend(); }
