/*
 * Breaks CSV text into rows of string fields and converts single fields to numbers. openFile loads
 * an asset and hands it to appendText, which cuts the text into lines and has split take each line
 * apart with advplain or advquoted. Rows are added to those already there, so one object can
 * gather several texts. Lines are cut before quotes are looked at, so a quoted field cannot span
 * two lines.
 */
#include "data/HCSVFile.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "engine/platform/FileUtils.h"

namespace {
HCSVFile* g_shared = nullptr;
}

HCSVFile::HCSVFile(const char* separators) : separators(separators ? separators : ",") {}

bool HCSVFile::openFile(const char* path) {
    auto* files = engine::FileUtils::getInstance();
    std::string fullPath = files->fullPathForFilename(path ? path : "");
    if (fullPath.empty() || !files->isFileExist(fullPath)) return false;
    appendText(files->getStringFromFile(fullPath));
    return true;
}

void HCSVFile::appendText(const std::string& text) {
    std::vector<std::string> lines;
    StringSplit(text, lines, '\n');
    for (const std::string& line : lines) {
        std::vector<std::string> fields;
        int count = split(fields, line);
        if (count > columnCount) columnCount = count;
        rows.push_back(std::move(fields));
    }
}

std::string HCSVFile::getData(unsigned row, unsigned col) const {
    // Rows may differ in length, so the column is checked against its own row and not against
    // columnCount.
    if (row >= rows.size() || col >= rows[row].size()) return "";
    return rows[row][col];
}

void HCSVFile::StringSplit(const std::string& text, std::vector<std::string>& parts, char delimiter) {
    size_t start = text.find_first_not_of(delimiter);
    while (start != std::string::npos) {
        size_t end = text.find(delimiter, start);
        if (end == std::string::npos) {
            parts.push_back(text.substr(start));
            return;
        }
        parts.push_back(text.substr(start, end - start));
        start = text.find_first_not_of(delimiter, end);
    }
}

int HCSVFile::split(std::vector<std::string>& fields, const std::string& line) const {
    fields.clear();
    if (line.empty()) return 0;
    size_t pos = 0;
    size_t end = 0;
    do {
        std::string field;
        if (pos < line.size() && line[pos] == '"') {
            end = advquoted(line, field, pos + 1);
        } else {
            end = advplain(line, field, pos);
        }
        fields.push_back(std::move(field));
        // After a separator pos is at most the line's size, so "a," gets a second pass, which
        // yields an empty last field.
        pos = end + 1;
    } while (end < line.size());
    return static_cast<int>(fields.size());
}

size_t HCSVFile::advplain(const std::string& line, std::string& field, size_t pos) const {
    size_t end = line.find_first_of(separators, pos);
    if (end == std::string::npos) end = line.size();
    field.assign(line, pos, end - pos);
    return end;
}

size_t HCSVFile::advquoted(const std::string& line, std::string& field, size_t pos) const {
    field.clear();
    size_t j = pos;
    for (; j < line.size(); ++j) {
        if (line[j] == '"') {
            ++j;
            if (j >= line.size() || line[j] != '"') {
                // The closing quote: the rest up to the separator is kept as it stands.
                size_t end = line.find_first_of(separators, j);
                if (end == std::string::npos) end = line.size();
                field.append(line, j, end - j);
                return end;
            }
        }
        // Of a doubled quote only the second one reaches this line, so "a""b" reads as a"b.
        field += line[j];
    }
    // No closing quote was found: the rest of the line is the field, and the returned size ends
    // the loop in split.
    return j;
}

int HCSVFile::toInt(const std::string& field) {
    errno = 0;
    // strtol gives 0 for text without a number and stops at the first character that does not fit:
    // 12abc reads as 12.
    long value = std::strtol(field.c_str(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

float HCSVFile::toFloat(const std::string& field) {
    double value = std::strtod(field.c_str(), nullptr);
    if (std::isnan(value)) return 0.0f;
    // Clamped before the cast, because a double beyond float's range has no defined conversion; an
    // infinity ends at the limit too.
    if (value > 3.4e38) return 3.4e38f;
    if (value < -3.4e38) return -3.4e38f;
    return static_cast<float>(value);
}

HCSVFile* HCSVFile::sharedHCSVFile() {
    if (!g_shared) g_shared = new HCSVFile(",");
    return g_shared;
}

void HCSVFile::destroyInstance() {
    delete g_shared;
    g_shared = nullptr;
}
