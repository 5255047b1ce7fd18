#pragma once

// The platform sits below the screens it serves, so it reaches them only through these.
//
// The game screen (`PastimeLayer`) implements RewardReceiver. When a rewarded video pays
// out while a revive by video is pending, the reward callback looks under the running scene
// for the child with tag 41 (the game scene's layer) and its child with tag 39 (the game
// screen), dynamic_casts that node to RewardReceiver and calls lateGameResurrection().
class RewardReceiver {
public:
    virtual ~RewardReceiver() = default;
    virtual void lateGameResurrection() = 0;
};
