#pragma once

#include <rapidjson/document.h>

#include <cstddef>
#include <string>

namespace engine {

// Parses the JSON of our files without recursion and with a bound on nesting, so a hostile
// file ("[[[[..." a million deep) can neither run the stack out nor yield a tree that a
// recursive walk would choke on.
class JsonText {
public:
    // Far beyond any file we write (layouts nest about 20 deep, animations 6).
    static constexpr int kMaxDepth = 256;

    // The deepest nesting of arrays and objects; exact for well-formed JSON, a bound otherwise.
    static int nestingDepth(const char* text, size_t length);
    // Parses all of `text` (embedded NULs included). False with a short reason when the text is
    // not JSON ("not JSON: line 3, column 14: Missing a comma ...") or nests deeper than
    // `maxDepth`; `document` is then left in an error state or empty. Every reader of JSON
    // from outside the program parses here (CTest `json_entry_point_is_the_only_parser`).
    static bool parse(rapidjson::Document& document, const std::string& text, std::string* error = nullptr,
                      int maxDepth = kMaxDepth);

private:
    static std::string where(const std::string& text, size_t offset);
};

}  // namespace engine
