/*
 * Gives a test read and write access to a running game screen under the screen's own member names.
 * The members are references bound in the constructor, so the probe holds no state of its own: an
 * assignment through it changes the screen at once, and a read sees what the screen last wrote. A
 * test normally calls the helper function at the end inside an expression and drops the probe
 * right after.
 */
#pragma once

#include "play/PastimeLayer.h"

// The tests' one door to the game screen's running state and widgets. Bound to one screen:
// PastimeLayerProbe(screen).ball_number = 3;
class PastimeLayerProbe {
  public:
    // The screen is dereferenced for each binding, so it must not be null, and the probe must not
    // be used once that screen is gone.
    explicit PastimeLayerProbe(PastimeLayer* screen)
        : m_PropDialog(screen->m_PropDialog),
          m_Ui(screen->m_Ui),
          ball_number(screen->ball_number),
          game_score(screen->game_score),
          star1_score(screen->star1_score),
          star2_score(screen->star2_score),
          star3_score(screen->star3_score),
          level_type(screen->level_type),
          goal_num(screen->goal_num),
          gain_goalnum(screen->gain_goalnum),
          _gain_goalnum(screen->_gain_goalnum),
          sign_gain_goal(screen->sign_gain_goal),
          game_win(screen->game_win),
          use_complate(screen->use_complate),
          used_gameover(screen->used_gameover),
          m_EndingLock(screen->m_EndingLock),
          all_inited(screen->all_inited),
          skill_id(screen->skill_id),
          skill_count(screen->skill_count),
          skill_armed(screen->skill_armed),
          m_ProgressBar(screen->m_ProgressBar),
          m_GoalPic(screen->m_GoalPic),
          m_GoalLabel(screen->m_GoalLabel),
          m_SkillPics(screen->m_SkillPics),
          m_SkillButtons(screen->m_SkillButtons),
          m_ShotsLabel(screen->m_ShotsLabel),
          star_arm(screen->star_arm),
          star_shown(screen->star_shown),
          star_flying(screen->star_flying),
          combo_fonts(screen->combo_fonts),
          combo_arms(screen->combo_arms) {}

    // A reference to the pointer itself: assigning here swaps the screen's own pointer, not a
    // local copy of it.
    engine::Layer*& m_PropDialog;
    engine::ui::TouchGroup*& m_Ui;
    int& ball_number;
    int& game_score;
    int& star1_score;
    int& star2_score;
    int& star3_score;
    int& level_type;
    int& goal_num;
    int& gain_goalnum;
    int& _gain_goalnum;
    int& sign_gain_goal;
    bool& game_win;
    bool& use_complate;
    bool& used_gameover;
    bool& m_EndingLock;
    bool& all_inited;
    // References to whole arrays keep the length 3 in the type, and writing an element writes the
    // screen's element.
    int (&skill_id)[3];
    int (&skill_count)[3];
    bool (&skill_armed)[3];
    engine::ui::LoadingBar*& m_ProgressBar;
    engine::ui::ImageView*& m_GoalPic;
    engine::ui::TextAtlas*& m_GoalLabel;
    engine::ui::ImageView* (&m_SkillPics)[3];
    engine::ui::Button* (&m_SkillButtons)[3];
    engine::LabelAtlas*& m_ShotsLabel;
    engine::Armature* (&star_arm)[3];
    bool (&star_shown)[3];
    int& star_flying;
    std::vector<COMBOFONTWITHHIT>& combo_fonts;
    std::vector<COMBOARMWITHHIT>& combo_arms;
};

// Returning by value is enough: even a temporary probe writes through to the screen, as in
// probe(screen).ball_number = 0.
inline PastimeLayerProbe probe(PastimeLayer* screen) { return PastimeLayerProbe(screen); }
