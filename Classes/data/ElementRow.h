#pragma once

#include <string>
#include <vector>

class HCSVFile;

// One row of an up-element or down-element table ("config_CSV/PapawUp.csv",
// "config_CSV/PapawDown.csv"); both tables have these columns in this order.
struct ElementRow {
    std::string key;
    std::string col1;
    std::string armature;
    std::string col3;
    std::string col4;
    std::string col5;
    std::string animFile;
    int animCount = 0;
    int col8 = 0;

    // "animCount" is clamped to DataBounds (the first clamp of a table logs, through `logged`).
    static ElementRow read(const HCSVFile& csv, unsigned row, const std::string& file, bool& logged);
};

// Lookup by key shared by the element tables: the matching row, or the table's last row when
// no row has the key (the scratch record keeps what was found, as the tables' callers expect).
template <typename Row>
const Row& findRowByKey(const std::vector<Row>& rows, const std::string& key, Row& scratch) {
    for (const Row& row : rows) {
        scratch = row;
        if (row.key == key) break;
    }
    return scratch;
}
