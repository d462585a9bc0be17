// Whether the message windows can reach an X display, and what they do when
// they cannot. FLTK ends the process when it fails to open its display, so the
// display is probed here, once per process, before FLTK is touched; without a
// display every message window writes its text on standard error instead, so
// that the tools run in scripts and over ssh.
#pragma once

#include "util/lists.h"

namespace zel {

// True when the display named by DISPLAY can be opened. The first call probes
// it and, when it answers, has FLTK open it; later calls answer from that probe.
bool display_available();

// What a message window does without a display: its text and a line break on
// standard error.
void write_message_without_display(const String& text);

}  // namespace zel
