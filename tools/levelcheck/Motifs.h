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
// - "lightning ladder": lightning bubbles on five or more rows two apart, rungs of a ladder;
// - "black-hole gate": two black holes on one row with one empty cell between them, the
//   mouth of an empty channel that runs up at least four rows;
// - "cloud field": three rows running each with six or more clouded bubbles;
// - "air shaft": air bubbles on four or more rows running, each within a cell across of the
//   one above;
// - "narrow tower": twelve or more rows running that hold one or two bubbles each;
// - "twin columns": twelve or more rows running whose bubbles stand in two separate runs,
//   each row the mirror image of itself, keys included.
// The names in the order the bands bring them.
const std::vector<std::string>& motifNames();

// The motifs the level's board shows, in motifNames() order.
std::vector<std::string> motifsOf(const GuankaData& data, const ContentTables& tables);

}  // namespace levelcheck
