/*
 * Passes warnings to one replaceable handler, a function-local static that showing and setting
 * share.
 */
#include "model/user_messages.h"

#include <iostream>
#include <utility>

namespace zel {

namespace {

void write_to_standard_error(const String& text) { std::cerr << text << '\n' << std::flush; }

user_warning_handler& current_handler() {
  // Built on first use, so static initialisers elsewhere can already warn.
  static user_warning_handler handler = write_to_standard_error;
  return handler;
}

}  // namespace

void show_user_warning(const String& text) { current_handler()(text); }

user_warning_handler set_user_warning_handler(user_warning_handler handler) {
  // Calling an empty std::function would throw.
  if (!handler) handler = write_to_standard_error;
  return std::exchange(current_handler(), std::move(handler));
}

}  // namespace zel
