#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "board/BoardUnits.h"
#include "engine/base/Geometry.h"
#include "engine/platform/Value.h"

// The outlines of the jars and of gem bubbles, read from the property-list files under
// "cylinder/" and kept by body name as fixture definitions in metres.
class GB2ShapeCache {
public:
    static constexpr const char* kLogTag = "SHAPES";
    // Fixture settings above these read as these (the shipped files use at most 1.2).
    static constexpr float kMaxDensity = 1000.0f;
    static constexpr float kMaxFriction = 100.0f;
    static constexpr float kMaxRestitution = 100.0f;

    // One fixture definition with its own shape; the fixture def points at that shape.
    struct FixtureDef {
        b2FixtureDef fixture;
        std::unique_ptr<b2Shape> shape;
        int callbackData = 0;  // "userdataCbValue"; the game does not use it
    };

    struct BodyDef {
        std::vector<std::unique_ptr<FixtureDef>> fixtures;
        engine::Vec2 anchorPoint;
    };

    static GB2ShapeCache* sharedGB2ShapeCache();

    void reset();
    void addShapesWithFile(const std::string& path);
    // The same from a file's text; `path` only names it in log lines. Every polygon Box2D would
    // refuse, and every circle without a finite size, is skipped with one log line.
    void addShapesFromText(const std::string& text, const std::string& path);
    // Unknown names add nothing.
    void addFixturesToBody(b2Body* body, const std::string& name);
    // Unknown names give (0, 0).
    engine::Vec2 anchorPointForShape(const std::string& name) const;

    // The record of that name, or null.
    const BodyDef* findBody(const std::string& name) const;
    size_t bodyCount() const { return shapeObjects.size(); }
    float getPtmRatio() const { return ptmRatio; }

    // The eight files every board loads, in order.
    static const std::vector<std::string>& boardShapeFiles();

private:
    void addBodies(const engine::Value::Dictionary& bodies, const std::string& path);
    std::unique_ptr<BodyDef> readBody(const engine::Value::Dictionary& body, const std::string& where) const;
    void readFixture(const engine::Value::Dictionary& fixture, BodyDef& into, const std::string& where) const;

    std::map<std::string, std::unique_ptr<BodyDef>> shapeObjects;
    float ptmRatio = units::kPointsPerMetre;
};
