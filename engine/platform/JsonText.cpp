/*
 * Guards and wraps the RapidJSON parser. parse first scans the raw text with nestingDepth, and
 * only text within the limit reaches the parser; where turns a parse error's byte offset into a
 * position a person can find.
 */
#include "engine/platform/JsonText.h"

#include <rapidjson/error/en.h>

#include <algorithm>

namespace engine {

int JsonText::nestingDepth(const char* text, size_t length) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < length; ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so \" does not end the string.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Stray closers cannot push the depth below zero and hide later nesting: "]][[" still
            // counts 2.
            --depth;
        }
    }
    return deepest;
}

// "line 3, column 14" of a byte offset.
std::string JsonText::where(const std::string& text, size_t offset) {
    offset = std::min(offset, text.size());
    const size_t line = 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<long>(offset), '\n'));
    const size_t lineStart = offset == 0 ? std::string::npos : text.rfind('\n', offset - 1);
    const size_t column = offset - (lineStart == std::string::npos ? 0 : lineStart + 1) + 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

bool JsonText::parse(rapidjson::Document& document, const std::string& text, std::string* error, int maxDepth) {
    if (nestingDepth(text.data(), text.size()) > maxDepth) {
        document.SetNull();
        if (error) *error = "nested deeper than " + std::to_string(maxDepth);
        return false;
    }
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (document.HasParseError()) {
        if (error) *error = "not JSON: " + where(text, document.GetErrorOffset()) + ": " +
                            rapidjson::GetParseError_En(document.GetParseError());
        return false;
    }
    return true;
}

}  // namespace engine
