#pragma once

#include <string>
#include <vector>

// A whole CSV file in memory, split the way Kernighan and Pike's reader splits: quoted fields
// with doubled quotes, no empty lines, carriage returns kept as text.
class HCSVFile {
public:
    explicit HCSVFile(const char* separators = ",");

    // Appends the rows of an asset file; false (and no change) when it cannot be read.
    bool openFile(const char* path);
    // Appends the rows of a text already in memory.
    void appendText(const std::string& text);
    // The field, or "" outside the table.
    std::string getData(unsigned row, unsigned col) const;
    unsigned getRowCount() const { return static_cast<unsigned>(rows.size()); }

    int split(std::vector<std::string>& fields, const std::string& line) const;
    static void StringSplit(const std::string& text, std::vector<std::string>& parts, char delimiter);
    size_t advquoted(const std::string& line, std::string& field, size_t pos) const;
    size_t advplain(const std::string& line, std::string& field, size_t pos) const;

    // The C library's decimal conversions of a field, clamped to the result's range.
    static int toInt(const std::string& field);
    static float toFloat(const std::string& field);

    static HCSVFile* sharedHCSVFile();
    static void destroyInstance();

    std::vector<std::vector<std::string>> rows;
    std::string separators;
    int columnCount = 0;
};
