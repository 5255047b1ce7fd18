/*
 * Loads small plist files into the shared GB2ShapeCache and checks the records that come out:
 * shapes in metres, filter bits, anchors and the number of log lines. The same records are then
 * put on live Box2D bodies, to show that the engine takes them. The cache and the log counter
 * outlast a single test, so the cache is reset around each use and log lines are compared as
 * differences. PolygonCheck is tested directly on a table of outlines, and the last test loads the
 * game's own shape files.
 */
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cmath>
#include <limits>
#include <vector>

#include "board/GB2ShapeCache.h"
#include "board/PolygonCheck.h"
#include "engine/base/Log.h"
#include "game/data/AssetSandbox.h"

namespace {

std::string shapeFixtureRoot() { return std::string(BJ_TEST_FIXTURES) + "/shapes"; }

class ShapeCacheTest : public ::testing::Test {
protected:
    // Quiet mode must not stop the line counter, because the tests below expect exact counts while
    // it is on. The reset is needed since the cache is one shared object that would carry bodies
    // over from an earlier test.
    void SetUp() override {
        engine::setLogQuiet(true);
        cache()->reset();
    }
    void TearDown() override {
        cache()->reset();
        engine::setLogQuiet(false);
    }
    static GB2ShapeCache* cache() { return GB2ShapeCache::sharedGB2ShapeCache(); }

    // Loads a file and returns how many lines were logged meanwhile.
    static unsigned long loadCountingLogs(const std::string& path) {
        // The counter runs on from test to test, so only the difference between two readings means
        // anything.
        const unsigned long before = engine::logLineCount();
        cache()->addShapesWithFile(path);
        return engine::logLineCount() - before;
    }

    // As a member this is built before SetUp runs and destroyed after TearDown, so the fixture
    // directory is the root for the whole test and bare file names are enough.
    AssetRootGuard root_{shapeFixtureRoot()};
};

TEST_F(ShapeCacheTest, EachPolygonBecomesAFixtureWithTheSameSettings) {
    // The EDGE fixture of the file is unknown: one log line, nothing appended.
    EXPECT_EQ(loadCountingLogs("three_polygons.plist"), 1u);
    const GB2ShapeCache::BodyDef* body = cache()->findBody("tri");
    ASSERT_NE(body, nullptr);
    // Three polygons and one circle: indices 0 to 2 are the polygons checked in the loop, index 3
    // is the circle.
    ASSERT_EQ(body->fixtures.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        const auto& def = *body->fixtures[i];
        SCOPED_TRACE(i);
        ASSERT_EQ(def.shape->GetType(), b2Shape::e_polygon);
        // The Box2D definition holds a raw pointer, which must point at the shape owned by the
        // same record or it would dangle.
        EXPECT_EQ(def.fixture.shape, def.shape.get());
        EXPECT_EQ(def.fixture.filter.categoryBits, 4);
        // All 16 bits except 0x0002, so these fixtures refuse category 2.
        EXPECT_EQ(def.fixture.filter.maskBits, 0xFFFD);
        EXPECT_EQ(def.fixture.filter.groupIndex, -3);
        EXPECT_FLOAT_EQ(def.fixture.friction, 0.5f);
        EXPECT_FLOAT_EQ(def.fixture.density, 2.0f);
        EXPECT_FLOAT_EQ(def.fixture.restitution, 0.25f);
        EXPECT_TRUE(def.fixture.isSensor);
        EXPECT_EQ(def.callbackData, 0);
    }
    // Polygons in file order, in metres (ptm_ratio 10).
    const auto* square = static_cast<const b2PolygonShape*>(body->fixtures[1]->shape.get());
    // With 10 points to a metre, the centroid (3, 1) stands for (30, 10) in the file's units.
    EXPECT_EQ(square->m_count, 4);
    EXPECT_FLOAT_EQ(square->m_centroid.x, 3.0f);
    EXPECT_FLOAT_EQ(square->m_centroid.y, 1.0f);

    const auto& circleDef = *body->fixtures[3];
    ASSERT_EQ(circleDef.shape->GetType(), b2Shape::e_circle);
    const auto* circle = static_cast<const b2CircleShape*>(circleDef.shape.get());
    EXPECT_FLOAT_EQ(circle->m_radius, 0.5f);
    EXPECT_FLOAT_EQ(circle->m_p.x, 1.0f);
    EXPECT_FLOAT_EQ(circle->m_p.y, -2.0f);
    EXPECT_EQ(circleDef.callbackData, 7);
    EXPECT_FALSE(circleDef.fixture.isSensor);

    EXPECT_EQ(cache()->anchorPointForShape("tri"), engine::Vec2(0.25f, 0.75f));
}

TEST_F(ShapeCacheTest, FixturesGoOntoABodyInOrder) {
    cache()->addShapesWithFile("three_polygons.plist");
    b2World world(b2Vec2(0.0f, -15.0f));
    b2BodyDef def;
    b2Body* body = world.CreateBody(&def);
    cache()->addFixturesToBody(body, "tri");
    // An unknown name must add nothing and must not fail; the count of 4 below would show any
    // extra fixture.
    cache()->addFixturesToBody(body, "no such body");
    int count = 0;
    // Box2D keeps the newest fixture first.
    std::vector<b2Shape::Type> types;
    // Inserting at the front turns Box2D's newest-first list round, so types[0] is the fixture
    // that was added first.
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext(), ++count) types.insert(types.begin(), f->GetType());
    ASSERT_EQ(count, 4);
    EXPECT_EQ(types[0], b2Shape::e_polygon);
    EXPECT_EQ(types[3], b2Shape::e_circle);
    // The cache keeps its own shapes: a reset leaves the body's fixtures intact.
    cache()->reset();
    EXPECT_EQ(body->GetFixtureList()->GetType(), b2Shape::e_circle);
}

TEST_F(ShapeCacheTest, AnotherFormatIsLoggedAndStillLoaded) {
    EXPECT_EQ(loadCountingLogs("format2.plist"), 1u);
    const GB2ShapeCache::BodyDef* body = cache()->findBody("ball");
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(body->fixtures.size(), 1u);
    // m_radius belongs to the b2Shape base class, so the circle's radius can be read without a
    // cast.
    EXPECT_FLOAT_EQ(body->fixtures[0]->shape->m_radius, 0.5f);
}

TEST_F(ShapeCacheTest, ANameLoadedTwiceKeepsTheLaterRecord) {
    cache()->addShapesWithFile("format2.plist");
    cache()->addShapesWithFile("replacement.plist");
    // One body with one fixture shows that the second load replaced the record. Had it been
    // merged, there would be two fixtures, with radii 0.5 and 2.0.
    EXPECT_EQ(cache()->bodyCount(), 1u);
    const GB2ShapeCache::BodyDef* body = cache()->findBody("ball");
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(body->fixtures.size(), 1u);
    EXPECT_FLOAT_EQ(body->fixtures[0]->shape->m_radius, 2.0f);
    EXPECT_EQ(cache()->anchorPointForShape("ball"), engine::Vec2(0.1f, 0.2f));
}

TEST_F(ShapeCacheTest, UnreadableFilesLogOnceAndLoadNothing) {
    // The last path leads back to a file that loads well under its plain name, so it can only fail
    // because of the way the path is written.
    for (const char* path : {"missing.plist", "empty.plist", "malformed.plist", "../shapes/format2.plist"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(loadCountingLogs(path), 1u);
        EXPECT_EQ(cache()->bodyCount(), 0u);
    }
    // A body that was never loaded gives a default Vec2 as its anchor.
    EXPECT_EQ(cache()->anchorPointForShape("ball"), engine::Vec2());
}

// Every outline Box2D would refuse (it asserts, and so aborts) is skipped with one line each;
// the good ones load and a moving body takes them.
TEST_F(ShapeCacheTest, DegeneratePolygonsAreSkippedOneLineEach) {
    // Identical, collinear, NaN, huge, unreadable, trailing text, nine points, two points,
    // a sliver of no area, a polygon that is no list; a circle with a NaN radius.
    EXPECT_EQ(loadCountingLogs("degenerate.plist"), 11u);
    const GB2ShapeCache::BodyDef* body = cache()->findBody("bad");
    ASSERT_NE(body, nullptr);
    // Skipped outlines leave no gaps: the survivors, a triangle, a four-cornered polygon and a
    // circle, sit at 0, 1 and 2.
    ASSERT_EQ(body->fixtures.size(), 3u);
    EXPECT_EQ(static_cast<const b2PolygonShape*>(body->fixtures[0]->shape.get())->m_count, 3);
    EXPECT_EQ(static_cast<const b2PolygonShape*>(body->fixtures[1]->shape.get())->m_count, 4);
    EXPECT_FLOAT_EQ(body->fixtures[2]->shape->m_radius, 0.5f);
    // A negative density and a NaN friction read as 0.
    EXPECT_EQ(body->fixtures[0]->fixture.density, 0.0f);
    EXPECT_EQ(body->fixtures[0]->fixture.friction, 0.0f);

    b2World world(b2Vec2(0.0f, -10.0f));
    b2BodyDef def;
    // Box2D gives static bodies no mass, so the mass check at the end needs a dynamic one.
    def.type = b2_dynamicBody;
    b2Body* moving = world.CreateBody(&def);
    cache()->addFixturesToBody(moving, "bad");
    world.Step(1.0f / 60.0f, 8, 3);
    EXPECT_GT(moving->GetMass(), 0.0f);
}

TEST(PolygonCheckTest, AcceptsWhatBox2DTakesAndRefusesWhatItAssertsOn) {
    struct Case {
        const char* name;
        std::vector<b2Vec2> points;
        bool accepted;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The last case has an area of 0.5 * 0.02 * 0.000003 = 3e-8, below the float epsilon of about
    // 1.2e-7. The welding case is refused although three distinct corners would remain once the
    // close pair is merged.
    const Case cases[] = {
        {"triangle", {{0, 0}, {1, 0}, {0, 1}}, true},
        {"clockwise square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, true},
        {"concave outline: Box2D takes its hull", {{0, 0}, {2, 0}, {1, 0.5f}, {2, 2}, {0, 2}}, true},
        {"a collinear middle point is dropped", {{0, 0}, {1, 0}, {2, 0}, {1, 1}}, true},
        {"eight points", {{2, 0}, {1.4f, 1.4f}, {0, 2}, {-1.4f, 1.4f}, {-2, 0}, {-1.4f, -1.4f}, {0, -2}, {1.4f, -1.4f}}, true},
        {"two points", {{0, 0}, {1, 0}}, false},
        {"all on one line", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, false},
        {"within welding distance", {{0, 0}, {1, 0}, {1.001f, 0}, {0, 1}}, false},
        {"all one point", {{1, 1}, {1, 1}, {1, 1}}, false},
        {"NaN", {{0, 0}, {nan, 0}, {0, 1}}, false},
        {"infinite", {{0, 0}, {std::numeric_limits<float>::infinity(), 0}, {0, 1}}, false},
        {"huge", {{0, 0}, {5000, 0}, {0, 1}}, false},
        {"area below Box2D's epsilon", {{0, 0}, {0.02f, 0}, {0.01f, 0.000003f}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // fault() returns null for an outline it accepts and otherwise a text with the reason,
        // which the failure message prints.
        const char* fault = PolygonCheck::fault(c.points.data(), static_cast<int>(c.points.size()));
        EXPECT_EQ(fault == nullptr, c.accepted) << (fault ? fault : "accepted");
        // Accepted outlines go through the real Set and ComputeMass, so one that Box2D cannot take
        // would trip its assertion here.
        if (!fault) {
            b2PolygonShape shape;
            shape.Set(c.points.data(), static_cast<int>(c.points.size()));
            b2MassData mass;
            shape.ComputeMass(&mass, 1.0f);
            EXPECT_GT(mass.mass, 0.0f);
        }
    }
    std::vector<b2Vec2> nine(9);
    // The points lie on a unit circle 0.7 radians apart. The last is at 5.6, short of a full turn
    // of 6.28, so they are distinct and convex and only their number can be the fault.
    for (int i = 0; i < 9; ++i) nine[i].Set(std::cos(i * 0.7f), std::sin(i * 0.7f));
    EXPECT_NE(PolygonCheck::fault(nine.data(), 9), nullptr);
}

// The shipped files: every body the game asks for, loaded without a log line, and
// polygons within Box2D's limit.
TEST(ShapeAssetsTest, TheEightFilesGiveEveryBodyTheGameAsksFor) {
    // This test does not use the ShapeCacheTest fixture, so it sets its own root and resets the
    // cache before and after.
    AssetRootGuard root(BJ_TEST_ASSETS);
    GB2ShapeCache* cache = GB2ShapeCache::sharedGB2ShapeCache();
    cache->reset();
    const unsigned long before = engine::logLineCount();
    for (const std::string& path : GB2ShapeCache::boardShapeFiles()) cache->addShapesWithFile(path);
    EXPECT_EQ(engine::logLineCount(), before);
    for (const char* name : {"bubble", "gem", "jar_gold", "jar_green", "jar_purple", "jar_gold_collide",
                             "jar_green_collide", "jar_purple_collide"}) {
        SCOPED_TRACE(name);
        const GB2ShapeCache::BodyDef* body = cache->findBody(name);
        ASSERT_NE(body, nullptr);
        EXPECT_FALSE(body->fixtures.empty());
        EXPECT_EQ(body->anchorPoint, engine::Vec2(0.5f, 0.5f));
    }
    // Gather bodies are sensors; rims are solid; both meet falling bubbles (category 4,
    // mask 0xFFFD) but not hanging or shot bubbles (category 2).
    for (const char* name : {"jar_gold", "jar_gold_collide", "jar_green_collide"}) {
        SCOPED_TRACE(name);
        for (const auto& def : cache->findBody(name)->fixtures) {
            const b2Filter& f = def->fixture.filter;
            EXPECT_EQ(def->fixture.isSensor, std::string(name) == "jar_gold");
            // With equal or zero group indices, Box2D lets two fixtures meet only if each one's
            // mask admits the other's category, hence the test in both directions.
            EXPECT_TRUE((f.maskBits & 0x0004) && (0xFFFD & f.categoryBits));
            EXPECT_FALSE((f.maskBits & 0x0002) && (0xFFFF & f.categoryBits & 0x0002));
        }
    }
    cache->reset();
}

}  // namespace
