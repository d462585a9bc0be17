// Warnings the model shows to the user (an export that will come out
// incomplete, ...). The model may not link the window toolkit: the windows
// live in forms, which the model does not depend on. So the model hands such
// a text to a hook. By default the hook writes the text and a line break to
// standard error, as a message window does without a display; a front end
// that links forms sets it to the real message window (fl_show_Smessages).
//
// The hook is process-wide, like the windows it stands for; it is read and
// set from the program's single thread.
#pragma once

#include <functional>

#include "util/lists.h"

namespace zel {

using user_warning_handler = std::function<void(const String& text)>;

// Shows the text through the current hook.
void show_user_warning(const String& text);

// Installs a hook and returns the one it replaces; an empty handler restores
// the default (standard error).
user_warning_handler set_user_warning_handler(user_warning_handler handler);

}  // namespace zel
