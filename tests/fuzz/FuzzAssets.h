#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A scratch asset folder for readers that take a path: made once per process under $TMPDIR
// (or /tmp), set as the asset root, removed at exit.
class FuzzAssets {
public:
    static FuzzAssets& instance();

    const std::string& root() const { return m_root; }
    // Writes the input as the asset `relativePath`, replacing what was there.
    void write(const std::string& relativePath, const uint8_t* data, size_t size) const;

private:
    FuzzAssets();
    std::string m_root;
};

// Silences the engine log and points the asset root at the scratch folder; call once from
// LLVMFuzzerInitialize (or the first input).
void fuzzQuietEngine();
