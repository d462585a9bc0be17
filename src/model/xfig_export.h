// The free helper of the FIG export (xfig_export.cpp); the export itself is
// zel_tpen_fichier::put_xfig (container.h).
#pragma once

namespace zel {

// Moves (px, py) by r toward (ax, ay): a circle's centre onto its border,
// facing the neighbouring point of a polyline; straight up, down, left or
// right when the neighbour lies within r / 20 of the centre's vertical or
// horizontal line.
void frontieres_corrections(double ax, double ay, double r, double& px, double& py);

}  // namespace zel
