// zel_tpen_fichier (container.h): construction, copy, the model and its rules,
// the module name and the modification stamp.
#include "model/container.h"

#include <cstdint>

#include "util/g_time.h"

namespace zel {

namespace {

// Seconds in 365 days: the stamp counts microseconds within a year.
constexpr long long kSecondsPerStampYear = 31536000;

}  // namespace

// ---------------------------------------------------------------- construction

zel_tpen_fichier::zel_tpen_fichier() { change_modif_signature(); }

// Five parameters share one list type, with sensors ahead of outputs, so swapped arguments still
// compile. States, transitions and components start empty.
zel_tpen_fichier::zel_tpen_fichier(
    const String& nom_module, int modele, const list_String& types,
    const list_declaration_variables& inputs, const list_declaration_variables& sensors,
    const list_declaration_variables& outputs, const list_declaration_variables& locals,
    const list_declaration_variables& variables, const list_declaration_progs& progs,
    const list_declaration_functions& functions, const list_declaration_constants& constants,
    const list_declaration_pres& pres, const list_String& actions)
    : types_(types),
      inputs_(inputs),
      outputs_(outputs),
      locals_(locals),
      variables_(variables),
      sensors_(sensors),
      progs_(progs),
      functions_(functions),
      constants_(constants),
      pres_(pres),
      actions_(actions),
      nom_module_(nom_module),
      modele_(modele) {
  change_modif_signature();
}

// A copy carries the source's stamp, so the two compare equal until one of them changes.
zel_tpen_fichier::zel_tpen_fichier(const zel_tpen_fichier& other) = default;
zel_tpen_fichier& zel_tpen_fichier::operator=(const zel_tpen_fichier& other) = default;
zel_tpen_fichier::~zel_tpen_fichier() = default;

void zel_tpen_fichier::clear() {
  etats_.clear();
  transitions_.clear();
  // Clearing a vector keeps its storage; only this reported slot count falls back to 8.
  capacite_transitions_ = kInitialTransitionCapacity;
  composantes_.clear();
  types_.clear();
  inputs_.clear();
  outputs_.clear();
  locals_.clear();
  variables_.clear();
  sensors_.clear();
  progs_.clear();
  functions_.clear();
  constants_.clear();
  pres_.clear();
  actions_.clear();
  change_modif_signature();
}

// ---------------------------------------------------------------- model

void zel_tpen_fichier::def_modele(int n) {
  // Pending components belong to the model under which they went stale.
  composantes_.catch_up(graph());
  modele_ = n;
  switch (n) {
    case 0:
    case 1:
      // These declarations are dropped for good: a later change of model does not bring them back.
      locals_.clear();
      variables_.clear();
      sensors_.clear();
      pres_.clear();
      break;
    case 2:
      // Appending keeps existing local positions valid: with 3 locals and 2 variables, the
      // variables become locals 3 and 4. Names are not compared, so one present in both lists then
      // appears twice.
      locals_.insert(locals_.end(), variables_.begin(), variables_.end());
      variables_.clear();
      inputs_.insert(inputs_.end(), sensors_.begin(), sensors_.end());
      sensors_.clear();
      break;
    case 3:
      pres_.clear();
      break;
    default:
      break;
  }
  change_modif_signature();
}

void zel_tpen_fichier::def_nom_module(const String& nom) {
  nom_module_ = nom;
  change_modif_signature();
}

void zel_tpen_fichier::change_modif_signature() {
  time_of_day now{};
  gettimeofday(&now, nullptr);
  // The second modulo keeps the result in 0..31535999 even for a negative clock: -1 gives
  // 31535999.
  const long long seconds =
      ((now.tv_sec % kSecondsPerStampYear) + kSecondsPerStampYear) % kSecondsPerStampYear;
  const std::uint64_t micros =
      static_cast<std::uint64_t>(seconds) * 1000000u + static_cast<std::uint64_t>(now.tv_usec);
  // Only the low 32 bits remain, so the stamp wraps about every 71.6 minutes and can be negative:
  // second 4295 with no microseconds gives 4295000000 - 4294967296 = 32704. A larger stamp
  // therefore does not mean a later change.
  signature_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(micros));
}

}  // namespace zel
