#pragma once

// The tags of the nodes that stand for physics bodies and of the board's game nodes. A body's
// user data is a node; its tag says what the body is, and the contact rules and the board's
// checks recognise what they touch by it. This is the one list: classes that set or test a tag
// name it from here.
struct BodyTags {
    // A bubble's animation node; its parent is the Papaw.
    static constexpr int kBubble = 8888;
    // A bubble whose removal animation has started (set on the Papaw itself).
    static constexpr int kRemovingBubble = 75687;
    // The hairball obstacle's body node; its parent is the Obstacle.
    static constexpr int kHairball = 75682;
    // The empty nodes on the two side-wall fixtures.
    static constexpr int kWall = 65824;
    // The ceiling bar's sprite.
    static constexpr int kCeiling = 9999;
    // The jars' gather bodies (where a falling bubble scores) and rims, by jar.
    static constexpr int kGoldGather = 50001;
    static constexpr int kLeftGreenGather = 50002;
    static constexpr int kLeftPurpleGather = 50003;
    static constexpr int kRightPurpleGather = 50004;
    static constexpr int kRightGreenGather = 50005;
    static constexpr int kFirstGather = kGoldGather;
    static constexpr int kLastGather = kRightGreenGather;
    static constexpr int kLeftGreenRim = 50011;
    static constexpr int kLeftPurpleRim = 50012;
    static constexpr int kGoldRim = 50013;
    static constexpr int kRightPurpleRim = 50014;
    static constexpr int kRightGreenRim = 50015;
    static constexpr int kFirstRim = kLeftGreenRim;
    static constexpr int kLastRim = kRightGreenRim;
    // The launcher glow shown while the shots left are thrown out at the end of a level.
    static constexpr int kEndGlow = 76532;
    // An overlay animation inside its container node (hairball colour, overlay, tile).
    static constexpr int kOverlay = 1;
    // An action tag, not a node tag: the move that carries a bubble node to a place.
    static constexpr int kPlaceAction = 999999;
    // An action tag: a bubble's wait before its removal starts.
    static constexpr int kRemovalDelayAction = 999998;
};

// What a body is to the contact rules, from its node's tag.
enum class BodyKind { None, Bubble, Hairball, Wall, Ceiling, Gather, Rim, Other };

constexpr BodyKind bodyKindOf(int tag) {
    if (tag == BodyTags::kBubble) return BodyKind::Bubble;
    if (tag == BodyTags::kHairball) return BodyKind::Hairball;
    if (tag == BodyTags::kWall) return BodyKind::Wall;
    if (tag == BodyTags::kCeiling) return BodyKind::Ceiling;
    if (tag >= BodyTags::kFirstGather && tag <= BodyTags::kLastGather) return BodyKind::Gather;
    if (tag >= BodyTags::kFirstRim && tag <= BodyTags::kLastRim) return BodyKind::Rim;
    return BodyKind::Other;
}

// The contact rules test ranges: the five gathers and the five rims are each one run of
// tags, apart from each other and from every single tag.
static_assert(BodyTags::kLastGather - BodyTags::kFirstGather == 4);
static_assert(BodyTags::kLastRim - BodyTags::kFirstRim == 4);
static_assert(BodyTags::kFirstRim > BodyTags::kLastGather);
static_assert(bodyKindOf(BodyTags::kBubble) == BodyKind::Bubble);
static_assert(bodyKindOf(BodyTags::kRemovingBubble) == BodyKind::Other);
static_assert(bodyKindOf(BodyTags::kHairball) == BodyKind::Hairball);
static_assert(bodyKindOf(BodyTags::kWall) == BodyKind::Wall);
static_assert(bodyKindOf(BodyTags::kCeiling) == BodyKind::Ceiling);
static_assert(bodyKindOf(BodyTags::kEndGlow) == BodyKind::Other);
static_assert(bodyKindOf(BodyTags::kOverlay) == BodyKind::Other);
static_assert(bodyKindOf(BodyTags::kGoldRim) == BodyKind::Rim);
static_assert(bodyKindOf(BodyTags::kRightGreenGather) == BodyKind::Gather);
