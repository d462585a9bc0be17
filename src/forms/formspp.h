// The library's windows on FLTK: message boxes, the big message window, the
// waiting window, the widget helpers, the paged report viewer, the simulator
// panels, the drawing sheet, the automaton view and its windows. Include this
// for all of them.
#pragma once

#include "forms/afficheur.h"
#include "forms/automaton_view.h"
#include "forms/automaton_viewer.h"
#include "forms/big_message.h"
#include "forms/display.h"
#include "forms/message_boxes.h"
#include "forms/simulation_window.h"
#include "forms/simulator_input.h"
#include "forms/simulator_output.h"
#include "forms/vision_sheet.h"
#include "forms/wait_form.h"
#include "forms/widget_helpers.h"
