#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/armature/ArmatureData.h"

namespace engine {

// The registered animation files. Data stays for the whole run (texture purges do not
// touch it; bones load their pictures when an armature is made).
class ArmatureDataManager {
public:
    static ArmatureDataManager* getInstance();

    // Reads and registers every armature of the file; synchronous. Registering a file again
    // does nothing. False (one log line) when the file is missing or malformed; a later
    // file with an armature of the same name replaces it.
    bool addArmatureFileInfo(const std::string& assetPath);
    bool isFileRegistered(const std::string& assetPath) const { return m_files.count(assetPath) != 0; }
    // Null for a name no registered file has. Shared, so an armature keeps its data even
    // when the name is registered again or the data is removed.
    std::shared_ptr<const ArmatureData> getArmatureData(const std::string& armatureName) const;
    void removeAll();
    // Puts the pictures of the named armature's bones into the texture cache, so that making
    // it later decodes nothing; the count put there (0 for an unknown name).
    int preloadPictures(const std::string& armatureName) const;
    // The pictures of the named armature's bones, and of every registered armature's.
    std::vector<std::string> picturesOf(const std::string& armatureName) const;
    std::vector<std::string> allPictures() const;

private:
    std::set<std::string> m_files;
    std::map<std::string, std::shared_ptr<const ArmatureData>> m_armatures;
};

}  // namespace engine
