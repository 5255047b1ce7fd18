/*
 * Packs a level's text into a URL-safe string and unpacks it again. Encoding lets the level reader
 * check the text, strips blanks, compresses the rest and sets a version byte in front before the
 * Base64 step; decoding undoes these steps in reverse and refuses at the first one that fails.
 * Size limits stand before the costly steps, so the order of the checks in decode matters. No
 * state is kept between calls: a refusal travels as a LinkedLevel whose ok stays false and whose
 * error is filled.
 */
#include "LevelLink.h"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <vector>

#include "LevelRules.h"

namespace levelcheck {

namespace {

// A character's position is its 6-bit value, and both directions read this one string. Reordering
// it would make links already shared unreadable.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Three bytes form a 24-bit number that is cut into four 6-bit digits. The single byte 1 gives n =
// 0x010000, whose top digits are 0 and 16, so the text is "AQ".
std::string toBase64Url(const std::vector<unsigned char>& bytes) {
    std::string out;
    // Rounds 4/3 of the size up: 1, 2 and 3 bytes need 2, 3 and 4 characters.
    out.reserve((bytes.size() * 4 + 2) / 3);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const uint32_t n = (uint32_t(bytes[i]) << 16) | (i + 1 < bytes.size() ? uint32_t(bytes[i + 1]) << 8 : 0) |
                           (i + 2 < bytes.size() ? uint32_t(bytes[i + 2]) : 0);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        if (i + 1 < bytes.size()) out += kAlphabet[(n >> 6) & 63];
        if (i + 2 < bytes.size()) out += kAlphabet[n & 63];
    }
    return out;
}

// False on a character outside the alphabet or a length no Base64 text has.
bool fromBase64Url(const std::string& text, std::vector<unsigned char>& bytes) {
    std::array<int, 256> value;
    value.fill(-1);
    for (int i = 0; i < 64; ++i) value[static_cast<unsigned char>(kAlphabet[i])] = i;
    // A remainder of one character carries 6 bits, too few for a byte, so the encoder cannot have
    // made it.
    if (text.size() % 4 == 1) return false;
    bytes.clear();
    bytes.reserve(text.size() * 3 / 4);
    uint32_t acc = 0;
    int bits = 0;
    for (char c : text) {
        // Without the cast a negative char would index before the table.
        const int v = value[static_cast<unsigned char>(c)];
        if (v < 0) return false;
        // Old bits fall off the top of the unsigned accumulator; the low `bits` bits alone still
        // matter. For "AQ" the second digit leaves 12 bits, which give the byte 1 and four zero
        // bits; "AR" leaves a 1 there and is refused at the end.
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<unsigned char>((acc >> bits) & 0xff));
        }
    }
    // The bits left over must be zero, so one level has one link text.
    return (acc & ((1u << bits) - 1)) == 0;
}

enum class Inflated { Ok, Damaged, TooLarge };

// Inflates a zlib stream, never past `limit` bytes; trailing bytes after the stream are damage.
Inflated inflateBounded(const unsigned char* data, size_t size, size_t limit, std::string& out) {
    // The zeroed struct leaves zlib's allocator hooks null, which selects its default allocator.
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return Inflated::Damaged;
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = static_cast<uInt>(size);
    std::array<char, 16384> chunk;
    int rc = Z_OK;
    Inflated result = Inflated::Ok;
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(chunk.data());
        z.avail_out = static_cast<uInt>(chunk.size());
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            result = Inflated::Damaged;
            break;
        }
        const size_t produced = chunk.size() - z.avail_out;
        // Tested before appending, so `out` never grows past the limit; at most one chunk is
        // inflated in vain.
        if (out.size() + produced > limit) {
            result = Inflated::TooLarge;
            break;
        }
        out.append(chunk.data(), produced);
        // No input left and no room used: the stream is cut short.
        if (rc == Z_OK && z.avail_in == 0 && produced == 0) {
            result = Inflated::Damaged;
            break;
        }
    }
    // Reaching Z_STREAM_END also means that zlib has matched the stream's checksum.
    if (result == Inflated::Ok && (rc != Z_STREAM_END || z.avail_in != 0)) result = Inflated::Damaged;
    inflateEnd(&z);
    return result;
}

// Builds a fresh result, so text already inflated into decode's `out` does not leave with a
// refusal.
LinkedLevel refused(const std::string& why) {
    LinkedLevel l;
    l.error = why;
    return l;
}

}  // namespace

std::string LevelLink::compact(const std::string& json) {
    std::string out;
    out.reserve(json.size());
    bool inString = false, escaped = false;
    for (char c : json) {
        if (inString) {
            out += c;
            // The character after a backslash is taken as it is, so an escaped quote does not end
            // the string and the blanks behind it stay.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
            out += c;
        } else if (c != ' ' && c != '\n' && c != '\r' && c != '\t') {
            out += c;
        }
    }
    return out;
}

std::string LevelLink::encode(const std::string& levelText, std::string* error) {
    GuankaData check;
    if (!check.loadFromText(levelText, "level to share")) {
        if (error) *error = "the text is not a level file";
        return "";
    }
    const std::string text = compact(levelText);
    // Measured after the blanks are gone, because decode applies the same limit to this compacted
    // text.
    if (text.size() > kMaxLevelBytes) {
        if (error) *error = "the level is larger than a link may hold";
        return "";
    }
    // `size` goes in as the room available and comes back as the length written, hence the resize
    // below.
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::vector<unsigned char> bytes(1 + size);
    // The version stays outside the compressed stream, so decode can judge it before inflating
    // anything.
    bytes[0] = kVersion;
    if (compress2(bytes.data() + 1, &size, reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
        if (error) *error = "the level could not be compressed";
        return "";
    }
    bytes.resize(1 + size);
    return toBase64Url(bytes);
}

std::string LevelLink::textOf(const std::string& link) {
    std::string text = link;
    const size_t at = text.find("#level=");
    if (at != std::string::npos) text = text.substr(at + 7);
    const size_t first = text.find_first_not_of(" \t\r\n");
    const size_t last = text.find_last_not_of(" \t\r\n");
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

LinkedLevel LevelLink::decode(const std::string& link, const ContentTables& tables, int level) {
    // A coarse bound before textOf copies the string; the doubled limit leaves room for a page
    // address in front. The exact limit follows on the extracted text.
    if (link.size() > kMaxLinkChars * 2) return refused("The link is too long to be a level.");
    const std::string text = textOf(link);
    if (text.empty()) return refused("The link holds no level.");
    if (text.size() > kMaxLinkChars) return refused("The link is too long to be a level.");
    std::vector<unsigned char> bytes;
    if (!fromBase64Url(text, bytes) || bytes.size() < 2)
        return refused("The link is damaged: it is not a level link, or it was cut short.");
    if (bytes[0] > kVersion)
        return refused("The link was made by a newer version of the game (link format " + std::to_string(bytes[0]) +
                       "); update the game to play it.");
    // Larger values have returned above, so this catches a version below the current one.
    if (bytes[0] != kVersion) return refused("The link is damaged: it is not a level link, or it was cut short.");
    LinkedLevel out;
    switch (inflateBounded(bytes.data() + 1, bytes.size() - 1, kMaxLevelBytes, out.text)) {
        case Inflated::TooLarge:
            return refused("The link's level is too large to play.");
        case Inflated::Damaged:
            return refused("The link is damaged: it is not a level link, or it was cut short.");
        case Inflated::Ok:
            break;
    }
    if (!out.level.loadFromText(out.text, "linked level"))
        return refused("The link's level is not a level file.");
    const LevelReport report = checkLevelData(level, out.level, tables);
    if (!report.faults.empty())
        return refused("The link's level cannot be played (" + std::string(ruleName(report.faults.front().rule)) +
                       ": " + report.faults.front().what + ").");
    // Set last: a result with ok true has passed the size, format, parse and rule checks.
    out.ok = true;
    return out;
}

}  // namespace levelcheck
