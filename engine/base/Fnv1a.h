#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

// 64-bit FNV-1a over the bytes of what is added: a fingerprint of a run's state, bit for bit.
class Fnv1a {
public:
    void add(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) m_hash = (m_hash ^ bytes[i]) * 1099511628211ull;
    }
    void add(int value) { add(&value, sizeof value); }
    void add(uint64_t value) { add(&value, sizeof value); }
    void add(float value) { add(&value, sizeof value); }
    // Length first, so "ab" + "c" and "a" + "bc" differ.
    void add(const std::string& text) {
        add(static_cast<int>(text.size()));
        add(text.data(), text.size());
    }
    uint64_t value() const { return m_hash; }

private:
    uint64_t m_hash = 14695981039346656037ull;
};

}  // namespace engine
