/*
 * Measures how deep JSON text nests in one flat pass, then hands it to the parser only if the
 * depth is within the limit.
 */
#include "engine/platform/JsonText.h"

namespace engine {

int JsonText::nestingDepth(const char* text, size_t length) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < length; ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Steps over the escaped character, so that an escaped quote does not end the
                // string and let brackets inside it be counted.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // A stray closing bracket at depth 0 is ignored; a negative count would hide the same
            // amount of nesting later on.
            --depth;
        }
    }
    return deepest;
}

bool JsonText::parse(rapidjson::Document& document, const std::string& text, std::string* error, int maxDepth) {
    if (nestingDepth(text.data(), text.size()) > maxDepth) {
        document.SetNull();
        if (error) *error = "nested deeper than " + std::to_string(maxDepth);
        return false;
    }
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (document.HasParseError()) {
        if (error) *error = "not JSON";
        return false;
    }
    return true;
}

}  // namespace engine
