#include "cli/view.h"

#include <memory>
#include <ostream>

#include "cli/automaton_scene_of.h"
#include "cli/loading.h"
#include "forms/automaton_viewer.h"
#include "forms/display.h"

namespace zel::cli {

int run_view(const String& file, std::ostream& err) {
  // Told before the automaton is read: reading a large one takes a while.
  if (!display_available()) {
    err << "zel: error: view needs a display (set DISPLAY); export --to svg or --to png draws "
           "the automaton without one\n";
    return 2;
  }
  loaded_automaton loaded = load_automaton_quietly(file, err);
  if (!loaded.automaton) return 2;
  auto scene = std::make_shared<const automaton_scene>(scene_of(*loaded.automaton));
  loaded.automaton.reset();  // the scene is all the window needs
  OFD_automaton_viewer viewer(scene, "zel view " + file);
  viewer.activation();
  return 0;
}

}  // namespace zel::cli
