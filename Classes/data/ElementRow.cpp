/*
 * Turns one table row into a record by position: columns 0 to 6 are texts, 7 and 8 numbers. A
 * missing column gives an empty text or 0, so short rows are accepted.
 */
#include "data/ElementRow.h"

#include "data/DataBounds.h"
#include "data/HCSVFile.h"

ElementRow ElementRow::read(const HCSVFile& csv, unsigned row, const std::string& file, bool& logged) {
    ElementRow r;
    std::string* texts[] = {&r.key, &r.col1, &r.armature, &r.col3, &r.col4, &r.col5, &r.animFile};
    for (unsigned col = 0; col < 7; ++col) *texts[col] = csv.getData(row, col);
    r.animCount = DataBounds::clamp(HCSVFile::toInt(csv.getData(row, 7)), 0, DataBounds::kMaxAnimationFiles, file,
                                    "animCount", logged);
    r.col8 = HCSVFile::toInt(csv.getData(row, 8));
    return r;
}
