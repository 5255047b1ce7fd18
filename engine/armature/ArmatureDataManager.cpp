/*
 * Keeps parsed armature definitions in a map keyed by armature name and hands them out as shared,
 * read-only data. Registration turns a path into text, the text into armatures through the parser,
 * and stores those by name; the lookups and picture lists then read that map. Preloading takes the
 * picture list of one armature and feeds it to the texture cache.
 */
#include "engine/armature/ArmatureDataManager.h"

#include "engine/armature/ArmatureFileParser.h"
#include "engine/base/Context.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"

namespace engine {

ArmatureDataManager* ArmatureDataManager::getInstance() {
    // Both statics are initialised on the first call alone, so the emptier is registered once
    // however often the instance is asked for.
    static ArmatureDataManager instance;
    // What it holds goes with the context; the object itself lives on.
    static const bool emptied = (Context::addEmptier(&instance, [] { instance.removeAll(); }), true);
    (void)emptied;
    return &instance;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& assetPath) {
    if (m_files.count(assetPath)) return true;
    std::string text = FileUtils::getInstance()->getStringFromFile(assetPath);
    if (text.empty()) {
        logLine("ARMATURE", "[%s] cannot be read", assetPath.c_str());
        return false;
    }
    std::string error;
    auto armatures = ArmatureFileParser::parse(text, &error);
    if (!armatures) {
        logLine("ARMATURE", "[%s] skipped: %s", assetPath.c_str(), error.c_str());
        return false;
    }
    for (auto& a : *armatures) {
        // Copied first, because the name inside the armature is no longer dependable once the
        // armature is moved from.
        std::string name = a.name;
        m_armatures[name] = std::make_shared<const ArmatureData>(std::move(a));
    }
    // Reached after a successful parse only, so a path that failed is read again on the next call.
    m_files.insert(assetPath);
    return true;
}

std::shared_ptr<const ArmatureData> ArmatureDataManager::getArmatureData(const std::string& armatureName) const {
    auto it = m_armatures.find(armatureName);
    return it == m_armatures.end() ? nullptr : it->second;
}

// Both containers go together: with a path left in m_files, registering that file again would
// return true without loading its armatures.
void ArmatureDataManager::removeAll() {
    m_files.clear();
    m_armatures.clear();
}

int ArmatureDataManager::preloadPictures(const std::string& armatureName) const {
    int loaded = 0;
    for (const std::string& picture : picturesOf(armatureName)) {
        if (TextureCache::getInstance()->addImage(picture)) ++loaded;
    }
    return loaded;
}

namespace {

// Appends in bone order and keeps duplicates, so a picture shared by two bones is listed twice and
// preloadPictures() asks for it twice.
void addPictures(const ArmatureData& data, std::vector<std::string>& pictures) {
    for (const BoneData& bone : data.bones) {
        if (!bone.picture.empty()) pictures.push_back(bone.picture);
    }
}

}  // namespace

std::vector<std::string> ArmatureDataManager::picturesOf(const std::string& armatureName) const {
    std::vector<std::string> pictures;
    if (const std::shared_ptr<const ArmatureData> data = getArmatureData(armatureName)) addPictures(*data, pictures);
    return pictures;
}

std::vector<std::string> ArmatureDataManager::allPictures() const {
    std::vector<std::string> pictures;
    for (const auto& [name, data] : m_armatures) addPictures(*data, pictures);
    return pictures;
}

}  // namespace engine
