#pragma once

#include <string>
#include <vector>

#include "ContentTables.h"
#include "data/GuankaData.h"

namespace levelcheck {

// The arrangements a band of ten levels is built around, found on a level's board. Each is
// made of the ordinary elements and rules; what makes it one is the arrangement:
// - "caged cats": a cat with rocks on at least three of its sides;
// - "gem wall": three or more gems on one row;
// - "lightning ladder": lightning bubbles on four or more rows, each within three rows of
//   the one before;
// - "black-hole gate": two black holes on one row with one to three cells between them;
// - "cloud field": three rows running each with six or more clouded bubbles;
// - "air shaft": air bubbles on four or more rows running, each within a cell across of the
//   one above;
// - "narrow tower": twelve or more rows running that hold one to three bubbles each;
// - "twin columns": ten or more rows running whose bubbles stand in two or more separate runs,
//   each row the mirror image of itself, keys included.
// The names in the order the bands bring them.
const std::vector<std::string>& motifNames();

// The motifs the level's board shows, in motifNames() order.
std::vector<std::string> motifsOf(const GuankaData& data, const ContentTables& tables);

}  // namespace levelcheck
