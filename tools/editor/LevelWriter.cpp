/*
 * Turns a level into JSON text with a fixed key order and spacing, and puts text on disk by way of
 * a temporary file. writeLevel() lays out the top level and passes each list to appendList() with
 * a function that formats one record; strings go through quote(), which keeps the result pure
 * ASCII. writeFileAtomically() knows nothing of levels and takes any text.
 */
#include "LevelWriter.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace editor {

namespace {

void appendEscaped(std::string& out, unsigned code) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\u%04x", code & 0xffffu);
    out += buf;
}

// Python's json.dumps with ensure_ascii: short escapes where JSON has them, \uXXXX for the
// other control characters and everything past ASCII (pairs above the first plane).
std::string quote(const std::string& text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '"': out += "\\\""; continue;
            case '\\': out += "\\\\"; continue;
            case '\n': out += "\\n"; continue;
            case '\r': out += "\\r"; continue;
            case '\t': out += "\\t"; continue;
            case '\b': out += "\\b"; continue;
            case '\f': out += "\\f"; continue;
            default: break;
        }
        if (c < 0x20) {
            appendEscaped(out, c);
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            // The reader hands over UTF-8; a broken sequence is written byte by byte as
            // Latin-1 rather than dropped.
            int extra = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : c >= 0xc0 ? 1 : 0;
            // The lead byte gives its low bits and each following byte adds six: C3 A9 starts as
            // 3, then (3 << 6) | 0x29 = 0xe9.
            unsigned code = extra == 3 ? (c & 0x07u) : extra == 2 ? (c & 0x0fu) : (c & 0x1fu);
            // Checked before the loop reads ahead, so a sequence cut off by the end of the text
            // counts as broken.
            bool ok = extra > 0 && i + static_cast<size_t>(extra) < text.size();
            for (int k = 1; ok && k <= extra; ++k) {
                const unsigned char next = static_cast<unsigned char>(text[i + k]);
                if ((next & 0xc0) != 0x80) ok = false;
                code = (code << 6) | (next & 0x3fu);
            }
            if (!ok) {
                // Only the lead byte is used up here; the bytes after it are examined afresh on
                // the next rounds.
                appendEscaped(out, c);
                continue;
            }
            // Skips the following bytes; the loop's own increment steps over the lead byte.
            i += static_cast<size_t>(extra);
            if (code >= 0x10000) {
                // JSON escapes hold 16 bits, so higher codes are split into a surrogate pair.
                // 0x1f600 leaves 0xf600, which gives d83d and de00.
                code -= 0x10000;
                appendEscaped(out, 0xd800 + (code >> 10));
                appendEscaped(out, 0xdc00 + (code & 0x3ff));
            } else {
                appendEscaped(out, code);
            }
        }
    }
    return out + "\"";
}

std::string field(const char* name, const std::string& value) { return quote(name) + ": " + quote(value); }
std::string field(const char* name, int value) { return quote(name) + ": " + std::to_string(value); }

std::string bubbleLine(const LEVELDATA& b) {
    return "{" + field("key", b.key) + ", " + field("x", b.x) + ", " + field("y", b.y) + ", " + field("T", b.T) +
           ", " + field("I", b.I) + ", " + field("C", b.C) + ", " + field("F", b.F) + "}";
}

// A template because both UPATA and DOWNDATA have these four fields and are written alike.
template <typename Cell>
std::string cellLine(const Cell& c) {
    return "{" + field("key", c.key) + ", " + field("x", c.x) + ", " + field("y", c.y) + ", " + field("T", c.T) + "}";
}

// Ends with a comma in either case, so a list must be followed by another field, as it is in
// writeLevel(). An empty list stays on one line.
template <typename Item, typename Line>
void appendList(std::string& out, const char* name, const std::vector<Item>& items, Line line) {
    out += "  " + quote(name) + ": [";
    if (items.empty()) {
        out += "],\n";
        return;
    }
    // The separator goes before every record but the first, so none trails after the last.
    for (size_t i = 0; i < items.size(); ++i) out += (i ? ",\n    " : "\n    ") + line(items[i]);
    out += "\n  ],\n";
}

}  // namespace

std::string writeLevel(const GuankaData& level) {
    std::string out = "{\n  \"ObjChance\": [";
    for (size_t i = 0; i < level.objChances.size(); ++i) {
        const ObjChance& o = level.objChances[i];
        out += (i ? ", {" : "{") + field("Key", o.Key) + ", " + field("P", o.P) + "}";
    }
    out += "],\n";
    appendList(out, "bubble", level.bubbles, bubbleLine);
    appendList(out, "sub", level.subs, cellLine<UPATA>);
    appendList(out, "tile", level.tiles, cellLine<DOWNDATA>);
    out += "  \"Star\": {" + field("star1", level.star1) + ", " + field("star2", level.star2) + ", " +
           field("star3", level.star3) + "},\n";
    out += "  \"LevelType\": {" + field("Type", level.levelType) + ", " + field("Number", level.goalNumber) + ", " +
           field("Key", level.goalKey) + "},\n";
    out += "  " + field("BallNumber", level.ballNumber) + "\n}\n";
    return out;
}

bool writeFileAtomically(const std::string& path, const std::string& text, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target(path);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    if (ec) return error = "cannot make the folder " + target.parent_path().string() + ": " + ec.message(), false;
    // In the same folder as the target, so that the rename does not have to cross file systems.
    const std::string temp = path + ".tmp";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return error = "cannot write " + temp, false;
    const bool wrote = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // fclose() is tested first so that the file is closed even after a short write. Its result
    // matters too, because buffered data may only fail to reach the disk at that point.
    if (std::fclose(f) != 0 || !wrote) {
        fs::remove(temp, ec);
        return error = "cannot write " + temp, false;
    }
    // The target is touched only here, once the whole text has been written and closed; an
    // existing file is replaced.
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        return error = "cannot replace " + path + ": " + ec.message(), false;
    }
    return true;
}

}  // namespace editor
