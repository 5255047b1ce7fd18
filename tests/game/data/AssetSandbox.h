/*
 * Gives data tests a temporary asset root and temporary folders that are undone when the owning
 * object goes out of scope. AssetSandbox joins the two: it makes a folder, points the asset root
 * there through an AssetRootGuard member, and lets the test fill it by relative path. The root is
 * one shared setting, so guards must nest, with the newest destroyed first; otherwise an older
 * root is restored over a newer one.
 */
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/FileUtils.h"

// Points the asset root at a folder for one test and puts the old root back afterwards.
class AssetRootGuard {
public:
    explicit AssetRootGuard(const std::string& root)
        : m_previous(engine::FileUtils::getInstance()->getAssetRoot()) {
        engine::FileUtils::getInstance()->setAssetRoot(root);
    }
    ~AssetRootGuard() { engine::FileUtils::getInstance()->setAssetRoot(m_previous); }
    AssetRootGuard(const AssetRootGuard&) = delete;
    AssetRootGuard& operator=(const AssetRootGuard&) = delete;

private:
    std::string m_previous;
};

// The small data fixtures under tests/fixtures/data as the asset root.
inline std::string dataFixtureRoot() { return std::string(BJ_TEST_FIXTURES) + "/data"; }

// A fresh folder under /tmp, removed with everything in it afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        // mkdtemp writes the final name over the X characters, so this must be a writable array.
        char pattern[] = "/tmp/bj-game-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made) std::abort();
        m_path = made;
    }
    ~ScratchFolder() {
        // With an error_code, a failed removal is dropped instead of throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// A fresh asset folder under /tmp, filled by the test, removed afterwards.
class AssetSandbox {
public:
    // Member order matters: m_path is declared before m_guard, so the folder exists before the
    // root points at it.
    AssetSandbox() : m_path(makeFolder()), m_guard(m_path) {}
    ~AssetSandbox() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    AssetSandbox(const AssetSandbox&) = delete;
    AssetSandbox& operator=(const AssetSandbox&) = delete;

    const std::string& path() const { return m_path; }
    void write(const std::string& relativePath, const std::string& bytes) const {
        std::filesystem::path full = std::filesystem::path(m_path) / relativePath;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream out(full, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // Keeps the same relative path in the sandbox; a fixture that cannot be opened yields an empty
    // file.
    void copyFixture(const std::string& relativePath) const {
        std::ifstream in(dataFixtureRoot() + "/" + relativePath, std::ios::binary);
        write(relativePath, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }

private:
    static std::string makeFolder() {
        char pattern[] = "/tmp/bj-data-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made) std::abort();
        // The std::string return type copies the name before the local array goes away.
        return made;
    }

    std::string m_path;
    AssetRootGuard m_guard;
};
