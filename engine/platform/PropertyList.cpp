/*
 * Converts between XML property lists and Value dictionaries. Reading starts in parseDocument and
 * descends through parseDict, parseArray and parseValue, which call each other; one bad element
 * fails the whole parse, and the public functions then return an empty dictionary. Writing takes
 * the same shape with appendDict and appendValue, which add to one string and indent by a tab per
 * level. No state is kept between calls.
 */
#include "engine/platform/PropertyList.h"

#include <tinyxml2.h>

#include <charconv>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

using tinyxml2::XMLElement;

// Declared ahead because dictionaries and arrays hold values, which can be dictionaries and arrays
// again.
bool parseValue(const XMLElement* element, Value& out);

// The result is a view into the element's own text, so it must not outlive the XML document. Null,
// which GetText gives for an element without text, becomes an empty view.
std::string_view trimmed(const char* text) {
    std::string_view view(text ? text : "");
    while (!view.empty() && std::strchr(" \t\r\n", view.front())) view.remove_prefix(1);
    while (!view.empty() && std::strchr(" \t\r\n", view.back())) view.remove_suffix(1);
    // std::from_chars takes no leading plus, so "+5" is cut to "5". A lone "+" is kept and then
    // fails as a number.
    if (view.size() > 1 && view.front() == '+') view.remove_prefix(1);
    return view;
}

template <typename Number>
bool parseNumber(const XMLElement* element, Number& out) {
    std::string_view text = trimmed(element->GetText());
    if (text.empty()) return false;
    auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    // The number must use up the whole text. "12abc" stops at the "a", and "1.5" read as an
    // integer stops at the point, so both fail. A number out of range for the type sets ec and
    // fails too.
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

bool parseDict(const XMLElement* element, Value::Dictionary& out) {
    // Children are taken in pairs, a key and then its value. Setting key to value at the end of
    // the body lets the loop's own step move on to the next key.
    for (const XMLElement* key = element->FirstChildElement(); key;
         key = key->NextSiblingElement()) {
        const XMLElement* value = key->NextSiblingElement();
        // Fails on a value without a key before it and on a last key without a value.
        if (std::strcmp(key->Name(), "key") != 0 || !value) return false;
        Value parsed;
        if (!parseValue(value, parsed)) return false;
        // A key element without text becomes the key "". When a key occurs twice, the later value
        // replaces the earlier one.
        out[key->GetText() ? key->GetText() : ""] = std::move(parsed);
        key = value;
    }
    return true;
}

bool parseArray(const XMLElement* element, Value::Array& out) {
    for (const XMLElement* item = element->FirstChildElement(); item;
         item = item->NextSiblingElement()) {
        Value parsed;
        if (!parseValue(item, parsed)) return false;
        out.push_back(std::move(parsed));
    }
    return true;
}

// Any element we do not know, or a number that does not read, makes the whole list malformed.
bool parseValue(const XMLElement* element, Value& out) {
    std::string_view name = element->Name();
    if (name == "dict") {
        Value::Dictionary dict;
        if (!parseDict(element, dict)) return false;
        out = Value(std::move(dict));
    } else if (name == "array") {
        Value::Array array;
        if (!parseArray(element, array)) return false;
        out = Value(std::move(array));
    } else if (name == "string") {
        // An empty string element is a valid empty string, not an error. Unlike numbers, the text
        // is not trimmed here.
        out = Value(element->GetText() ? element->GetText() : "");
    } else if (name == "integer") {
        long long number = 0;
        if (!parseNumber(element, number)) return false;
        out = Value(number);
    } else if (name == "real") {
        double number = 0.0;
        if (!parseNumber(element, number)) return false;
        out = Value(number);
    } else if (name == "true" || name == "false") {
        // Only the element's name counts; its content is not looked at.
        out = Value(name == "true");
    } else {
        return false;
    }
    return true;
}

bool parseDocument(const std::string& xmlText, Value::Dictionary& out) {
    tinyxml2::XMLDocument document;
    if (document.Parse(xmlText.data(), xmlText.size()) != tinyxml2::XML_SUCCESS) return false;
    const XMLElement* root = document.RootElement();
    // Both a plist element around the dictionary and a bare dict as the root are accepted. An
    // empty plist leaves root null, which the next test refuses.
    if (root && std::strcmp(root->Name(), "plist") == 0) root = root->FirstChildElement();
    if (!root || std::strcmp(root->Name(), "dict") != 0) return false;
    return parseDict(root, out);
}

// Besides the usual entities, a carriage return is written as a reference (the parser turns
// a literal one into a newline), and text made only of spaces starts with one (the parser
// drops text that is nothing but white space).
void appendEscaped(std::string& out, const std::string& text) {
    bool onlySpaces = !text.empty() && text.find_first_not_of(" \t\r\n") == std::string::npos;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Two spaces are written as &#32; and one plain space. Here c is one of four white space
        // characters, so the number is 9, 10, 13 or 32.
        if (onlySpaces && i == 0) {
            out += "&#" + std::to_string(static_cast<int>(c)) + ";";
            continue;
        }
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '\r':
                out += "&#13;";
                break;
            default:
                // Quotes need no escape, because the text is placed between tags and not in an
                // attribute.
                out += c;
        }
    }
}

// The name is written as it is, so it must be a valid element name. The text sits tight between
// its tags, since spaces or line breaks added there would be read back as part of a string or key.
void appendElement(std::string& out, const char* name, const std::string& text, int depth) {
    out.append(depth, '\t');
    out += "<";
    out += name;
    out += ">";
    appendEscaped(out, text);
    out += "</";
    out += name;
    out += ">\n";
}

void appendDict(std::string& out, const Value::Dictionary& dict, int depth);

void appendValue(std::string& out, const Value& value, int depth) {
    switch (value.getType()) {
        // Nothing is written, so an array loses the item and the later ones move up: 1, null, 2 is
        // read back as 1, 2.
        case Value::Type::Null:
            break;
        case Value::Type::Bool:
            out.append(depth, '\t');
            out += value.asBool() ? "<true/>\n" : "<false/>\n";
            break;
        case Value::Type::Integer:
            // For the value to be read back, asString must give a form that parseNumber accepts in
            // full.
            appendElement(out, "integer", value.asString(), depth);
            break;
        case Value::Type::Real:
            appendElement(out, "real", value.asString(), depth);
            break;
        case Value::Type::String:
            appendElement(out, "string", value.asString(), depth);
            break;
        case Value::Type::Array:
            out.append(depth, '\t');
            out += "<array>\n";
            for (const Value& item : value.asArray()) appendValue(out, item, depth + 1);
            out.append(depth, '\t');
            out += "</array>\n";
            break;
        case Value::Type::Dictionary:
            appendDict(out, value.asDictionary(), depth);
            break;
    }
}

// A null has no property-list form, so its entry is left out.
void appendDict(std::string& out, const Value::Dictionary& dict, int depth) {
    out.append(depth, '\t');
    out += "<dict>\n";
    for (const auto& [key, value] : dict) {
        // Must come before the key is written. A key left alone would make parseDict take the next
        // key element as its value, which parseValue refuses.
        if (value.isNull()) continue;
        appendElement(out, "key", key, depth + 1);
        appendValue(out, value, depth + 1);
    }
    out.append(depth, '\t');
    out += "</dict>\n";
}

}  // namespace

Value::Dictionary PropertyList::readDictionary(const std::string& assetPath) {
    std::string text = FileUtils::getInstance()->getStringFromFile(assetPath);
    Value::Dictionary dict;
    // Text that is empty, whether the file is missing or has no content, returns without a log
    // line; the message below is for text that does not parse.
    if (text.empty()) return dict;
    if (!parseDocument(text, dict)) {
        logLine("PLIST", "[%s] is not a property list with a dictionary", assetPath.c_str());
        // parseDocument fills the dictionary as it goes, so the entries read before the error have
        // to be dropped.
        dict.clear();
    }
    return dict;
}

// Gives the same empty result for malformed text as readDictionary, but logs nothing.
Value::Dictionary PropertyList::parseDictionary(const std::string& xmlText) {
    Value::Dictionary dict;
    if (!parseDocument(xmlText, dict)) dict.clear();
    return dict;
}

std::string PropertyList::writeDictionary(const Value::Dictionary& dict) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n";
    // Starts at depth 0, so the outer dict is not indented inside the plist element.
    appendDict(out, dict, 0);
    out += "</plist>\n";
    return out;
}

}  // namespace engine
