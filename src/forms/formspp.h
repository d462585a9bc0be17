// The library's windows on FLTK: message boxes, the big message window, the
// waiting window and the widget helpers. Include this for all of them.
#pragma once

#include "forms/big_message.h"
#include "forms/display.h"
#include "forms/message_boxes.h"
#include "forms/wait_form.h"
#include "forms/widget_helpers.h"
