#pragma once
// How the process comes to its front end. Each build links the one choice it has (see
// vcl/CMakeLists.txt): on the desktop the window where a display is asked for and can be used,
// the terminal otherwise; the terminal alone in a build without the window; on a web page the
// page.

#include <memory>

#include "TerminalFrontend.h"
#include "vcl/Frontend.h"

// Puts /dev/null on each of the standard descriptors that is closed, so that nothing the
// process opens later (Qt, tried and given up, leaves descriptors behind) takes its number and
// is read or written as the stream. Says which of the streams were closed; a page has no
// standard streams of its own to fill.
ClosedStreams FillClosedStandardStreams();

// The front end the process runs with, brought up on its command line; closed is what
// FillClosedStandardStreams said.
std::unique_ptr<Frontend> ChooseFrontend(int& argc, char** argv, ClosedStreams closed);
